// The store: random boxes, weapon draws, gold packs, the weapon catalogue, and the reveal
// popup that shows what a box, a draw or an attendance reward gave.

#include "data/data_manager.h"
#include "lobby/lobby_context.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_rules.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "net/request_catalogue.h"
#include "net/server_requests.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/encoding/number_format.h"
#include "platform/math/euler.h"
#include "platform/random/random.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

// Sells random boxes and gold packs, shows weapon details and hands out rewards, with results
// shown in one reveal popup. Presses go from LobbyScene to LobbyStore; boxes with a price pass
// CalcBuyItem first, and gold packs ask a yes/no question before BuyGold. OpenRandomBox draws a
// group and then an item, leaving weapons to OpenRandomWeapon, which can also be called alone.
// ShowReveal and ShowPlainReveal fill the popup without opening it: OpenRandomBox opens it itself,
// while other callers need OpenRevealPopup as well.
void LobbyStore::SelectTab(const std::string& strButton) {
  // Both tabs are enabled first and the chosen one is then disabled, so the open tab cannot be
  // pressed again. A name that matches neither leaves the panels as they were.
  EnableW(m_ibRandomBoxTab, true);
  EnableW(m_ibBuyGoldTab, true);
  if (strButton == "ib_storeRandomBox") {
    ShowW(m_objStoreTabRandomBox, true);
    ShowW(m_objStoreTabBuyGold, false);
    EnableW(m_ibRandomBoxTab, false);
  } else if (strButton == "ib_storeGold") {
    ShowW(m_objStoreTabRandomBox, false);
    ShowW(m_objStoreTabBuyGold, true);
    EnableW(m_ibBuyGoldTab, false);
  }
}

void LobbyStore::ShowReveal(const LobbyContext& ctx, int nItemID, bool bOwnSize) {
  const ItemData& items = ctx.dm.GetItemData();
  m_nLastBoxItemID = nItemID;
  if (m_sprBuyItemPic != nullptr) {
    m_sprBuyItemPic->SetSpriteName(items.GetPicture(nItemID));
    // With bOwnSize false the picture keeps the size it had, such as the 255 by 255 set by
    // OpenRevealPopup.
    if (bOwnSize) {
      m_sprBuyItemPic->SetSize(static_cast<float>(items.GetWidth(nItemID)),
                               static_cast<float>(items.GetHeight(nItemID)));
    }
  }
  const bool bKorean = ctx.Korean();
  TextW(m_lbBuyItemName, bKorean ? items.GetNameKr(nItemID) : items.GetName(nItemID));
  TextW(m_lbBuyItemComment, bKorean ? items.GetComment_kr(nItemID) : items.GetComment(nItemID));
}

void LobbyStore::OpenRevealPopup(const LobbyContext& ctx) {
  ShowW(m_objBuyRandomItem, true);
  if (m_sprBuyItemPic != nullptr) m_sprBuyItemPic->SetSize(255.0f, 255.0f);
  TextW(m_lbBuyItemClose, ctx.Text(1305));
}

void LobbyStore::ShowPlainReveal(const std::string& strPicture, const std::string& strCaption) {
  // Gold and cash have no item id, so the id of an earlier reveal is cleared.
  m_nLastBoxItemID = 0;
  SpriteW(m_sprBuyItemPic, strPicture);
  TextW(m_lbBuyItemName, strCaption);
  TextW(m_lbBuyItemComment, "");
}

void LobbyStore::OpenRandomBox(const LobbyContext& ctx) {
  DataManager& dm = ctx.dm;
  Account& a = ctx.account();
  ShowW(m_objStoreTabRandomBox, false);
  ShowW(m_objBuyRandomItem, true);
  TextW(m_lbBuyItemClose, ctx.Text(1305));
  // The roll from 0 to 99 picks the group, and the limits are cumulative: 15% for 1001 to 1005,
  // 25% for 1101 to 1107, then 10%, 15%, 10% and 10%, which leaves 15% (85 to 99) for a weapon.
  const int r = Random::Int(0, 99);
  int nItem = 0;
  if (r <= 14) {
    nItem = 1001 + Random::Int(0, 4);
  } else if (r <= 39) {
    nItem = 1101 + Random::Int(0, 6);
  } else if (r <= 49) {
    const int s = Random::Int(0, 9);
    nItem = s <= 4 ? 1201 : (s <= 7 ? 1202 : 1203);
  } else if (r <= 64) {
    const int s = Random::Int(0, 9);
    nItem = s <= 2 ? 1301 : (s <= 5 ? 1302 : (s <= 7 ? 1303 : 1304));
  } else if (r <= 74) {
    nItem = 1501;
  } else if (r <= 84) {
    a.AddStamina(Random::Int(1, 3));
    nItem = 1401;
  } else {
    // False keeps OpenRandomWeapon from filling the popup, since ShowReveal does it just below.
    nItem = OpenRandomWeapon(ctx, false);
  }
  ShowReveal(ctx, nItem, true);
  // Stores just the listed types. An unlisted type adds nothing here; a drawn weapon was already
  // dealt with inside OpenRandomWeapon.
  switch (dm.GetItemData().GetType(nItem)) {
    case ITEM_TYPE::e_AMMO:
    case ITEM_TYPE::e_ENCHANT:
    case ITEM_TYPE::e_MAGAZINE:
    case ITEM_TYPE::e_CONSUME:
    case ITEM_TYPE::e_GRENADE:
      a.AddInvenItem(nItem);
      break;
    default:
      break;
  }
}

int LobbyStore::OpenRandomWeapon(const LobbyContext& ctx, bool bViewAquireImg) {
  DataManager& dm = ctx.dm;
  Account& a = ctx.account();
  // Again a group first, then a weapon in it. Ten of 25 rolls lead to the first group, where 2001
  // takes 35 of 100, so 2001 comes up in 0.4 * 0.35 = 14% of draws.
  const int n = Random::Int(0, 24);
  int nID = 0;
  // Splits 100 rolls into 40, 35 and 25 for x, y and z.
  auto pick3 = [](int b, int x, int y, int z) { return b <= 39 ? x : (b <= 74 ? y : z); };
  if (n <= 9) {
    const int b = Random::Int(0, 99);
    nID = b <= 34 ? 2001 : (b <= 59 ? 2002 : (b <= 79 ? 2003 : (b <= 89 ? 2004 : 2005)));
  } else if (n <= 14) {
    nID = Random::Int(0, 99) <= 49 ? 2101 : 2203;
  } else if (n <= 16) {
    nID = pick3(Random::Int(0, 99), 2201, 2202, 2203);
  } else if (n <= 18) {
    nID = pick3(Random::Int(0, 99), 2301, 2302, 2303);
  } else if (n <= 21) {
    nID = pick3(Random::Int(0, 99), 2401, 2402, 2403);
  } else if (n <= 23) {
    nID = Random::Int(0, 99) <= 69 ? 2501 : 2502;
  } else {
    nID = Random::Int(0, 99) <= 69 ? 2503 : 2504;
  }
  bool bOwned = false;
  // Ownership is read before the add below, which would otherwise make a new weapon look owned.
  for (const InventoryWeapons& w : a.m_InventoryWeapons) bOwned = bOwned || w.nID == nID;
  // The || stops at bOwned, so a weapon already held is not added a second time.
  if (bOwned || !a.AddInvenWeapon(nID, 0, dm.GetWeaponData(), dm.GetItemData())) {
    // A weapon already owned turns into enchant material of its type.
    const int nMat = EnchantMaterialOf(dm.GetWeaponData().GetType(nID));
    if (nMat > 0 && bOwned) {
      // A level 3 weapon gives 2 * 3 = 6 units.
      const int nUnits = 2 * dm.GetItemData().GetLevel(nID);
      for (int i = 0; i < nUnits; ++i) a.AddInvenItem(nMat);
    }
  }
  if (bViewAquireImg) ShowReveal(ctx, nID, true);
  return nID;
}

void LobbyStore::CloseReveal() {
  ShowW(m_objBuyRandomItem, false);
  ShowW(m_objStoreTabRandomBox, true);
}

void LobbyStore::SpinEffect(float fDeltaTime) {
  if (m_sprBuyItemEffect == nullptr) return;
  Transform& t = m_sprBuyItemEffect->transform();
  // Scaled by frame time, so the speed does not depend on the frame rate: 0.02 seconds gives an
  // angle of 2.
  t.SetLocalRotation(t.localRotation() * AngleAxis(fDeltaTime * 100.0f, Vector3(0, 0, 1)));
}

void LobbyStore::AskBuyGold(const LobbyContext& ctx, const std::string& strButton) {
  if (ctx.account().GetGold() > 299999) {
    ctx.OkNotice(1040);
    return;
  }
  int n = 0;
  // The length check comes first, so the index and substr stay in bounds. In "ib_Gold03_BuyButton"
  // the 8-character prefix is followed by the digit at index 8 and a 10-character ending, 19 in
  // total, and n becomes 3.
  if (strButton.size() == 19 && strButton.rfind("ib_Gold0", 0) == 0 && strButton.substr(9) == "_BuyButton")
    n = strButton[8] - '0';
  if (n < 1 || n > 6) return;
  m_eBuyItemType = static_cast<BUY_ITEM>(n);
  // Pack n has its text at 1014 + n, so pack 3 uses 1017. Nothing is paid yet; the box carries
  // e_BuyGold to say what the answer is about.
  ctx.box.m_strMessage = ctx.Text(1014 + n) + "\n" + ctx.Text(1021);
  ctx.box.Set(true, MessageBoxType::e_YESNO, ctx.box.m_strMessage, MESSAGE_TYPE::e_BuyGold);
}

void LobbyStore::BuyGold(const LobbyContext& ctx, int nAddGold, int nRemoveCash) {
  Account& a = ctx.account();
  // Added as 64-bit values, so the sum of two large balances cannot overflow. The check comes
  // before AddGold, so a refusal leaves the account unchanged.
  if (static_cast<int64_t>(a.GetCash()) + a.GetFreeCash() < nRemoveCash) {
    ctx.Notice(1010);
    return;
  }
  a.AddGold(nAddGold);
  SendUpdateMoney(ctx.dm, requests::e_MONEY_GOLD, nAddGold);
  // The split is worked out before free cash is removed, and the same result goes to the account
  // and to the server, so both work from the same amounts.
  const requests::CashPayment pay = requests::SplitCashPayment(nRemoveCash, a.GetFreeCash());
  a.RemoveFreeCash(pay.nFreeCash);
  if (pay.nCash > 0) a.RemoveCash(pay.nCash);
  SendCashPayment(ctx.dm, pay);
}

void LobbyStore::OpenWeapon(const LobbyContext& ctx, const std::string& strButton) {
  const WeaponData& weapons = ctx.dm.GetWeaponData();
  ShowW(m_objStoreWeaponList, false);
  ShowW(m_objStoreWeaponPopup, true);
  m_bStoreWeponListEnable = false;
  // Drops the first three characters: "ib_abc" looks up "abc". A name of three characters or fewer
  // looks up an empty text.
  const std::string strWeapon = strButton.size() > 3 ? strButton.substr(3) : "";
  m_nBuyWeaponID = weapons.GetID(strWeapon);
  const int id = m_nBuyWeaponID;
  TextW(m_lbStoreWeaponName, weapons.GetName(id));
  SpriteW(m_sprStoreWeaponPic, "Gun_" + weapons.GetPicture(id));
  const int nDamage = weapons.GetDamage(id);
  std::string s;
  s += "- Max Bullet : " + std::to_string(weapons.GetBullet(id)) + "\n";
  s += "- Magargines : " + std::to_string(weapons.GetMagazine(id)) + "\n";
  s += "- Reload : " + ShortestFloatText(weapons.GetReload(id)) + "/s\n";
  s += "- Refire : " + ShortestFloatText(weapons.GetRefire(id)) + "/s\n";
  // Shows the damage as 90% to 110% of the base, so 50 reads as 45-55.
  s += "- Damage : " + ShortestFloatText(SingleOf(nDamage * 0.9)) + "-" + ShortestFloatText(SingleOf(nDamage * 1.1)) + "\n";
  s += "- Accurate : " + std::to_string(weapons.GetAccurate(id)) + "\n";
  s += "- Critical : " + ShortestFloatText(weapons.GetCritical(id)) + "%\n";
  s += "- Range : " + std::to_string(weapons.GetDamageRange(id)) + "%";
  TextW(m_lbStoreWeaponState, s);
  TextW(m_lbStoreWeaponPrice, "[ffcc33]" + FormatInteger(weapons.GetPrice(id), "N0"));
}

void LobbyStore::CloseWeapon() {
  ShowW(m_objStoreWeaponPopup, false);
  ShowW(m_objStoreWeaponList, true);
  m_bStoreWeponListEnable = true;
}

// Gold, cash and items are credited first and then shown. Box and Weapon leave both steps to the
// draw methods.
void LobbyStore::GiveReward(const LobbyContext& ctx, const DayReward& reward) {
  Account& a = ctx.account();
  switch (reward.eKind) {
    case RewardKind::Gold:
      a.AddGold(reward.nValue);
      SendUpdateMoney(ctx.dm, requests::e_MONEY_GOLD, reward.nValue);
      ShowPlainReveal("ui_gold", std::to_string(reward.nValue) + " Golds");
      break;
    case RewardKind::Cash:
      a.AddFreeCash(reward.nValue);
      ShowPlainReveal("ui_cash", std::to_string(reward.nValue) + " Cash-Point");
      break;
    case RewardKind::Item:
      a.AddInvenItem(reward.nValue);
      ShowReveal(ctx, reward.nValue, false);
      break;
    case RewardKind::Box: OpenRandomBox(ctx); break;
    case RewardKind::Weapon: OpenRandomWeapon(ctx, true); break;
  }
}

// The scene's handlers of the topic. The boxes' prices go through the shell's purchase
// check, the advert's box through the advert topic.

void LobbyScene::OnPressStoreSubTab(GameObject& button) { m_Store.SelectTab(button.name()); }

void LobbyScene::OnPressBuyRandomBox(GameObject& button) {
  const std::string& name = button.name();
  if (name == "ib_BuyRandomBox_Gold") {
    // CalcBuyItem decides whether the box opens, with 1000 as the gold price and 100 as the cash
    // price. Both lead to the same draw, as OpenRandomBoxItem ignores its argument.
    if (CalcBuyItem(1000, false)) OpenRandomBoxItem(0);
  } else if (name == "ib_BuyRandomBox_Cash") {
    if (CalcBuyItem(100, true)) OpenRandomBoxItem(1);
  } else if (name == "ib_BuyRandomBox_AD") {
    OnClickShowRewardVideo(ADS_REWARD::e_RANDOMBOX);
  }
}

void LobbyScene::ShowRevealItem(int nItemID, bool bOwnSize) { m_Store.ShowReveal(Ctx(), nItemID, bOwnSize); }
void LobbyScene::OpenRandomBoxItem(int /*nType*/) { m_Store.OpenRandomBox(Ctx()); }
int LobbyScene::OpenRandomBoxWeapon(bool bViewAquireImg) { return m_Store.OpenRandomWeapon(Ctx(), bViewAquireImg); }
void LobbyScene::OnPressBuyItemClose() { m_Store.CloseReveal(); }
void LobbyScene::UpdateRandomItemBoxEffect() { m_Store.SpinEffect(world().time().deltaTime()); }
void LobbyScene::OnPressBuyGoldButton(GameObject& button) { m_Store.AskBuyGold(Ctx(), button.name()); }
void LobbyScene::CalcBuyGold(int nAddGold, int nRemoveCash) { m_Store.BuyGold(Ctx(), nAddGold, nRemoveCash); }
void LobbyScene::OnPressOpenWeaponItem(GameObject& button) { m_Store.OpenWeapon(Ctx(), button.name()); }
void LobbyScene::OnPressCloseWeponItem() { m_Store.CloseWeapon(); }
void LobbyScene::OnPressBuyWeaponItem() { m_Store.CloseWeapon(); }

}  // namespace gw
