/*
 * Holds one character as public fields with thin accessors, and lists in its Record which of them
 * are saved and how. The plain setters store whatever they are given; only the slot accessors
 * check their index, and code using the fields directly skips that check. A new field also needs
 * an entry in kFields, or it is compared by operator== but neither saved nor reflected.
 */
#pragma once

#include <array>
#include <cstdint>

#include "account/records.h"
#include "data/constants.h"

namespace gw {

// One of the four characters of the account. Its saved fields are listed below it.
class Player {
 public:
  Player() = default;
  explicit Player(int32_t nID) : m_nID(nID) {}

  int32_t m_nID = 0;
  int32_t m_nLevel = 1;
  int32_t m_nExp = 0;
  int32_t m_nHP = 0;
  int32_t m_nAttack = 0;
  int32_t m_nDefense = 0;
  float m_nMoveSpeed = 0.0f;
  std::array<int32_t, Character::MAX_WEAPON_SLOT> m_nAddMagazine{};
  // The slot accessors do not consult this count; they test against MAX_WEAPON_SLOT.
  int32_t m_nWeaponSlotCount = 3;
  // Copies, not links: the inventory keeps its own level and durability for the same weapon id.
  std::array<EquipedWeapons, Character::MAX_WEAPON_SLOT> m_EquipWeapon{};
  std::array<EquipedItems, Character::MAX_ITEM_SLOT> m_EquipedItems{};
  int32_t m_nQuickSlotCount = 1;

  void SetID(int32_t n) { m_nID = n; }
  int32_t GetID() const { return m_nID; }
  void SetLevel(int32_t n) { m_nLevel = n; }
  int32_t GetLevel() const { return m_nLevel; }
  void SetExp(int32_t n) { m_nExp = n; }
  int32_t GetExp() const { return m_nExp; }
  void SetAttack(int32_t n) { m_nAttack = n; }
  int32_t GetAttack() const { return m_nAttack; }
  int32_t GetWeaponSlotCount() const { return m_nWeaponSlotCount; }
  void SetWeaponSlotCount(int32_t n) { m_nWeaponSlotCount = n; }
  // Slots outside 0..2 read as 0 / an empty weapon and are not written; a negative
  // count of extra magazines reads as 0.
  int32_t GetAddMagazine(int nSlot) const;
  // Stores a negative count as given; the floor at 0 is applied on reading.
  void SetAddMagazine(int nSlot, int32_t n);
  // Returns a copy, so a change to it reaches the player only through SetEquipWeapon.
  EquipedWeapons GetEquipWeapon(int nSlot) const;
  void SetEquipWeapon(int nSlot, const EquipedWeapons& weapon);

  bool operator==(const Player&) const = default;
};

template <> struct saved::Record<Player> {
  using R = Player;
  static constexpr const char* kName = "Player";
  static constexpr bool kValueType = false;
  // The last part of each entry must suit the member's type: m_nMoveSpeed is a float despite its
  // prefix, hence kSingle.
  static constexpr auto kFields = std::tuple{
      Field{"m_nID", &R::m_nID, kInt32},
      Field{"m_nLevel", &R::m_nLevel, kInt32},
      Field{"m_nExp", &R::m_nExp, kInt32},
      Field{"m_nHP", &R::m_nHP, kInt32},
      Field{"m_nAttack", &R::m_nAttack, kInt32},
      Field{"m_nDefense", &R::m_nDefense, kInt32},
      Field{"m_nMoveSpeed", &R::m_nMoveSpeed, kSingle},
      Field{"m_nAddMagazine", &R::m_nAddMagazine, kInt32s},
      Field{"m_nWeaponSlotCount", &R::m_nWeaponSlotCount, kInt32},
      Field{"m_EquipWeapon", &R::m_EquipWeapon, kRecords},
      Field{"m_EquipedItems", &R::m_EquipedItems, kRecords},
      Field{"m_nQuickSlotCount", &R::m_nQuickSlotCount, kInt32},
  };
};

const reflect::TypeInfo& ReflectType(const Player*);

}  // namespace gw
