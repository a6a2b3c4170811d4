/*
 * Checks how the widget pointers in a plain struct are filled from a table that pairs widget names
 * with members. BindWidgets looks each name up in the world and sets the member, or clears it when
 * no widget of the right type has that name. Missing names are logged only when the caller passes
 * an owner name. Rows of widgets get their names from RowName, which is tested first on its own.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"

namespace gw {
namespace {

struct Panel3 {
  Label* m_lbTitle = nullptr;
  Button* m_ibClose = nullptr;
  std::array<Label*, 3> m_lbNumbered{};
  std::array<Sprite*, 3> m_sprNamed{};
  Label* m_lbAbsent = nullptr;
};

constexpr std::string_view kSlots[] = {"Left", "Right"};  // fewer names than rows

class WidgetBinding : public ::testing::Test {
 protected:
  template <class T>
  T* Add(const std::string& name) {
    return world.CreateGameObject(name)->AddComponent<T>();
  }
  World world;
};

// The index counts from zero but the number shown counts from one with two digits, so 0 gives 01
// and 9 gives 10. A given name replaces the number while names last: with two names, index 2 falls
// back to 03. A pattern without {} is returned as it is.
TEST(RowName, NumbersFromOneOrTakesTheGivenNames) {
  struct Case {
    std::string_view pattern;
    std::span<const std::string_view> names;
    size_t i;
    std::string want;
  };
  const Case cases[] = {
      {"ib_Stage{}", {}, 0, "ib_Stage01"},   {"ib_Stage{}", {}, 9, "ib_Stage10"},
      {"lb_{}Lv", kSlots, 1, "lb_RightLv"},  {"lb_{}Lv", kSlots, 2, "lb_03Lv"},
      {"no_hole", {}, 4, "no_hole"},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::RowName(c.pattern, c.names, c.i), c.want) << c.pattern << " " << c.i;
}

TEST_F(WidgetBinding, AMixedTableFillsOnesAndRowsOfTheirOwnKind) {
  Label* title = Add<Label>("lb_Title");
  Button* close = Add<Button>("ib_Close");
  std::array<Label*, 3> numbered{Add<Label>("lb_Row01"), Add<Label>("lb_Row02"), Add<Label>("lb_Row03")};
  Sprite* left = Add<Sprite>("spr_Left");
  Sprite* right = Add<Sprite>("spr_Right");
  Sprite* third = Add<Sprite>("spr_03");
  Add<Sprite>("lb_Absent");  // the name is there, but not as a label

  static const ui::WidgetField<Panel3> kTable[] = {
      ui::One<&Panel3::m_lbTitle>("lb_Title"),
      ui::One<&Panel3::m_ibClose>("ib_Close"),
      ui::Row<&Panel3::m_lbNumbered>("lb_Row{}"),
      ui::Row<&Panel3::m_sprNamed>("spr_{}", kSlots),
      ui::One<&Panel3::m_lbAbsent>("lb_Absent"),
  };
  Panel3 p;
  // Capturing starts before the bind so that its warnings are caught.
  log::Capture capture;
  ui::BindWidgets(world, p, kTable, "Panel3");
  EXPECT_EQ(p.m_lbTitle, title);
  EXPECT_EQ(p.m_ibClose, close);
  EXPECT_EQ(p.m_lbNumbered, numbered);
  // kSlots names only two of the three sprites, so the third is looked up as spr_03.
  EXPECT_EQ(p.m_sprNamed, (std::array<Sprite*, 3>{left, right, third}));
  EXPECT_EQ(p.m_lbAbsent, nullptr);
  EXPECT_TRUE(capture.Contains("Panel3: the layout has no"));
  EXPECT_TRUE(capture.Contains("\"lb_Absent\""));
  // One line in total: the fields that were found must not log anything.
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(WidgetBinding, ATableOfOneKindStaysSilentUnlessAskedToReport) {
  Label* title = Add<Label>("lb_Title");
  // When the members share one widget type, the table can be a constexpr list of name and member
  // pairs, without One or Row.
  static constexpr ui::WidgetField<Panel3, Label> kLabels[] = {{"lb_Title", &Panel3::m_lbTitle},
                                                               {"lb_Absent", &Panel3::m_lbAbsent}};
  Panel3 p;
  p.m_lbAbsent = reinterpret_cast<Label*>(&p);  // a stale pointer must not survive a bind
  {
    log::Capture capture;
    // No owner name is passed here, so the missing lb_Absent goes unreported. The same table bound
    // with "Hud" further down does report it.
    ui::BindWidgets(world, p, kLabels);
    EXPECT_TRUE(capture.lines().empty());
  }
  EXPECT_EQ(p.m_lbTitle, title);
  EXPECT_EQ(p.m_lbAbsent, nullptr);
  log::Capture capture;
  ui::BindWidgets(world, p, kLabels, "Hud");
  EXPECT_TRUE(capture.Contains("Hud: the layout has no"));
}

}  // namespace
}  // namespace gw
