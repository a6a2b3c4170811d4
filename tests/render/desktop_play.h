#pragma once
// What the window tests share: a private Xvfb for the suite, the real gravewick binary
// run in a folder of the test's own, regions of its pictures, and scripts of clicks and
// keys at the buttons' places read from the shipped layouts.
#include "platform/core/world.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "render/image/image.h"
#include "render/ui/draw_list.h"  // before our Look, which hides its enum here
#include "xvfb_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

// Test helpers of one executable: kept in an unnamed namespace, as each test file had them.
namespace gw::render {
namespace {

namespace fs = std::filesystem;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::XvfbServer;

struct Rgb {
  double r, g, b;
};

// Mean colour of a region and the share of its pixels that pass a test.
struct Region {
  Rgb mean{0, 0, 0};
  double share = 0.0;
  double lumaSpread = 0.0;  // standard deviation of brightness
};

inline Region Look(const Image& img, int x0, int y0, int x1, int y1,
            const std::function<bool(int, int, int)>& test = [](int, int, int) { return false; }) {
  Region r;
  double n = 0, sum = 0, sum2 = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      const std::uint8_t* p = img.Pixel(x, y);
      r.mean.r += p[0];
      r.mean.g += p[1];
      r.mean.b += p[2];
      const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      sum += luma;
      sum2 += luma * luma;
      if (test(p[0], p[1], p[2])) r.share += 1;
      n += 1;
    }
  }
  if (n == 0) return r;
  r.mean = {r.mean.r / n, r.mean.g / n, r.mean.b / n};
  r.share /= n;
  r.lumaSpread = std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
  return r;
}

inline double Saturation(const Rgb& c) {
  const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi <= 0 ? 0 : (hi - lo) / hi;
}

inline bool Yellow(int r, int g, int b) { return r > 200 && g > 160 && b < 130; }
inline bool Red(int r, int g, int b) { return r > 170 && g < 110 && b < 110; }
inline bool Bright(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
// The combo's amber lettering.
inline bool Warm(int r, int g, int b) { return r > 200 && g > 130 && b < 140; }

// The "player X Y Z" the screenshot line ends with.
inline bool PlayerPosition(const std::string& out, double pos[3]) {
  const size_t at = out.find("player ");
  if (at == std::string::npos) return false;
  std::istringstream words(out.substr(at + 7));
  return static_cast<bool>(words >> pos[0] >> pos[1] >> pos[2]);
}

class DesktopBinary : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_Server = new XvfbServer();
    if (!s_Server->Start(s_strSkip)) {
      delete s_Server;
      s_Server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_Server;
    s_Server = nullptr;
  }
  void SetUp() override {
    if (s_Server == nullptr) GTEST_SKIP() << "no X server for the window tests: " << s_strSkip;
    // A parameterised case is named "Case/3": one folder, not a folder left behind per case.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    m_Dir = fs::temp_directory_path() / ("gw_desktop_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  void TearDown() override {
    if (!m_Dir.empty() && !HasFailure()) fs::remove_all(m_Dir);
  }

  // Runs the game; adverts are off unless the test names a provider, and sound goes
  // to OpenAL's null device unless `sound` names another setting of the environment.
  RunResult Run(std::vector<std::string> args, int timeout = 120, std::vector<std::string> sound = {"ALSOFT_DRIVERS=null"}) {
    args.push_back("--data-dir");
    args.push_back((m_Dir / "data").string());
    if (std::find(args.begin(), args.end(), "--ads") == args.end()) args.insert(args.end(), {"--ads", "none"});
    std::vector<std::string> env = {"DISPLAY=" + s_Server->Display(), "LIBGL_ALWAYS_SOFTWARE=1",
                                    "ASAN_OPTIONS=detect_leaks=0",  // see sanitizer_options.cpp
                                    "XDG_DATA_HOME=" + (m_Dir / "xdg").string()};
    env.insert(env.end(), sound.begin(), sound.end());
    return RunProgram(GW_GRAVEWICK_BIN, args, env, timeout);
  }
  // Renders a scene and reads the PNG back.
  Image Shot(const std::string& scene, std::vector<std::string> extra = {}, std::string* out = nullptr) {
    const std::string png = (m_Dir / (scene + ".png")).string();
    std::vector<std::string> args = {"--screenshot", png, "--scene", scene};
    if (std::find(extra.begin(), extra.end(), "--frames") == extra.end()) extra.insert(extra.end(), {"--frames", "3"});
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("gl_errors 0"), std::string::npos) << r.out << r.err;
    if (out != nullptr) *out = r.out;
    Image img;
    std::string error;
    EXPECT_TRUE(ReadPng(png, img, error)) << error;
    return img;
  }

  inline static XvfbServer* s_Server = nullptr;
  inline static std::string s_strSkip;
  fs::path m_Dir;
};

// Playing as a mouse user would: clicks at the buttons' places taken from the shipped
// layouts, keys, and scripted shots that report the game's state along the way.

// Where a widget of a shipped layout sits on the 1280×720 canvas, as the UI kit places it.
inline glm::vec2 CentreOf(const std::string& key, const std::string& name) {
  static const std::string error = UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui");
  EXPECT_EQ(error, "");
  World world;
  world.MakeCurrent();
  world.Instantiate(key);
  const Widget* w = ui::FindWidget(world, name);
  EXPECT_NE(w, nullptr) << key << " has no " << name;
  if (w == nullptr) return {0.0f, 0.0f};
  const UiRect r = w->ScreenRect();
  return {640.0f + r.x, 360.0f - r.y};
}

// A script of clicks and keys at given frames.
class Play {
 public:
  Play& Click(int frame, const glm::vec2& at) {
    m_Text << frame << " mouse " << at.x << " " << at.y << " down\n" << frame + 2 << " mouse " << at.x << " " << at.y << " up\n";
    return *this;
  }
  Play& Click(int frame, const std::string& key, const std::string& button) { return Click(frame, CentreOf(key, button)); }
  Play& Key(int frame, const std::string& name) {
    m_Text << frame << " key " << name << " down\n" << frame + 1 << " key " << name << " up\n";
    return *this;
  }
  Play& Line(const std::string& line) {
    m_Text << line << "\n";
    return *this;
  }
  Play& Shot(int frame, const std::string& name) { return Line(std::to_string(frame) + " shot " + name); }
  std::string Text() const { return m_Text.str(); }

 private:
  std::ostringstream m_Text;
};

// The state words of a scripted shot ("scene Lobby mode 0 ..."), by field.
inline std::map<std::string, std::string> ShotState(const std::string& out, const std::string& name) {
  std::map<std::string, std::string> fields;
  const size_t at = out.find("shot " + name + " ");
  if (at == std::string::npos) return fields;
  std::istringstream words(out.substr(at, out.find('\n', at) - at));
  std::string key, value;
  words >> key >> key;  // "shot NAME"
  while (words >> key >> value) fields[key] = value;
  return fields;
}

class DesktopPlay : public DesktopBinary {
 protected:
  // Runs the script from the title screen and returns stdout; no server unless `extra`
  // names one.
  std::string PlayFromTitle(const Play& play, int frames, std::vector<std::string> extra = {}, int timeout = 300) {
    const fs::path script = m_Dir / "play.txt";
    std::ofstream(script) << play.Text();
    std::vector<std::string> args = {"--screenshot", (m_Dir / "end.png").string(), "--scene", "Title", "--frames",
                                     std::to_string(frames), "--input-script", script.string()};
    if (std::find(extra.begin(), extra.end(), "--server") == extra.end()) args.insert(args.end(), {"--server", "none"});
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = Run(args, timeout);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }
  Image Picture(const std::string& name) {
    Image img;
    std::string error;
    EXPECT_TRUE(ReadPng((m_Dir / (name + ".png")).string(), img, error)) << error;
    return img;
  }
};

inline const char* const kLobby = "UI/Lobby/Main";
inline const char* const kHud = "UI/Game/HUD";

}  // namespace
}  // namespace gw::render
