/*
 * Checks the parser that turns UI layout XML into a tree of typed widget nodes, each layout under
 * its own key. A good text gives a list of layouts whose attributes are read through typed getters
 * with a fallback value. A bad one gives an empty list and one error text that starts with file
 * name and line. The parser takes the file name as an argument, so most tests need no file on
 * disk.
 */
#include "platform/ui/layout_document.h"

#include <gtest/gtest.h>

namespace gw {
namespace {

// One text covers nesting, two layouts in one file and each typed getter.
TEST(LayoutDocument, ParsesATreeWithTypedAttributes) {
  const char* text = R"(<ui>
  <layout key="UI/Test/Box">
    <panel name="Box" w="400" h="200" sprite="popup_bg" alpha="0.5">
      <label name="lb_Message" y="40" text="[ff0000]Hi[-]" size="24"/>
      <button name="ib_Yes" x="-80" y="-60" w="120" h="50" onClick="OnPress" enabled="false"/>
    </panel>
  </layout>
  <layout key="UI/Test/Row"><sprite name="Row" fill="0.25" color="#00ff00"/></layout>
</ui>)";
  const LayoutParseResult r = ParseLayoutText(text, "box.xml");
  ASSERT_TRUE(r.ok()) << r.m_strError;
  ASSERT_EQ(r.m_Layouts.size(), 2u);
  const LayoutNode& box = r.m_Layouts[0].m_Root;
  EXPECT_EQ(r.m_Layouts[0].m_strKey, "UI/Test/Box");
  EXPECT_EQ(box.m_eKind, WidgetKind::Panel);
  // The second argument is the fallback for a missing attribute. It differs from the value in the
  // text, so a getter that missed the attribute would return 1 and fail.
  EXPECT_EQ(box.Number("alpha", 1), 0.5f);
  ASSERT_EQ(box.m_Children.size(), 2u);
  EXPECT_EQ(box.m_Children[0].Text("text"), "[ff0000]Hi[-]");
  EXPECT_EQ(box.m_Children[1].m_strName, "ib_Yes");
  EXPECT_EQ(box.m_Children[1].m_nLine, 5);
  // The fallback is true here, so false can only come from the text.
  EXPECT_FALSE(box.m_Children[1].Flag("enabled", true));
  EXPECT_EQ(r.m_Layouts[1].m_Root.ColourValue("color", {}).g, 1.0f);
}

// Each text breaks one rule, with line breaks placed so that the reported line is the faulty
// element's own. Attributes are checked per widget: fillDirection is known for <sprite> but
// refused for <label>.
TEST(LayoutDocument, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"<ui>\n<layout key=\"K\">\n<panel>\n<labl/>\n</panel></layout></ui>", "f.xml:4: unknown widget <labl>"},
      {"<ui>\n<layout key=\"K\">\n<label w=\"wide\"/></layout></ui>", "f.xml:3: attribute \"w\" has a bad value \"wide\""},
      {"<ui>\n<layout key=\"K\">\n\n<label onClick=\"X\"/></layout></ui>",
       "f.xml:4: attribute \"onClick\" is not known for <label>"},
      {"<ui>\n<layout key=\"K\"><panel/></layout>\n<layout key=\"K\"><panel/></layout></ui>",
       "f.xml:3: layout key \"K\" appears twice"},
      {"<ui>\n<layout><panel/></layout></ui>", "f.xml:2: a <layout> needs a key"},
      {"<ui>\n<layout key=\"K\"><panel/><panel/></layout></ui>", "f.xml:2: layout \"K\" must hold exactly one root widget"},
      {"<ui>\n<layout key=\"K\">\n<panel visible=\"maybe\"/></layout></ui>", "f.xml:3: attribute \"visible\" has a bad value"},
      {"<ui>\n<layout key=\"K\">\n<sprite color=\"red\"/></layout></ui>", "f.xml:3: attribute \"color\" has a bad value"},
      {"<ui>\n<layout key=\"K\">\n<sprite fillDirection=\"up\"/></layout></ui>",
       "f.xml:3: attribute \"fillDirection\" has a bad value \"up\""},
      {"<ui>\n<layout key=\"K\">\n<label fillDirection=\"radial\"/></layout></ui>",
       "f.xml:3: attribute \"fillDirection\" is not known for <label>"},
      {"<ui>\n<layout key=\"K\">\n<panel anchor=\"upper-left\"/></layout></ui>",
       "f.xml:3: attribute \"anchor\" has a bad value \"upper-left\""},
      {"<ui>\n<layout key=\"K\">\n<panel>\n</ui>", "f.xml:4: "},
      {"<screens/>", "f.xml:1: the root element must be <ui>"},
  };
  for (const Case& c : cases) {
    const LayoutParseResult r = ParseLayoutText(c.text, "f.xml");
    EXPECT_FALSE(r.ok()) << c.text;
    // Matches only the start of the message. The unclosed panel case checks just "f.xml:4: ",
    // leaving the wording after it open.
    EXPECT_EQ(r.m_strError.rfind(c.expected, 0), 0u) << "got: " << r.m_strError;
    // An error discards everything: in the duplicate key case the first layout is valid, yet it is
    // not returned either.
    EXPECT_TRUE(r.m_Layouts.empty());
  }
}

// No line has been read when opening fails, so the message keeps its usual shape with 0 as the
// line.
TEST(LayoutDocument, MissingFileIsAClearError) {
  const LayoutParseResult r = ParseLayoutFile("/nonexistent/ui.xml");
  EXPECT_EQ(r.m_strError, "/nonexistent/ui.xml:0: cannot open the file");
}

}  // namespace
}  // namespace gw
