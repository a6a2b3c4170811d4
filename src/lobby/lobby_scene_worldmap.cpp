// The world map: stages, the stage preview with its days, day or night, the mode
// buttons, and starting a game.

#include "data/data_manager.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "net/rank_cache.h"
#include "net/server_requests.h"
#include "platform/clock/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/math/saturating.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

namespace {

const Vector3 kPointerPos[5] = {{-450, 20, 0}, {-460, -180, 0}, {-64, -120, 0}, {270, -72, 0}, {400, 120, 0}};

}  // namespace

void LobbyScene::RefreshWorldTexts() {
  for (int i = 0; i < 5; ++i) TextW(m_World.m_lbStageName[i], Text(1101 + i));
  TextW(m_World.m_lbStoryMode, Text(1196));
  TextW(m_World.m_lbInfinityMode, Text(1197));
  TextW(m_World.m_lbInfinityStart, Text(1195));
  TextW(m_World.m_lbRanking, Text(1198));
}

void LobbyScene::SetSelectWorld() {
  const Account& a = DataManager::Instance().GetAccount();
  m_World.m_nStage = std::clamp(a.m_nDay / 5 + 1, 1, 5);
  for (int i = 0; i < 5; ++i) {
    EnableW(m_World.m_ibStage[i], i < m_World.m_nStage);
    ShowW(m_World.m_lbStageName[i], i < m_World.m_nStage);
  }
  RefreshWorldTexts();
  if (m_World.m_sprMapPointer != nullptr)
    m_World.m_sprMapPointer->transform().SetLocalPosition(kPointerPos[m_World.m_nStage - 1]);
  // A new player is shown where to begin until the first day is cleared.
  ShowW(ui::FindWidget(world(), "obj_StartHint"), a.m_nDay == 0);
}

void LobbyScene::UpdateMapPointer() {
  m_World.m_fMapPointerPosCount += world().time().deltaTime();
  if (m_World.m_sprMapPointer == nullptr) return;
  const Vector3 base = kPointerPos[std::clamp(m_World.m_nStage, 1, 5) - 1];
  Vector3 pos = base;
  if (m_World.m_fMapPointerPosCount > 1.0f) {
    m_World.m_fMapPointerPosCount = 0.0f;
  } else if (m_World.m_fMapPointerPosCount > 0.5f) {
    pos += Vector3(0.0f, 8.0f, 0.0f);
  }
  m_World.m_sprMapPointer->transform().SetLocalPosition(pos);
}

void LobbyScene::OnPressStage01Button() { EnableMapPreview(true, 1); }
void LobbyScene::OnPressStage02Button() { EnableMapPreview(true, 2); }
void LobbyScene::OnPressStage03Button() { EnableMapPreview(true, 3); }
void LobbyScene::OnPressStage04Button() { EnableMapPreview(true, 4); }
void LobbyScene::OnPressStage05Button() { EnableMapPreview(true, 5); }
void LobbyScene::OnPressPreviewCloseButton() { EnableMapPreview(false, 0); }

// Enables the cleared days and the next one (when the night gate allows it).
static void EnableDays(LobbyWorldMap& s, bool bOutlineNext) {
  DataManager& dm = DataManager::Instance();
  const Account& a = dm.GetAccount();
  s.m_nClearDay = std::clamp(s.m_nClearDay, 0, 5);
  for (int i = 0; i < s.m_nClearDay; ++i) EnableW(s.m_ibDay[i], true);
  if (s.m_nClearDay <= 4) {
    const bool bGateOpen = !dm.m_bNight || (a.m_nNight >= s.m_nStage * 5 - 5 && a.m_nNight < a.m_nDay);
    if (bGateOpen) {
      EnableW(s.m_ibDay[s.m_nClearDay], true);
      if (bOutlineNext) ShowW(s.m_sprDayOutline[s.m_nClearDay], true);
    }
  }
}

void LobbyScene::EnableMapPreview(bool bEnable, int nStage) {
  DataManager& dm = DataManager::Instance();
  const Account& a = dm.GetAccount();
  m_World.m_bPressDayButton = false;
  m_World.m_bMapPreview = bEnable;
  ShowW(m_World.m_objMapPreviewPopup, bEnable);
  if (!bEnable) return;
  for (Sprite* o : m_World.m_sprDayOutline) ShowW(o, false);
  if (nStage > 0) m_World.m_nStage = std::clamp(nStage, 1, 5);
  if (m_World.m_sprPreviewMap != nullptr)
    m_World.m_sprPreviewMap->SetSpriteName("stage0" + std::to_string(m_World.m_nStage) + "_preview");
  if (m_World.m_tgItemDrop != nullptr) m_World.m_tgItemDrop->SetValue(a.m_bADItemDrop2X);
  if (m_World.m_tgItemDropInfinity != nullptr) m_World.m_tgItemDropInfinity->SetValue(a.m_bADItemDrop2X);
  TextW(m_World.m_lbGameMapName, Text(1100 + m_World.m_nStage));
  TextW(m_World.m_lbGameStart, Text(1195));
  TextW(m_World.m_lbItemDrop, Text(1035));
  TextW(m_World.m_lbItemDropInfinity, Text(1035));
  TextW(m_World.m_lbGameInfo, Text(dm.m_bNight ? 1192 : 1191));
  TextW(m_World.m_lbGameMode, Text(dm.m_bNight ? 1194 : 1193));
  for (int i = 0; i < 5; ++i) {
    EnableW(m_World.m_ibDay[i], false);
    ShowW(m_World.m_lbDayClear[i], false);
    TextW(m_World.m_lbDay[i],
          std::string(dm.m_bNight ? "Night " : "Day ") + std::to_string(m_World.m_nStage * 5 + i - 4));
  }
  m_World.m_nClearDay = static_cast<int>(
      std::clamp<int64_t>(int64_t{dm.m_bNight ? a.m_nNight : a.m_nDay} - m_World.m_nStage * 5 + 5, 0, 5));
  for (int i = 0; i < m_World.m_nClearDay; ++i) ShowW(m_World.m_lbDayClear[i], true);
  EnableDays(m_World, true);
}

void LobbyScene::OnPressGameMode() {
  DataManager& dm = DataManager::Instance();
  dm.m_bNight = !dm.m_bNight;
  EnableMapPreview(true, m_World.m_nStage);
}

void LobbyScene::OnPressDayButton(GameObject& button) {
  for (Button* b : m_World.m_ibDay) EnableW(b, false);
  for (Sprite* o : m_World.m_sprDayOutline) ShowW(o, false);
  EnableDays(m_World, false);
  const std::string& name = button.name();
  int nDay = 0;
  if (name.size() == 8 && name.rfind("ib_Day0", 0) == 0) nDay = name[7] - '0';
  if (nDay < 1 || nDay > 5) return;
  EnableW(m_World.m_ibDay[nDay - 1], false);
  m_World.m_nDay = nDay;
  ShowW(m_World.m_sprDayOutline[nDay - 1], true);
  m_World.m_bPressDayButton = true;
}

void LobbyScene::OnPressModeSelect(GameObject& button) {
  DataManager& dm = DataManager::Instance();
  const std::string& name = button.name();
  if (name == "ib_StoryMode") {
    ShowW(m_World.m_objStoryMode, true);
    ShowW(m_World.m_sprWorldmapBG, true);
    ShowW(m_World.m_objInfinite, false);
    ShowW(m_World.m_objInfinityMode, false);
    ShowW(m_World.m_obRankingMode, false);
    EnableW(m_World.m_ibStoryMode, false);
    EnableW(m_World.m_ibInfinite, true);
    EnableW(m_World.m_ibRanking, true);
    dm.m_nGameMode = 0;
  } else if (name == "ib_InfiniteMode") {
    ShowW(m_World.m_objInfinite, true);
    ShowW(m_World.m_objInfinityMode, true);
    ShowW(m_World.m_objStoryMode, false);
    ShowW(m_World.m_obRankingMode, false);
    ShowW(m_World.m_sprWorldmapBG, false);
    EnableW(m_World.m_ibStoryMode, true);
    EnableW(m_World.m_ibRanking, true);
    EnableW(m_World.m_ibInfinite, false);
    dm.m_nGameMode = 1;
    TextW(m_Ranks.m_lbRankName, dm.GetAccount().m_strName);
    if (m_World.m_tgItemDrop != nullptr) m_World.m_tgItemDrop->SetValue(dm.GetAccount().m_bADItemDrop2X);
    if (m_World.m_tgItemDropInfinity != nullptr)
      m_World.m_tgItemDropInfinity->SetValue(dm.GetAccount().m_bADItemDrop2X);
    TextW(m_World.m_lbItemDropInfinity, Text(1035));
    TextW(m_Ranks.m_lbRankButtonText, Text(1507));
  } else if (name == "ib_Rank") {
    ShowW(m_World.m_objInfinite, true);
    ShowW(m_World.m_obRankingMode, true);
    ShowW(m_World.m_objStoryMode, false);
    ShowW(m_World.m_objInfinityMode, false);
    ShowW(m_World.m_sprWorldmapBG, false);
    EnableW(m_World.m_ibStoryMode, true);
    EnableW(m_World.m_ibInfinite, true);
    EnableW(m_World.m_ibRanking, false);
    dm.m_nGameMode = 2;
    ShowRankTable();
  }
}

bool LobbyScene::CheckStartAndWear() {
  Account& a = DataManager::Instance().GetAccount();
  if (a.GetStamina() <= 0) {
    ShowNotice(1001);
    return false;
  }
  Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  bool bAny = false;
  for (const EquipedWeapons& w : p.m_EquipWeapon) {
    if (w.nID <= 0) continue;
    bAny = true;
    if (w.nDurability < 2) {
      ShowOkNotice(1002);
      return false;
    }
  }
  if (!bAny) {
    ShowOkNotice(1003);
    return false;
  }
  for (EquipedWeapons& w : p.m_EquipWeapon) {
    if (w.nID <= 0) continue;
    w.nDurability -= 2;  // at least 2, checked above
    for (InventoryWeapons& inv : a.m_InventoryWeapons) {
      if (inv.nID == w.nID) inv.nDurability = SaturatingAdd(inv.nDurability, -2);
    }
  }
  return true;
}

void LobbyScene::StartCommon() {
  DataManager& dm = DataManager::Instance();
  Account& a = dm.GetAccount();
  if (a.GetStamina() == a.GetMaxStamina()) {
    a.m_tStaminaUsedTime = Clock::Now();
    m_tStaminaUsedTime = a.m_tStaminaUsedTime;
  }
  dm.m_nItemDropRate = 1;
  a.RemoveStamina(1);
  dm.m_bUsedGrenade = false;
}

void LobbyScene::OnPressStartButton() {
  DataManager& dm = DataManager::Instance();
  Account& a = dm.GetAccount();
  if (!CheckStartAndWear()) return;
  if (!m_World.m_bPressDayButton) {
    int nHighest = 0;
    for (int i = 4; i >= 0; --i) {
      if (m_World.m_ibDay[i] != nullptr && m_World.m_ibDay[i]->IsEnabled()) {
        nHighest = i + 1;
        break;
      }
    }
    if (nHighest == 0) {
      ShowNotice(1034);
      return;
    }
    m_World.m_nDay = nHighest;
  }
  dm.m_nDay = m_World.m_nDay + m_World.m_nStage * 5 - 5;
  StartCommon();
  const bool bDrop2X = m_World.m_tgItemDrop != nullptr ? m_World.m_tgItemDrop->Value() : a.m_bADItemDrop2X;
  a.m_bADItemDrop2X = bDrop2X;
  if (m_World.m_tgItemDropInfinity != nullptr) m_World.m_tgItemDropInfinity->SetValue(bDrop2X);
  SaveAccount();
  if (!bDrop2X) {
    OnShowInterstitialAd();
  } else {
    OnClickShowRewardVideo(ADS_REWARD::e_DROPRATE_2X);
  }
}

void LobbyScene::OnPressInfinityStart() {
  DataManager& dm = DataManager::Instance();
  Account& a = dm.GetAccount();
  if (!CheckStartAndWear()) return;
  dm.m_nDay = 1;
  ClearRankCache(dm);
  StartCommon();
  const bool bDrop2X =
      m_World.m_tgItemDropInfinity != nullptr ? m_World.m_tgItemDropInfinity->Value() : a.m_bADItemDrop2X;
  a.m_bADItemDrop2X = bDrop2X;
  if (m_World.m_tgItemDrop != nullptr) m_World.m_tgItemDrop->SetValue(bDrop2X);
  SaveAccount();
  if (!bDrop2X) {
    LoadScene("Loading");
  } else {
    OnClickShowRewardVideo(ADS_REWARD::e_DROPRATE_2X);
  }
}

void LobbyScene::OnGameStart() { LoadScene("Loading"); }

}  // namespace gw
