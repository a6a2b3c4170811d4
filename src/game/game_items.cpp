/*
 * Carries a player's three item slots through a game. SetEquipItem fills them from the account and
 * charges the account at once, and SetEquipDropItem puts found items into free slots. A press on a
 * slot either heals on the spot or begins a throw, which then runs over several frames:
 * OnGrenadeThrow raises m_bGrenade, UpdateGrenadeThrow starts the animation and launches the
 * grenade, and UpdateGrenadeTimer advances the clock and ends the throw. Slot state and throw
 * state are shared with the weapons part, whose reload and attack status decide what is allowed.
 */
#include <string>

#include "account/account.h"
#include "actors/player_control.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "game/game_items.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/math/saturating.h"

namespace gw {

namespace {
constexpr float kGrenadeLeaves = 0.5f;
constexpr float kThrowSeconds = 1.5f;

bool IsUsable(ITEM_TYPE eType) { return eType == ITEM_TYPE::e_CONSUME || eType == ITEM_TYPE::e_GRENADE; }

// Any name other than the second or third button's maps to slot 0, so the result is always a valid
// index.
int SlotOfButton(const std::string& name) {
  if (name == "ib_ItemSlot02Button") return 1;
  if (name == "ib_ItemSlot03Button") return 2;
  return 0;
}
}  // namespace

void GameItems::Bind() {
  World& world = m_Game.world();
  static const char* const kSlots[3] = {"ib_ItemSlot01Button", "ib_ItemSlot02Button", "ib_ItemSlot03Button"};
  static const char* const kIcons[3] = {"spr_ItemSlot01Icon", "spr_ItemSlot02Icon", "spr_ItemSlot03Icon"};
  for (int i = 0; i < 3; ++i) {
    m_ibItemSlot[i] = ui::Find<Button>(world, kSlots[i]);
    m_sprItemSlotIcon[i] = ui::Find<Sprite>(world, kIcons[i]);
  }
}

void GameItems::ClearItemSlot(int nSlot) {
  m_bItemTypeConsume[nSlot] = false;
  m_nItemSlot[nSlot] = 0;
  if (m_ibItemSlot[nSlot] != nullptr) m_ibItemSlot[nSlot]->SetEnabled(false);
  if (m_sprItemSlotIcon[nSlot] != nullptr) m_sprItemSlotIcon[nSlot]->Show(false);
}

// An item that is not usable still shows its icon and occupies the slot, but its button stays
// disabled.
void GameItems::FillItemSlot(int nSlot, int nItemID, bool bUsable) {
  m_nItemSlot[nSlot] = nItemID;
  m_bItemTypeConsume[nSlot] = bUsable;
  if (m_ibItemSlot[nSlot] != nullptr) m_ibItemSlot[nSlot]->SetEnabled(bUsable);
  if (m_sprItemSlotIcon[nSlot] != nullptr) {
    m_sprItemSlotIcon[nSlot]->SetSpriteName(DataOf(world()).GetItemData().GetPicture(nItemID));
    m_sprItemSlotIcon[nSlot]->Show(true);
  }
}

// The slots keep their item ids after the account has been charged, so an item whose last piece is
// taken here can still be used during this game.
void GameItems::SetEquipItem() {
  DataManager& dm = DataOf(world());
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
    // Stamina items cannot be pressed; having one equipped is enough, and this flag passes that on
    // to the controller.
    if (eType == ITEM_TYPE::e_STAMINA) m_Game.m_bHaveStaminaItem = true;

    // Every equipped item is used up by one as the game starts, used in it or not.
    bChanged = true;
    equip.nStack = SaturatingAdd(equip.nStack, -1);
    // A stack of 1 drops to 0 here, which empties the equipment slot and wipes each inventory
    // entry with the same id. A stack of 3 just becomes 2.
    if (equip.nStack < 1) {
      const int id = equip.nID;
      equip.nID = 0;
      for (InventoryItems& inv : account.m_InventoryItems) {
        if (inv.nID == id) inv = InventoryItems{};
      }
    }
  }
  if (bChanged && !dm.SaveGame()) LogWarning("The items taken into the game could not be saved");
}

void GameItems::OnPressItemSlot(GameObject& button) {
  const int slot = SlotOfButton(button.name());
  // The flag is true for grenades as well as consumables. ClearItemSlot resets it, so a second
  // press on a used slot does nothing.
  if (!m_bItemTypeConsume[slot]) return;
  const int id = m_nItemSlot[slot];
  DataManager& dm = DataOf(world());
  switch (dm.GetItemData().GetType(id)) {
    case ITEM_TYPE::e_CONSUME: {
      if (PlayerControl* p = m_Game.Player()) {
        // The gauge is a percentage of maximum health: a gauge of 30 restores 0.3 of GetMaxHP.
        p->AddHP(static_cast<float>(dm.GetItemData().GetGauge(id)) * 0.01f * p->GetMaxHP());
      }
      ClearItemSlot(slot);
      break;
    }
    case ITEM_TYPE::e_GRENADE:
      // Tested before the slot is cleared, because OnGrenadeThrow refuses during a reload and the
      // grenade would be spent for nothing.
      if (m_Game.m_Weapons.m_bReload) return;
      ClearItemSlot(slot);
      OnGrenadeThrow();
      break;
    default: break;
  }
}

void GameItems::OnGrenadeThrow() {
  if (m_Game.m_Results.m_bResult || m_Game.m_bPlayerDead || m_Game.m_Weapons.m_bReload || m_bGrenade) return;
  m_fGrenadeTime = 0.0f;
  m_bGrenade = true;
  m_Game.m_Weapons.m_eAttackStatus = ATTACK_STATUS::e_GRANADE;
}

bool GameItems::UpdateGrenadeThrow(PlayerControl* player, bool bMove) {
  if (!m_bGrenade) return false;
  // OnGrenadeThrow sets the clock to exactly 0, so this holds until UpdateGrenadeTimer first adds
  // time to it.
  if (m_fGrenadeTime == 0.0f) {
    if (player != nullptr) player->GrenadeAniPlay(bMove);
    m_Game.m_fIdleTime = 0.0f;
  }
  if (m_fGrenadeTime > kGrenadeLeaves) {
    m_Game.m_Weapons.m_eAttackStatus = ATTACK_STATUS::e_STOP;
    if (player != nullptr) {
      const Transform& t = player->transform();
      // One unit ahead of the player and 1.9 above the player's origin.
      const Vector3 at = t.position() + t.forward() + Vector3(0.0f, 1.9f, 0.0f);
      GameObjectRef grenade = m_Game.world().Instantiate("Bullet/Grenade", at, t.rotation());
      // Tilted upward so the throw arcs.
      if (grenade != nullptr) grenade->transform().Rotate(Vector3(1.0f, 0.0f, 0.0f), -15.0f);
    }
  }
  return true;
}

void GameItems::UpdateGrenadeTimer(PlayerControl* player, bool bMove) {
  m_fGrenadeTime += m_Game.world().time().deltaTime();
  if (m_fGrenadeTime <= kThrowSeconds) return;
  m_fGrenadeTime = 0.0f;
  m_bGrenade = false;
  m_Game.m_Weapons.m_eAttackStatus = ATTACK_STATUS::e_STOP;
  if (player != nullptr) player->AnimationPlay2L(bMove ? "Walk 0" : "Idle");
}

// Magazines go straight to the weapons and need no slot. The result is false when the item is not
// usable or all three slots are taken; with slots holding 7, 0 and 12, the item lands in the
// middle one.
bool GameItems::SetEquipDropItem(int nItemID) {
  const ItemData& items = DataOf(world()).GetItemData();
  const ITEM_TYPE eType = items.GetType(nItemID);
  if (eType == ITEM_TYPE::e_MAGAZINE) {
    m_Game.m_Weapons.AddMagazines(items.GetGauge(nItemID));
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
}  // namespace gw
