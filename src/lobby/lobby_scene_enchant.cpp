// Enchanting from the inventory's weapon popup and repairing from the overview's.

#include "data/data_manager.h"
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

InventoryWeapons* LastEntryOf(Account& a, int nID) {
  InventoryWeapons* entry = nullptr;
  for (InventoryWeapons& w : a.m_InventoryWeapons) {
    if (nID > 0 && w.nID == nID) entry = &w;
  }
  return entry;
}

}  // namespace

void LobbyScene::RefreshInvenInfoWeapon(int nID) {
  DataManager& dm = DataManager::Instance();
  const WeaponData& weapons = dm.GetWeaponData();
  m_Enchant.m_nEnchantID = nID;
  const int nFull = weapons.GetDurability(nID);
  int L = 1, nDur = nFull;
  if (const InventoryWeapons* e = LastEntryOf(dm.GetAccount(), nID)) {
    L = e->nLevel;
    nDur = e->nDurability;
  }
  const EnchantPrice price = EnchantPriceAt(weapons.GetPrice(nID), L);
  TextW(m_Enchant.m_lbEnchatCostGold, std::to_string(price.nGold));
  TextW(m_Enchant.m_lbEnchatCostCash, std::to_string(price.nCash));
  TextW(m_Enchant.m_lbEnchatCostMat, Text(1312) + std::to_string(price.nMaterial));
  TextW(m_Enchant.m_lbEnchantCashRate, "100% " + Text(1313));
  TextW(m_Enchant.m_lbEnchantGoldRate, L <= 9 ? std::to_string(GoldEnchantChance(L)) + "% " + Text(1313) : Text(1313));
  TextW(m_Enchant.m_lbEnchantClose, Text(1305));
  if (L > 9) {
    TextW(m_Enchant.m_lbEnchatCostGold, "Max Level");
    TextW(m_Enchant.m_lbEnchatCostCash, "Max Level");
    TextW(m_Enchant.m_lbEnchatCostMat, "Max Level");
  }
  if (m_Enchant.m_sprEnachantMat != nullptr)
    m_Enchant.m_sprEnachantMat->SetSpriteName(EnchantMaterialSprite(weapons.GetType(nID)));
  if (m_Enchant.m_sprInvenWeapon != nullptr)
    m_Enchant.m_sprInvenWeapon->SetSpriteName("Gun_" + weapons.GetPicture(nID));
  TextW(m_Enchant.m_lbInvenWeaponName, weapons.GetName(nID));
  TextW(m_Enchant.m_lbInvenWeaponLv, "Lv." + std::to_string(L));
  TextW(m_Enchant.m_lbInvenWeaponDur, std::to_string(nDur) + "/" + std::to_string(nFull));
  const WeaponFigures c = FiguresAtLevel(weapons, nID, L);
  const WeaponFigures n = FiguresAtLevel(weapons, nID, L + 1);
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
  TextW(m_Enchant.m_lbInvenWeaponState, s);
}

void LobbyScene::OnPressEnchantItem(GameObject& button) {
  DataManager& dm = DataManager::Instance();
  Account& a = dm.GetAccount();
  const WeaponData& weapons = dm.GetWeaponData();
  InventoryWeapons* entry = LastEntryOf(a, m_Enchant.m_nEnchantID);
  if (entry == nullptr) return;  // nothing to enchant: the popup is for an owned weapon
  const int L = entry->nLevel;
  if (L > 9) {
    ShowNotice(1008);
    return;
  }
  const bool bGold = button.name() == "ib_GoldEnchant_Button";
  if (!bGold && button.name() != "ib_CashEnchant_Button") return;
  const EnchantPrice price = EnchantPriceAt(weapons.GetPrice(m_Enchant.m_nEnchantID), L);
  if (bGold && a.GetGold() < price.nGold) {
    ShowNotice(1009);
    return;
  }
  if (!bGold && price.nCash > static_cast<int64_t>(a.GetCash()) + a.GetFreeCash()) {
    ShowNotice(1010);
    return;
  }
  const int nMat = EnchantMaterialOf(weapons.GetType(m_Enchant.m_nEnchantID));
  InventoryItems* mat = nullptr;
  for (InventoryItems& it : a.m_InventoryItems) {
    if (nMat > 0 && it.nID == nMat) {
      mat = &it;
      break;
    }
  }
  if (mat == nullptr || mat->nStack < price.nMaterial) {
    ShowNotice(1011);
    return;
  }
  mat->nStack -= price.nMaterial;
  if (mat->nStack < 1) *mat = InventoryItems{};
  if (!CalcBuyItem(bGold ? price.nGold : price.nCash, !bGold)) return;
  if (bGold && Random::Int(0, 99) >= 120 - 10 * L) {
    ShowNotice(1012);
    return;
  }
  entry->nLevel = L + 1;
  RefreshInvenInfoWeapon(m_Enchant.m_nEnchantID);
  Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  const int nSlot = std::clamp(m_Inventory.m_nSelectedSlot, 0, 2);
  if (p.m_EquipWeapon[nSlot].nID == m_Enchant.m_nEnchantID) {
    p.m_EquipWeapon[nSlot].nLevel = L + 1;
    RefreshIventroyEquipedWeaponInfo();
  }
  SaveAccount();
  ShowNotice(1013);
}

void LobbyScene::OnPressEnchantClose() {
  ShowW(m_Inventory.m_objInvenItemList, true);
  ShowW(m_Inventory.m_objInventoryWeaponInfoPopup, false);
  if (m_Inventory.m_InvenList != nullptr) {
    m_Inventory.m_InvenList->RemoveAllInventoryList();
    m_Inventory.m_InvenList->SetInventoryWeaponList(m_Inventory.m_nSelectedSlot == 0);
  }
}

void LobbyScene::ComputeRepairCost() {
  DataManager& dm = DataManager::Instance();
  const WeaponData& weapons = dm.GetWeaponData();
  Account& a = dm.GetAccount();
  const EquipedWeapons& w =
      a.GetPlayer(a.m_nCharSelectSlot).m_EquipWeapon[std::clamp(m_Inventory.m_nSelectedSlot, 0, 2)];
  m_Enchant.m_nRepairCost =
      w.nID > 0 ? RepairCost(weapons.GetPrice(w.nID), weapons.GetDurability(w.nID), w.nDurability, w.nLevel) : 0;
  TextW(m_Enchant.m_lbRepairCost, std::to_string(m_Enchant.m_nRepairCost));
  TextW(m_Enchant.m_lbADRepairText, Text(1302));
  TextW(m_Enchant.m_lbRepairButton, Text(1303));
  TextW(m_Enchant.m_lbADRepairButton, Text(1304));
  TextW(m_Enchant.m_lbRepairClose, Text(1305));
}

void LobbyScene::OnEquipItemRepair() {
  if (m_Enchant.m_nRepairCost <= 0) {
    ShowNotice(1005);
    return;
  }
  if (!CalcBuyItem(m_Enchant.m_nRepairCost, false)) {
    ShowNotice(1006);
    return;
  }
  DataManager& dm = DataManager::Instance();
  Account& a = dm.GetAccount();
  EquipedWeapons& w = a.GetPlayer(a.m_nCharSelectSlot).m_EquipWeapon[std::clamp(m_Inventory.m_nSelectedSlot, 0, 2)];
  const int M = dm.GetWeaponData().GetDurability(w.nID);
  for (InventoryWeapons& inv : a.m_InventoryWeapons) {
    if (inv.nID == w.nID) inv.nDurability = M;
  }
  w.nDurability = M;
  TextW(m_Enchant.m_lbOverviewWeaponDur, std::to_string(M) + "/" + std::to_string(M));
  RefreshOverviewEquipInfo();
  ComputeRepairCost();
  SaveAccount();
}

void LobbyScene::OnEquipItemRepairAD() {
  if (m_Enchant.m_nRepairCost > 0) {
    OnClickShowRewardVideo(ADS_REWARD::e_REPAIR_WEAPON);
  } else {
    ShowNotice(1005);
  }
}

void LobbyScene::ApplyWeaponRepairAD() {
  DataManager& dm = DataManager::Instance();
  Account& a = dm.GetAccount();
  EquipedWeapons& w = a.GetPlayer(a.m_nCharSelectSlot).m_EquipWeapon[std::clamp(m_Inventory.m_nSelectedSlot, 0, 2)];
  if (w.nID <= 0) return;
  const int M = dm.GetWeaponData().GetDurability(w.nID);
  int nNew = std::min(M, w.nDurability + 10);
  for (InventoryWeapons& inv : a.m_InventoryWeapons) {
    if (inv.nID != w.nID) continue;
    inv.nDurability = std::min(M, inv.nDurability + 10);
    nNew = inv.nDurability;
  }
  w.nDurability = nNew;
  ComputeRepairCost();
  TextW(m_Enchant.m_lbOverviewWeaponDur, std::to_string(w.nDurability) + "/" + std::to_string(M));
  RefreshOverviewEquipInfo();
}

}  // namespace gw
