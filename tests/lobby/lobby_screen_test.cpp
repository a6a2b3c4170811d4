// What the lobby shows: the character figures, the reveal panel over whatever opened it,
// the catalogue's figures and prices, and the waiting sign of the ranking panel.

#include "lobby_fixture.h"

#include <sstream>

#include "frontend/backdrop_figure.h"
#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/encoding/number_format.h"
#include "platform/ui/ui_system.h"

namespace gw {
namespace {

using LobbyScreen = LobbyFixture;

GameObject* Figure(DriverSession& s, int n) {
  return s.world().FindIncludingInactive("Player_0" + std::to_string(n + 1)).get();
}

TEST_F(LobbyScreen, FiguresStandWhereEachTabPutsThemAndCarryTheirModels) {
  Open();
  Press("ib_CharacterBtn");
  Step(2);
  const Vector3 roster[] = {{-360, -210, -50}, {-120, -210, -50}, {120, -210, -50}, {360, -210, -50}};
  for (int i = 0; i < 4; ++i) {
    GameObject* f = Figure(*m_pSession, i);
    ASSERT_NE(f, nullptr) << i;
    EXPECT_TRUE(f->activeInHierarchy()) << i;
    EXPECT_EQ(f->transform().localPosition(), roster[i]) << i;
    const auto* model = f->GetComponent<BackdropFigure>();
    ASSERT_NE(model, nullptr) << i;
    EXPECT_TRUE(model->HasFigure()) << "figure " << i << " has no character model";
    // Its card names it and shows a lock while it is still to be bought.
    const std::string n = "0" + std::to_string(i + 1);
    EXPECT_EQ(UiText("lb_CharCardName" + n), dm().GetPlayerData().GetName(1001 + i));
    EXPECT_EQ(UiVisible("spr_CharCardLock" + n), i > 0 && !account().m_bOpenCharacter[static_cast<size_t>(i)]) << i;
  }
  // The popup shows its own figure beside the information, enlarged.
  Cmd({{"cmd", "call"}, {"handler", "OnPressCharacterInfoPopup"}, {"button", "ib_SelectChar02"}});
  GameObject* second = Figure(*m_pSession, 1);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_EQ(second->transform().localPosition(), Vector3(-170, -150, -50));
  EXPECT_EQ(second->transform().localScale(), Vector3(85, 85, 85));
  for (int i : {0, 2, 3}) EXPECT_FALSE(Figure(*m_pSession, i)->activeInHierarchy()) << i;

  // The overview shows only the selected character.
  Press("ib_CharInfoClose");
  Press("ib_OverviewBtn");
  const int sel = account().m_nCharSelectSlot;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Figure(*m_pSession, i)->activeInHierarchy(), i == sel) << i;
}

TEST_F(LobbyScreen, TheRewardRevealShowsAboveTheCalendarFromEveryTabAndCloses) {
  const char* tabs[] = {"ib_WorldBtn", "ib_OverviewBtn", "ib_InventoryBtn", "ib_CharacterBtn", "ib_StoreBtn"};
  for (const char* tab : tabs) {
    Open();
    account().m_nAttendanceCount = 0;
    account().m_tAttendanceDate = Clock::Now().AddSeconds(-40 * 86400.0);
    Save();
    Open();
    if (UiEnabled(tab)) Press(tab);
    Press("ib_Attendance");
    Press("ib_AttendanceCheck");
    EXPECT_TRUE(UiVisible("obj_BuyRandomItem")) << tab;
    // Drawn above the calendar, and its close button is the one a touch on it reaches.
    World& w = m_pSession->world();
    Widget* reveal = ui::FindWidget(w, "obj_BuyRandomItem");
    Widget* board = ui::FindWidget(w, "obj_Attendance");
    ASSERT_NE(reveal, nullptr);
    EXPECT_GT(reveal->EffectiveDepth(), board->EffectiveDepth()) << tab;
    Widget* close = ui::FindWidget(w, "ib_BuyItemClose");
    const UiRect r = close->ScreenRect();
    EXPECT_EQ(ui::HitTest(w, r.x, r.y), close) << tab;
    // While it is up, nothing behind it takes a press.
    const UiRect tabRect = ui::FindWidget(w, "ib_StoreBtn")->ScreenRect();
    EXPECT_NE(ui::HitTest(w, tabRect.x, tabRect.y), ui::FindWidget(w, "ib_StoreBtn")) << tab;
    Press("ib_BuyItemClose");
    EXPECT_FALSE(UiVisible("obj_BuyRandomItem")) << tab;
    // No stale reveal waits in the store.
    Press("ib_AttendanceClose");
    if (UiEnabled("ib_StoreBtn")) Press("ib_StoreBtn");
    EXPECT_FALSE(UiVisible("obj_BuyRandomItem")) << tab;
  }
}

TEST_F(LobbyScreen, CatalogueShowsTheTablePriceInGoldAndFiguresAsShortSingles) {
  Open();
  Press("ib_StoreBtn");
  const WeaponData& weapons = dm().GetWeaponData();
  World& w = m_pSession->world();
  for (const Weapons& row : weapons.Rows()) {
    Widget* button = ui::FindWidget(w, "ib_" + row.strName);
    ASSERT_NE(button, nullptr) << row.strName;
    std::vector<std::string> texts;
    std::vector<std::string> sprites;
    for (Widget* x : ui::AllWidgets(w)) {
      if (!x->transform().IsChildOf(button->transform())) continue;
      if (dynamic_cast<Label*>(x)) texts.push_back(x->GetText());
      if (dynamic_cast<Sprite*>(x)) sprites.push_back(x->SpriteName());
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2], FormatInteger(row.nPrice, "N0")) << row.strName;
    EXPECT_GT(row.nPrice, 0) << row.strName;
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[1], "ui_gold");
  }
  // A damage of 34 shows as 30.6-37.4: the single nearest each figure, in its shortest text.
  const Weapons* w34 = nullptr;
  for (const Weapons& row : weapons.Rows()) {
    if (row.nDamage == 34) w34 = &row;
  }
  ASSERT_NE(w34, nullptr) << "the table has a weapon of damage 34";
  Press("ib_" + w34->strName);
  EXPECT_NE(UiText("lb_StoreWeaponState").find("- Damage : 30.6-37.4\n"), std::string::npos)
      << UiText("lb_StoreWeaponState");
  EXPECT_NE(UiText("lb_StoreWeaponPrice").find(FormatInteger(w34->nPrice, "N0")), std::string::npos);
  // Every figure of every weapon prints without float noise.
  for (const Weapons& row : weapons.Rows()) {
    Cmd({{"cmd", "call"}, {"handler", "OnPressOpenWeaponItem"}, {"button", "ib_" + row.strName}});
    std::istringstream lines(UiText("lb_StoreWeaponState"));
    for (std::string line; std::getline(lines, line);) {
      const bool isFloat = line.starts_with("- Reload") || line.starts_with("- Refire") ||
                           line.starts_with("- Damage") || line.starts_with("- Critical");
      if (!isFloat) continue;
      EXPECT_EQ(line.find("9999"), std::string::npos) << row.strName << ": " << line;
      EXPECT_EQ(line.find("0000"), std::string::npos) << row.strName << ": " << line;
    }
  }
}

TEST_F(LobbyScreen, RankingWaitShowsItsSignOverThePanelNotTheWholeScreen) {
  Open();
  Press("ib_Rank");
  ASSERT_TRUE(UiVisible("obj_Loading"));
  World& w = m_pSession->world();
  Widget* loading = ui::FindWidget(w, "obj_Loading");
  Widget* panel = ui::FindWidget(w, "obj_Infinite");
  const UiRect l = loading->ScreenRect(), p = panel->ScreenRect();
  EXPECT_LE(l.w, p.w);
  EXPECT_LE(l.h, p.h);
  EXPECT_TRUE(loading->transform().IsChildOf(panel->transform()));
  // The header and the tabs still answer while the list is on its way.
  const UiRect tab = ui::FindWidget(w, "ib_StoreBtn")->ScreenRect();
  EXPECT_EQ(ui::HitTest(w, tab.x, tab.y), ui::FindWidget(w, "ib_StoreBtn"));
  // The sign turns while it waits.
  Widget* spinner = ui::FindWidget(w, "spr_LoadingSpinner");
  const float before = spinner->transform().localEulerAngles().z;
  Step(6);
  EXPECT_NE(spinner->transform().localEulerAngles().z, before);
}

}  // namespace
}  // namespace gw
