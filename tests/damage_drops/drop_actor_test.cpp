// Pickups in a small world: what the drop creates, spinning and expiry, and what each
// pickup credits and says in both languages.

#include <gtest/gtest.h>

#include <algorithm>

#include "account/account.h"
#include "actor_world.h"
#include "actors/drop_item_manager.h"
#include "platform/core/game_object.h"
#include "platform/random/random.h"

namespace gw::test {
namespace {

// Creates pickups from their prefabs, gives them an item id and touches them with a tagged object,
// then checks what was credited and which message was set. Money is only reported to the game,
// while items and weapons go into the account's inventory. Removal shows after a step, so tests
// step before searching the world by name. Inventory contents carry over between the cases of one
// test, so amounts are compared with a count taken beforehand.
class DropTest : public ActorWorld {
 protected:
  void SetUp() override {
    ActorWorld::SetUp();
    content::RegisterDropPrefabs();
  }
  Account& account() { return dm().GetAccount(); }
  // An id of 0 keeps the one the prefab came with, which the ammo box needs. The zero-length step
  // gives the pickup a frame without using up its lifetime. Returns null if the prefab can't be
  // built or has no drop component.
  DropItemManager* Pickup(const std::string& name, int id, const Vector3& pos = Vector3(0, 0, 50)) {
    GameObjectRef o = m_World->Instantiate("Item/" + name, pos, Quaternion(1, 0, 0, 0));
    if (o == nullptr) return nullptr;
    auto* d = o->GetComponent<DropItemManager>();
    if (d != nullptr && id != 0) d->SetDropItem(id);
    Step(1, 0.0f);
    return d;
  }
  // A bare object with the tag is enough to collect a pickup; no player component is involved.
  GameObjectRef PlayerTagged() {
    GameObjectRef p = m_World->CreateGameObject("Toucher");
    p->SetTag("Player");
    return p;
  }
  // Returns the stack of the first entry with this id, or 0 if the inventory has none.
  int Stack(int id) {
    for (const auto& it : account().m_InventoryItems) {
      if (it.nID == id) return it.nStack;
    }
    return 0;
  }
  bool OwnsWeapon(int id) {
    return std::any_of(account().m_InventoryWeapons.begin(), account().m_InventoryWeapons.end(),
                       [id](const auto& w) { return w.nID == id; });
  }
};

TEST_F(DropTest, PickupEffectsAndMessagesInBothLanguages) {
  struct Case {
    const char* name;
    SystemLanguage lang;
    std::string resource;
    int id;
    std::string message;  // for money the amount is spliced in below
  };
  // The amount of money is random, so # marks its place and is replaced once the amount is known.
  const Case cases[] = {
      {"gold en", SystemLanguage::English, "Items_Gold", 9998, "Acquire # Gold"},
      {"gold kr", SystemLanguage::Korean, "Items_Gold", 9998, "# 골드 획득"},
      {"cash en", SystemLanguage::English, "Items_Cash", 9999, "Acquire # Cash"},
      {"cash kr", SystemLanguage::Korean, "Items_Cash", 9999, "# 캐시 획득"},
      {"item en", SystemLanguage::English, "Items_Pills", 1302, "Acquire Painkillers"},
      {"item kr", SystemLanguage::Korean, "Items_Pills", 1302, "진통제 획득"},
  };
  ReportLog& game = InstallReportLog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters and the log last through the whole loop. Without this reset the amounts of
    // earlier cases would add up and break the range checks.
    dm().ResetGameCounters();
    game.nGold = game.nFreeCash = 0;
    account().m_eLanguageOption = c.lang;
    const int pillsBefore = Stack(1302);
    DropItemManager* d = Pickup(c.resource, c.id);
    ASSERT_NE(d, nullptr);
    GameObjectRef obj = m_World->Find(c.resource);
    GameObjectRef toucher = PlayerTagged();
    d->OnTriggerEnter(*toucher);
    d->OnCollisionEnter(*toucher);  // a second contact in the same frame takes nothing more
    std::string expected = c.message;
    // Money is the game's to credit: the pickup reports it and touches no counter itself.
    EXPECT_EQ(dm().m_nGold + dm().m_nFreeCash, 0);
    if (c.id == 9998) {
      EXPECT_GE(game.nGold, 10);
      EXPECT_LE(game.nGold, 29);
      EXPECT_EQ(game.nFreeCash, 0);
      // The number comes from the report, so the message must name exactly the amount that was
      // credited.
      expected.replace(expected.find('#'), 1, std::to_string(game.nGold));
    } else if (c.id == 9999) {
      EXPECT_GE(game.nFreeCash, 2);
      EXPECT_LE(game.nFreeCash, 4);
      EXPECT_EQ(game.nGold, 0);
      expected.replace(expected.find('#'), 1, std::to_string(game.nFreeCash));
    } else {
      // The listening game puts nothing in an item slot: the item goes to the inventory.
      EXPECT_EQ(game.nGold + game.nFreeCash, 0);
      EXPECT_EQ(Stack(1302), pillsBefore + 1);
    }
    EXPECT_EQ(d->m_strMessage, expected);
    Step(1);
    EXPECT_EQ(m_World->Find(c.resource), nullptr) << "taken pickup is removed";
    // Takes the player-tagged object away so it can't touch the next case's pickup.
    m_World->Destroy(toucher);
  }
}

TEST_F(DropTest, OnlyThePlayerPicksUp) {
  const ReportLog& game = InstallReportLog();
  DropItemManager* d = Pickup("Items_Gold", 9998);
  GameObjectRef other = m_World->CreateGameObject("Rock");
  d->OnTriggerEnter(*other);
  EXPECT_EQ(game.nGold, 0);
  // Without this step a wrongly requested removal might not have happened yet, and the search
  // would still find the gold.
  Step(1);
  EXPECT_NE(m_World->Find("Items_Gold"), nullptr);
}

TEST_F(DropTest, WeaponNewThenOwnedComesApartIntoParts) {
  struct Case {
    SystemLanguage lang;
    std::string comment;
  };
  account().m_eLanguageOption = SystemLanguage::English;
  const int id = 2001;  // a level-1 pistol
  ASSERT_FALSE(OwnsWeapon(id));
  DropItemManager* first = Pickup("Weapon_Pistol", id);
  // Called directly instead of through a touch, so only the inventory rule is tested. A weapon not
  // yet owned is simply added, with no message and no parts.
  first->AddWeapon(id);
  EXPECT_TRUE(OwnsWeapon(id));
  EXPECT_EQ(first->m_strMessage, "");
  EXPECT_EQ(Stack(1101), 0);

  const ItemData& items = dm().GetItemData();
  for (const Case& c : {Case{SystemLanguage::English, items.GetComment(id)},
                        Case{SystemLanguage::Korean, items.GetComment_kr(id)}}) {
    account().m_eLanguageOption = c.lang;
    const int before = Stack(1101);
    DropItemManager* again = Pickup("Weapon_Pistol", id);
    again->AddWeapon(id);
    // A weapon already owned turns into twice its level in parts: the level-1 pistol adds two of
    // item 1101. The stack grows in both rounds, hence the count taken before each.
    EXPECT_EQ(Stack(1101), before + 2 * items.GetLevel(id));
    EXPECT_EQ(again->m_strMessage, c.comment);
  }
}

TEST_F(DropTest, DropExpiresAfterTenSecondsAmmoBoxNever) {
  DropItemManager* drop = Pickup("Items_Grenade", 1501, Vector3(0, 0, 50));
  // Created with id 0, so it keeps its own id 1204. It stands 10 units to the side, clear of the
  // grenade.
  DropItemManager* box = Pickup("Items_AmmoBox", 0, Vector3(10, 0, 50));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->m_bAmmoBox);
  EXPECT_EQ(box->m_nItemID, 1204);
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 3.0f);
  ASSERT_NE(drop, nullptr);
  const float yaw0 = drop->transform().eulerAngles().y;
  StepSeconds(0.5f);
  // Half a second at 100 degrees a second is 50 degrees. The tolerance of 1 covers a partial
  // frame.
  EXPECT_NEAR(drop->transform().eulerAngles().y - yaw0, 50.0f, 1.0f);  // 100 degrees a second
  // Brings the age to 9.9 seconds, just short of the limit. The 0.2 seconds after the next check
  // take it to 10.1 and the grenade is gone.
  StepSeconds(9.4f);
  EXPECT_NE(m_World->Find("Items_Grenade"), nullptr);
  StepSeconds(0.2f);
  EXPECT_EQ(m_World->Find("Items_Grenade"), nullptr);
  // The ammo box is now over 40 seconds old, far past the age that removed the grenade.
  StepSeconds(30.0f);
  GameObjectRef boxObj = m_World->Find("Items_AmmoBox");
  ASSERT_NE(boxObj, nullptr);

  account().m_eLanguageOption = SystemLanguage::English;
  GameObjectRef toucher = PlayerTagged();
  box->OnCollisionEnter(*toucher);
  const ItemData& items = dm().GetItemData();
  EXPECT_EQ(box->m_strMessage, "Acquire " + items.GetName(1204) + " : " + items.GetComment(1204));
  Step(1);
  EXPECT_EQ(m_World->Find("Items_AmmoBox"), nullptr);
}

TEST_F(DropTest, DeadZombieLeavesAScaledPickupAboveItsSpot) {
  // Seek a seed whose first roll drops a weapon, a part and a money pickup, then replay it.
  struct Want {
    const char* what;
    bool (*match)(int);
    float scale;  // 0: the resource's own
  };
  // Weapons are expected at scale 1 and gold at 2.5. The part's 0 skips the scale check, because
  // its resource sets its own size.
  const Want wants[] = {
      {"weapon", [](int id) { return id >= 2001 && id <= 8999; }, 1.0f},
      {"part", [](int id) { return id >= 1101 && id <= 1107; }, 0.0f},
      {"gold", [](int id) { return id == 9998; }, 2.5f},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.what);
    uint64_t seed = 1;
    int id = 0;
    // The search is bounded. If no seed fits, the id from the last roll does not match either and
    // the assertion after the loop stops the test.
    for (; seed < 100000; ++seed) {
      Random::Seed(seed);
      id = ZombieManager::RollDropItem(1);
      if (w.match(id)) break;
    }
    ASSERT_TRUE(w.match(id));
    ZombieManager* z = SpawnZombie("Monster/SimpleZombies_01_Blue", Vector3(0, 0, 300));
    // Seeded again only after the spawn, since any random draw made while spawning would shift the
    // sequence and change the item that drops.
    Random::Seed(seed);
    z->OnDropItem(Vector3(4, 0, 300));
    Step(1, 0.0f);
    GameObjectRef o = m_World->Find(DropItemManager::ResourceName(id));
    ASSERT_NE(o, nullptr);
    // The drop position has height 0, so the pickup is placed 1 unit above it.
    EXPECT_FLOAT_EQ(o->transform().position().y, 1.0f);
    EXPECT_EQ(o->GetComponent<DropItemManager>()->m_nItemID, id);
    if (w.scale > 0.0f) {
      EXPECT_FLOAT_EQ(o->transform().localScale().x, w.scale);
    }
    // Pickup and zombie both go before the next round, so the search by name can't find an old
    // object. The step carries out the removal.
    m_World->Destroy(o);
    m_World->Destroy(z->gameObject());
    Step(1, 0.0f);
  }
}

}  // namespace
}  // namespace gw::test
