// Enchanting from the inventory's weapon popup and repairing from the overview's.

#include "data/data_manager.h"
#include "lobby/lobby_context.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_rules.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "platform/core/game_object.h"
#include "platform/random/random.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

namespace {

// The loop runs on after a match, so of several entries with the same id the last one is returned.
// An id of zero or less matches nothing and gives null. The result points into the account, so
// writing through it changes the owned weapon.
InventoryWeapons* LastEntryOf(Account& a, int nID) {
  InventoryWeapons* entry = nullptr;
  for (InventoryWeapons& w : a.m_InventoryWeapons) {
    if (nID > 0 && w.nID == nID) entry = &w;
  }
  return entry;
}

}  // namespace

// Fills the popup for one weapon and remembers its id, which Enchant later uses as its target. It
// must therefore run before Enchant for the weapon on screen.
void LobbyEnchant::Refresh(const LobbyContext& ctx, int nID) {
  DataManager& dm = ctx.dm;
  const WeaponData& weapons = dm.GetWeaponData();
  m_nEnchantID = nID;
  const int nFull = weapons.GetDurability(nID);
  // A weapon without an inventory entry is shown as new: level 1 with full durability.
  int L = 1, nDur = nFull;
  if (const InventoryWeapons* e = LastEntryOf(dm.GetAccount(), nID)) {
    L = e->nLevel;
    nDur = e->nDurability;
  }
  const EnchantPrice price = EnchantPriceAt(weapons.GetPrice(nID), L);
  TextW(m_lbEnchatCostGold, std::to_string(price.nGold));
  TextW(m_lbEnchatCostCash, std::to_string(price.nCash));
  TextW(m_lbEnchatCostMat, ctx.Text(1312) + std::to_string(price.nMaterial));
  TextW(m_lbEnchantCashRate, "100% " + ctx.Text(1313));
  TextW(m_lbEnchantGoldRate, L <= 9 ? std::to_string(GoldEnchantChance(L)) + "% " + ctx.Text(1313) : ctx.Text(1313));
  TextW(m_lbEnchantClose, ctx.Text(1305));
  // Level 10 is the top, so the prices written above are replaced by a caption instead of offering
  // a further step.
  if (L > 9) {
    TextW(m_lbEnchatCostGold, "Max Level");
    TextW(m_lbEnchatCostCash, "Max Level");
    TextW(m_lbEnchatCostMat, "Max Level");
  }
  SpriteW(m_sprEnachantMat, EnchantMaterialSprite(weapons.GetType(nID)));
  SpriteW(m_sprInvenWeapon, "Gun_" + weapons.GetPicture(nID));
  TextW(m_lbInvenWeaponName, weapons.GetName(nID));
  TextW(m_lbInvenWeaponLv, "Lv." + std::to_string(L));
  TextW(m_lbInvenWeaponDur, std::to_string(nDur) + "/" + std::to_string(nFull));
  const WeaponFigures c = FiguresAtLevel(weapons, nID, L);
  const WeaponFigures n = FiguresAtLevel(weapons, nID, L + 1);
  // At level 10 the figures in n belong to a level that cannot be reached; bNext keeps them out of
  // the text.
  const bool bNext = L < 10;
  const std::string Y = "[ffff00] > ";
  std::string s;
  s += "[ffffff]- Max Bullet: " + std::to_string(c.nBullet) + (bNext ? Y + std::to_string(n.nBullet) : "") + "\n";
  s += "[ffffff]- Magagines: " + std::to_string(c.nMagazine) + "\n";
  s += "[ffffff]- Reload: " + TwoDecimals(c.fReload) + (bNext ? Y + TwoDecimals(n.fReload) + "/s" : "") + "\n";
  s += "[ffffff]- Refire: " + TwoDecimals(c.fRefire) + (bNext ? Y + TwoDecimals(n.fRefire) + "/s" : "") + "\n";
  s += "[ffffff]- Damage: " + std::to_string(c.nDamageLow) + "-" + std::to_string(c.nDamageHigh) +
       (bNext ? Y + std::to_string(n.nDamageLow) + "-" + std::to_string(n.nDamageHigh) : "") + "\n";
  s += "[ffffff]- Accurate: " + std::to_string(c.nAccurate) + "%" + (bNext ? Y + std::to_string(n.nAccurate) + "%" : "") +
       "\n";
  s += "[ffffff]- Critical: " + ShortestFloatText(c.fCritical) + (bNext ? Y + ShortestFloatText(n.fCritical) + "%" : "") +
       "\n";
  s += "[ffffff]- Range: " + std::to_string(c.nRange) + "\n";
  TextW(m_lbInvenWeaponState, s);
}

// Checks run from cheap to costly: owned weapon, level cap, known button, funds, material. Until
// they have passed nothing in the account is changed. Success raises the inventory entry, redraws
// the popup, and tells the caller through the outcome whether the equipped slot changed too.
LobbyEnchant::Outcome LobbyEnchant::Enchant(const LobbyContext& ctx, const std::string& strButton, int nSlot) {
  DataManager& dm = ctx.dm;
  Account& a = ctx.account();
  const WeaponData& weapons = dm.GetWeaponData();
  InventoryWeapons* entry = LastEntryOf(a, m_nEnchantID);
  if (entry == nullptr) return Outcome::e_None;  // nothing to enchant: the popup is for an owned weapon
  const int L = entry->nLevel;
  if (L > 9) {
    ctx.Notice(1008);
    return Outcome::e_None;
  }
  const bool bGold = strButton == "ib_GoldEnchant_Button";
  // The button name alone decides the currency, so a name that is neither of the two ends the call
  // before a price is charged.
  if (!bGold && strButton != "ib_CashEnchant_Button") return Outcome::e_None;
  const EnchantPrice price = EnchantPriceAt(weapons.GetPrice(m_nEnchantID), L);
  if (bGold && a.GetGold() < price.nGold) {
    ctx.Notice(1009);
    return Outcome::e_None;
  }
  // Paid and free cash count together. The sum is made in 64 bits so that two large balances
  // cannot overflow an int.
  if (!bGold && price.nCash > static_cast<int64_t>(a.GetCash()) + a.GetFreeCash()) {
    ctx.Notice(1010);
    return Outcome::e_None;
  }
  const int nMat = EnchantMaterialOf(weapons.GetType(m_nEnchantID));
  InventoryItems* mat = nullptr;
  for (InventoryItems& it : a.m_InventoryItems) {
    if (nMat > 0 && it.nID == nMat) {
      mat = &it;
      break;
    }
  }
  if (mat == nullptr || mat->nStack < price.nMaterial) {
    ctx.Notice(1011);
    return Outcome::e_None;
  }
  mat->nStack -= price.nMaterial;
  // A used-up stack is reset to a blank entry in place, which leaves the list's length and the
  // other entries' positions as they were.
  if (mat->nStack < 1) *mat = InventoryItems{};
  if (!ctx.Pay(bGold ? price.nGold : price.nCash, !bGold)) return Outcome::e_None;
  // Only gold enchants can fail. The draw must be below 120 - 10 * L: at levels 1 and 2 the limit
  // is 110 and 100, which no draw reaches, while at level 9 only a draw below 30 succeeds.
  if (bGold && Random::Int(0, 99) >= 120 - 10 * L) {
    ctx.Notice(1012);
    return Outcome::e_None;
  }
  // Raised before Refresh, which reads the level from the account again to show the new figures
  // and the next price.
  entry->nLevel = L + 1;
  Refresh(ctx, m_nEnchantID);
  Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  nSlot = std::clamp(nSlot, 0, 2);
  if (p.m_EquipWeapon[nSlot].nID != m_nEnchantID) return Outcome::e_Enchanted;
  // The equipped slot holds its own copy of the level, so raising the inventory entry alone would
  // leave the worn weapon at the old one.
  p.m_EquipWeapon[nSlot].nLevel = L + 1;
  return Outcome::e_EnchantedEquipped;
}

// Prices the weapon in the given slot and keeps the result in m_nRepairCost, which Repair charges
// without recomputing. Run it again whenever the slot or its durability changes. An empty slot
// costs 0, which Repair answers with a notice.
void LobbyEnchant::ComputeRepairCost(const LobbyContext& ctx, int nSlot) {
  const WeaponData& weapons = ctx.dm.GetWeaponData();
  Account& a = ctx.account();
  const EquipedWeapons& w = a.GetPlayer(a.m_nCharSelectSlot).m_EquipWeapon[std::clamp(nSlot, 0, 2)];
  m_nRepairCost =
      w.nID > 0 ? RepairCost(weapons.GetPrice(w.nID), weapons.GetDurability(w.nID), w.nDurability, w.nLevel) : 0;
  TextW(m_lbRepairCost, std::to_string(m_nRepairCost));
  TextW(m_lbADRepairText, ctx.Text(1302));
  TextW(m_lbRepairButton, ctx.Text(1303));
  TextW(m_lbADRepairButton, ctx.Text(1304));
  TextW(m_lbRepairClose, ctx.Text(1305));
}

// Charges the stored cost, then restores full durability both in the slot and in the inventory
// entries with that id. Nothing is repaired when the cost is zero or the payment fails.
bool LobbyEnchant::Repair(const LobbyContext& ctx, int nSlot) {
  if (m_nRepairCost <= 0) {
    ctx.Notice(1005);
    return false;
  }
  if (!ctx.Pay(m_nRepairCost, false)) {
    ctx.Notice(1006);
    return false;
  }
  Account& a = ctx.account();
  EquipedWeapons& w = a.GetPlayer(a.m_nCharSelectSlot).m_EquipWeapon[std::clamp(nSlot, 0, 2)];
  const int M = ctx.dm.GetWeaponData().GetDurability(w.nID);
  for (InventoryWeapons& inv : a.m_InventoryWeapons) {
    if (inv.nID == w.nID) inv.nDurability = M;
  }
  w.nDurability = M;
  TextW(m_lbOverviewWeaponDur, std::to_string(M) + "/" + std::to_string(M));
  return true;
}

// Adds 10 points free of charge, capped at the weapon's maximum: with a maximum of 100, 40 becomes
// 50 and 95 becomes 100. Returns false for an empty slot, so the caller skips its redraw.
bool LobbyEnchant::AdvertRepair(const LobbyContext& ctx, int nSlot) {
  Account& a = ctx.account();
  EquipedWeapons& w = a.GetPlayer(a.m_nCharSelectSlot).m_EquipWeapon[std::clamp(nSlot, 0, 2)];
  if (w.nID <= 0) return false;
  const int M = ctx.dm.GetWeaponData().GetDurability(w.nID);
  int nNew = std::min(M, w.nDurability + 10);
  for (InventoryWeapons& inv : a.m_InventoryWeapons) {
    if (inv.nID != w.nID) continue;
    inv.nDurability = std::min(M, inv.nDurability + 10);
    // The inventory entry's value wins over the slot's copy, which brings the two together if they
    // differed. The slot's own sum is used only when no entry matches.
    nNew = inv.nDurability;
  }
  w.nDurability = nNew;
  ComputeRepairCost(ctx, nSlot);
  TextW(m_lbOverviewWeaponDur, std::to_string(w.nDurability) + "/" + std::to_string(M));
  return true;
}

// The scene's handlers of the topic; the slot is the inventory's, and what an enchant or
// a repair changes on the inventory and overview screens is refreshed by the scene.

void LobbyScene::RefreshInvenInfoWeapon(int nID) { m_Enchant.Refresh(Ctx(), nID); }

void LobbyScene::OnPressEnchantItem(GameObject& button) {
  const LobbyEnchant::Outcome e = m_Enchant.Enchant(Ctx(), button.name(), m_Inventory.m_nSelectedSlot);
  if (e == LobbyEnchant::Outcome::e_None) return;
  // Only this outcome touched an equipped slot, so only then do the slot panels need redrawing.
  if (e == LobbyEnchant::Outcome::e_EnchantedEquipped) RefreshIventroyEquipedWeaponInfo();
  SaveAccount();
  ShowNotice(1013);
}

void LobbyScene::OnPressEnchantClose() { m_Inventory.ReturnToList(false); }

void LobbyScene::ComputeRepairCost() { m_Enchant.ComputeRepairCost(Ctx(), m_Inventory.m_nSelectedSlot); }

void LobbyScene::OnEquipItemRepair() {
  if (!m_Enchant.Repair(Ctx(), m_Inventory.m_nSelectedSlot)) return;
  RefreshOverviewEquipInfo();
  // The stored cost still belongs to the worn state; computing it again from the restored
  // durability keeps a second press from charging the old price.
  ComputeRepairCost();
  SaveAccount();
}

// Only starts the video, and only when there is something to repair. The durability itself is
// raised in ApplyWeaponRepairAD.
void LobbyScene::OnEquipItemRepairAD() {
  if (m_Enchant.m_nRepairCost > 0) {
    OnClickShowRewardVideo(ADS_REWARD::e_REPAIR_WEAPON);
  } else {
    ShowNotice(1005);
  }
}

void LobbyScene::ApplyWeaponRepairAD() {
  // AdvertRepair has already updated the cost and the popup's durability, which leaves only the
  // overview's slots to redraw.
  if (m_Enchant.AdvertRepair(Ctx(), m_Inventory.m_nSelectedSlot)) RefreshOverviewEquipInfo();
}

}  // namespace gw
