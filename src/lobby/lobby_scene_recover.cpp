// Timed recoveries: stamina by the hour and the three advert rewards that come back
// after a short wait.

#include <cmath>

#include "data/data_manager.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

namespace {

// Turns stored start times into elapsed seconds, and those into stamina, ready advert rewards or
// countdown texts. UpdateRecover is the regular entry: it runs the stamina part, then the random
// box, then cash and gold in one shared loop. A ready flag stops its clock from being evaluated
// until it is cleared again. The gold and cash handlers depend on that flag: before readiness they
// show the last countdown text, afterwards they start the reward video.
bool Shown(const Widget* w) { return w != nullptr && w->IsVisible(); }

// Whole seconds from `from` to now; negative when the clock was set back.
int64_t SecondsSince(const DateTime& from) {
  const int64_t ticks = Clock::Now().Ticks - from.Ticks;
  // Truncate toward minus infinity so a clock set back never reads as elapsed time.
  return ticks >= 0 ? ticks / DateTime::TicksPerSecond : -((-ticks + DateTime::TicksPerSecond - 1) / DateTime::TicksPerSecond);
}

// Half the int range leaves room for CountdownText to subtract a very negative elapsed time from
// the wait without overflow.
int ClampSeconds(int64_t n) { return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN / 2, INT32_MAX / 2)); }

}  // namespace

std::string LobbyScene::CountdownText(const std::string& strPrefix, int nTotal, int nElapsed) {
  // With 600 seconds in total and 75 elapsed, 525 remain and the text ends in 8:45. A clock set
  // back makes nElapsed negative and the remainder longer than the wait.
  const int nLeft = nTotal - nElapsed;
  return strPrefix + std::to_string(nLeft / 60) + ":" + std::to_string(nLeft % 60);
}

void LobbyScene::UpdateRecover() {
  UpdateStaminaRecover();
  const float dt = world().time().deltaTime();

  if (!m_bRandomBoxRecover) {
    const int t = ClampSeconds(SecondsSince(m_tRandomBoxTime));
    if (t >= Contents::REWARD_TIME_BOX) {
      m_nRandomBoxRecoverTime = Contents::REWARD_TIME_BOX;
      if (m_ibRadomBox_AD != nullptr) m_ibRadomBox_AD->Enable(true);
      ShowW(m_sprRadomBoxNotify_Title, true);
      ShowW(m_sprRadomBoxNotify_Sub, true);
      ShowW(m_sprRadomBoxNotify_Button, true);
      m_bRandomBoxRecover = true;
      if (m_lbRandomBox_Time != nullptr) m_lbRandomBox_Time->SetText("Free");
    } else {
      m_nRandomBoxRecoverTime = t;
      m_strRandomBoxRecoverTime = CountdownText("Next Watch ", Contents::REWARD_TIME_BOX, t);
      if (Shown(m_lbRandomBox_Time)) m_lbRandomBox_Time->SetText(m_strRandomBoxRecoverTime);
    }
  }

  struct Clock3 {
    // References into the scene's fields, so the loop below writes straight through to them; the
    // initialisers that follow must keep this member order.
    bool& bReady;
    const DateTime& tTime;
    int& nSeconds;
    std::string& strText;
    float& fView;
    Label* lbSign;
    Label* lbTime;
    int nWait;
  };
  Clock3 clocks[] = {
      {m_bAddCashRecover, m_tAddCashTime, m_nAddCashRecoverTime, m_strAddCashRecoverTime, m_fAddCashRecoverViewTime,
       m_lbFreeCashCharge, m_lbAddCash_Time, Contents::REWARD_TIME_CASH},
      {m_bAddGoldRecover, m_tAddGoldTime, m_nAddGoldRecoverTime, m_strAddGoldRecoverTime, m_fAddGoldRecoverViewTime,
       m_lbFreeGoldCharge, m_lbAddGold_Time, Contents::REWARD_TIME_GOLD},
  };
  for (Clock3& c : clocks) {
    if (c.bReady) continue;
    const int t = ClampSeconds(SecondsSince(c.tTime));
    if (t >= c.nWait) {
      c.nSeconds = c.nWait;
      ShowW(c.lbSign, true);
      ShowW(c.lbTime, false);
      c.bReady = true;
      continue;
    }
    c.nSeconds = t;
    c.strText = CountdownText("Next Watch ", c.nWait, t);
    if (Shown(c.lbTime)) {
      c.lbTime->SetText(c.strText);
      // View time adds up while the label is visible. At 0.5 seconds a frame, six frames make 3.0,
      // which is not above the limit, and the seventh hides the label.
      c.fView += dt;
      if (c.fView > 3.0f) {
        c.fView = 0.0f;
        ShowW(c.lbTime, false);
      }
    }
  }
}

void LobbyScene::UpdateStaminaRecover() {
  DataManager& dm = DataOf(world());
  Account& a = dm.GetAccount();
  if (a.GetStamina() > 0) ShowW(m_lbFreeStatminaCharge, false);
  if (a.GetStamina() >= a.GetMaxStamina()) return;
  const int64_t t = SecondsSince(m_tStaminaUsedTime);
  m_nStaminaRecoverTime = ClampSeconds(t);
  if (t >= STAMINA_RECOVER_SECONDS) {
    // Whole periods are paid at once, and the start time moves on by exactly those periods. After
    // two periods and 10 seconds, two units are added and the 10 seconds still count toward the
    // next.
    const int64_t h = t / STAMINA_RECOVER_SECONDS;
    a.AddStamina(static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX / 2)));
    m_tStaminaUsedTime = m_tStaminaUsedTime.AddSeconds(static_cast<double>(h * STAMINA_RECOVER_SECONDS));
    // The account's copy must follow before SaveAccount, or the old start time would be saved
    // beside the new stamina.
    a.m_tStaminaUsedTime = m_tStaminaUsedTime;
    SaveAccount();
  } else {
    m_strStaminaRecoverTime = CountdownText("Next Recover ", STAMINA_RECOVER_SECONDS, static_cast<int>(t));
    if (Shown(m_lbStaminaRecover)) m_lbStaminaRecover->SetText(m_strStaminaRecoverTime);
  }
  if (a.GetStamina() <= 0) ShowW(m_lbFreeStatminaCharge, true);
}

void LobbyScene::OnPressedRecoverTimeView() {
  const Account& a = DataOf(world()).GetAccount();
  if (m_lbStaminaRecover == nullptr) return;
  m_lbStaminaRecover->Show(true);
  // At full stamina UpdateStaminaRecover returns before it renews the text, so the stored
  // countdown may be stale and a fixed text takes its place.
  m_lbStaminaRecover->SetText(a.GetStamina() >= a.GetMaxStamina() ? "Stamina is full" : m_strStaminaRecoverTime);
}

void LobbyScene::OnReleaseRecoverTimeView() { ShowW(m_lbStaminaRecover, false); }

void LobbyScene::OnPressAddGold() {
  if (!m_bAddGoldRecover) {
    // Restarts the view time, so a press while the label is showing keeps it up longer.
    m_fAddGoldRecoverViewTime = 0.0f;
    ShowW(m_lbAddGold_Time, true);
    if (m_lbAddGold_Time != nullptr) m_lbAddGold_Time->SetText(m_strAddGoldRecoverTime);
    return;
  }
  ShowW(m_lbFreeGoldCharge, false);
  OnClickShowRewardVideo(ADS_REWARD::e_GOLD);
}

void LobbyScene::OnPressAddCash() {
  if (!m_bAddCashRecover) {
    m_fAddCashRecoverViewTime = 0.0f;
    ShowW(m_lbAddCash_Time, true);
    if (m_lbAddCash_Time != nullptr) m_lbAddCash_Time->SetText(m_strAddCashRecoverTime);
    return;
  }
  ShowW(m_lbFreeCashCharge, false);
  OnClickShowRewardVideo(ADS_REWARD::e_CASH);
}

void LobbyScene::OnPressAddStamina() {
  if (DataOf(world()).GetAccount().GetStamina() <= 0) OnClickShowRewardVideo(ADS_REWARD::e_STAMINA);
}

}  // namespace gw
