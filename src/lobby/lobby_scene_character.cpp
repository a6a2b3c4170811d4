// The character roster: the information popup, the unlock question and selection.

#include "data/data_manager.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "net/server_requests.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

namespace {

// Indexed by character number, 0 to 3, with the figures 240 apart along x.
// OnPressCharacterInfoClose puts them back here after the popup has moved one away.
const Vector3 kRosterPos[4] = {{-360, -210, -50}, {-120, -210, -50}, {120, -210, -50}, {360, -210, -50}};
const Vector3 kPopupPos{-170, -150, -50};

// One row of the price table: the caption and currency icon the popup shows for a locked
// character, and the text id of the question asked before buying.
struct UnlockOffer {
  const char* szLabel;
  const char* szIcon;
  int nQuestion;
};
// Indexed by character number like kRosterPos. Row 0 only keeps that numbering, because both
// readers require n > 0 first.
const UnlockOffer kOffers[4] = {{"", "", 0},
                                {"[ffffff]Unlock\n[ffff50]30,000", "ui_gold", 1030},
                                {"[ffffff]Unlock\n[50C8ff]5,000", "ui_cash", 1031},
                                {"[ffffff]Unlock\n[50C8ff]7,000", "ui_cash", 1032}};

}  // namespace

void LobbyScene::OnPressCharacterInfoPopup(GameObject& button) {
  const std::string& name = button.name();
  int n = -1;
  // The prefix is 14 characters long, so the digit is name[14]: "ib_SelectChar03" gives '3' - '1'
  // = 2. A last character outside '1' to '4' falls out of range and is rejected below.
  if (name.size() == 15 && name.rfind("ib_SelectChar0", 0) == 0) n = name[14] - '1';
  if (n < 0 || n > 3) return;
  DataManager& dm = DataOf(world());
  for (int i = 0; i < 4; ++i) {
    if (GameObject* f = CharacterFigure(i)) f->SetActive(false);
  }
  // The caption and icon go back to their unlocked look first, since an earlier visit to a locked
  // character may have left a price there.
  TextW(m_lbCharSelect, "[ffffff]Select");
  ShowW(m_sprUnlockMoneyIcon, false);
  m_nSelectCharacter = n;
  if (GameObject* f = CharacterFigure(n)) {
    f->SetActive(true);
    // Saved before the next line overwrites it; OnPressCharacterInfoClose needs it to restore the
    // figure's roster size.
    m_vecPrvCharScale = f->transform().localScale();
    f->transform().SetLocalScale(n == 2 ? Vector3(70, 85, 85) : Vector3(85, 85, 85));
    f->transform().SetLocalPosition(kPopupPos);
  }
  const int nID = 1001 + n;
  TextW(m_lbCharName, "Name : " + dm.GetPlayerData().GetName(nID));
  TextW(m_lbCharInfo, Korean() ? "캐릭터 정보\n\n" + dm.GetPlayerData().GetComment_kr(nID)
                               : "Character Info.\n\n" + dm.GetPlayerData().GetComment(nID));
  if (n > 0 && !dm.GetAccount().m_bOpenCharacter[n]) {
    TextW(m_lbCharSelect, kOffers[n].szLabel);
    if (m_sprUnlockMoneyIcon != nullptr) {
      m_sprUnlockMoneyIcon->SetSpriteName(kOffers[n].szIcon);
      m_sprUnlockMoneyIcon->Show(true);
    }
  }
  ShowW(m_objCharacterMenu, false);
  ShowW(m_objCharacterPopupInfo, true);
}

void LobbyScene::OnPressCharacterInfoClose() {
  ShowW(m_objCharacterPopupInfo, false);
  ShowW(m_objCharacterMenu, true);
  for (int i = 0; i < 4; ++i) {
    if (GameObject* f = CharacterFigure(i)) {
      f->transform().SetLocalPosition(kRosterPos[i]);
      f->SetActive(true);
    }
  }
  // Only the figure shown in the popup was rescaled, so only that one gets the saved scale back.
  if (GameObject* f = CharacterFigure(m_nSelectCharacter)) f->transform().SetLocalScale(m_vecPrvCharScale);
}

void LobbyScene::OnPressCharacterSelect() {
  const int n = std::clamp(m_nSelectCharacter, 0, 3);
  // A locked character is not selected here: the popup gives way to a yes/no question built from
  // two texts, for n = 2 ids 1014 and 1031.
  if (n > 0 && !DataOf(world()).GetAccount().m_bOpenCharacter[n]) {
    if (GameObject* f = CharacterFigure(n)) f->SetActive(false);
    ShowW(m_objCharacterPopupInfo, false);
    m_MessageBox.m_strMessage = Text(1014) + "\n" + Text(kOffers[n].nQuestion);
    SetMessageBox(true, MessageBoxType::e_YESNO, m_MessageBox.m_strMessage, MESSAGE_TYPE::e_BuyChar);
    return;
  }
  OnPressCharacterInfoClose();
  SetSelectCharacter(n);
  SendCharacterSelect(DataOf(world()), n);
}

// Selecting a locked character from a shortcut would take it into a game unpaid.
void LobbyScene::OnPressSelectChar01Button() { SetSelectCharacter(0); }
// A press on a locked character does nothing here, whereas OnPressCharacterSelect offers to buy
// it.
void LobbyScene::OnPressSelectChar02Button() {
  if (DataOf(world()).GetAccount().m_bOpenCharacter[1]) SetSelectCharacter(1);
}
void LobbyScene::OnPressSelectChar03Button() {
  if (DataOf(world()).GetAccount().m_bOpenCharacter[2]) SetSelectCharacter(2);
}
void LobbyScene::OnPressSelectChar04Button() {
  if (DataOf(world()).GetAccount().m_bOpenCharacter[3]) SetSelectCharacter(3);
}

// Keeps the two forms of the choice in step: the slot indexes the account's players, the id looks
// up character data. For nSelect = 2 they become 2 and 1003. An index out of range returns before
// anything is written.
void LobbyScene::SetSelectCharacter(int nSelect) {
  if (nSelect < 0 || nSelect > 3) return;
  Account& a = DataOf(world()).GetAccount();
  a.m_nCharSelectSlot = nSelect;
  m_nCharacterID = nSelect + 1001;
  SetPicture(nSelect);
  for (int i = 0; i < 4; ++i) ShowW(m_sprSelectMark[i], i == nSelect);
  UpdateAccountInfo();
  SaveAccount();
}

void LobbyScene::SetPicture(int nSelect) {
  if (nSelect < 0 || nSelect > 3 || m_sprPicture == nullptr) return;
  m_sprPicture->SetSpriteName(CharacterFaceSprite(nSelect));
}

}  // namespace gw
