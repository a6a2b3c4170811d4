// Inventory and overview: the equipped slots, the weapon and item lists, equipping and
// taking off, the item popup, and the overview's figures.

#include "data/data_manager.h"
#include "lobby/lobby_context.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_rules.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

namespace {

// Weapon panels and item slots share the numbers 0 to 2, so one m_nSelectedSlot serves both. Names
// are compared whole, and -1 tells the callers the button is not a slot.
int SlotOfButton(const std::string& name) {
  if (name == "ib_Pistol_Info_bg" || name == "ib_ItemSlot_01") return 0;
  if (name == "ib_PrimaryWeapon_Info_bg" || name == "ib_ItemSlot_02") return 1;
  if (name == "ib_BackupWeapon_Info_bg" || name == "ib_ItemSlot_03") return 2;
  return -1;
}

// A button's caption is the label inside it when it has one.
void SetButtonCaption(GameObject& button, const std::string& text) {
  const auto labels = CollectWidgets<Label>(button);
  if (!labels.empty()) {
    labels[0]->SetText(text);
  } else if (auto* b = button.GetComponent<Button>()) {
    b->SetText(text);
  }
}

// A list row's second label tells which character wears the entry.
void ClearRowWearer(GameObject& row) {
  const auto labels = CollectWidgets<Label>(row);
  if (labels.size() > 1) labels[1]->SetText("");
}

// Drops the three-character widget prefix, leaving the name the data tables are searched by:
// "ib_ItemEquip_Button" becomes "ItemEquip_Button". A name of three characters or fewer gives an
// empty string.
std::string NameFromButton(const std::string& name) { return name.size() > 3 ? name.substr(3) : ""; }

// The character that wears an entry (by character id), or the selected one.
Player& WearerOf(Account& a, int nChar, Player& selected) {
  // Ids 1001 to 1004 become player indexes 0 to 3, so 1003 is player 2. Other values, such as the
  // 0 of an entry nobody wears, fall back to the selected player.
  return (nChar >= 1001 && nChar <= 1004) ? a.GetPlayer(nChar - 1001) : selected;
}

// The figures text of an equipped slot.
std::string SlotText(const WeaponData& weapons, int nID, int nLevel) {
  const WeaponFigures f = FiguresAtLevel(weapons, nID, nLevel);
  return "Max Bullet: " + std::to_string(f.nBullet) + "     Magagines: " + std::to_string(f.nMagazine) + "\n" +
         "Reload: " + TwoDecimals(f.fReload) + "     Refire: " + TwoDecimals(f.fRefire) + "\n" +
         "Damage: " + std::to_string(f.nDamageLow) + "-" + std::to_string(f.nDamageHigh) +
         "     Accurate: " + std::to_string(f.nAccurate) + "%\n" + "Critical: " + ShortestFloatText(f.fCritical) +
         "%" + "     Range: " + std::to_string(f.nRange);
}

}  // namespace

// Draws the same three slots on either of two screens; bOverview picks the widget set and the text
// of an empty slot. It reads the selected player's slots, not the inventory, so those copies must
// be up to date before the call.
void LobbyInventory::FillWeaponSlots(const LobbyContext& ctx, bool bOverview) {
  const WeaponData& weapons = ctx.dm.GetWeaponData();
  Account& a = ctx.account();
  const Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  for (int i = 0; i < 3; ++i) {
    Sprite* spr = bOverview ? m_sprOverWeapon3[i] : m_sprInvenWeapon3[i];
    Label* lv = bOverview ? m_lbOverWeaponLv3[i] : m_lbInvenWeaponLv3[i];
    Label* dur = bOverview ? m_lbOverWeaponDur3[i] : m_lbInvenWeaponDur3[i];
    Label* state = bOverview ? m_lbOverWeaponState3[i] : m_lbInvenWeaponState3[i];
    // The empty look is written first and then overwritten for a filled slot. Without it a slot
    // just emptied would keep the picture and figures of its former weapon.
    SpriteW(spr, "Gun_Empty");
    TextW(lv, "Not Equiped");
    TextW(dur, "");
    TextW(state, bOverview ? "  " + ctx.Text(1301) : ctx.Text(1306));
    const EquipedWeapons& w = p.m_EquipWeapon[i];
    if (w.nID <= 0) continue;
    SpriteW(spr, "Gun_" + weapons.GetPicture(w.nID));
    TextW(lv, "Lv." + std::to_string(w.nLevel));
    TextW(dur, std::to_string(w.nDurability) + "/" + std::to_string(weapons.GetDurability(w.nID)));
    TextW(state, SlotText(weapons, w.nID, w.nLevel));
  }
}

// Works like FillWeaponSlots, with the empty look first. The count comes from the slot's own copy
// of the stack, and the maximum from the item data.
void LobbyInventory::RefreshItemSlots(const LobbyContext& ctx) {
  const ItemData& items = ctx.dm.GetItemData();
  Account& a = ctx.account();
  const Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  for (int i = 0; i < 3; ++i) {
    SpriteW(m_sprItemSlotPic[i], "Gun_Empty");
    TextW(m_lbItemSlotStacks[i], "");
    TextW(m_lbItemSlotName[i], ctx.Text(1306));
    const EquipedItems& it = p.m_EquipedItems[i];
    if (it.nID <= 0) continue;
    SpriteW(m_sprItemSlotPic[i], items.GetPicture(it.nID));
    TextW(m_lbItemSlotName[i], ctx.Korean() ? items.GetNameKr(it.nID) : items.GetName(it.nID));
    TextW(m_lbItemSlotStacks[i], std::to_string(it.nStack) + "/" + std::to_string(items.GetStack(it.nID)));
  }
}

// Switches from the equipped panel to the list for the pressed slot. False means the button is no
// slot and nothing was touched; the scene hides the character figures only on true.
bool LobbyInventory::OpenList(const LobbyContext& ctx, const std::string& strButton) {
  const int nSlot = SlotOfButton(strButton);
  if (nSlot < 0) return false;
  ShowW(m_objInvenItemEquipInfo, false);
  ShowW(m_objInvenItemList, true);
  TextW(m_lbInvenClose, ctx.Text(1305));
  // The panels have already been switched at this point, so the answer is still true.
  if (m_InvenList == nullptr) return true;
  m_InvenList->RemoveAllInventoryList();
  // EquipWeapon and EquipItem put the chosen entry into this slot, and ReturnToList uses it to
  // rebuild the right weapon list.
  m_nSelectedSlot = nSlot;
  if (strButton.rfind("ib_ItemSlot_", 0) == 0) {
    m_InvenList->SetInventoryItemList();
  } else {
    // Slot 0 is the pistol panel; the flag separates its list from the one shared by slots 1 and
    // 2.
    m_InvenList->SetInventoryWeaponList(nSlot == 0);
  }
  return true;
}

void LobbyInventory::CloseList() {
  if (m_InvenList != nullptr) m_InvenList->RemoveAllInventoryList();
  ShowW(m_objInvenItemList, false);
  ShowW(m_objInvenItemEquipInfo, true);
}

// One button both equips and takes off, depending on the entry's state. Taking off leaves the list
// open and updates the row in place; equipping closes the list. The outcome tells the scene which
// happened, and e_None means nothing was changed.
LobbyInventory::Equip LobbyInventory::EquipWeapon(const LobbyContext& ctx, GameObject& button) {
  Account& a = ctx.account();
  const int nW = ctx.dm.GetWeaponData().GetID(NameFromButton(button.name()));
  if (nW <= 0) return Equip::e_None;
  InventoryWeapons* entry = nullptr;
  for (InventoryWeapons& w : a.m_InventoryWeapons) {
    // With duplicate ids the last entry wins, the same choice LastEntryOf makes for enchanting, so
    // both work on the same weapon.
    if (w.nID == nW) entry = &w;
  }
  if (entry == nullptr) return Equip::e_None;
  Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  const int nCharID = a.SelectedCharacterId();
  if (entry->bEquiped) {
    // Take it off from the character that wears it; another character's slot must not
    // keep a weapon its entry no longer says is equipped.
    Player& owner = WearerOf(a, entry->nChar, p);
    // The slot is cleared only if it really holds this weapon. An entry with an outdated slot
    // number would otherwise strip a different weapon.
    if (entry->nSlot >= 0 && entry->nSlot < 3 && owner.m_EquipWeapon[entry->nSlot].nID == nW) {
      owner.m_EquipWeapon[entry->nSlot] = EquipedWeapons{};
    }
    entry->bEquiped = false;
    entry->bNew = false;
    entry->nSlot = 0;
    entry->nChar = 0;
    SetButtonCaption(button, "Equip");
    if (button.transform().parent() != nullptr) ClearRowWearer(button.transform().parent()->gameObject());
    FillWeaponSlots(ctx, false);
    ctx.SaveAccount();
    return Equip::e_TakenOff;
  }
  if (entry->nChar != 0 && entry->nChar != nCharID) return Equip::e_None;  // the list never offers this
  const int nSlot = std::clamp(m_nSelectedSlot, 0, 2);
  // Read before the slot is overwritten below, since the replaced weapon's entries must be found
  // by this id.
  const int nOld = p.m_EquipWeapon[nSlot].nID;
  // Frees the replaced weapon before the new entry is marked. If the slot already held this same
  // id, the reverse order would wipe the marks just set.
  for (InventoryWeapons& w : a.m_InventoryWeapons) {
    if (nOld > 0 && w.nID == nOld) {
      w.bEquiped = false;
      w.nChar = 0;
    }
  }
  entry->bEquiped = true;
  entry->bNew = false;
  entry->nSlot = nSlot;
  entry->nChar = nCharID;
  // One weapon, one slot: drop it from another slot of the same character first.
  for (int s = 0; s < 3; ++s) {
    if (s != nSlot && p.m_EquipWeapon[s].nID == nW) p.m_EquipWeapon[s] = EquipedWeapons{};
  }
  // The slot gets copies of level and durability, not a link to the entry. Code that changes
  // either value later has to update both places, as LobbyEnchant does.
  p.m_EquipWeapon[nSlot] = EquipedWeapons{nW, entry->nLevel, entry->nDurability};
  ctx.SaveAccount();
  FillWeaponSlots(ctx, false);
  CloseList();
  return Equip::e_EquippedFromList;
}

// Follows EquipWeapon, but can be called from a list row or from the item popup, and the two
// differ in how the item is found and which panels are switched at the end.
LobbyInventory::Equip LobbyInventory::EquipItem(const LobbyContext& ctx, GameObject& button) {
  DataManager& dm = ctx.dm;
  Account& a = ctx.account();
  const std::string strName = NameFromButton(button.name());
  const bool bFromPopup = strName == "ItemEquip_Button";
  // The popup's button carries no item name, so the id stored by OpenItemInfo is used; a list
  // row's button names its item.
  const int nItem = bFromPopup ? m_nInvenSelectItemID : dm.GetItemData().GetID(strName);
  if (nItem <= 0) return Equip::e_None;
  InventoryItems* entry = nullptr;
  for (InventoryItems& it : a.m_InventoryItems) {
    if (it.nID == nItem) {
      entry = &it;
      // Items stop at the first match, unlike weapons, where the last one counts.
      break;
    }
  }
  if (entry == nullptr) return Equip::e_None;
  Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  const int nCharID = a.SelectedCharacterId();
  // nEquipedSlot counts from 1 so that 0 can mean not equipped: slot index 1 is stored as 2. It is
  // turned back into an index below.
  if (entry->nEquipedSlot > 0) {
    Player& owner = WearerOf(a, entry->nChar, p);
    const int s = entry->nEquipedSlot - 1;
    if (s >= 0 && s < 3 && owner.m_EquipedItems[s].nID == nItem) owner.m_EquipedItems[s] = EquipedItems{};
    entry->nEquipedSlot = 0;
    entry->nChar = 0;
    entry->bNew = false;
    SetButtonCaption(button, "Equip");
    // Only a button in a list row has a wearer label beside it; the popup's button has no such row
    // to clear.
    if (!bFromPopup && button.transform().parent() != nullptr) {
      ClearRowWearer(button.transform().parent()->gameObject());
    }
    RefreshItemSlots(ctx);
    ctx.SaveAccount();
    return Equip::e_TakenOff;
  }
  // Enchanting materials cannot be worn. The test comes after the take-off branch, so an entry
  // already marked as equipped can still be removed.
  if (dm.GetItemData().GetType(nItem) == ITEM_TYPE::e_ENCHANT) {
    ctx.Notice(1007);
    return Equip::e_None;
  }
  const int nSlot = std::clamp(m_nSelectedSlot, 0, 2);
  const int nOld = p.m_EquipedItems[nSlot].nID;
  // As with weapons, the replaced item is released before the new entry is marked, or equipping
  // the same id again would erase the new marks.
  for (InventoryItems& it : a.m_InventoryItems) {
    if (nOld > 0 && it.nID == nOld) {
      it.nEquipedSlot = 0;
      it.nChar = 0;
    }
  }
  // An item occupies one slot per character, so a copy left in another slot is dropped before the
  // chosen one is filled.
  for (int s = 0; s < 3; ++s) {
    if (s != nSlot && p.m_EquipedItems[s].nID == nItem) p.m_EquipedItems[s] = EquipedItems{};
  }
  entry->nEquipedSlot = nSlot + 1;
  entry->bNew = false;
  entry->nChar = nCharID;
  // The stack size is copied as it is now; RefreshItemSlots shows this copy, not the inventory
  // entry's count.
  p.m_EquipedItems[nSlot] = EquipedItems{nItem, entry->nStack};
  ctx.SaveAccount();
  RefreshItemSlots(ctx);
  // OpenItemInfo has already hidden the list, so from the popup only the popup itself has to give
  // way to the equipped panel.
  if (bFromPopup) {
    ShowW(m_objInventoryItemInfoPopup, false);
    ShowW(m_objInvenItemEquipInfo, true);
    return Equip::e_EquippedFromPopup;
  }
  CloseList();
  return Equip::e_EquippedFromList;
}

// Only switches the panels and returns the weapon's id; the caller fills the popup with it. Zero
// means the name is not a known weapon and the list stays open.
int LobbyInventory::OpenWeaponInfo(const LobbyContext& ctx, const std::string& strButton) {
  const int nID = ctx.dm.GetWeaponData().GetID(NameFromButton(strButton));
  if (nID <= 0) return 0;
  ShowW(m_objInvenItemList, false);
  ShowW(m_objInventoryWeaponInfoPopup, true);
  return nID;
}

void LobbyInventory::OpenItemInfo(const LobbyContext& ctx, const std::string& strButton) {
  const ItemData& items = ctx.dm.GetItemData();
  const std::string strName = NameFromButton(strButton);
  const int nID = items.GetID(strName);
  if (nID <= 0) return;
  ShowW(m_objInvenItemList, false);
  ShowW(m_objInventoryItemInfoPopup, true);
  // Kept for the popup's equip button, whose name does not say which item it stands for.
  m_nInvenSelectItemID = nID;
  for (InventoryItems& it : ctx.account().m_InventoryItems) {
    // Opening the popup counts as having seen the item, so its new mark goes.
    if (it.nID == nID) it.bNew = false;
  }
  SpriteW(m_sprInvenItem, items.GetPicture(nID));
  TextW(m_lbInvenItemName, strName);
  const int nMax = items.GetStack(nID);
  // Only an item that stacks gets a count: a maximum of 20 shows "1/20", a maximum of 1 shows
  // nothing.
  TextW(m_lbInvenItemStack, nMax >= 2 ? "1/" + std::to_string(nMax) : "");
  TextW(m_lbInvenItemState, ctx.Korean() ? items.GetComment_kr(nID) : items.GetComment(nID));
  TextW(m_lbInvenItemEquip, ctx.Text(1309));
  TextW(m_lbInvenItemClose, ctx.Text(1305));
}

// Goes back from a popup to the list it was opened from. The rows are removed and built again, so
// they follow what changed in the popup, and m_nSelectedSlot still decides which weapons are
// listed.
void LobbyInventory::ReturnToList(bool bItems) {
  ShowW(m_objInvenItemList, true);
  ShowW(bItems ? m_objInventoryItemInfoPopup : m_objInventoryWeaponInfoPopup, false);
  if (m_InvenList == nullptr) return;
  m_InvenList->RemoveAllInventoryList();
  if (bItems) {
    m_InvenList->SetInventoryItemList();
  } else {
    m_InvenList->SetInventoryWeaponList(m_nSelectedSlot == 0);
  }
}

// Base values come from nCharacterID while level, experience and weapons come from the account's
// selected slot. Both must mean the same character, which SetSelectCharacter ensures by setting
// them together.
void LobbyInventory::RefreshOverview(const LobbyContext& ctx, int nCharacterID) {
  FillWeaponSlots(ctx, true);
  DataManager& dm = ctx.dm;
  const WeaponData& weapons = dm.GetWeaponData();
  Account& a = ctx.account();
  const Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  std::string plain, crit;
  for (int i = 0; i < 3; ++i) {
    float fPlain = 0.0f, fCrit = 0.0f;
    const EquipedWeapons& w = p.m_EquipWeapon[i];
    if (w.nID > 0) {
      const WeaponFigures f = FiguresAtLevel(weapons, w.nID, w.nLevel);
      const float A = static_cast<float>(f.nAccurate) / 100.0f;
      const float D = static_cast<float>(f.nDamageLow);
      // A refire time of zero would divide by zero, so such a weapon, like an empty slot, keeps 0
      // in both figures.
      if (f.fRefire > 0.0f) {
        // Shots per second times hit chance times the low end of the damage range. With refire
        // 0.5, accuracy 80 and damage 10 this is 2 * 0.8 * 10 = 16. A critical chance of 25 raises
        // the damage to 10 + 20 / 4 = 15, which gives 24.
        fPlain = (1.0f / f.fRefire) * A * D;
        // With no critical chance a critical adds nothing (and must not divide by zero).
        fCrit = f.fCritical > 0.0f ? (1.0f / f.fRefire) * A * (D + D * 2.0f / (100.0f / f.fCritical)) : fPlain;
      }
    }
    // The slash is put before the second and third values only, so an empty slot still keeps its
    // place in the line.
    plain += (i ? "/" : "") + TwoDecimals(fPlain);
    crit += (i ? "/" : "") + TwoDecimals(fCrit);
  }
  TextW(m_lbDps01, plain);
  TextW(m_lbDps02, crit);
  const int L = p.m_nLevel;
  const int E = p.m_nExp;
  std::string exp;
  // Experience is a running total, while the label shows progress within the level. If levels 4
  // and 5 end at 1000 and 1500, a level 5 player with 1200 sees 200/500. Below level 2 there is no
  // earlier limit to subtract, and from level 30 there is no next one.
  if (L >= 30) {
    exp = "Max Level";
  } else if (L < 2) {
    exp = std::to_string(E) + "/" + std::to_string(a.GetMaxExp(1));
  } else {
    exp = std::to_string(E - a.GetMaxExp(L - 1)) + "/" + std::to_string(a.GetMaxExp(L) - a.GetMaxExp(L - 1));
  }
  TextW(m_lbExp01, exp);
  const PlayerData& pd = dm.GetPlayerData();
  const float hp = static_cast<float>(pd.GetHP(nCharacterID));
  const float fl = static_cast<float>(L);
  // The gain per level itself grows with the level. At level 1 the second term is zero and the
  // base remains; a base of 100 at level 10 gives 100 + 9 * (0.25 * 100) = 325. The cast drops
  // fractions.
  const int nHP = static_cast<int>(hp + (fl - 1.0f) * ((fl * 0.01f + 0.15f) * hp));
  const float en = pd.GetEndurance(nCharacterID);
  const float sp = pd.GetSpeed(nCharacterID);
  // Endurance grows by 10% of its base per level after the first, speed by 1.5%. From a base of
  // 100, level 11 gives 200 and 115.
  const int nEndurance = static_cast<int>(en + (fl - 1.0f) * en * 0.1f);
  const int nSpeed = static_cast<int>(sp + (fl - 1.0f) * sp * 0.015f);
  TextW(m_lbHealth01, "HP : " + std::to_string(nHP));
  TextW(m_lbHealth02, "Endurance: " + std::to_string(nEndurance) + " / Speed: " + std::to_string(nSpeed));
}

// Opens the repair popup for a worn weapon. The enchant object is passed in because it owns the
// durability label and the repair cost, both of which have to match the slot opened here.
void LobbyInventory::OpenOverviewWeapon(const LobbyContext& ctx, const std::string& strButton, LobbyEnchant& enchant) {
  const int nSlot = SlotOfButton(strButton);
  if (nSlot < 0) return;
  // Stored for the repair handlers, which act on this slot while the popup is open.
  m_nSelectedSlot = nSlot;
  const WeaponData& weapons = ctx.dm.GetWeaponData();
  Account& a = ctx.account();
  const EquipedWeapons& w = a.GetPlayer(a.m_nCharSelectSlot).m_EquipWeapon[nSlot];
  // An empty slot has nothing to show, so the notice appears over the unchanged overview.
  if (w.nID <= 0) {
    ctx.Notice(1004);
    return;
  }
  ShowW(m_objOverview, false);
  ShowW(m_objOverviewPopup, true);
  SpriteW(m_sprOverviewWeapon, "Gun_" + weapons.GetPicture(w.nID));
  TextW(m_lbOverviewWeaponName, weapons.GetName(w.nID));
  TextW(m_lbOverviewWeaponLv, "Lv." + std::to_string(w.nLevel));
  // This label belongs to LobbyEnchant because Repair and AdvertRepair rewrite it after restoring
  // durability.
  TextW(enchant.m_lbOverviewWeaponDur,
        std::to_string(w.nDurability) + "/" + std::to_string(weapons.GetDurability(w.nID)));
  const WeaponFigures f = FiguresAtLevel(weapons, w.nID, w.nLevel);
  TextW(m_lbOverviewWeaponState,
        "- Max Bullet: " + std::to_string(f.nBullet) + "\n- Magagines: " + std::to_string(f.nMagazine) +
            "\n- Reload: " + TwoDecimals(f.fReload) + "\n- Refire: " + TwoDecimals(f.fRefire) +
            "\n- Damage: " + std::to_string(f.nDamageLow) + "-" + std::to_string(f.nDamageHigh) +
            "\n- Accurate: " + std::to_string(f.nAccurate) + "%\n- Critical: " + ShortestFloatText(f.fCritical) +
            "%\n- Range: " + std::to_string(f.nRange));
  // Must happen on opening: Repair charges the stored cost, which would otherwise still be that of
  // the slot viewed before.
  enchant.ComputeRepairCost(ctx, m_nSelectedSlot);
}

void LobbyInventory::CloseOverviewWeapon() {
  ShowW(m_objOverview, true);
  ShowW(m_objOverviewPopup, false);
}

// The scene's handlers of the topic; the character figures are the scene's, hidden while
// a list is open and shown again when it closes.

void LobbyScene::RefreshIventroyEquipedWeaponInfo() { m_Inventory.FillWeaponSlots(Ctx(), false); }
void LobbyScene::RefreshIventroyEquipedItemInfo() { m_Inventory.RefreshItemSlots(Ctx()); }

// Brings back only the selected character's figure, although opening a list hides all four.
void LobbyScene::ShowSelectedFigure() {
  if (GameObject* f = CharacterFigure(DataOf(world()).GetAccount().m_nCharSelectSlot)) f->SetActive(true);
}

void LobbyScene::OnPressInventoryInfo(GameObject& button) {
  // Figures are hidden only once the button has proved to be a slot; otherwise the screen would
  // lose them with no list opened.
  if (!m_Inventory.OpenList(Ctx(), button.name())) return;
  for (int i = 0; i < 4; ++i) {
    if (GameObject* f = CharacterFigure(i)) f->SetActive(false);
  }
}

void LobbyScene::OnPressInvenListClose() {
  m_Inventory.CloseList();
  ShowSelectedFigure();
}

void LobbyScene::OnPressInvenEquipWeapon(GameObject& button) {
  // Only equipping closes the list. After a take-off it is still open, so the figure has to stay
  // hidden.
  if (m_Inventory.EquipWeapon(Ctx(), button) == LobbyInventory::Equip::e_EquippedFromList) ShowSelectedFigure();
}

void LobbyScene::OnPressInvenEquipItem(GameObject& button) {
  const LobbyInventory::Equip e = m_Inventory.EquipItem(Ctx(), button);
  // Either way of equipping ends on the equipped panel, so both bring the figure back; a take-off
  // or a refusal does not.
  if (e == LobbyInventory::Equip::e_EquippedFromList || e == LobbyInventory::Equip::e_EquippedFromPopup) {
    ShowSelectedFigure();
  }
}

void LobbyScene::OnPressInvenInfoWeapon(GameObject& button) {
  // Filling the popup also makes this weapon the target of the enchant buttons, since Refresh
  // stores the id.
  if (const int nID = m_Inventory.OpenWeaponInfo(Ctx(), button.name()); nID > 0) RefreshInvenInfoWeapon(nID);
}

void LobbyScene::OnPressInvenInfoItem(GameObject& button) { m_Inventory.OpenItemInfo(Ctx(), button.name()); }

// True picks the item popup and the item list; OnPressEnchantClose passes false for the weapon
// side.
void LobbyScene::OnPressItemInfoClose() { m_Inventory.ReturnToList(true); }

void LobbyScene::RefreshOverviewEquipInfo() { m_Inventory.RefreshOverview(Ctx(), m_nCharacterID); }

void LobbyScene::OnEquipItemInfo(GameObject& button) {
  m_Inventory.OpenOverviewWeapon(Ctx(), button.name(), m_Enchant);
}

void LobbyScene::OnEquipItemInfoClose() { m_Inventory.CloseOverviewWeapon(); }

}  // namespace gw
