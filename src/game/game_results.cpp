// The end of a game: grading with stars and check marks, the result popup whose counters
// run up and level the character, and the payout, progress and save when it is closed.
// The last story day, finished alive, pays out at once and goes to the ending instead.

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/player_control.h"
#include "audio/sound_manager.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "game/game_results.h"
#include "net/request_catalogue.h"
#include "net/server_requests.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "platform/math/saturating.h"

namespace gw {

namespace {

constexpr float kPopupOpenAt = 2.0f;
constexpr float kCountFrom = 2.2f;
constexpr float kCountPerSecond = 2000.0f;
constexpr float kStartScale = 2.5f;
constexpr float kShrinkPerSecond = 5.0f;
constexpr float kJingleVolume = 10.0f;
constexpr int kLastDay = 25;
const Colour kDeadTint{128.0f / 255.0f, 0.0f, 0.0f, 1.0f};
const char* const kDeadText = "result_text_dead";
// The caption over the result text image, for screens that draw no image for its name.
const char* const kDeadCaption = "FAILED";

void ShowW(Widget* w, bool visible) {
  if (w != nullptr) w->Show(visible);
}

void TextW(Label* l, const std::string& text) {
  if (l != nullptr) l->SetText(text);
}

void ScaleW(Widget* w, float s) {
  if (w != nullptr) w->SetScale(s);
}

// Shrinks one element toward its place; true once it has arrived.
bool Shrink(float& scale, Sprite* sprite, float dt) {
  if (scale > 1.0f) {
    scale -= kShrinkPerSecond * dt;
    if (scale <= 1.0f) scale = 1.0f;
  }
  ScaleW(sprite, scale);
  return scale <= 1.0f;
}

bool SaveAccount(DataManager& dm, const char* when) {
  const bool ok = dm.SaveGame();
  if (!ok) LogWarning("The account could not be saved {}; the game's rewards stay in the account in play", when);
  return ok;
}

}  // namespace

GameResults::ResultGrade GameResults::GradeResult(bool bAlive, bool bCritical, int nHits, int nFires, int nKills,
                                                  int nZombies, int nMaxCombo) {
  ResultGrade g;
  const int fires = nFires == 0 ? 1 : nFires;
  g.fHitRate = static_cast<float>(nHits) / static_cast<float>(fires);
  if (!bCritical) {
    g.bCheck[2] = true;
    g.fPoints += 0.5f;
  }
  if (g.fHitRate >= 0.7f) {
    g.bCheck[1] = true;
    g.fPoints += 1.0f;
  } else if (g.fHitRate >= 0.5f) {
    g.fPoints += 0.5f;
  }
  // Without any zombie the kill rate means nothing and earns nothing.
  if (nZombies > 0) {
    const float k = static_cast<float>(nKills) / static_cast<float>(nZombies);
    if (k >= 0.6f) {
      g.bCheck[3] = true;
      g.fPoints += 1.0f;
    } else if (k >= 0.4f) {
      g.fPoints += 0.5f;
    }
  }
  if (nMaxCombo >= 70) {
    g.fPoints += 1.0f;
  } else if (nMaxCombo >= 50) {
    g.fPoints += 0.5f;
  } else if (nMaxCombo >= 30) {
    g.fPoints += 0.3f;
  }
  if (bAlive) {
    g.nStarCount = static_cast<int>(std::floor(g.fPoints + 0.5f));
    g.bCheck[0] = true;
  }
  return g;
}

float GameResults::ExpGaugeFill(const Account& account, int nLevel, int nExp) {
  if (nLevel >= Character::MAX_LEVEL) return 1.0f;
  float fill = 0.0f;
  if (nLevel < 2) {
    const int max = account.GetMaxExp(nLevel < 1 ? 1 : nLevel);
    fill = max > 0 ? static_cast<float>(nExp) / static_cast<float>(max) : 1.0f;
  } else {
    const int low = account.GetMaxExp(nLevel - 1);
    const int span = account.GetMaxExp(nLevel) - low;
    fill = span > 0 ? static_cast<float>(nExp - low) / static_cast<float>(span) : 1.0f;
  }
  return std::clamp(fill, 0.0f, 1.0f);
}

void GameResults::Bind() {
  World& world = m_Game.world();
  using R = GameResults;
  static constexpr ui::WidgetField<R, Sprite> kSprites[] = {
      {"spr_ResultPopup", &R::m_sprResultPopup},   {"spr_ResultText", &R::m_sprResultText},
      {"spr_ResultStar1", &R::m_sprResultStar1},   {"spr_ResultStar2", &R::m_sprResultStar2},
      {"spr_ResultStar3", &R::m_sprResultStar3},   {"spr_ResultCheck1", &R::m_sprResultCheck1},
      {"spr_ResultCheck2", &R::m_sprResultCheck2}, {"spr_ResultCheck3", &R::m_sprResultCheck3},
      {"spr_ResultCheck4", &R::m_sprResultCheck4}, {"spr_ResultExp", &R::m_sprResultExp},
      {"spr_ComboText", &R::m_sprComboText},       {"spr_ComboCount10", &R::m_sprComboCount10},
      {"spr_ComboCount1", &R::m_sprComboCount1}};
  static constexpr ui::WidgetField<R, Label> kLabels[] = {
      {"lb_ResultLv", &R::m_lbResultLv},
      {"lb_ResultExpReward", &R::m_lbResultExpReward},
      {"lb_ResultGoldReward", &R::m_lbResultGoldReward},
      {"lb_ResultScoreReward", &R::m_lbResultScoreReward},
      {"lb_HitRate", &R::m_lbHitRate},
      {"lb_ZombieKill", &R::m_lbZombieKill},
      {"lb_Combo", &R::m_lbCombo}};
  m_objResultPopup = ui::Find<Panel>(world, "ResultPopup");
  ui::BindWidgets(world, *this, kSprites);
  ui::BindWidgets(world, *this, kLabels);
  if (m_sprResultText != nullptr && m_strResultTextSprite.empty()) {
    m_strResultTextSprite = m_sprResultText->SpriteName();
  }
}

void GameResults::InitResult() {
  Bind();
  // 1.
  m_bResult = false;
  m_bResultPopup = false;
  m_bResultPaid = false;
  m_fResultGold = 0.0f;
  m_fResultExp = 0.0f;
  m_fResultOpenCount = 0.0f;
  m_fResultScore = 0.0f;
  m_fResultPoint = 0.0f;
  // 2. Before any zombie of the game counts itself.
  DataManager& dm = DataOf(world());
  dm.ResetGameCounters();
  // 3.
  m_fResultStar1Scale = m_fResultStar2Scale = m_fResultStar3Scale = m_fResultTextScale = kStartScale;
  m_nResultStarCount = 0;
  if (m_sprResultText != nullptr && !m_strResultTextSprite.empty()) {
    m_sprResultText->SetSpriteName(m_strResultTextSprite);
  }
  for (Sprite* s : {m_sprResultText, m_sprResultStar1, m_sprResultStar2, m_sprResultStar3}) {
    ShowW(s, false);
    ScaleW(s, kStartScale);
  }
  for (Sprite* s : {m_sprResultCheck1, m_sprResultCheck2, m_sprResultCheck3, m_sprResultCheck4}) ShowW(s, false);
  for (Label* l : {m_lbResultLv, m_lbResultExpReward, m_lbResultGoldReward, m_lbResultScoreReward}) TextW(l, "");
  // 4.
  Account& account = dm.GetAccount();
  const gw::Player& player = account.GetPlayer(account.m_nCharSelectSlot);
  m_nStartExp = player.GetExp();
  if (m_sprResultExp != nullptr) {
    m_sprResultExp->SetFillAmount(ExpGaugeFill(account, player.GetLevel(), player.GetExp()));
  }
  // 5.
  ShowW(m_objResultPopup, false);
}

void GameResults::PayOutGame() {
  DataManager& dm = DataOf(world());
  Account& account = dm.GetAccount();
  account.AddGold(dm.m_nGold);
  account.AddFreeCash(dm.m_nFreeCash);
  // The reports carry what the game picked up, not what the caps let in.
  SendUpdateMoney(DataOf(world()), requests::e_MONEY_GOLD, dm.m_nGold);
  SendUpdateMoney(DataOf(world()), requests::e_MONEY_FREECASH, dm.m_nFreeCash);
}

void GameResults::RecordStageProgress() {
  DataManager& dm = DataOf(world());
  Account& account = dm.GetAccount();
  // The account counts the days cleared, so day d is new progress only while fewer than
  // d days are cleared; replaying a cleared day (the latest one included) unlocks nothing.
  int32_t& cleared = dm.m_bNight ? account.m_nNight : account.m_nDay;
  if (dm.m_nDay > cleared) ++cleared;
  SendUpdateStage(DataOf(world()), dm.m_bNight ? 1 : 0, cleared);
}

void GameResults::SetResult(bool bEnable) {
  if (m_bResult) return;
  DataManager& dm = DataOf(world());
  // 1.
  m_bResult = bEnable;
  dm.m_bResult = bEnable;
  if (!bEnable) return;
  // The minimap goes dark with the end of play (the popup opening keeps it off).
  if (Camera* map = m_Game.m_MiniMapCamera) map->SetEnabled(false);

  PlayerControl* player = m_Game.Player();
  const bool alive = player != nullptr && player->GetHP() > 0.0f && !player->IsDead();

  // 2. The last story day survived: rewards and progress at once, then the ending.
  if (dm.m_nGameMode == GameMode::STORY && dm.m_nDay >= kLastDay && alive) {
    PayOutGame();
    RecordStageProgress();
    m_bResultPaid = true;
    SaveAccount(DataOf(world()), "before the ending");
    m_Game.world().LoadScene("Ending_Airport");
    return;
  }

  // 3. The popup, prepared now and shown two seconds later.
  if (player != nullptr && alive) player->AnimationPlay2L("Idle");
  const ResultGrade grade = GradeResult(alive, m_Game.m_Hud.m_bCritical, dm.m_nHitZombie, dm.m_nFireCount,
                                        dm.m_nKillZombie, dm.m_nZombieCount, dm.m_nMaxCombo);
  // The percentage in whole numbers, so 29 hits of 100 read 29 % and not 28.
  const int64_t fires = dm.m_nFireCount == 0 ? 1 : dm.m_nFireCount;
  TextW(m_lbHitRate, "Hit Rate : " + std::to_string(static_cast<int64_t>(dm.m_nHitZombie) * 100 / fires) + "%");
  TextW(m_lbZombieKill, "Zombies Kills : " + std::to_string(dm.m_nKillZombie));
  TextW(m_lbCombo, "Max Combo : " + std::to_string(dm.m_nMaxCombo));
  ShowW(m_sprResultCheck1, grade.bCheck[0]);
  ShowW(m_sprResultCheck2, grade.bCheck[1]);
  ShowW(m_sprResultCheck3, grade.bCheck[2]);
  ShowW(m_sprResultCheck4, grade.bCheck[3]);
  m_fResultPoint = grade.fPoints;
  m_nResultStarCount = grade.nStarCount;
  if (m_nResultStarCount == 0 && m_sprResultPopup != nullptr) m_sprResultPopup->SetColour(kDeadTint);
}

void GameResults::UpdateResult() {
  if (!m_bResult) return;
  const float dt = m_Game.world().time().deltaTime();
  m_fResultOpenCount += dt;
  if (m_fResultOpenCount < kPopupOpenAt) return;

  // Opening. A frame long enough to step over the opening window still opens the popup,
  // or the player would be left without a way out.
  if (m_fResultOpenCount < kCountFrom || !m_bResultPopup) {
    if (!m_bResultPopup) {
      const bool alive = !m_Game.m_bPlayerDead;
      if (SoundManager* sound = SoundManager::Of(world())) {
        sound->PlayResultSound(alive);
        sound->PlayAudioClip(m_Game.m_acResult[alive ? 0 : 1], kJingleVolume, false);
      }
    }
    // The minimap goes with its camera: a frozen map has nothing to say over the popup.
    if (Camera* map = m_Game.m_MiniMapCamera) map->SetEnabled(false);
    ShowW(m_Game.m_sprInGameMap, false);
    ShowW(m_objResultPopup, true);
    m_bResultPopup = true;
    if (m_fResultOpenCount < kCountFrom) return;
  }

  // Counting.
  DataManager& dm = DataOf(world());
  const float step = kCountPerSecond * dt;
  m_fResultScore = std::min(m_fResultScore + step, static_cast<float>(dm.m_nScore));
  m_fResultGold = std::min(m_fResultGold + step, static_cast<float>(dm.m_nGold));
  m_fResultExp = std::min(m_fResultExp + step, static_cast<float>(dm.m_nExp));

  Account& account = dm.GetAccount();
  gw::Player& player = account.GetPlayer(account.m_nCharSelectSlot);
  player.SetExp(SaturatingAdd(m_nStartExp, static_cast<int64_t>(m_fResultExp)));
  const int level = player.GetLevel();
  const int exp = player.GetExp();
  if (m_sprResultExp != nullptr) m_sprResultExp->SetFillAmount(ExpGaugeFill(account, level, exp));
  if (level < Character::MAX_LEVEL && exp >= account.GetMaxExp(level)) {
    player.SetExp(account.GetMaxExp(level));
    player.SetLevel(level + 1);
    SoundManager::Of(world())->PlayCue(SoundCue::LevelUp);
  }
  const std::string lv = "Lv." + std::to_string(level);
  TextW(m_Game.m_Hud.m_lbLevel, lv);
  TextW(m_lbResultLv, lv);
  TextW(m_lbResultExpReward, std::to_string(static_cast<int>(m_fResultExp)));
  TextW(m_lbResultGoldReward, std::to_string(static_cast<int>(m_fResultGold)));
  TextW(m_lbResultScoreReward, "StageScore : " + std::to_string(static_cast<int>(m_fResultScore)));

  const bool counted = m_fResultScore >= static_cast<float>(dm.m_nScore) &&
                       m_fResultGold >= static_cast<float>(dm.m_nGold) &&
                       m_fResultExp >= static_cast<float>(dm.m_nExp);
  if (counted) UpdateResultStars(dt);
}

void GameResults::UpdateResultStars(float dt) {
  // Each stamp is heard on its first frame, while it still has its full start size.
  auto cue = [this](float scale, SoundCue c) {
    if (scale != kStartScale) return;
    SoundManager::Of(world())->PlayCue(c);
  };
  auto text = [this, dt, cue] {
    if (m_nResultStarCount > 0) cue(m_fResultTextScale, SoundCue::Reward);
    ShowW(m_sprResultText, true);
    Shrink(m_fResultTextScale, m_sprResultText, dt);
  };
  const int shown = std::min(m_nResultStarCount, 3);
  if (shown == 0) {
    if (m_sprResultText != nullptr) m_sprResultText->SetSpriteName(kDeadText);
    TextW(ui::Find<Label>(m_Game.world(), "lb_ResultText"), kDeadCaption);
    text();
    return;
  }
  ShowW(m_sprResultStar1, true);
  cue(m_fResultStar1Scale, SoundCue::Star);
  if (!Shrink(m_fResultStar1Scale, m_sprResultStar1, dt)) return;
  if (shown < 2) return text();
  ShowW(m_sprResultStar2, true);
  cue(m_fResultStar2Scale, SoundCue::Star);
  if (!Shrink(m_fResultStar2Scale, m_sprResultStar2, dt)) return;
  if (shown < 3) return text();
  ShowW(m_sprResultStar3, true);
  cue(m_fResultStar3Scale, SoundCue::Star);
  if (!Shrink(m_fResultStar3Scale, m_sprResultStar3, dt)) return;
  text();
}

void GameResults::OnPressResultPopup() {
  if (!m_bResult || !m_bResultPopup) return;
  // One payout per game, however often the button is pressed while the advert runs.
  if (!m_bResultPaid) {
    m_bResultPaid = true;
    DataManager& dm = DataOf(world());
    // 1.
    PayOutGame();
    // 2.
    if (m_nResultStarCount >= 1) RecordStageProgress();
    // 3.
    if (dm.m_nGameMode == GameMode::UNLIMIT) {
      Account& account = dm.GetAccount();
      account.m_nScore = std::max(account.m_nScore, dm.m_nScore);
      account.m_nKills = std::max(account.m_nKills, dm.m_nKillZombie);
      account.m_nTime = std::max(account.m_nTime, static_cast<int32_t>(m_Game.m_Clock.m_fTimerPlayCount));
    }
    // 4.
    SaveAccount(DataOf(world()), "at the result");
  }
  // 5.
  m_Game.m_Adverts.OnShowInterstitialAd();
}

}  // namespace gw
