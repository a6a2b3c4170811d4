#pragma once

// A pickup lying in the world: a dead zombie's drop (gold, free cash, a weapon part, a
// magazine, a medical item, a grenade or a whole weapon) or an ammunition box placed in
// the map. It spins; a drop vanishes after ten seconds; the player character touching
// it credits its content and shows a short message.

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace gw {

class WeaponData;

class DropItemManager : public Behaviour {
 public:
  // Pseudo item ids for money.
  static constexpr int kGoldID = 9998;
  static constexpr int kCashID = 9999;
  static constexpr int kAmmoBoxID = 1204;
  static constexpr float kLifeTime = 10.0f;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(GameObject& other) override;
  void OnTriggerEnter(GameObject& other) override;

  void SetDropItem(int nItemID) { m_nItemID = nItemID; }

  // Pickup effects: each credits its content and sets m_strMessage.
  void AddGold();
  void AddCash();
  void AddItem(int nItemID);
  void AddWeapon(int nItemID);
  void AddAmmo();

  // The pickup resource under "Item/" for an item id, or nullptr when it has none.
  static const char* ResourceName(int nItemID);
  // The weapon part id (1101..1107) of a weapon's type, 0 for none.
  static int WeaponPartFor(const WeaponData& weapons, int nWeaponID);

  int32_t m_nItemID = 0;
  float m_fLifeTime = 0.0f;
  std::string m_strMessage;
  bool m_bAmmoBox = false;

 private:
  void OnPickup(GameObject& other);
  bool m_bTaken = false;  // one pickup even when a physical and a trigger contact arrive together
};

}  // namespace gw

namespace gw::content {
// The drop pickups ("Item/Items_Gold" ...) and the pickup actor on the map's ammunition
// box. Runs at start-up; again is harmless. Keys a program registered itself are kept.
void RegisterDropPrefabs();
// The same, keeping keys already registered (what RegisterContent runs).
void RegisterMissingDropPrefabs();
}  // namespace gw::content
