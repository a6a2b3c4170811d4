#pragma once

// Value records of the account. An entry with id 0 is an empty slot. Each names its saved
// fields once, right below it (see saved_fields.h).

#include <cstdint>

#include "account/saved_fields.h"
#include "platform/reflect/type_info.h"

namespace gw {

struct InventoryWeapons {
  int32_t nID = 0;
  int32_t nLevel = 0;        // enchant level
  bool bEquiped = false;
  bool bNew = false;         // not yet looked at
  int32_t nSlot = 0;         // weapon slot 0 to 2 it is equipped in
  int32_t nDurability = 0;
  int32_t nExp = 0;          // enchant experience
  int32_t nChar = 0;         // character id 1001 to 1004 that has it equipped, 0 for none

  bool operator==(const InventoryWeapons&) const = default;
};

template <> struct saved::Record<InventoryWeapons> {
  using R = InventoryWeapons;
  static constexpr const char* kName = "InventoryWeapons";
  static constexpr bool kValueType = true;
  static constexpr auto kFields = std::tuple{
      Field{"nID", &R::nID, kInt32},
      Field{"nLevel", &R::nLevel, kInt32},
      Field{"bEquiped", &R::bEquiped, kBool},
      Field{"bNew", &R::bNew, kBool},
      Field{"nSlot", &R::nSlot, kInt32},
      Field{"nDurability", &R::nDurability, kInt32},
      Field{"nExp", &R::nExp, kInt32},
      Field{"nChar", &R::nChar, kInt32},
  };
};

struct InventoryItems {
  int32_t nID = 0;
  int32_t nStack = 0;
  int32_t nEquipedSlot = 0;
  bool bNew = false;
  int32_t nChar = 0;

  bool operator==(const InventoryItems&) const = default;
};

template <> struct saved::Record<InventoryItems> {
  using R = InventoryItems;
  static constexpr const char* kName = "InventoryItems";
  static constexpr bool kValueType = true;
  static constexpr auto kFields = std::tuple{
      Field{"nID", &R::nID, kInt32},
      Field{"nStack", &R::nStack, kInt32},
      Field{"nEquipedSlot", &R::nEquipedSlot, kInt32},
      Field{"bNew", &R::bNew, kBool},
      Field{"nChar", &R::nChar, kInt32},
  };
};

// Weapons are enchanted from level 1 to 10. A level outside that in a save is read as
// the nearest one wherever figures are worked out from it.
inline constexpr int32_t MAX_WEAPON_LEVEL = 10;
constexpr int32_t UsableWeaponLevel(int32_t nLevel) {
  return nLevel < 1 ? 1 : (nLevel > MAX_WEAPON_LEVEL ? MAX_WEAPON_LEVEL : nLevel);
}

struct EquipedWeapons {
  int32_t nID = 0;
  int32_t nLevel = 0;
  int32_t nDurability = 0;

  bool operator==(const EquipedWeapons&) const = default;
};

template <> struct saved::Record<EquipedWeapons> {
  using R = EquipedWeapons;
  static constexpr const char* kName = "EquipedWeapons";
  static constexpr bool kValueType = true;
  static constexpr auto kFields = std::tuple{
      Field{"nID", &R::nID, kInt32},
      Field{"nLevel", &R::nLevel, kInt32},
      Field{"nDurability", &R::nDurability, kInt32},
  };
};

struct EquipedItems {
  int32_t nID = 0;
  int32_t nStack = 0;

  bool operator==(const EquipedItems&) const = default;
};

template <> struct saved::Record<EquipedItems> {
  using R = EquipedItems;
  static constexpr const char* kName = "EquipedItems";
  static constexpr bool kValueType = true;
  static constexpr auto kFields = std::tuple{
      Field{"nID", &R::nID, kInt32},
      Field{"nStack", &R::nStack, kInt32},
  };
};

const reflect::TypeInfo& ReflectType(const InventoryWeapons*);
const reflect::TypeInfo& ReflectType(const InventoryItems*);
const reflect::TypeInfo& ReflectType(const EquipedWeapons*);
const reflect::TypeInfo& ReflectType(const EquipedItems*);

}  // namespace gw
