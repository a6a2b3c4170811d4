// Items in a game: the equipped items taken in (and used up) at set-up, the three slot
// buttons, healing, the grenade throw, picked-up items and the ammunition box.

#include <string>

#include "account/account.h"
#include "actors/player_control.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"
#include "platform/math/saturating.h"

namespace gw {

namespace {
// Seconds into the throw after which the grenade may appear. The whole throw lasts until
// kThrowSeconds, so the animation has time to finish.
constexpr float kGrenadeLeaves = 0.5f;
constexpr float kThrowSeconds = 1.5f;

// Usable items wait for a press of their button. Others, such as the stamina item, work by being
// equipped and only show their icon.
bool IsUsable(ITEM_TYPE eType) { return eType == ITEM_TYPE::e_CONSUME || eType == ITEM_TYPE::e_GRENADE; }

// Any other name, the first button's included, means slot 0, so the result is a valid index.
int SlotOfButton(const std::string& name) {
  if (name == "ib_ItemSlot02Button") return 1;
  if (name == "ib_ItemSlot03Button") return 2;
  return 0;
}
}  // namespace

// An id of 0 marks the slot as free, which is what SetEquipDropItem looks for. The index must be 0
// to 2; it is not checked.
void GameControl::ClearItemSlot(int nSlot) {
  m_bItemTypeConsume[nSlot] = false;
  m_nItemSlot[nSlot] = 0;
  if (m_ibItemSlot[nSlot] != nullptr) m_ibItemSlot[nSlot]->SetEnabled(false);
  if (m_sprItemSlotIcon[nSlot] != nullptr) m_sprItemSlotIcon[nSlot]->Show(false);
}

void GameControl::FillItemSlot(int nSlot, int nItemID, bool bUsable) {
  m_nItemSlot[nSlot] = nItemID;
  m_bItemTypeConsume[nSlot] = bUsable;
  if (m_ibItemSlot[nSlot] != nullptr) m_ibItemSlot[nSlot]->SetEnabled(bUsable);
  if (m_sprItemSlotIcon[nSlot] != nullptr) {
    m_sprItemSlotIcon[nSlot]->SetSpriteName(DataManager::Instance().GetItemData().GetPicture(nItemID));
    m_sprItemSlotIcon[nSlot]->Show(true);
  }
}

// Fills the slots before the stack is reduced, so the last item of a stack can still be used in
// this game although the account no longer holds it.
void GameControl::SetEquipItem() {
  DataManager& dm = DataManager::Instance();
  Account& account = dm.GetAccount();
  gw::Player& player = account.GetPlayer();
  const ItemData& items = dm.GetItemData();
  bool bChanged = false;
  for (int i = 0; i < 3; ++i) {
    ClearItemSlot(i);
    EquipedItems& equip = player.m_EquipedItems[i];
    m_nItemSlot[i] = equip.nID;
    if (equip.nID <= 0) continue;
    const ITEM_TYPE eType = items.GetType(equip.nID);
    FillItemSlot(i, equip.nID, IsUsable(eType));
    if (eType == ITEM_TYPE::e_STAMINA) m_bHaveStaminaItem = true;

    // Every equipped item is used up by one as the game starts, used in it or not.
    bChanged = true;
    equip.nStack = SaturatingAdd(equip.nStack, -1);
    // A stack of 3 drops to 2 and stays equipped. A stack of 1 drops to 0, which empties the
    // equipment slot and clears the inventory entries with that id. The id is copied first because
    // the loop needs it after nID is zeroed.
    if (equip.nStack < 1) {
      const int id = equip.nID;
      equip.nID = 0;
      for (InventoryItems& inv : account.m_InventoryItems) {
        if (inv.nID == id) inv = InventoryItems{};
      }
    }
  }
  // One save covers all three slots. If it fails, the game goes on and only the log tells of it.
  if (bChanged && !dm.SaveGame()) LogWarning("The items taken into the game could not be saved");
}

void GameControl::OnPressItemSlot(GameObject& button) {
  const int slot = SlotOfButton(button.name());
  if (!m_bItemTypeConsume[slot]) return;
  const int id = m_nItemSlot[slot];
  DataManager& dm = DataManager::Instance();
  switch (dm.GetItemData().GetType(id)) {
    case ITEM_TYPE::e_CONSUME: {
      if (PlayerControl* p = Player()) {
        // The gauge is a percentage of full health: 30 with a maximum of 200 heals 60.
        p->AddHP(static_cast<float>(dm.GetItemData().GetGauge(id)) * 0.01f * p->GetMaxHP());
      }
      ClearItemSlot(slot);
      break;
    }
    case ITEM_TYPE::e_GRENADE:
      // Returning before the slot is cleared keeps the grenade for after the reload.
      if (m_bReload) return;
      ClearItemSlot(slot);
      OnGrenadeThrow();
      break;
    default: break;
  }
}

// Only starts the throw. The zero time tells UpdateGrenadeThrow that this is its first pass, and
// m_bGrenade blocks a second throw until UpdateGrenadeTimer ends this one.
void GameControl::OnGrenadeThrow() {
  if (m_bResult || m_bPlayerDead || m_bReload || m_bGrenade) return;
  m_fGrenadeTime = 0.0f;
  m_bGrenade = true;
  m_eAttackStatus = ATTACK_STATUS::e_GRANADE;
}

// Returns whether a throw is in progress. It reads the throw's time but does not advance it.
bool GameControl::UpdateGrenadeThrow(PlayerControl* player, bool bMove) {
  if (!m_bGrenade) return false;
  if (m_fGrenadeTime == 0.0f) {
    if (player != nullptr) player->GrenadeAniPlay(bMove);
    m_fIdleTime = 0.0f;
  }
  if (m_fGrenadeTime > kGrenadeLeaves) {
    m_eAttackStatus = ATTACK_STATUS::e_STOP;
    if (player != nullptr) {
      const Transform& t = player->transform();
      GameObjectRef grenade =
          world().Instantiate("Bullet/Grenade", t.position() + t.forward() + Vector3(0.0f, 1.9f, 0.0f), t.rotation());
      // Tilted upward so the throw arcs.
      if (grenade != nullptr) grenade->transform().Rotate(Vector3(1.0f, 0.0f, 0.0f), -15.0f);
    }
  }
  return true;
}

// UpdateGrenadeThrow has to see the zero time before this adds to it, or the throwing animation is
// not started.
void GameControl::UpdateGrenadeTimer(PlayerControl* player, bool bMove) {
  m_fGrenadeTime += world().time().deltaTime();
  if (m_fGrenadeTime <= kThrowSeconds) return;
  m_fGrenadeTime = 0.0f;
  m_bGrenade = false;
  m_eAttackStatus = ATTACK_STATUS::e_STOP;
  if (player != nullptr) player->AnimationPlay2L(bMove ? "Walk 0" : "Idle");
}

// Returns true if the item was taken and false if it has no use here or no slot is free.
bool GameControl::SetEquipDropItem(int nItemID) {
  const ItemData& items = DataManager::Instance().GetItemData();
  const ITEM_TYPE eType = items.GetType(nItemID);
  if (eType == ITEM_TYPE::e_MAGAZINE) {
    const int gauge = items.GetGauge(nItemID);
    // A magazine item serves all three weapons: a gauge of 2 gives 60 rounds to a weapon with 30
    // per magazine. The loaded magazine is not touched.
    for (int s = 0; s < 3; ++s) m_nLeftBullet[s] += gauge * m_stWeapon[s].nBullet;
    return true;
  }
  if (!IsUsable(eType)) return false;
  for (int s = 0; s < 3; ++s) {
    if (m_nItemSlot[s] <= 0) {
      FillItemSlot(s, nItemID, true);
      return true;
    }
  }
  return false;
}

// Sets the ammunition rather than adding to it. With 4 magazines, 1 extra from the character and
// 30 rounds each, the weapon has 5 magazines and a count of 150, whatever was left before.
void GameControl::SetAmmoBox() {
  const gw::Player& player = DataManager::Instance().GetAccount().GetPlayer();
  for (int s = 0; s < 3; ++s) {
    Weapons& w = m_stWeapon[s];
    w.nCurrMagazine = SaturatingAdd(w.nMagazine, player.GetAddMagazine(s));
    w.nCurrBullet = w.nBullet;
    m_nLeftBullet[s] = w.nBullet * w.nCurrMagazine;
  }
}

}  // namespace gw
