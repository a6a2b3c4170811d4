#include "render/app/desktop_app.h"
#include "render/image/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace gw::render {
namespace {

namespace fs = std::filesystem;

class PngFiles : public testing::Test {
 protected:
  void SetUp() override {
    m_Dir = fs::temp_directory_path() /
            ("gw_png_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  void TearDown() override { fs::remove_all(m_Dir); }
  fs::path m_Dir;
};

TEST_F(PngFiles, RoundTripKeepsEveryPixel) {
  Image img;
  img.width = 3;
  img.height = 2;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0};
  std::string error;
  const std::string path = (m_Dir / "shot.png").string();
  ASSERT_TRUE(WritePng(path, img, error)) << error;
  Image back;
  ASSERT_TRUE(ReadPng(path, back, error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, img.rgba);
  EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(PngFiles, AFailedWriteNamesTheFileAndLeavesTheOldOne) {
  Image img;
  img.width = img.height = 1;
  img.rgba = {1, 2, 3, 255};
  std::string error;
  const std::string missing = (m_Dir / "no" / "such" / "dir" / "shot.png").string();
  EXPECT_FALSE(WritePng(missing, img, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;

  // An empty image never replaces a good file.
  const std::string good = (m_Dir / "good.png").string();
  ASSERT_TRUE(WritePng(good, img, error));
  EXPECT_FALSE(WritePng(good, Image{}, error));
  Image back;
  ASSERT_TRUE(ReadPng(good, back, error));
  EXPECT_EQ(back.rgba, img.rgba);
}

TEST_F(PngFiles, DamagedFilesAreRefusedWithTheirName) {
  const std::string path = (m_Dir / "broken.png").string();
  std::ofstream(path) << "not a png at all";
  Image img;
  std::string error;
  EXPECT_FALSE(ReadPng(path, img, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_FALSE(ReadPng((m_Dir / "absent.png").string(), img, error));
}

TEST(FrameStats, NearestRankPercentiles) {
  std::vector<double> ms;
  for (int i = 1; i <= 100; ++i) ms.push_back(static_cast<double>(i));
  const FrameStats s = SummariseFrameTimes(ms);
  EXPECT_DOUBLE_EQ(s.medianMs, 50.0);
  EXPECT_DOUBLE_EQ(s.p90Ms, 90.0);
  EXPECT_DOUBLE_EQ(s.p99Ms, 99.0);
  EXPECT_NEAR(s.fps, 1000.0 * 100.0 / 5050.0, 1e-9);
  const FrameStats one = SummariseFrameTimes({16.0});
  EXPECT_DOUBLE_EQ(one.medianMs, 16.0);
  EXPECT_DOUBLE_EQ(one.p99Ms, 16.0);
  EXPECT_DOUBLE_EQ(SummariseFrameTimes({}).fps, 0.0);
}

TEST(DataDir, FollowsXdgAndFallsBackToHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string saved = oldXdg ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(DefaultDataDir(), "/tmp/xdg-test/gravewick");
  setenv("XDG_DATA_HOME", "", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/someone/.local/share/gravewick");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  if (oldXdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace gw::render
