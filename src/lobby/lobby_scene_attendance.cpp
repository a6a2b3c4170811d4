// Daily attendance: one check-in per calendar day, 28 rewards a month, and a second
// helping of the day's reward for watching an advert.

#include "data/data_manager.h"
#include "lobby/lobby_bind.h"
#include "lobby/lobby_context.h"
#include "lobby/lobby_lists.h"
#include "lobby/lobby_scene.h"
#include "lobby/lobby_widget_ops.h"
#include "net/server_requests.h"
#include "platform/clock/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/encoding/number_format.h"
#include "platform/ui/widgets.h"

namespace gw {

// The null-safe widget one-liners.
using namespace lobby;

namespace {

// Attendance runs on three account fields: the count of days checked in this month, the date of
// the last check-in and whether a second helping is still open. Init rebuilds the board from them,
// CheckIn advances them, and LatestReward turns the count into an entry of this table. The scene's
// handlers pay that entry through the store, once at check-in and again after an advert. Entry i
// belongs to day i + 1, so the table, the day buttons and the limit of 28 must change together.
const DayReward kRewards[28] = {
    {RewardKind::Gold, 500},   {RewardKind::Item, 1301}, {RewardKind::Gold, 1000}, {RewardKind::Box, 0},
    {RewardKind::Item, 1101},  {RewardKind::Gold, 1500}, {RewardKind::Cash, 100},  {RewardKind::Gold, 2000},
    {RewardKind::Item, 1302},  {RewardKind::Item, 1102}, {RewardKind::Box, 0},     {RewardKind::Item, 1103},
    {RewardKind::Gold, 2500},  {RewardKind::Cash, 500},  {RewardKind::Gold, 3000}, {RewardKind::Item, 1303},
    {RewardKind::Item, 1104},  {RewardKind::Box, 0},     {RewardKind::Item, 1105}, {RewardKind::Gold, 3500},
    {RewardKind::Cash, 1000},  {RewardKind::Gold, 4000}, {RewardKind::Item, 1304}, {RewardKind::Item, 1106},
    {RewardKind::Box, 0},      {RewardKind::Item, 1107}, {RewardKind::Gold, 5000}, {RewardKind::Weapon, 0},
};

// Pads to two digits for object names: 3 gives "03", 28 stays "28".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// What a day's tile shows: the reward's picture and its amount or name.
std::string RewardIcon(DataManager& dm, const DayReward& r) {
  switch (r.eKind) {
    case RewardKind::Gold: return "ui_gold";
    case RewardKind::Cash: return "ui_cash";
    case RewardKind::Item: return dm.GetItemData().GetPicture(r.nValue);
    case RewardKind::Box: return "ui_reward_box";
    case RewardKind::Weapon: return "ui_reward_weapon";
  }
  return "";
}

std::string RewardCaption(DataManager& dm, const DayReward& r, bool bKorean) {
  const ItemData& items = dm.GetItemData();
  switch (r.eKind) {
    case RewardKind::Gold:
    case RewardKind::Cash: return FormatInteger(r.nValue, "N0");
    case RewardKind::Item: return bKorean ? items.GetNameKr(r.nValue) : items.GetName(r.nValue);
    case RewardKind::Box: return dm.GetText(5010);
    case RewardKind::Weapon: return bKorean ? "무기" : "Weapon";
  }
  return "";
}

}  // namespace

void LobbyAttendance::Init(const LobbyContext& ctx) {
  Account& a = ctx.account();
  const DateTime now = Clock::Now();
  const DateTime& last = a.m_tAttendanceDate;
  // A new month starts the board over: a last check-in on 31 January with a count of 20 becomes 0
  // on 1 February. The year is compared too, so the same month a year later also resets.
  if (last.Year() != now.Year() || last.Month() != now.Month()) a.m_nAttendanceCount = 0;
  // The count is used as an index into the 28 day buttons below, so a stored value outside the
  // range is pulled back first.
  a.m_nAttendanceCount = std::clamp(a.m_nAttendanceCount, 0, 28);
  // The day buttons are made once, in the board's grid.
  Widget* grid = lobby::FindLayoutWidget<Widget>(ctx.world, "grid_Attendance");
  for (int i = 0; i < 28; ++i) {
    // Only empty slots are filled, so a repeated Init reuses its buttons. Without the grid no
    // button is made, and the null checks further down skip that day.
    if (m_btnAttendance[i] == nullptr && grid != nullptr) {
      GameObjectRef day = ctx.world.Instantiate("UI/Lobby/AttendanceDay", &grid->transform());
      if (day) {
        day->SetName("AttendanceDay" + Two(i + 1));
        for (Label* l : CollectWidgets<Label>(*day)) {
          if (l->Name() != "lb_AttendanceDay") continue;
          // "Day {0}" in the player's language, the day's number in its place.
          std::string caption = ctx.Text(5041);
          const size_t at = caption.find("{0}");
          // A translation lacking the placeholder falls back to the English pattern; otherwise the
          // replace below would be given npos as its position and throw. For i = 0 the fallback
          // reads "Day 1".
          if (at == std::string::npos) caption = "Day {0}";
          caption.replace(caption.find("{0}"), 3, std::to_string(i + 1));
          l->SetText(caption);
        }
        for (Button* b : CollectWidgets<Button>(*day)) b->gameObject().SetName("ib_Attendance" + Two(i + 1));
        m_btnAttendance[i] = day->AddComponent<AttendanceButton>();
      }
    }
    if (m_btnAttendance[i] == nullptr) continue;
    m_btnAttendance[i]->InitComponent();
    m_btnAttendance[i]->SetItemIcon(RewardIcon(ctx.dm, kRewards[i]));
    m_btnAttendance[i]->SetItemName(RewardCaption(ctx.dm, kRewards[i], ctx.Korean()));
    // Every day starts disabled and unchecked, also on a reused button; the passes below then mark
    // the days taken and open today's.
    m_btnAttendance[i]->SetEnableButton(false);
    m_btnAttendance[i]->SetAttendanceCheck(false);
  }
  if (grid != nullptr) {
    if (auto* g = grid->gameObject().GetComponent<Grid>()) g->Reposition();
  }
  // Leaves the board closed, but also fills in its texts.
  Enable(ctx, false);
  EnableW(m_btnAttendanceCheck, false);
  // A second helping left open by an earlier session is offered again, unless the new-day branch
  // below withdraws it.
  const bool b2X = a.m_bAttendanceReward2X;
  EnableW(m_btnAttendanceReward, b2X);
  ShowW(m_sprAttendRewardNew, b2X);
  ShowW(m_sprAttendanceNew, b2X);
  ShowW(m_sprAttendCheckNew, false);
  // With a count of 3, indices 0 to 2 are checked, which are days 1 to 3.
  for (int i = 0; i < a.m_nAttendanceCount; ++i) {
    if (m_btnAttendance[i] != nullptr) m_btnAttendance[i]->SetAttendanceCheck(true);
  }
  const bool bNewDay = last.Year() != now.Year() || last.Month() != now.Month() || last.Day() != now.Day();
  // The count doubles as the index of the next day: after 3 check-ins, index 3 (day 4) opens. At
  // 28 there is no next button, so nothing opens until the month changes.
  if (bNewDay && a.m_nAttendanceCount < 28) {
    if (m_btnAttendance[a.m_nAttendanceCount] != nullptr)
      m_btnAttendance[a.m_nAttendanceCount]->SetEnableButton(true);
    EnableW(m_btnAttendanceCheck, true);
    ShowW(m_sprAttendanceNew, true);
    ShowW(m_sprAttendCheckNew, true);
    // Yesterday's unclaimed second helping lapses once a new day can be checked in. This has to
    // follow the block above, which may have just shown it.
    a.m_bAttendanceReward2X = false;
    ShowW(m_sprAttendRewardNew, false);
    EnableW(m_btnAttendanceReward, false);
  }
}

void LobbyAttendance::Enable(const LobbyContext& ctx, bool bEnable) {
  m_bEnableAttendance = bEnable;
  ShowW(m_objAttendance, bEnable);
  TextW(m_lbAttendance, ctx.Text(1314));
  TextW(m_lbAttendanceCheck, ctx.Text(1315));
  TextW(m_lbAttendanceReward2X, ctx.Text(1316));
  TextW(m_lbAttendanceClose, ctx.Text(1305));
}

bool LobbyAttendance::CheckIn(const LobbyContext& ctx) {
  Account& a = ctx.account();
  // Also keeps nNext below within the button array.
  if (a.m_nAttendanceCount >= 28) return false;
  // One check-in per calendar day, even when the board was left open across midnight
  // and pressed twice.
  const DateTime now = Clock::Now();
  // A reference into the account, so the comparison has to come before the date is overwritten
  // further down.
  const DateTime& last = a.m_tAttendanceDate;
  if (last.Year() == now.Year() && last.Month() == now.Month() && last.Day() == now.Day()) return false;
  const int nNext = a.m_nAttendanceCount;
  if (m_btnAttendance[nNext] != nullptr) {
    m_btnAttendance[nNext]->SetAttendanceCheck(true);
    m_btnAttendance[nNext]->SetEnableButton(false);
  }
  EnableW(m_btnAttendanceCheck, false);
  EnableW(m_btnAttendanceReward, true);
  ShowW(m_sprAttendRewardNew, true);
  // Moves the count onto the day just taken, which is the one LatestReward then returns. The flag
  // and date beside it open the second helping and block another check-in today.
  a.m_nAttendanceCount += 1;
  a.m_bAttendanceReward2X = true;
  a.m_tAttendanceDate = now;
  ShowW(m_sprAttendCheckNew, false);
  return true;
}

void LobbyAttendance::SecondHelpingTaken(const LobbyContext& ctx) {
  EnableW(m_btnAttendanceReward, false);
  ShowW(m_sprAttendRewardNew, false);
  ShowW(m_sprAttendanceNew, false);
  ShowW(m_sprAttendCheckNew, false);
  ctx.account().m_bAttendanceReward2X = false;
}

const DayReward* LobbyAttendance::LatestReward(const LobbyContext& ctx) {
  const int nCount = ctx.account().m_nAttendanceCount;
  // The count is one ahead of the index: 1 gives entry 0 and 28 gives entry 27. A count of 0 has
  // no reward yet and returns null. The pointer refers to the constant table, so the caller
  // doesn't own it.
  return nCount >= 1 && nCount <= 28 ? &kRewards[nCount - 1] : nullptr;
}

// The scene's handlers of the topic; the store hands the reward out in its reveal popup.

void LobbyScene::InitAttendance() { m_Attendance.Init(Ctx()); }
void LobbyScene::OnPressAttendance() { EnableAttendance(!m_Attendance.m_bEnableAttendance); }
void LobbyScene::EnableAttendance(bool bEnable) { m_Attendance.Enable(Ctx(), bEnable); }

void LobbyScene::OnPressAttendanceCheck() {
  // A refused check-in stops here, so nothing is paid or sent. On success the order matters:
  // CheckIn advances the count, AttendanceReward pays the entry it now points to, and the save
  // comes after both.
  if (!m_Attendance.CheckIn(Ctx())) return;
  AttendanceReward();
  SaveAccount();
  SendUpdateAttendance(DataOf(world()));
}

// Nothing is paid here; UpdateADSReward does that once the advert reports its reward.
void LobbyScene::OnPressAttendanceReward() { OnClickShowRewardVideo(ADS_REWARD::e_ATTENDANCE); }

void LobbyScene::AttendanceReward() {
  // Shared by the check-in and the advert's second helping. It leaves the count alone, so calling
  // it twice pays the same day's entry twice.
  m_Store.OpenRevealPopup(Ctx());
  if (const DayReward* r = LobbyAttendance::LatestReward(Ctx())) m_Store.GiveReward(Ctx(), *r);
}

void LobbyScene::AttendRewardGold(int nGold) { m_Store.GiveReward(Ctx(), {RewardKind::Gold, nGold}); }
void LobbyScene::AttendRewardCash(int nCash) { m_Store.GiveReward(Ctx(), {RewardKind::Cash, nCash}); }
void LobbyScene::AttendRewardItem(int nItemID) { m_Store.GiveReward(Ctx(), {RewardKind::Item, nItemID}); }

}  // namespace gw
