/*
 * Checks how text with inline colour tags splits into coloured runs, how the tags are stripped to
 * leave plain text, and how a single hex colour parses. The split is compared as a whole list, so
 * both the run boundaries and their colours count.
 */
#include "platform/ui/markup.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

const Colour kWhite{1, 1, 1, 1};
const Colour kRed{1, 0, 0, 1};
const Colour kGreen{0, 1, 0, 1};

// Colours nest like a stack. In "a[ff0000]b[00ff00]c[-]d[-]e" the first [-] goes back from green
// to red, so d is red, and the second goes back to the base white for e.
TEST(ColourMarkup, SplitsIntoColouredRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"plain", {{"plain", kWhite}}},
      {"[ff0000]Lv.[-] 12", {{"Lv.", kRed}, {" 12", kWhite}}},
      {"a[ff0000]b[00ff00]c[-]d[-]e", {{"a", kWhite}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", kWhite}}},
      {"[ffffff]Select", {{"Select", kWhite}}},                 // same colour as the base merges
      {"[ff0000][-]x", {{"x", kWhite}}},                        // empty runs vanish
      {"x[-][-]y", {{"xy", kWhite}}},                           // an extra [-] is harmless
      {"[zz0000]odd [b] [ff00]", {{"[zz0000]odd [b] [ff00]", kWhite}}},  // not markup: kept as text
      {"[FF0000]up", {{"up", kRed}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseColourMarkup(c.text, kWhite), c.runs) << c.text;
}

TEST(ColourMarkup, MarkupColourKeepsTheBaseAlpha) {
  const auto runs = ParseColourMarkup("[ff0000]x", Colour{1, 1, 1, 0.25f});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].m_Colour, (Colour{1, 0, 0, 0.25f}));
}

TEST(ColourMarkup, StripLeavesWhatThePlayerReads) {
  EXPECT_EQ(StripColourMarkup("[ffcc00]1,000[-] gold [x]"), "1,000 gold [x]");
}

TEST(HexColour, Forms) {
  EXPECT_EQ(ParseHexColour("#ff0000"), kRed);
  // With eight digits the last pair is alpha: 80 is 128, giving 128/255.
  EXPECT_EQ(ParseHexColour("00ff0080")->a, 128.0f / 255.0f);
  EXPECT_FALSE(ParseHexColour("fff"));
  EXPECT_FALSE(ParseHexColour("gg0000"));
}

}  // namespace
}  // namespace gw
