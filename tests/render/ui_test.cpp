#include "render/ui/count_up.h"
#include "render/ui/draw_list.h"
#include "render/ui/markup.h"
#include "render/ui/sprite_painter.h"
#include "render/ui/ui_canvas.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace gw::render {
namespace {

// The expected scale is the smaller of width / 1280 and height / 720, and the canvas is the window
// divided by it. For 720 x 1280 that is 0.5625, which gives 1280 units across and 1280 / 0.5625 =
// 2275.56 down. The larger ratio would push part of the reference area off the screen.
TEST(UiCanvas, ScalesUniformlyAndWidensTheLongerSide) {
  struct Case {
    int w, h;
    float scale;
    glm::vec2 size;
  } cases[] = {{1280, 720, 1.0f, {1280, 720}},   {2560, 1440, 2.0f, {1280, 720}},
               {1280, 1024, 1.0f, {1280, 1024}}, {1920, 720, 1.0f, {1920, 720}},
               {640, 360, 0.5f, {1280, 720}},    {720, 1280, 0.5625f, {1280, 2275.5556f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    UiCanvas canvas;
    canvas.pixelWidth = c.w;
    canvas.pixelHeight = c.h;
    EXPECT_NEAR(canvas.Scale(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas.Size().x, c.size.x, 1e-2f);
    EXPECT_NEAR(canvas.Size().y, c.size.y, 1e-2f);
    // The reference area always fits: nothing authored for it is cut off.
    EXPECT_GE(canvas.Size().x + 1e-3f, canvas.referenceWidth);
    EXPECT_GE(canvas.Size().y + 1e-3f, canvas.referenceHeight);
    const glm::vec2 p(123.0f, 456.0f);
    // ToCanvas has to undo ToPixels, or a pointer position would not match what is drawn under it.
    EXPECT_NEAR(canvas.ToCanvas(canvas.ToPixels(p)).x, p.x, 1e-3f);
  }
}

// A window of no pixels still reports a scale of 1 and a canvas of positive width, so code that
// divides by either keeps working.
TEST(UiCanvas, DegenerateSizesDoNotDivideByZero) {
  UiCanvas canvas;
  canvas.pixelWidth = 0;
  canvas.pixelHeight = 0;
  EXPECT_FLOAT_EQ(canvas.Scale(), 1.0f);
  EXPECT_GT(canvas.Size().x, 0.0f);
}

// A changed figure is drawn counting toward its new value, in the new text's words and
// the figures' own style, and lands on the label's text exactly.
TEST(CountUp, CountsEasedToTheNewTextAndEndsOnIt) {
  // from and to are the figures that lead the two texts. In "5/5" only the first one counts, and
  // the "/5" stays as it is. The last row is above 2,147,483,647, the limit of a 32-bit int, hence
  // long long.
  struct Case {
    const char* before;
    const char* after;
    const char* shape;  // every text drawn meanwhile
    long long from, to;
  } cases[] = {
      {"0", "1,500", R"(\d{1,3}(,\d{3})*)", 0, 1500},
      {"2,500", "700", R"(\d{1,3}(,\d{3})*)", 2500, 700},
      {"5/5", "4/5", R"([45]/5)", 5, 4},
      {"120 Golds", "9,120 Golds", R"(\d{1,3}(,\d{3})* Golds)", 120, 9120},
      {"2,999,999,999", "3,000,000,120", R"(\d{1,3}(,\d{3})*)", 2999999999LL, 3000000120LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    CountUp count;
    EXPECT_EQ(count.Frame(c.before), c.before) << "the first text is shown as it is";
    EXPECT_FALSE(count.Counting());
    std::vector<long long> shown;
    // Call number kFrames with the new text is the one that lands, so this loop stops one short of
    // it. Every call in it must still report counting.
    for (int f = 0; f < CountUp::kFrames - 1; ++f) {
      const std::string text = count.Frame(c.after);
      EXPECT_TRUE(std::regex_match(text, std::regex(c.shape))) << text;
      EXPECT_TRUE(count.Counting());
      std::string digits;
      // Commas are skipped and the first other character ends the figure: "9,120 Golds" gives 9120
      // and "4/5" gives 4, not 45.
      for (char ch : text) {
        if (ch >= '0' && ch <= '9') digits += ch;
        else if (ch != ',') break;
      }
      shown.push_back(std::stoll(digits));
    }
    EXPECT_EQ(count.Frame(c.after), c.after) << "the count ends on the label's text";
    EXPECT_FALSE(count.Counting());
    EXPECT_EQ(count.Frame(c.after), c.after);
    // It moves only toward the new value, and fastest at the start.
    for (size_t i = 1; i < shown.size(); ++i) {
      // Equal distances are allowed, because a short count repeats figures: from 5 to 4 there is
      // nothing to show in between.
      EXPECT_LE(std::llabs(c.to - shown[i]), std::llabs(c.to - shown[i - 1])) << i;
    }
    // The step from 5 to 4 is too small to show any easing and is left out. In the others the
    // third frame must be more than a fifth of the way: past 300 when counting from 0 to 1,500.
    if (std::llabs(c.to - c.from) > 100) {
      EXPECT_GT(std::llabs(shown[2] - c.from), std::llabs(c.to - c.from) / 5) << "eased out";
    }
  }
}

TEST(CountUp, ANewValueMidCountStartsFromWhatIsShownAndWordsShowAtOnce) {
  CountUp count;
  count.Frame("0");
  std::string mid;
  for (int f = 0; f < 5; ++f) mid = count.Frame("1000");
  // std::stoi would stop at a thousands comma, but a figure between 0 and 1000 has none. The two
  // checks below make sure that the count really was caught midway.
  const int midValue = std::stoi(mid);
  ASSERT_GT(midValue, 0);
  ASSERT_LT(midValue, 1000);
  // Spent again before the count ended: down from the figure on screen, no jump to 1000.
  EXPECT_LE(std::stoi(count.Frame("0")), midValue);
  // A text without a figure, and a figure after one, are shown as they are.
  EXPECT_EQ(count.Frame("Free"), "Free");
  // A text without a figure breaks off the running count at once. It also leaves no figure to
  // start from, so the "5" that follows appears directly.
  EXPECT_FALSE(count.Counting());
  EXPECT_EQ(count.Frame("5"), "5");
  EXPECT_FALSE(count.Counting());
}

// Colours nest: in the third row the first [-] goes back from green to red and the second to the
// base white. Surplus [-] tags are dropped, and runs without text are not returned. A bracket that
// is not closed, or does not hold six hex digits, stays in the text.
TEST(Markup, ParsesColourRuns) {
  const glm::vec4 white(1.0f);
  const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1);
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {{"plain", white}}},
      {"[ff0000]red[-] plain", {{"red", red}, {" plain", white}}},
      {"[ff0000]a[00ff00]b[-]c[-]d", {{"a", red}, {"b", green}, {"c", red}, {"d", white}}},
      {"[-][-]extra ends", {{"extra ends", white}}},
      {"[FF0000]upper", {{"upper", red}}},
      {"[abc] [gg0000]not tags", {{"[abc] [gg0000]not tags", white}}},
      {"open [ff0000", {{"open [ff0000", white}}},
      {"[ff0000][-]", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<TextRun> runs = ParseMarkup(c.text, white);
    // Has to be an ASSERT: with differing counts, the loop below could index past the end of the
    // expected runs.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].colour, c.runs[i].colour);
    }
  }
}

// A tag has six hex digits and so carries no alpha. Taking it as opaque would make coloured words
// stand out in a label that is fading.
TEST(Markup, TagsKeepTheBaseAlpha) {
  const std::vector<TextRun> runs = ParseMarkup("[00ff00]x", glm::vec4(1, 1, 1, 0.25f));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].colour.a, 0.25f);
}

// The flags run parallel to the parts. Spaces and the "!" stay with the run they follow, and
// leading spaces join the first run, which avoids needless font changes. Digits do start a Latin
// run, so "100" is split from the Hangul on both sides. A byte that is not valid UTF-8 is kept in
// place.
TEST(Markup, SplitsHangulFromLatinForTheRightFont) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
    std::vector<bool> hangul;
  } cases[] = {
      {"Lv.12 생존자", {"Lv.12 ", "생존자"}, {false, true}},
      {"좀비 100마리!", {"좀비 ", "100", "마리!"}, {true, false, true}},
      {"  안녕", {"  안녕"}, {true}},
      {"plain", {"plain"}, {false}},
      {"bad \xff byte", {"bad \xff byte"}, {false}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<bool> hangul;
    EXPECT_EQ(SplitByScript(c.text, hangul), c.parts);
    EXPECT_EQ(hangul, c.hangul);
  }
}

// Alpha is the fourth byte of each RGBA pixel, so the walk starts at index 3 and steps by 4.
int OpaquePixels(const Image& img) {
  int n = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128 ? 1 : 0;
  return n;
}

// A trailing digit is not enough: "ui_face_02" and "Day_3" are numbered pictures, and drawing them
// as numerals would lose the picture. A known family with no digit after its prefix gives -1 too.
TEST(SpritePainter, DigitSpritesAreRecognisedByFamily) {
  struct Case {
    const char* name;
    int digit;
  } cases[] = {{"text_combo_0", 0},  {"text_combo_9", 9}, {"InGame_Timer_5", 5}, {"number_7", 7},
               {"ui_face_02", -1},   {"Day_3", -1},       {"text_combo_", -1},   {"text_combo_x", -1},
               {"combo9", -1},       {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpriteDigit(c.name), c.digit);
  }
}

// Word sprites are set as their word; result banners stand for theirs and are
// rimmed gold for a won day and red for a lost one.
TEST(SpritePainter, WordSpritesAndResultBanners) {
  // No name yields both a word and a banner, and a digit sprite such as "text_combo_7" yields
  // neither. The prefix must open the name, which is why "context_menu" has no word although it
  // contains "text_". Banner underscores turn into spaces: "time_over" is set as "TIME OVER".
  struct Case {
    const char* name;
    const char* word;
    const char* banner;
  } cases[] = {{"text_combo", "COMBO", ""},           {"text_combo_7", "", ""},
               {"text_", "", ""},                     {"result_text_clear", "", "CLEAR"},
               {"result_text_time_over", "", "TIME OVER"}, {"result_text_", "", ""},
               {"result_star", "", ""},               {"context_menu", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpriteWord(c.name), c.word);
    EXPECT_EQ(SpriteCaption(c.name), c.banner);
  }
  const glm::vec4 clear = CaptionColour("CLEAR"), dead = CaptionColour("DEAD");
  EXPECT_GT(clear.r, 0.9f);
  EXPECT_GT(clear.g, 0.7f);
  EXPECT_LT(dead.g, 0.4f);
  EXPECT_NE(PaintSprite("result_text_clear").rgba, PaintSprite("result_text_dead").rgba);
}

TEST(SpritePainter, EveryNameShowsSomethingAndDigitsAreDistinct) {
  for (const char* name : {"text_combo_1", "ui_face_00", "Gun_rifle", "result_star", "result_check", "icon_heart",
                           "lock", "ib_Yes", "toggle_on", "toggle_off", "slider_knob", "joystick", "bar_fill",
                           "white", "never_heard_of_it", ""}) {
    SCOPED_TRACE(name);
    const Image img = PaintSprite(name);
    ASSERT_EQ(img.width, kSpriteSize);
    ASSERT_EQ(img.height, kSpriteSize);
    EXPECT_GT(OpaquePixels(img), 40);
  }
  // The set keeps equal pictures once, so two digits painted alike would leave fewer than 10
  // entries.
  std::set<std::vector<std::uint8_t>> digits;
  for (int d = 0; d < 10; ++d) digits.insert(PaintSprite("text_combo_" + std::to_string(d)).rgba);
  EXPECT_EQ(digits.size(), 10u);
  EXPECT_EQ(PaintSprite("text_combo_4").rgba, PaintSprite("InGame_Timer_4").rgba);
  EXPECT_NE(PaintSprite("toggle_on").rgba, PaintSprite("toggle_off").rgba);
  // Asked twice on purpose: the colour must come from the name alone, or a sprite would change
  // colour between calls.
  EXPECT_EQ(NameColour("ib_Yes"), NameColour("ib_Yes"));
  EXPECT_NE(NameColour("ib_Yes"), NameColour("ib_No"));
}

// With a period of 1, a marker is on at 0.2, off at 0.7 and on again at 1.2, one period after the
// first. A pulse starts at full alpha and reaches its minimum half a period later, at 1.0 of 2.0.
TEST(DrawList, MarkersBlinkAndPulse) {
  EXPECT_FLOAT_EQ(BlinkAlpha(0.2f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(BlinkAlpha(0.7f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(BlinkAlpha(1.2f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(BlinkAlpha(5.0f, 0.0f), 1.0f);  // no period: always shown
  EXPECT_NEAR(PulseAlpha(0.0f, 2.0f, 0.3f), 1.0f, 1e-5f);
  EXPECT_NEAR(PulseAlpha(1.0f, 2.0f, 0.3f), 0.3f, 1e-5f);
  // Three seconds cover more than two periods of 1.3, so both turning points are passed. The small
  // margin absorbs float rounding.
  for (float t = 0.0f; t < 3.0f; t += 0.1f) {
    const float a = PulseAlpha(t, 1.3f, 0.4f);
    EXPECT_GE(a, 0.4f - 1e-5f);
    EXPECT_LE(a, 1.0f + 1e-5f);
  }
}

TEST(DrawList, WidgetsClampTheirValuesAndShowTheirLook) {
  DrawList list;
  list.AddSprite("bar_fill", {0, 0}, {10, 10}, glm::vec4(1), 1.7f, FillMethod::e_HORIZONTAL);
  list.AddSprite("bar_fill", {0, 0}, {10, 10}, glm::vec4(1), -2.0f, FillMethod::e_HORIZONTAL);
  EXPECT_FLOAT_EQ(list.Commands()[0].fill, 1.0f);
  EXPECT_FLOAT_EQ(list.Commands()[1].fill, 0.0f);
  // Emptied between widgets, because the checks that follow look at the last command and at the
  // total count.
  list.Clear();
  // The value is clamped to 1 before the knob is placed, at 100 + 200 - 10 = 290. Unclamped, 3.0
  // would put it near 700.
  list.AddSlider(3.0f, {100, 0}, {200, 20});
  // The knob sits at the end of the track, not past it.
  EXPECT_FLOAT_EQ(list.Commands().back().position.x, 100.0f + 200.0f - 10.0f);
  list.Clear();
  list.AddButton("ib_Yes", "Yes", {0, 0}, {100, 40}, Look::e_PRESSED);
  ASSERT_EQ(list.Commands().size(), 2u);
  EXPECT_EQ(list.Commands()[0].look, Look::e_PRESSED);
  EXPECT_GT(list.Commands()[0].position.y, 0.0f);  // a pressed button sinks
  const glm::vec4 base(0.8f, 0.6f, 0.4f, 1.0f);
  // Pressed darkens the colour and disabled lowers its alpha, while the normal look must return it
  // unchanged, bit for bit.
  EXPECT_LT(LookColour(base, Look::e_PRESSED).r, base.r);
  EXPECT_LT(LookColour(base, Look::e_DISABLED).a, base.a);
  EXPECT_EQ(LookColour(base, Look::e_NORMAL), base);
}

}  // namespace
}  // namespace gw::render
