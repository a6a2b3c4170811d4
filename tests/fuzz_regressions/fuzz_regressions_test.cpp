// Replays the inputs that once broke the UI layout and scene readers, through the same
// entry points the game loads them with. Each must be refused with "file:line: ..." and
// nothing else: no crash, no other exception, no hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/scene/scene_element.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/layout_document.h"

namespace gw {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = fs::path(GW_TEST_FIXTURES) / "fuzz_regressions";

std::vector<fs::path> InputsIn(const char* folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kRegressions / folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

// The error starts with the file it names, then a line number.
void ExpectNamesFileAndLine(const std::string& error, const fs::path& file) {
  const std::string prefix = file.string() + ":";
  ASSERT_EQ(error.rfind(prefix, 0), 0u) << error;
  EXPECT_TRUE(std::regex_search(error.substr(prefix.size()), std::regex("^[0-9]+: \\S"))) << error;
}

// Runs a scene file the way the world loads one; returns the refusal.
std::string SceneRefusal(const fs::path& file) {
  try {
    const SceneDescription scene = ParseSceneFile(file.string());
    ValidateScene(scene);
  } catch (const SceneError& e) {
    return e.what();
  }
  return {};
}

TEST(FuzzRegressions, EveryLayoutInputIsRefusedWithFileAndLine) {
  const auto files = InputsIn("ui_layout");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const LayoutParseResult r = ParseLayoutFile(file);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.m_Layouts.empty());
    ExpectNamesFileAndLine(r.m_strError, file);
  }
}

TEST(FuzzRegressions, EverySceneInputIsRefusedWithFileAndLine) {
  const auto files = InputsIn("scene_loader");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ExpectNamesFileAndLine(SceneRefusal(file), file);
  }
}

// What each input is refused for, so a refusal for some other reason (a fault that moved)
// does not pass unnoticed.
TEST(FuzzRegressions, InputsAreRefusedForTheirOwnFault) {
  struct Case {
    const char* folder;
    const char* file;
    const char* expected;  // after "<path>:"
  };
  const Case cases[] = {
      {"ui_layout", "deep_nesting.xml", "67: widgets are nested more than 64 deep"},
      {"scene_loader", "deep_nesting.xml", "66: objects are nested more than 64 deep"},
  };
  for (const Case& c : cases) {
    const fs::path file = kRegressions / c.folder / c.file;
    SCOPED_TRACE(file.string());
    const std::string error = std::string(c.folder) == "ui_layout" ? ParseLayoutFile(file).m_strError
                                                                   : SceneRefusal(file);
    EXPECT_EQ(error, file.string() + ":" + c.expected);
  }
}

// Nesting deep enough to exhaust the stack of a recursive reader; too large to keep as a
// fixture, so it is made here.
TEST(FuzzRegressions, StackDeepNestingIsRefusedNotACrash) {
  constexpr int kDepth = 200000;
  std::string layout = "<ui><layout key=\"K\">";
  std::string scene = "<scene>";
  for (int i = 0; i < kDepth; ++i) {
    layout += "<panel>";
    scene += "<object>";
  }
  for (int i = 0; i < kDepth; ++i) {
    layout += "</panel>";
    scene += "</object>";
  }
  layout += "</layout></ui>";
  scene += "</scene>";
  const LayoutParseResult r = ParseLayoutText(layout, "deep.xml");
  EXPECT_EQ(r.m_strError, "deep.xml:1: widgets are nested more than 64 deep");
  try {
    (void)ParseSceneText(scene, "deep.xml");
    ADD_FAILURE() << "a scene nested " << kDepth << " deep loaded";
  } catch (const SceneError& e) {
    EXPECT_STREQ(e.what(), "deep.xml:1: objects are nested more than 64 deep");
  }
}

TEST(FuzzRegressions, OversizedFilesAreRefusedBeforeParsing) {
  const std::string huge(17u << 20, ' ');
  EXPECT_EQ(ParseLayoutText(huge, "big.xml").m_strError, "big.xml:0: the file is larger than 8388608 bytes");
  EXPECT_THROW(
      {
        try {
          (void)ParseSceneText(huge, "big.xml");
        } catch (const SceneError& e) {
          EXPECT_STREQ(e.what(), "big.xml:0: the scene file is larger than 16777216 bytes");
          throw;
        }
      },
      SceneError);
}

}  // namespace
}  // namespace gw
