// The world map: stages, the stage preview with its days, day or night, the mode
// buttons, and starting a game.

#include "data/data_manager.h"
#include "lobby/lobby_context.h"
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

// One resting place of the map pointer per stage. Stage n uses entry n - 1, so the stage must be
// within 1 to 5 before it is used as an index.
const Vector3 kPointerPos[5] = {{-450, 20, 0}, {-460, -180, 0}, {-64, -120, 0}, {270, -72, 0}, {400, 120, 0}};

}  // namespace

// Stage i + 1 has its name at text 1101 + i, the same text that EnablePreview reaches as 1100 +
// m_nStage, so the two formulas must change together.
void LobbyWorldMap::RefreshTexts(const LobbyContext& ctx) {
  for (int i = 0; i < 5; ++i) TextW(m_lbStageName[i], ctx.Text(1101 + i));
  TextW(m_lbStoryMode, ctx.Text(1196));
  TextW(m_lbInfinityMode, ctx.Text(1197));
  TextW(m_lbInfinityStart, ctx.Text(1195));
  TextW(m_lbRanking, ctx.Text(1198));
}

void LobbyWorldMap::SelectWorld(const LobbyContext& ctx) {
  const Account& a = ctx.account();
  // Five days make a stage, and the next day to play decides which one is current: m_nDay 4 gives
  // stage 1, 5 gives stage 2, and 25 would give 6 but is held at 5.
  m_nStage = std::clamp(a.m_nDay / 5 + 1, 1, 5);
  for (int i = 0; i < 5; ++i) {
    // Button i stands for stage i + 1, so this opens the stages up to the current one and locks
    // the rest.
    EnableW(m_ibStage[i], i < m_nStage);
    ShowW(m_lbStageName[i], i < m_nStage);
  }
  RefreshTexts(ctx);
  if (m_sprMapPointer != nullptr) m_sprMapPointer->transform().SetLocalPosition(kPointerPos[m_nStage - 1]);
  // A new player is shown where to begin until the first day is cleared.
  ShowW(ui::FindWidget(ctx.world, "obj_StartHint"), a.m_nDay == 0);
}

void LobbyWorldMap::UpdatePointer(float fDeltaTime) {
  m_fMapPointerPosCount += fDeltaTime;
  if (m_sprMapPointer == nullptr) return;
  // Clamped again here, so the index stays inside the table whatever m_nStage holds when a frame
  // runs.
  const Vector3 base = kPointerPos[std::clamp(m_nStage, 1, 5) - 1];
  Vector3 pos = base;
  // A bob of about one second: at rest up to 0.5, then 8 units higher until the counter passes 1.0
  // and restarts. The position is rebuilt from the base each time, so the offset cannot add up.
  if (m_fMapPointerPosCount > 1.0f) {
    m_fMapPointerPosCount = 0.0f;
  } else if (m_fMapPointerPosCount > 0.5f) {
    pos += Vector3(0.0f, 8.0f, 0.0f);
  }
  m_sprMapPointer->transform().SetLocalPosition(pos);
}

// Switches on the cleared days and, if the gate allows, the one after them. It never switches a
// button off, so callers disable all five first, and m_nClearDay must already be set by
// EnablePreview.
void LobbyWorldMap::EnableDays(const LobbyContext& ctx, bool bOutlineNext) {
  const Account& a = ctx.account();
  m_nClearDay = std::clamp(m_nClearDay, 0, 5);
  for (int i = 0; i < m_nClearDay; ++i) EnableW(m_ibDay[i], true);
  // With all five cleared there is no next day, and index 5 would lie past the last button.
  if (m_nClearDay <= 4) {
    // By day the next one is open at once. By night the nights of the earlier stages must be done
    // and the nights must trail the days: in stage 2 with 5 nights, 5 days keep Night 6 shut and 6
    // days open it.
    const bool bGateOpen = !ctx.dm.m_bNight || (a.m_nNight >= m_nStage * 5 - 5 && a.m_nNight < a.m_nDay);
    if (bGateOpen) {
      EnableW(m_ibDay[m_nClearDay], true);
      if (bOutlineNext) ShowW(m_sprDayOutline[m_nClearDay], true);
    }
  }
}

void LobbyWorldMap::EnablePreview(const LobbyContext& ctx, bool bEnable, int nStage) {
  const DataManager& dm = ctx.dm;
  const Account& a = ctx.account();
  // Each call, closing included, forgets the pressed day, so StartStory picks the highest open day
  // until PressDay runs again.
  m_bPressDayButton = false;
  m_bMapPreview = bEnable;
  ShowW(m_objMapPreviewPopup, bEnable);
  if (!bEnable) return;
  for (Sprite* o : m_sprDayOutline) ShowW(o, false);
  // Zero or less keeps the stage already chosen.
  if (nStage > 0) m_nStage = std::clamp(nStage, 1, 5);
  if (m_sprPreviewMap != nullptr) m_sprPreviewMap->SetSpriteName("stage0" + std::to_string(m_nStage) + "_preview");
  if (m_tgItemDrop != nullptr) m_tgItemDrop->SetValue(a.m_bADItemDrop2X);
  if (m_tgItemDropInfinity != nullptr) m_tgItemDropInfinity->SetValue(a.m_bADItemDrop2X);
  TextW(m_lbGameMapName, ctx.Text(1100 + m_nStage));
  TextW(m_lbGameStart, ctx.Text(1195));
  TextW(m_lbItemDrop, ctx.Text(1035));
  TextW(m_lbItemDropInfinity, ctx.Text(1035));
  TextW(m_lbGameInfo, ctx.Text(dm.m_bNight ? 1192 : 1191));
  TextW(m_lbGameMode, ctx.Text(dm.m_bNight ? 1194 : 1193));
  for (int i = 0; i < 5; ++i) {
    EnableW(m_ibDay[i], false);
    ShowW(m_lbDayClear[i], false);
    // Days are numbered through all stages: in stage 2 the labels run from 2 * 5 + 0 - 4 = 6 to
    // 10.
    TextW(m_lbDay[i], std::string(dm.m_bNight ? "Night " : "Day ") + std::to_string(m_nStage * 5 + i - 4));
  }
  // How many of this stage's five are done: 7 days in stage 2 give 7 - 10 + 5 = 2. The clamp turns
  // a stage not yet reached into 0 and one long finished into 5. The 64-bit sum keeps an extreme
  // saved count from overflowing before the clamp.
  m_nClearDay = static_cast<int>(
      std::clamp<int64_t>(int64_t{dm.m_bNight ? a.m_nNight : a.m_nDay} - m_nStage * 5 + 5, 0, 5));
  for (int i = 0; i < m_nClearDay; ++i) ShowW(m_lbDayClear[i], true);
  // Comes last because it reads the new m_nClearDay and relies on the buttons and outlines having
  // been reset above.
  EnableDays(ctx, true);
}

void LobbyWorldMap::ToggleNight(const LobbyContext& ctx) {
  ctx.dm.m_bNight = !ctx.dm.m_bNight;
  // The labels, the cleared count and the gate all depend on m_bNight, so the whole preview is
  // rebuilt for the same stage. A pressed day is dropped with it.
  EnablePreview(ctx, true, m_nStage);
}

// Rebuilds the buttons from scratch, so a day pressed earlier becomes available again, then marks
// the new choice by disabling its button and showing its outline. EnableDays is told not to
// outline the next day, which leaves one outline at most.
void LobbyWorldMap::PressDay(const LobbyContext& ctx, const std::string& strButton) {
  for (Button* b : m_ibDay) EnableW(b, false);
  for (Sprite* o : m_sprDayOutline) ShowW(o, false);
  EnableDays(ctx, false);
  int nDay = 0;
  // The day within the stage is the last character of the button's name: "ib_Day03" has 8
  // characters and gives 3. Any other form leaves 0 and ends below with m_nDay unchanged.
  if (strButton.size() == 8 && strButton.rfind("ib_Day0", 0) == 0) nDay = strButton[7] - '0';
  if (nDay < 1 || nDay > 5) return;
  EnableW(m_ibDay[nDay - 1], false);
  m_nDay = nDay;
  ShowW(m_sprDayOutline[nDay - 1], true);
  // StartStory must trust this flag and not the buttons: the chosen one is now disabled, so its
  // search for the highest enabled button would miss it.
  m_bPressDayButton = true;
}

// Shows one mode's objects, hides the others and disables the button of the mode now active. The
// result is true only for the ranking, which tells the caller to fill the table; an unknown button
// name changes nothing.
bool LobbyWorldMap::SelectMode(const LobbyContext& ctx, const std::string& strButton, LobbyRanks& ranks) {
  DataManager& dm = ctx.dm;
  if (strButton == "ib_StoryMode") {
    ShowW(m_objStoryMode, true);
    ShowW(m_sprWorldmapBG, true);
    ShowW(m_objInfinite, false);
    ShowW(m_objInfinityMode, false);
    ShowW(m_obRankingMode, false);
    EnableW(m_ibStoryMode, false);
    EnableW(m_ibInfinite, true);
    EnableW(m_ibRanking, true);
    dm.m_nGameMode = 0;
  } else if (strButton == "ib_InfiniteMode") {
    // This object is shared by the infinity and ranking modes; the one shown beside it tells them
    // apart.
    ShowW(m_objInfinite, true);
    ShowW(m_objInfinityMode, true);
    ShowW(m_objStoryMode, false);
    ShowW(m_obRankingMode, false);
    ShowW(m_sprWorldmapBG, false);
    EnableW(m_ibStoryMode, true);
    EnableW(m_ibRanking, true);
    EnableW(m_ibInfinite, false);
    dm.m_nGameMode = 1;
    TextW(ranks.m_lbRankName, ctx.account().m_strName);
    if (m_tgItemDrop != nullptr) m_tgItemDrop->SetValue(ctx.account().m_bADItemDrop2X);
    if (m_tgItemDropInfinity != nullptr) m_tgItemDropInfinity->SetValue(ctx.account().m_bADItemDrop2X);
    TextW(m_lbItemDropInfinity, ctx.Text(1035));
    TextW(ranks.m_lbRankButtonText, ctx.Text(1507));
  } else if (strButton == "ib_Rank") {
    ShowW(m_objInfinite, true);
    ShowW(m_obRankingMode, true);
    ShowW(m_objStoryMode, false);
    ShowW(m_objInfinityMode, false);
    ShowW(m_sprWorldmapBG, false);
    EnableW(m_ibStoryMode, true);
    EnableW(m_ibInfinite, true);
    EnableW(m_ibRanking, false);
    dm.m_nGameMode = 2;
    return true;
  }
  return false;
}

// Runs in two passes: the first only checks, the second wears the weapons. A refusal for the
// second weapon therefore leaves the first one's durability untouched.
bool LobbyWorldMap::CheckStartAndWear(const LobbyContext& ctx) {
  Account& a = ctx.account();
  if (a.GetStamina() <= 0) {
    ctx.Notice(1001);
    return false;
  }
  Player& p = a.GetPlayer(a.m_nCharSelectSlot);
  bool bAny = false;
  for (const EquipedWeapons& w : p.m_EquipWeapon) {
    if (w.nID <= 0) continue;
    bAny = true;
    if (w.nDurability < 2) {
      ctx.OkNotice(1002);
      return false;
    }
  }
  if (!bAny) {
    ctx.OkNotice(1003);
    return false;
  }
  for (EquipedWeapons& w : p.m_EquipWeapon) {
    if (w.nID <= 0) continue;
    w.nDurability -= 2;  // at least 2, checked above
    // The inventory keeps its own durability for the same weapon, matched by nID, and has to fall
    // in step. Only the equipped value was checked, hence the saturating sum here.
    for (InventoryWeapons& inv : a.m_InventoryWeapons) {
      if (inv.nID == w.nID) inv.nDurability = SaturatingAdd(inv.nDurability, -2);
    }
  }
  return true;
}

void LobbyWorldMap::StartCommon(const LobbyContext& ctx, DateTime& tStaminaUsedTime) {
  DataManager& dm = ctx.dm;
  Account& a = ctx.account();
  // Must be tested before the stamina is taken. The time is stamped only when a full bar is first
  // drawn on: 5 of 5 stamps it, 4 of 5 keeps the earlier time. The caller's copy is updated along
  // with the account's.
  if (a.GetStamina() == a.GetMaxStamina()) {
    a.m_tStaminaUsedTime = Clock::Now();
    tStaminaUsedTime = a.m_tStaminaUsedTime;
  }
  dm.m_nItemDropRate = 1;
  a.RemoveStamina(1);
  dm.m_bUsedGrenade = false;
}

LobbyWorldMap::Launch LobbyWorldMap::TakeDropChoice(const LobbyContext& ctx, Toggle* chosen, Toggle* other) {
  Account& a = ctx.account();
  // Without the toggle in the layout, the choice stored in the account stands.
  const bool bDrop2X = chosen != nullptr ? chosen->Value() : a.m_bADItemDrop2X;
  a.m_bADItemDrop2X = bDrop2X;
  if (other != nullptr) other->SetValue(bDrop2X);
  // The save comes after the wear, the stamina and the drop choice have been written to the
  // account, so it covers all of them.
  ctx.SaveAccount();
  return bDrop2X ? Launch::e_AfterRewardVideo : Launch::e_Now;
}

LobbyWorldMap::Launch LobbyWorldMap::StartStory(const LobbyContext& ctx, DateTime& tStaminaUsedTime) {
  DataManager& dm = ctx.dm;
  if (!CheckStartAndWear(ctx)) return Launch::e_Refused;
  if (!m_bPressDayButton) {
    // No day was pressed, so the highest enabled one is taken: with two days cleared and the third
    // open, the search from the top gives 3.
    int nHighest = 0;
    for (int i = 4; i >= 0; --i) {
      if (m_ibDay[i] != nullptr && m_ibDay[i]->IsEnabled()) {
        nHighest = i + 1;
        break;
      }
    }
    if (nHighest == 0) {
      ctx.Notice(1034);
      return Launch::e_Refused;
    }
    m_nDay = nHighest;
  }
  // Turns the day within the stage into the overall number: day 3 of stage 2 is 3 + 10 - 5 = 8.
  dm.m_nDay = m_nDay + m_nStage * 5 - 5;
  StartCommon(ctx, tStaminaUsedTime);
  return TakeDropChoice(ctx, m_tgItemDrop, m_tgItemDropInfinity);
}

LobbyWorldMap::Launch LobbyWorldMap::StartInfinity(const LobbyContext& ctx, DateTime& tStaminaUsedTime) {
  DataManager& dm = ctx.dm;
  if (!CheckStartAndWear(ctx)) return Launch::e_Refused;
  dm.m_nDay = 1;
  ClearRankCache(dm);
  StartCommon(ctx, tStaminaUsedTime);
  // The toggles are swapped compared with StartStory: here the infinity panel's own is read and
  // the story one follows it.
  return TakeDropChoice(ctx, m_tgItemDropInfinity, m_tgItemDrop);
}

// The scene's handlers of the topic.

void LobbyScene::RefreshWorldTexts() { m_World.RefreshTexts(Ctx()); }
void LobbyScene::SetSelectWorld() { m_World.SelectWorld(Ctx()); }
void LobbyScene::UpdateMapPointer() { m_World.UpdatePointer(world().time().deltaTime()); }
void LobbyScene::OnPressStage01Button() { EnableMapPreview(true, 1); }
void LobbyScene::OnPressStage02Button() { EnableMapPreview(true, 2); }
void LobbyScene::OnPressStage03Button() { EnableMapPreview(true, 3); }
void LobbyScene::OnPressStage04Button() { EnableMapPreview(true, 4); }
void LobbyScene::OnPressStage05Button() { EnableMapPreview(true, 5); }
void LobbyScene::OnPressPreviewCloseButton() { EnableMapPreview(false, 0); }
void LobbyScene::EnableMapPreview(bool bEnable, int nStage) { m_World.EnablePreview(Ctx(), bEnable, nStage); }
void LobbyScene::OnPressGameMode() { m_World.ToggleNight(Ctx()); }
void LobbyScene::OnPressDayButton(GameObject& button) { m_World.PressDay(Ctx(), button.name()); }

void LobbyScene::OnPressModeSelect(GameObject& button) {
  if (m_World.SelectMode(Ctx(), button.name(), m_Ranks)) ShowRankTable();
}

// A story game without the doubled drops goes by way of an interstitial advert.
void LobbyScene::OnPressStartButton() {
  const LobbyWorldMap::Launch e = m_World.StartStory(Ctx(), m_tStaminaUsedTime);
  if (e == LobbyWorldMap::Launch::e_Now) OnShowInterstitialAd();
  if (e == LobbyWorldMap::Launch::e_AfterRewardVideo) OnClickShowRewardVideo(ADS_REWARD::e_DROPRATE_2X);
}

void LobbyScene::OnPressInfinityStart() {
  // A refused start needs no branch, as the player has already been given a notice. Unlike a story
  // game, a plain start loads at once.
  const LobbyWorldMap::Launch e = m_World.StartInfinity(Ctx(), m_tStaminaUsedTime);
  if (e == LobbyWorldMap::Launch::e_Now) LoadScene("Loading");
  if (e == LobbyWorldMap::Launch::e_AfterRewardVideo) OnClickShowRewardVideo(ADS_REWARD::e_DROPRATE_2X);
}

void LobbyScene::OnGameStart() { LoadScene("Loading"); }

}  // namespace gw
