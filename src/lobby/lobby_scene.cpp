/*
 * Drives the lobby screen: Start readies the widgets and the account, SetLobbyStatus switches
 * between five tabs, and Update steps the timers, adverts, network replies and message box each
 * frame. The topic parts (m_World, m_Store, m_Inventory and others) hold the widgets and receive
 * the account, box and world through the context made by Ctx. Purchases that go through
 * LobbyContext::Pay are checked, deducted, reported to the server and saved in one place. Widgets
 * and account must be ready before a tab is set, since the tab code reads both.
 */
#include "lobby/lobby_scene.h"
#include "lobby/lobby_bind.h"
#include "lobby/lobby_widget_ops.h"

#include "account/save_data.h"
#include "audio/sound_manager.h"
#include "data/data_manager.h"
#include "lobby/lobby_lists.h"
#include "net/request_catalogue.h"
#include "net/server_requests.h"
#include "platform/ads/advertising.h"
#include "platform/clock/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/encoding/number_format.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

LobbyScene::LobbyScene() = default;
LobbyScene::~LobbyScene() = default;

template <class T>
T* LobbyScene::W(std::string_view name) {
  return lobby::FindLayoutWidget<T>(world(), name);
}
// The template's body is in this source file, so other files can link only against the types
// instantiated here; another widget type needs its own line.
template Label* LobbyScene::W<Label>(std::string_view);
template Sprite* LobbyScene::W<Sprite>(std::string_view);

Widget* LobbyScene::Obj(std::string_view name) { return lobby::FindLayoutWidget<Widget>(world(), name); }

LobbyContext LobbyScene::Ctx() { return LobbyContext{DataOf(world()), m_MessageBox, world()}; }

// A failure is logged and returned, but the account in memory stays as it is. Start tries a
// pending save again before it would read the file.
bool LobbyContext::SaveAccount() const {
  const bool bOk = dm.SaveGame();
  if (!bOk) LogError("LobbyScene: the account could not be saved");
  return bOk;
}

std::string LobbyScene::Text(int nID) { return DataOf(world()).GetText(nID); }

bool LobbyScene::Korean() const { return UsesKorean(DataOf(world()).GetAccount().m_eLanguageOption); }

bool LobbyScene::SaveAccount() { return Ctx().SaveAccount(); }

void LobbyScene::LoadScene(const std::string& strScene) {
  m_strRequestedScene = strScene;
  world().LoadScene(strScene);
}

void LobbyScene::ShowNotice(int nTextID) { m_MessageBox.Notice(Text(nTextID)); }

void LobbyScene::ShowOkNotice(int nTextID) { m_MessageBox.OkNotice(Text(nTextID)); }

void LobbyScene::Awake() { m_Root = reflect::ScopedRoot("LobbyScene", this); }

// The order matters: widgets first, because later steps touch them; the device identifier before
// the account, because a fresh account takes it over; and the account before the tab, the picture
// and the timers that are read from it.
void LobbyScene::Start() {
  FindWidgets();
  DataManager& dm = DataOf(world());
  InitADS();
  dm.SetIdentifier(Device::GetUniqueIdentifier());
  InitGraphicsOption();
  bool bDamaged = false;
  if (SaveData::IsSavePending(SAVE::FILE)) {
    // The last save failed (a full disk): the account in memory is newer than the file,
    // so keep it and try the save again instead of going back to the file.
    SaveAccount();
  } else if (SaveData::IsHaveFile(SAVE::FILE)) {
    const SaveLoadResult result = dm.LoadGame();
    bDamaged = result.Damaged();
    // A save that could not be read was set aside; the fresh account must not stay
    // unsaved under the old identifier.
    if (bDamaged) {
      dm.GetAccount().m_strdeviceUniqueIdentifier = dm.GetIdentifier();
      SaveAccount();
    }
  } else {
    dm.GetAccount().m_strdeviceUniqueIdentifier = dm.GetIdentifier();
    SaveAccount();
  }
  // Copied only now, because loading above may have replaced the account's value.
  m_tStaminaUsedTime = dm.GetAccount().m_tStaminaUsedTime;
  SetLobbyStatus(LOBBY_STATUS::e_WORLDMAP);
  EnableMapPreview(false, 0);
  InitVariable();
  SetPicture(dm.GetAccount().m_nCharSelectSlot);
  PlayLobbyMusic();
  dm.m_nGameState = 3;
  dm.m_nGameMode = 0;
  // Told last, because InitVariable hides the message box through InitMessageBox and would wipe an
  // earlier notice.
  if (bDamaged) ShowOkNotice(TextId::SAVE_DAMAGED);
}

void LobbyScene::Update() {
  UpdateMapPointer();
  UpdateAccountInfo();
  UpdateRecover();
  UpdateNotify();
  UpdateMessageBox();
  UpdateRandomItemBoxEffect();
  UpdateNetwork();
  UpdateOption();
  UpdateADSReward();
  UpdateADSInter();
  UpdateADSMessage();
  // A failed save is told once the box is free, so it never covers a message the player
  // has not read yet (the unreadable save, a question).
  if (m_MessageBox.IsFree() && SaveData::TakeSaveFailedNotice()) {
    // The && above asks for the notice only when the box is free; while a message is up,
    // TakeSaveFailedNotice is not called at all.
    ShowOkNotice(TextId::SAVE_FAILED);
  }
}

// Detaches the advert callbacks so that an advert closing later does not call into a destroyed
// scene.
void LobbyScene::OnDestroy() {
  m_RewardedVideoCallbacks.Unsubscribe();
  if (m_ads_interstitialAd) m_ads_interstitialAd->OnAdClosed.Unsubscribe(m_nTokInterClosed);
}

// Needs the loaded account, since the character id and the notify times come from it. It also
// closes the popups, the message box among them, so a notice meant to be seen at start-up has to
// come afterwards.
void LobbyScene::InitVariable() {
  DataManager& dm = DataOf(world());
  ShowW(m_lbStaminaRecover, false);
  ShowW(m_lbFreeGoldCharge, false);
  ShowW(m_lbFreeCashCharge, false);
  ShowW(m_lbFreeStatminaCharge, false);
  // Each start of the lobby begins at a rate of 1, whatever the last game left here.
  dm.m_nItemDropRate = 1;
  m_nCharacterID = dm.GetAccount().SelectedCharacterId();
  ShowW(m_Ranks.m_objLoading, false);
  ShowW(m_Ranks.m_objRankNamePopup, false);
  InitOptionMenu();
  InitMessageBox();
  InitAttendance();
  InitNotify();
  InitRandomBoxItem();
  InitTodayTopRank();
}

void LobbyScene::InitMessageBox() { m_MessageBox.Hide(); }

void LobbyScene::InitRandomBoxItem() { ShowW(m_Store.m_objBuyRandomItem, false); }

// The scene works with its own copies of the three free-offer times. Markers and time labels start
// hidden and the recover flags start false, so nothing shows until a later update decides that it
// is due.
void LobbyScene::InitNotify() {
  Account& a = DataOf(world()).GetAccount();
  m_tRandomBoxTime = a.m_tRandomBoxTime;
  m_tAddCashTime = a.m_tAddCashTime;
  m_tAddGoldTime = a.m_tAddGoldTime;
  EnableW(m_ibRadomBox_AD, false);
  ShowW(m_sprRadomBoxNotify_Title, false);
  ShowW(m_sprRadomBoxNotify_Sub, false);
  ShowW(m_sprRadomBoxNotify_Button, false);
  ShowW(m_lbAddCash_Time, false);
  ShowW(m_lbAddGold_Time, false);
  m_bRandomBoxRecover = m_bAddCashRecover = m_bAddGoldRecover = false;
  m_fAddCashRecoverViewTime = m_fAddGoldRecoverViewTime = 0.0f;
}

// Gives nullptr for a slot outside 0 to 3, and callers test the result before using it.
GameObject* LobbyScene::CharacterFigure(int nSlot) {
  const GameObjectRef* figures[] = {&m_objPlayer_01, &m_objPlayer_02, &m_objPlayer_03, &m_objPlayer_04};
  if (nSlot < 0 || nSlot > 3) return nullptr;
  return figures[nSlot]->get();
}

// Resets the shared parts of all screens first and then opens the one asked for, so no screen has
// to know which one came before it. It shows panels and enables buttons but does not fill the
// overview or inventory figures; the button handlers do that afterwards.
void LobbyScene::SetLobbyStatus(LOBBY_STATUS eStatus) {
  m_eLobbyStatus = eStatus;
  // Both arrays are indexed by the numeric value of eStatus, so their order has to follow
  // LOBBY_STATUS.
  Widget* menus[] = {m_menuWorld, m_menuOverview, m_menuInventory, m_menuCharacter, m_menuStore};
  Button* tabs[] = {m_ibWorldBtn, m_ibOverviewBtn, m_ibInventoryBtn, m_ibCharacterBtn, m_ibStoreBtn};
  for (Widget* m : menus) ShowW(m, false);
  for (Button* b : tabs) EnableW(b, true);
  for (int i = 0; i < 4; ++i) {
    if (GameObject* f = CharacterFigure(i)) {
      // The character tab moves the figures into a row, so they are put back here before another
      // tab shows one of them.
      f->transform().SetLocalPosition(m_vecLobbyCharDefaultPos);
      f->SetActive(false);
    }
  }
  ShowW(m_World.m_sprWorldmapBG, true);
  ShowW(m_World.m_objInfinite, false);
  ShowW(m_World.m_objInfinityMode, false);
  ShowW(m_World.m_obRankingMode, false);
  const int n = static_cast<int>(eStatus);
  // A status outside the five tabs ends here, with the menus hidden and the tab buttons enabled.
  if (n < 0 || n > 4) return;
  ShowW(menus[n], true);
  // The open tab's button is the one left disabled.
  EnableW(tabs[n], false);
  const int nSel = DataOf(world()).GetAccount().m_nCharSelectSlot;
  switch (eStatus) {
    case LOBBY_STATUS::e_WORLDMAP:
      SetSelectWorld();
      // The other mode panels were hidden above, so the world map always opens on story mode, with
      // that mode's button disabled.
      ShowW(m_World.m_objStoryMode, true);
      EnableW(m_World.m_ibStoryMode, false);
      EnableW(m_World.m_ibInfinite, true);
      EnableW(m_World.m_ibRanking, true);
      break;
    case LOBBY_STATUS::e_OVERVIEW:
      ShowW(m_Inventory.m_objOverview, true);
      ShowW(m_Inventory.m_objOverviewPopup, false);
      if (GameObject* f = CharacterFigure(nSel)) f->SetActive(true);
      break;
    case LOBBY_STATUS::e_INVENTORY:
      ShowW(m_Inventory.m_objInvenItemEquipInfo, true);
      ShowW(m_Inventory.m_objInvenItemList, false);
      ShowW(m_Inventory.m_objInventoryWeaponInfoPopup, false);
      ShowW(m_Inventory.m_objInventoryItemInfoPopup, false);
      if (GameObject* f = CharacterFigure(nSel)) f->SetActive(true);
      break;
    case LOBBY_STATUS::e_CHARACTER: {
      ShowW(m_objCharacterMenu, true);
      ShowW(m_objCharacterPopupInfo, false);
      const Vector3 pos[] = {{-360, -210, -50}, {-120, -210, -50}, {120, -210, -50}, {360, -210, -50}};
      for (int i = 0; i < 4; ++i) {
        if (GameObject* f = CharacterFigure(i)) {
          f->transform().SetLocalPosition(pos[i]);
          f->SetActive(true);
        }
      }
      SetSelectCharacter(nSel);
      // Each card carries its character's name, and a lock while it is still to be bought.
      DataManager& dm = DataOf(world());
      for (int i = 0; i < 4; ++i) {
        // This n hides the outer one: it is the card's suffix, "01" to "04", for character ids
        // 1001 to 1004.
        const std::string n = "0" + std::to_string(i + 1);
        TextW(W<Label>("lb_CharCardName" + n), dm.GetPlayerData().GetName(1001 + i));
        // The first character never shows a lock, in line with BuyCharacter, which sells only
        // slots 1 to 3.
        ShowW(W<Sprite>("spr_CharCardLock" + n), i > 0 && !dm.GetAccount().m_bOpenCharacter[static_cast<size_t>(i)]);
      }
      break;
    }
    case LOBBY_STATUS::e_STORE:
      ShowW(m_Store.m_objStoreTabRandomBox, true);
      EnableW(m_Store.m_ibRandomBoxTab, false);
      ShowW(m_Store.m_objStoreTabBuyGold, false);
      EnableW(m_Store.m_ibBuyGoldTab, true);
      break;
  }
}

// The test for the current tab, repeated in the handlers below, keeps a second press from
// resetting panels and popups already open there.
void LobbyScene::OnPressWorldButton() {
  if (m_eLobbyStatus == LOBBY_STATUS::e_WORLDMAP) return;
  SetLobbyStatus(LOBBY_STATUS::e_WORLDMAP);
}

void LobbyScene::OnPressOverviewButton() {
  if (m_eLobbyStatus == LOBBY_STATUS::e_OVERVIEW) return;
  SetLobbyStatus(LOBBY_STATUS::e_OVERVIEW);
  // Comes after the switch, which shows the overview but leaves its figures unfilled.
  RefreshOverviewEquipInfo();
}

void LobbyScene::OnPressInventoryButton() {
  if (m_eLobbyStatus == LOBBY_STATUS::e_INVENTORY) return;
  SetLobbyStatus(LOBBY_STATUS::e_INVENTORY);
  RefreshIventroyEquipedWeaponInfo();
  RefreshIventroyEquipedItemInfo();
}

void LobbyScene::OnPressCharacterButton() {
  if (m_eLobbyStatus == LOBBY_STATUS::e_CHARACTER) return;
  SetLobbyStatus(LOBBY_STATUS::e_CHARACTER);
}

void LobbyScene::OnPressStoreButton() {
  if (m_eLobbyStatus == LOBBY_STATUS::e_STORE) return;
  SetLobbyStatus(LOBBY_STATUS::e_STORE);
}

std::string LobbyScene::GetThousandCommaText(int nNumber) {
  if (nNumber == 0) return "0";
  return FormatInteger(nNumber, "N0");
}

// Runs each frame, so changes to the account show without any notification. The name comes from
// m_nCharacterID but the level from m_nCharSelectSlot, so the two have to be kept in step.
void LobbyScene::UpdateAccountInfo() {
  DataManager& dm = DataOf(world());
  Account& a = dm.GetAccount();
  if (m_lbName != nullptr) m_lbName->SetText(dm.GetPlayerData().GetName(m_nCharacterID));
  if (m_lbLevel != nullptr) m_lbLevel->SetText("Lv." + std::to_string(a.GetPlayer(a.m_nCharSelectSlot).m_nLevel));
  if (m_lbGold != nullptr) m_lbGold->SetText(GetThousandCommaText(a.GetGold()));
  // Added in 64 bits because the two balances can pass the int range together: 2,000,000,000 and
  // 500,000,000 make 2,500,000,000, which the next step formats without narrowing it to int.
  const int64_t nCash = static_cast<int64_t>(a.GetCash()) + a.GetFreeCash();
  if (m_lbCash != nullptr) {
    m_lbCash->SetText(nCash > INT32_MAX ? FormatInteger(nCash, "N0") : GetThousandCommaText(static_cast<int>(nCash)));
  }
  if (m_lbStamina != nullptr) {
    m_lbStamina->SetText(std::to_string(a.GetStamina()) + "/" + std::to_string(a.GetMaxStamina()));
  }
}

void LobbyScene::SetMessageBox(bool bEnable, MessageBoxType Type, const std::string& strMessage,
                               MESSAGE_TYPE eMessageType) {
  m_MessageBox.Set(bEnable, Type, strMessage, eMessageType);
}

void LobbyScene::UpdateMessageBox() { m_MessageBox.Update(world().time().deltaTime()); }

void LobbyScene::OnPressMessageBoxButton(GameObject& button) {
  // Closed before the answer is acted on, so that a notice raised by the purchase, such as too
  // little money, stays open. The message type is still read below, so Close has to leave it in
  // place.
  m_MessageBox.Close();
  const std::string& name = button.name();
  // The character popup and its figure come back after either answer, also when the purchase was
  // refused.
  auto showCharacterPopupAgain = [this] {
    ShowW(m_objCharacterPopupInfo, true);
    if (GameObject* f = CharacterFigure(m_nSelectCharacter)) f->SetActive(true);
  };
  if (name == "ib_Yes") {
    if (m_MessageBox.m_eMessageType == MESSAGE_TYPE::e_BuyGold) {
      // Indexed by the numeric value of m_eBuyItemType: value 3 pairs 7000 gold with 500 cash.
      // Entry 0 is filler, as the range check below starts at 1.
      static const int kGold[] = {0, 1200, 2500, 7000, 15000, 31000, 80000};
      static const int kCash[] = {0, 100, 200, 500, 1000, 2000, 5000};
      const int n = static_cast<int>(m_Store.m_eBuyItemType);
      if (n >= 1 && n <= 6) {
        CalcBuyGold(kGold[n], kCash[n]);
        SaveAccount();
      }
    } else if (m_MessageBox.m_eMessageType == MESSAGE_TYPE::e_BuyChar) {
      BuyCharacter(m_nSelectCharacter);
      showCharacterPopupAgain();
    }
  } else if (name == "ib_No" && m_MessageBox.m_eMessageType == MESSAGE_TYPE::e_BuyChar) {
    showCharacterPopupAgain();
  }
}

// Unlocks a character and gives it two equipped weapons. Nothing changes unless the slot is for
// sale, still locked and paid for.
void LobbyScene::BuyCharacter(int nSlot) {
  struct Offer {
    int nPrice;
    bool bCash;
    int nWeapon0, nWeapon1, nLevel;
  };
  // Indexed by slot minus one: slot 2 costs 5000 cash and brings weapons 1903 and 1953 at level 3
  // for character 1003.
  static const Offer kOffers[] = {{30000, false, 1902, 1952, 2}, {5000, true, 1903, 1953, 3}, {7000, true, 1904, 1954, 3}};
  if (nSlot < 1 || nSlot > 3) return;
  Account& a = DataOf(world()).GetAccount();
  if (a.m_bOpenCharacter[nSlot]) return;  // unlocking twice would charge twice
  const Offer& o = kOffers[nSlot - 1];
  // Pay already saves the account for the money; the save at the end stores the unlock and the
  // weapons.
  if (!CalcBuyItem(o.nPrice, o.bCash)) return;
  a.m_bOpenCharacter[nSlot] = true;
  if (m_lbCharSelect != nullptr) m_lbCharSelect->SetText("[ffffff]Select");
  ShowW(m_sprUnlockMoneyIcon, false);
  const int nCharID = 1001 + nSlot;
  Player& p = a.GetPlayer(nSlot);
  const int weapons[2] = {o.nWeapon0, o.nWeapon1};
  const int durability[2] = {30, 40};
  for (int s = 0; s < 2; ++s) {
    a.AddInvenWeapon(weapons[s], nCharID, DataOf(world()).GetWeaponData(), DataOf(world()).GetItemData());
    // The added weapon is found again by its id, to give it the offer's level, slot and
    // durability.
    for (InventoryWeapons& w : a.m_InventoryWeapons) {
      if (w.nID != weapons[s]) continue;
      w.nSlot = s;
      w.nLevel = o.nLevel;
      w.nDurability = durability[s];
      w.bEquiped = true;
      w.nChar = nCharID;
    }
    // The player's equipment slot holds its own copy of id, level and durability, which has to
    // agree with the inventory entry set above.
    p.m_EquipWeapon[s] = EquipedWeapons{weapons[s], o.nLevel, durability[s]};
  }
  SaveAccount();
  SendInsertCharacter(DataOf(world()), nSlot);
}

// Takes the whole price or nothing: the balance is checked before anything is removed, and a
// shortfall gives a notice and false. A price of 0 succeeds. The result of the save is not passed
// on, so true means paid, not stored.
bool LobbyContext::Pay(int nRemoveMoney, bool bUseCash) const {
  Account& a = account();
  if (nRemoveMoney < 0) return false;  // a negative price would pay the player
  if (bUseCash) {
    // Paid and free cash count together towards the price, summed in 64 bits so that large
    // balances cannot overflow.
    const int64_t nHeld = static_cast<int64_t>(a.GetCash()) + a.GetFreeCash();
    if (nHeld < nRemoveMoney) {
      Notice(1010);
      return false;
    }
    const requests::CashPayment pay = requests::SplitCashPayment(nRemoveMoney, a.GetFreeCash());
    a.RemoveFreeCash(pay.nFreeCash);
    // Skipped when free cash covers the whole price.
    if (pay.nCash > 0) a.RemoveCash(pay.nCash);
    SendCashPayment(dm, pay);
    SaveAccount();
    return true;
  }
  if (a.GetGold() < nRemoveMoney) {
    Notice(1009);
    return false;
  }
  a.RemoveGold(nRemoveMoney);
  // The server is sent a change, not a balance: 300 gold spent goes out as -300.
  SendUpdateMoney(dm, requests::e_MONEY_GOLD, -static_cast<int64_t>(nRemoveMoney));
  SaveAccount();
  return true;
}

bool LobbyScene::CalcBuyItem(int nRemoveMoney, bool bUseCash) { return Ctx().Pay(nRemoveMoney, bUseCash); }

// Moves the alpha by 2 per second, so half a second from clear to full and half a second back.
// bBlink is true while it rises and flips at either end: 0.9 rising with a step of 0.1 s would
// reach 1.1, is held at 1.0 and turns. Hidden markers keep their alpha and direction.
void LobbyScene::PulseMarker(Sprite* spr, bool& bBlink, float fDt) {
  if (spr == nullptr || !spr->IsVisible()) return;
  float a = spr->Alpha();
  if (bBlink) {
    a += 2.0f * fDt;
    if (a >= 1.0f) {
      a = 1.0f;
      bBlink = false;
    }
  } else {
    a -= 2.0f * fDt;
    if (a <= 0.0f) {
      a = 0.0f;
      bBlink = true;
    }
  }
  spr->SetAlpha(a);
}

void LobbyScene::UpdateNotify() {
  const float dt = world().time().deltaTime();
  PulseMarker(m_Attendance.m_sprAttendanceNew, m_Attendance.m_bAttendanceNotifyBlink, dt);
  PulseMarker(m_Attendance.m_sprAttendCheckNew, m_Attendance.m_bAttendCheckNotifyBlink, dt);
  PulseMarker(m_Attendance.m_sprAttendRewardNew, m_Attendance.m_bAttendRewardNotifyBlink, dt);
  if (m_sprRadomBoxNotify_Title == nullptr || !m_sprRadomBoxNotify_Title->IsVisible()) return;
  // The three free-box markers pulse as one; the title marker decides the turn.
  const float before = m_sprRadomBoxNotify_Title->Alpha();
  // Worked on as a copy, so that the member still holds the old direction for the comparison
  // below.
  bool bBlink = m_bRandomBoxNotifyBlink;
  PulseMarker(m_sprRadomBoxNotify_Title, bBlink, dt);
  const float after = m_sprRadomBoxNotify_Title->Alpha();
  const bool bTurned = bBlink != m_bRandomBoxNotifyBlink;
  for (Sprite* s : {m_sprRadomBoxNotify_Sub, m_sprRadomBoxNotify_Button}) {
    if (s == nullptr) continue;
    // The other two markers move by the title's own step, 0.50 to 0.56 when the title goes from
    // 0.90 to 0.96. At each turn they take the title's alpha outright, which removes any
    // difference between them.
    s->SetAlpha(bTurned ? after : s->Alpha() + (after - before));
  }
  m_bRandomBoxNotifyBlink = bBlink;
}

}  // namespace gw
