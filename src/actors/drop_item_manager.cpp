/*
 * Runs an item lying in the scene: it spins, times out, or is taken by the player. Both contact
 * callbacks lead to OnPickup, which chooses one Add method by item ID; that method grants the item
 * and leaves its text in m_strMessage, which OnPickup then reports before destroying the object.
 * m_bTaken is shared by the time-out and the pickup, so only one of them can happen, and only
 * once.
 */
#include "actors/drop_item_manager.h"

#include <memory>

#include "account/account.h"
#include "actors/game_reports.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "data/text_data.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/random/random.h"

namespace gw {

namespace {
// Without an account the answer is false and the non-Korean texts are used.
bool Korean(const DataManager& dm) {
  std::shared_ptr<Account> account = dm.GetAccountPtr();
  return account != nullptr && UsesKorean(account->m_eLanguageOption);
}

std::string Text(const DataManager& dm, int nID, bool bKorean) {
  const TextData& t = dm.m_TextData;
  return bKorean ? t.GetComment_kr(nID) : t.GetComment(nID);
}

// "Acquired N gold" in either word order.
std::string MoneyMessage(const DataManager& dm, int n, int nUnitText) {
  // No spaces are added, so any gap must come from the texts themselves. For n = 25, Korean gives
  // "25", the unit, then text 1401; otherwise text 1401 comes first, then "25" and the unit.
  const bool kr = Korean(dm);
  return kr ? std::to_string(n) + Text(dm, nUnitText, kr) + Text(dm, 1401, kr)
            : Text(dm, 1401, kr) + std::to_string(n) + Text(dm, nUnitText, kr);
}
}  // namespace

// Single IDs are matched in the switch and runs of IDs by the range tests after it, so 2003 gives
// "Weapon_Pistol". An ID found in neither gives nullptr, which callers must expect.
const char* DropItemManager::ResourceName(int nItemID) {
  switch (nItemID) {
    case 1101: return "Mat_Pistol";
    case 1102: return "Mat_Shotgun";
    case 1103: return "Mat_AssultRifle01";
    case 1104: return "Mat_AssultRifle02";
    case 1105: return "Mat_SubMachineGun";
    case 1106: return "Mat_Rifle";
    case 1107: return "Mat_SniperRifle";
    case 1301: return "Items_EneryBar";
    case 1302: return "Items_Pills";
    case 1303: return "Items_HealthPack";
    case 1304: return "Items_MedicBox";
    case 1501: return "Items_Grenade";
    case 2501: case 2502: return "Weapon_Rifle";
    case 2503: case 2504: return "Weapon_SniperRifle";
    case kGoldID: return "Items_Gold";
    case kCashID: return "Items_Cash";
    default: break;
  }
  if (nItemID >= 1001 && nItemID <= 1005) return "Items_Ammo";
  if (nItemID >= 1201 && nItemID <= 1203) return "Items_Magarzine";
  if (nItemID >= 2001 && nItemID <= 2005) return "Weapon_Pistol";
  if (nItemID >= 2101 && nItemID <= 2103) return "Weapon_Shotgun";
  if (nItemID >= 2201 && nItemID <= 2203) return "Weapon_AssultRifle01";
  if (nItemID >= 2301 && nItemID <= 2303) return "Weapon_AssultRifle02";
  if (nItemID >= 2401 && nItemID <= 2403) return "Weapon_SubMachineGun";
  return nullptr;
}

// Ties the numbers of WEAPON_TYPE to the part IDs: a type numbered 3 gives part 1103. Reordering
// the enum would hand out the wrong parts. Types outside pistol to sniper give 0, which AddWeapon
// reads as no parts.
int DropItemManager::WeaponPartFor(const WeaponData& weapons, int nWeaponID) {
  const WEAPON_TYPE e = weapons.GetType(nWeaponID);
  const int t = ToInt(e);
  if (t < ToInt(WEAPON_TYPE::e_PISTOL) || t > ToInt(WEAPON_TYPE::e_SNIPER)) return 0;
  return 1100 + t;
}

// ------------------------------------------------------------------ life

void DropItemManager::Start() {
  // The ammunition box is recognised by its exact object name and overrides whatever ID was set.
  // Other items keep the ID they were given.
  if (gameObject().name() == "Items_AmmoBox") {
    m_nItemID = kAmmoBoxID;
    m_bAmmoBox = true;
    transform().SetLocalScale(Vector3(3.0f));
  }
}

void DropItemManager::Update() {
  const float dt = world().time().deltaTime();
  transform().Rotate(Vector3(0.0f, 100.0f * dt, 0.0f));
  // Placed after the rotation, so an ammunition box keeps spinning but never ages.
  if (m_bAmmoBox || m_bTaken) return;
  m_fLifeTime += dt;
  if (m_fLifeTime > kLifeTime) {
    m_bTaken = true;
    SoundManager::Of(world())->PlayAudioItemDestroy();
    world().Instantiate("Effect/CFXM_GroundHit", transform().position(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    world().Destroy(gameObject());
  }
}

void DropItemManager::OnCollisionEnter(GameObject& other) { OnPickup(other); }
void DropItemManager::OnTriggerEnter(GameObject& other) { OnPickup(other); }

void DropItemManager::OnPickup(GameObject& other) {
  if (m_bTaken || !other.CompareTag("Player")) return;
  // Set before anything is granted, so a second contact before the object is gone can't grant the
  // item twice.
  m_bTaken = true;
  if (m_bAmmoBox) {
    AddAmmo();
  } else if (m_nItemID == kCashID) {
    AddCash();
  } else if (m_nItemID == kGoldID) {
    // The item table is consulted only after the box, cash and gold have been ruled out.
    AddGold();
  } else if (DataOf(world()).GetItemData().GetType(m_nItemID) == ITEM_TYPE::e_WEAPON) {
    AddWeapon(m_nItemID);
  } else {
    AddItem(m_nItemID);
  }
  if (!m_bAmmoBox) {
    SoundManager::Of(world())->PlayAudioItemPickup();
  }
  if (m_nItemID == kCashID || m_nItemID == kGoldID) {
    SoundManager::Of(world())->PlayCue(m_nItemID == kCashID ? SoundCue::Cash : SoundCue::Coin);
  }
  // Must follow the Add call that fills the message. It is sent even when empty, as after gaining
  // a new weapon.
  if (GameReports* game = GameReportsOf(world())) game->OnInstantMessage(m_strMessage);
  world().Destroy(gameObject());
}

// ------------------------------------------------------------------ effects

void DropItemManager::AddGold() {
  // The amount goes to the game as the first argument; AddCash uses the second.
  const int n = Random::Int(10, 29);
  if (GameReports* game = GameReportsOf(world())) game->OnMoneyPickedUp(n, 0);
  m_strMessage = MoneyMessage(DataOf(world()), n, 1402);
}

void DropItemManager::AddCash() {
  const int n = Random::Int(2, 4);
  if (GameReports* game = GameReportsOf(world())) game->OnMoneyPickedUp(0, n);
  m_strMessage = MoneyMessage(DataOf(world()), n, 1403);
}

void DropItemManager::AddItem(int nItemID) {
  DataManager& dm = DataOf(world());
  GameReports* game = GameReportsOf(world());
  // Outside a game the item still reaches the inventory.
  const bool bEquipped = game != nullptr && game->OnItemPickedUp(nItemID);
  // The inventory gets the item only if the game did not take it, so it is never added in both
  // places.
  if (!bEquipped) {
    if (std::shared_ptr<Account> account = dm.GetAccountPtr()) account->AddInvenItem(nItemID);
  }
  const ItemData& items = dm.GetItemData();
  m_strMessage = Korean(dm) ? items.GetNameKr(nItemID) + Text(dm, 1401, true) : "Acquire " + items.GetName(nItemID);
}

void DropItemManager::AddWeapon(int nItemID) {
  DataManager& dm = DataOf(world());
  std::shared_ptr<Account> account = dm.GetAccountPtr();
  if (account == nullptr) return;
  // True means the weapon was added as new, and the message is cleared.
  if (account->AddInvenWeapon(nItemID, 0, dm.GetWeaponData(), dm.GetItemData())) {
    m_strMessage.clear();
    return;
  }
  // Already owned: the weapon comes apart into parts of its type.
  const ItemData& items = dm.GetItemData();
  const int nPart = WeaponPartFor(dm.GetWeaponData(), nItemID);
  if (nPart != 0) {
    // A level 3 duplicate yields 6 parts, added one call at a time.
    const int nCount = 2 * items.GetLevel(nItemID);
    for (int i = 0; i < nCount; ++i) account->AddInvenItem(nPart);
  }
  m_strMessage = Korean(dm) ? items.GetComment_kr(nItemID) : items.GetComment(nItemID);
}

// Nothing enters the inventory here: the game is told of the box, and the rest only builds the
// message.
void DropItemManager::AddAmmo() {
  if (GameReports* game = GameReportsOf(world())) game->OnAmmunitionBox();
  const DataManager& dm = DataOf(world());
  const ItemData& items = dm.m_ItemData;
  m_strMessage = Korean(dm) ? items.GetNameKr(kAmmoBoxID) + Text(dm, 1401, true) + " : " + items.GetComment_kr(kAmmoBoxID)
                          : "Acquire " + items.GetName(kAmmoBoxID) + " : " + items.GetComment(kAmmoBoxID);
}

}  // namespace gw
