// The drop roll of a removed zombie and the pickup it leaves.

#include "actors/drop_item_manager.h"
#include "actors/zombie_manager.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/random/random.h"

namespace gw {

namespace {
// Both ends of a draw are inclusive, so this gives 1101 to 1107, the same span OnDropItem tests
// for weapon parts.
int WeaponPart(const ZombieManager::DrawFn& draw) { return 1101 + draw(0, 6); }

// Three-way split of one weapon type's grades: 40 / 35 / 25 in 100.
int ThreeGrades(int e, int nFirst) { return e < 40 ? nFirst : (e < 75 ? nFirst + 1 : nFirst + 2); }

// Of the 25 values of d, 10 pick the 2001 to 2005 group, and the later bands hold 5, 2, 2, 3, 2
// and 1. Both draws are taken before any branch, so a weapon roll uses two draws whatever comes
// out.
int RollWeapon(const ZombieManager::DrawFn& draw) {
  const int d = draw(0, 24);
  const int e = draw(0, 99);
  if (d <= 9) {
    if (e < 35) return 2001;
    if (e < 60) return 2002;
    if (e < 80) return 2003;
    if (e < 90) return 2004;
    return 2005;
  }
  if (d <= 14) return e >= 50 ? 2203 : 2101;
  if (d <= 16) return ThreeGrades(e, 2201);
  if (d <= 18) return ThreeGrades(e, 2301);
  if (d <= 21) return ThreeGrades(e, 2401);
  if (d <= 23) return e >= 70 ? 2502 : 2501;
  return e >= 70 ? 2504 : 2503;
}

// Bands of c in 100: 20 weapon part, 30 for 1201 to 1203, 20 for 1302 to 1304, 15 for 1501, 10
// weapon, 5 nothing. The second band also gives nothing for 2 of its 10 draws, so 11 % of these
// rolls end in 0.
int RollItem(const ZombieManager::DrawFn& draw) {
  const int c = draw(0, 99);
  if (c <= 19) return WeaponPart(draw);
  if (c <= 49) {
    const int d = draw(0, 9);
    if (d <= 1) return 0;
    return d <= 6 ? 1201 : (d <= 8 ? 1202 : 1203);
  }
  if (c <= 69) {
    const int d = draw(0, 8);
    return d <= 4 ? 1302 : (d <= 7 ? 1303 : 1304);
  }
  if (c <= 84) return 1501;
  if (c <= 94) return RollWeapon(draw);
  return 0;
}
}  // namespace

// Returns 0 for no drop. A rate of 3 sets the limit at 40, so draws 0 to 39 go on, a 40 % chance;
// from a rate of 9 up the first test cannot fail. What passes splits 40 / 20 / 20 / 20 into gold,
// cash, item and weapon part.
int ZombieManager::RollDropItem(int nDropRate, const DrawFn& draw) {
  if (draw(0, 99) >= nDropRate * 10 + 10) return 0;
  const int b = draw(0, 99);
  if (b < 40) return DropItemManager::kGoldID;
  if (b < 60) return DropItemManager::kCashID;
  if (b < 80) return RollItem(draw);
  return WeaponPart(draw);
}

int ZombieManager::RollDropItem(int nDropRate) {
  return RollDropItem(nDropRate, [](int a, int b) { return Random::Int(a, b); });
}

void ZombieManager::OnDropItem(const Vector3& vecPos) {
  const int nID = RollDropItem(DataOf(world()).m_nItemDropRate);
  if (nID == 0) return;
  const char* name = DropItemManager::ResourceName(nID);
  if (name == nullptr) return;
  GameObjectRef item = world().Instantiate(std::string("Item/") + name, vecPos + Vector3(0.0f, 1.0f, 0.0f),
                                           Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  if (item == nullptr) return;
  SoundManager* sound = SoundManager::Of(world());
  // Weapon parts keep the scale they were instantiated with; the other two branches set their own.
  if (nID >= 1101 && nID <= 1107) {
    if (sound != nullptr) sound->PlayAudioItemDrop();
  } else if (nID >= 2001 && nID <= 8999) {
    item->transform().SetLocalScale(Vector3(1.0f));
    GameObjectRef glow =
        world().Instantiate("Effect/vulcan_muzzle", item->transform().position(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // Parenting the glow to the item makes it follow the item's transform.
    if (glow != nullptr) glow->transform().SetParent(&item->transform());
    if (sound != nullptr) sound->PlayAudioItemDropWeapon();
  } else {
    item->transform().SetLocalScale(Vector3(2.5f));
    if (sound != nullptr) sound->PlayAudioItemDrop();
  }
  if (DropItemManager* drop = item->GetComponent<DropItemManager>()) drop->SetDropItem(nID);
}

}  // namespace gw
