#pragma once

// A game in the controller's test scene with a chosen loadout, its save kept in a folder
// of its own. Bullets, punches and grenades are the real prefabs.

#include <filesystem>
#include <string>

#include "account/save_data.h"
#include "actors/combat_prefabs.h"
#include "actors/zombie_hits.h"
#include "game_fixture.h"
#include "platform/files/data_paths.h"

namespace gw {

class CombatGame : public GameFixture {
 public:
  void SetUp() override {
    GameFixture::SetUp();
    RegisterCombatPrefabs();
    ZombieHits::Reset();
    m_Dir = std::filesystem::temp_directory_path() /
            ("gw-combat-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir);
    SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Dir.string()));
    // A new account comes armed; each case chooses its own loadout.
    Character().m_EquipWeapon.fill({});
    Character().m_EquipedItems.fill({});
  }
  void TearDown() override {
    GameFixture::TearDown();
    ZombieHits::Reset();
    std::filesystem::remove_all(m_Dir);
  }

  gw::Player& Character() { return dm().GetAccount().GetPlayer(); }
  void Equip(int nSlot, int nID, int nLevel = 1) { Character().m_EquipWeapon[nSlot] = {nID, nLevel, 30}; }
  void EquipItem(int nSlot, int nID, int nStack) { Character().m_EquipedItems[nSlot] = {nID, nStack}; }

  // The selected slot's record and spare bullets.
  Weapons& Selected() { return gc().m_Weapons.m_stWeapon[gc().m_Weapons.m_nWeaponSelectSlot]; }
  int& Spare() { return gc().m_Weapons.m_nLeftBullet[gc().m_Weapons.m_nWeaponSelectSlot]; }
  int Count(const std::string& name) {
    int n = 0;
    for (const GameObjectRef& o : world().AllObjects()) {
      if (o->name() == name) ++n;
    }
    return n;
  }

  std::filesystem::path m_Dir;
};

}  // namespace gw
