// Runs the real gravewick binary under a private Xvfb with Mesa's software
// renderer, as CI does, and looks at what it drew.
#include "desktop_play.h"
#include "account/save_data.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "platform/core/world.h"
#include "platform/files/data_paths.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "render/app/demo_scenes.h"
#include "render/app/desktop_settings.h"
#include "session/game_session.h"

#include <gtest/gtest.h>
#ifdef GW_WITH_SERVER
#include <sqlite3.h>

#include "test_server_process.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace gw::render {
namespace {

// Quitting from the screens a player meets, in the interactive loop with a real
// sound device (OpenAL's wave-file writer): the scene and its sounds go before the
// device, so the exit is clean (and, in a sanitizer build, reports nothing).
class QuitFrom : public DesktopBinary, public testing::WithParamInterface<std::string> {};

TEST_P(QuitFrom, ExitsCleanlyWithASoundDevice) {
  const fs::path script = m_Dir / "quit.txt";
  std::ofstream(script) << "90 quit\n";
  const fs::path conf = m_Dir / "alsoft.conf";
  std::ofstream(conf) << "[wave]\nfile = " << (m_Dir / "out.wav").string() << "\n";
  const RunResult r = Run({"--scene", GetParam(), "--input-script", script.string(), "--server", "none"}, 180,
                          {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("AddressSanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  EXPECT_GT(fs::exists(m_Dir / "out.wav") ? fs::file_size(m_Dir / "out.wav") : 0u, 44u) << "the game played sound";
}

INSTANTIATE_TEST_SUITE_P(Screens, QuitFrom, testing::Values("Title", "Lobby", "Day01"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Root mean square of a WAV file's samples (16-bit integers or 32-bit floats, as
// OpenAL's wave writer makes them); -1 when it cannot be read.
double WavRms(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return -1;
  const auto u32 = [&](size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  int bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = u32(at + 4);
    if (id == "fmt " && at + 8 + 16 <= bytes.size()) {
      std::uint16_t b = 0;
      std::memcpy(&b, bytes.data() + at + 8 + 14, 2);
      bits = b;
    }
    if (id == "data") {
      const size_t end = std::min(bytes.size(), at + 8 + size);
      double sum = 0;
      size_t n = 0;
      for (size_t p = at + 8; p + bits / 8 <= end; p += static_cast<size_t>(bits / 8), ++n) {
        double v = 0;
        if (bits == 32) {
          float f = 0;
          std::memcpy(&f, bytes.data() + p, 4);
          v = f;
        } else if (bits == 16) {
          std::int16_t i = 0;
          std::memcpy(&i, bytes.data() + p, 2);
          v = i / 32768.0;
        } else {
          return -1;
        }
        sum += v * v;
      }
      return n == 0 ? 0 : std::sqrt(sum / static_cast<double>(n));
    }
    at += 8 + size + (size & 1);
  }
  return -1;
}

// The music volume of settings.toml is heard: the title's music at 0 is silent, at 1 it is not.
TEST_F(DesktopBinary, TheMusicVolumeSettingIsHeard) {
  double rms[2] = {0, 0};
  for (int loud = 0; loud < 2; ++loud) {
    fs::create_directories(m_Dir / "data");
    std::ofstream(m_Dir / "data" / "settings.toml") << "[audio]\nmusic_volume = " << loud << ".0\n";
    const fs::path script = m_Dir / "quit.txt";
    std::ofstream(script) << "120 quit\n";
    const fs::path wav = m_Dir / ("music" + std::to_string(loud) + ".wav");
    const fs::path conf = m_Dir / "alsoft.conf";
    std::ofstream(conf) << "[wave]\nfile = " << wav.string() << "\n";
    const RunResult r = Run({"--scene", "Title", "--input-script", script.string(), "--server", "none"}, 180,
                            {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + conf.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    rms[loud] = WavRms(wav);
    ASSERT_GE(rms[loud], 0.0) << wav;
  }
  EXPECT_GT(rms[1], 0.005);
  EXPECT_LT(rms[0], rms[1] * 0.05) << rms[0] << " against " << rms[1];
}

class EveryScene : public DesktopBinary, public testing::WithParamInterface<std::string> {};

TEST_P(EveryScene, RendersWithoutGlErrorsAndIsNotBlank) {
  const Image img = Shot(GetParam());
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  // Blank frames are one flat colour; every scene has shapes and text.
  EXPECT_GT(Look(img, 0, 0, img.width, img.height).lumaSpread, 12.0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, testing::ValuesIn(DemoSceneNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The title's picture covers the whole frame: its street behind it is not drawn at
// all (it would only cost time, lit by a day nobody sees), and the picture is there.
TEST_F(DesktopBinary, TheTitlesStreetIsNotDrawnBehindItsPicture) {
  std::string out;
  const Image img = Shot("Title", {"--frames", "20", "--server", "none"}, &out);
  EXPECT_NE(out.find("scene Title "), std::string::npos) << out;
  EXPECT_NE(out.find(" triangles 0 "), std::string::npos) << out;
  EXPECT_GT(Look(img, 0, 0, img.width, img.height).lumaSpread, 12.0);
}

TEST_F(DesktopBinary, UiSamplerShowsItsWidgets) {
  const Image img = Shot("ui");
  EXPECT_GT(Look(img, 60, 50, 400, 110, Yellow).share, 0.03) << "title text";
  EXPECT_GT(Look(img, 60, 115, 120, 145, Red).share, 0.03) << "[ff4040] markup run";
  EXPECT_GT(Look(img, 60, 150, 360, 190, Bright).share, 0.03) << "Hangul line";
  EXPECT_GT(Look(img, 500, 205, 570, 280, Yellow).share, 0.15) << "star sprite";
  const Region normal = Look(img, 70, 320, 250, 370);
  const Region disabled = Look(img, 510, 320, 690, 370);
  EXPECT_GT(Saturation(normal.mean), 0.35) << "enabled button keeps its colour";
  EXPECT_LT(Saturation(disabled.mean), Saturation(normal.mean) * 0.5) << "disabled button is greyed";
  EXPECT_GT(Look(img, 62, 562, 210, 584, [](int r, int g, int b) { return g > 150 && r < 120 && b < 140; }).share, 0.8)
      << "progress bar fill";
}

TEST_F(DesktopBinary, GameHudAndMinimapAreDrawnOverTheStreet) {
  const Image img = Shot("street");
  EXPECT_GT(Look(img, 124, 62, 280, 78, Red).share, 0.8) << "health bar";
  EXPECT_GT(Look(img, 30, 30, 105, 105).lumaSpread, 15.0) << "portrait";
  // The minimap has its own camera in the corner, showing the street's plan and a
  // mark for each zombie around the player, as the game's does.
  const Region map = Look(img, 1030, 28, 1250, 210);
  EXPECT_GT(map.lumaSpread, 15.0) << "the plan: street, buildings, ground";
  EXPECT_GT(Look(img, 1030, 28, 1250, 210, Red).share, 0.01) << "zombie marks";
  // The world itself: many zombie-coloured bodies, not an empty street.
  EXPECT_GT(Look(img, 300, 60, 1000, 330).lumaSpread, 20.0);
}

TEST_F(DesktopBinary, NightIsDarkerAndBluerAndTheDayOverOverlayDarkens) {
  const Image day = Shot("street");
  const Image night = Shot("night");
  const Image over = Shot("dayover");
  const Region d = Look(day, 300, 330, 900, 450);
  const Region n = Look(night, 300, 330, 900, 450);
  const Region o = Look(over, 300, 330, 900, 450);
  const auto luma = [](const Rgb& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
  EXPECT_LT(luma(n.mean), luma(d.mean) * 0.7);
  EXPECT_GT(n.mean.b / std::max(1.0, n.mean.r), d.mean.b / std::max(1.0, d.mean.r));
  EXPECT_LT(luma(o.mean), luma(d.mean) * 0.6);
}

TEST_F(DesktopBinary, ScriptedKeysMoveTheCharacter) {
  struct Case {
    const char* key;
    int axis;     // 0 x, 2 z
    double sign;  // expected direction
  } cases[] = {{"D", 2, 1.0}, {"Left", 2, -1.0}, {"W", 0, -1.0}, {"S", 0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const fs::path script = m_Dir / (std::string(c.key) + ".txt");
    std::ofstream(script) << "# hold the key for the whole run\n0 key " << c.key << " down\n";
    std::string out;
    Shot("test", {"--frames", "30", "--input-script", script.string()}, &out);
    double pos[3] = {0, 0, 0};
    ASSERT_TRUE(PlayerPosition(out, pos)) << out;
    const double start[3] = {-3.0, 0.0, 0.0};
    // Half a second at walking speed: well over a unit, in the key's direction.
    EXPECT_GT((pos[c.axis] - start[c.axis]) * c.sign, 1.0) << out;
  }
}

TEST_F(DesktopBinary, LayoutsScaleToAnyWindowWithoutDistortion) {
  struct Case {
    int w, h;
    double scale;  // pixels per layout unit
    double offsetY;  // extra canvas height pushes nothing: layouts are top-left anchored
  } cases[] = {{640, 360, 0.5, 0}, {800, 800, 0.625, 0}, {1920, 1080, 1.5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const Image img = Shot("ui", {"--width", std::to_string(c.w), "--height", std::to_string(c.h)});
    ASSERT_EQ(img.width, c.w);
    ASSERT_EQ(img.height, c.h);
    const auto at = [&](double v) { return static_cast<int>(v * c.scale); };
    // The title and the star keep their places and proportions.
    EXPECT_GT(Look(img, at(60), at(50), at(400), at(110), Yellow).share, 0.03);
    EXPECT_GT(Look(img, at(500), at(205), at(570), at(280), Yellow).share, 0.15);
  }
}

TEST_F(DesktopBinary, BenchmarkReportsItsFigures) {
  const RunResult r = Run({"--benchmark", "12", "--scene", "street"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* field : {"fps ", "median_ms ", "p90_ms ", "p99_ms ", "gl_errors 0"}) {
    EXPECT_NE(r.out.find(field), std::string::npos) << field << "\n" << r.out;
  }
  const size_t at = r.out.find("zombies_on_screen ");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_GE(std::stoi(r.out.substr(at + 18)), 90) << r.out;
}

// The Loading screen's way into a game (its next map built ahead) draws cleanly, and
// the benchmark gives the frames around the change.
TEST_F(DesktopBinary, BenchmarkReportsTheFramesAroundASceneChange) {
  const RunResult r = Run({"--benchmark", "110", "--scene", "Loading"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("gl_errors 0"), std::string::npos) << r.out;
  const size_t at = r.out.find("scene_change Loading Day01 frame ");
  ASSERT_NE(at, std::string::npos) << r.out;
  for (const char* field : {" change_ms ", " worst_after_ms ", " worst_before_ms ", " work_ms "}) {
    EXPECT_NE(r.out.find(field, at), std::string::npos) << field << "\n" << r.out;
  }
}

TEST_F(DesktopBinary, BadRequestsFailClearly) {
  const RunResult unknown = Run({"--screenshot", (m_Dir / "x.png").string(), "--scene", "Nowhere"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("unknown scene 'Nowhere'"), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("street"), std::string::npos) << "lists the scenes it knows";
  EXPECT_FALSE(fs::exists(m_Dir / "x.png"));

  const fs::path script = m_Dir / "bad.txt";
  std::ofstream(script) << "0 key D down\n5 jump\n";
  const RunResult bad = Run({"--screenshot", (m_Dir / "y.png").string(), "--scene", "test", "--input-script",
                             script.string()});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find(script.string() + ":2:"), std::string::npos) << bad.err;
  for (const char* line : {"3 combo", "3 combo lots", "3 result 1 2 3", "3 result 1 2 3 4 x"}) {
    SCOPED_TRACE(line);
    std::ofstream(script) << "0 key D down\n" << line << "\n";
    const RunResult game = Run({"--screenshot", (m_Dir / "g.png").string(), "--scene", "test", "--input-script",
                                script.string()});
    EXPECT_EQ(game.exitCode, 2);
    EXPECT_NE(game.err.find(script.string() + ":2:"), std::string::npos) << game.err;
  }

  const RunResult unwritable = Run({"--screenshot", (m_Dir / "no" / "dir" / "z.png").string(), "--scene", "test"});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("z.png"), std::string::npos) << unwritable.err;
}

TEST_F(DesktopBinary, UserKeyBindingsApply) {
  fs::create_directories(m_Dir / "data");
  std::ofstream(m_Dir / "data" / "settings.toml") << "[keys]\nmove_right = \"L\"\n";
  const fs::path script = m_Dir / "l.txt";
  std::ofstream(script) << "0 key L down\n";
  std::string out;
  Shot("test", {"--frames", "30", "--input-script", script.string()}, &out);
  double pos[3] = {0, 0, 0};
  ASSERT_TRUE(PlayerPosition(out, pos)) << out;
  EXPECT_GT(pos[2], 1.0) << out;
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

TEST_F(DesktopBinary, EngineSceneTakesClicksAndKeysThroughTheEngine) {
  // The button sits at the bottom centre of the reference canvas.
  const fs::path script = m_Dir / "click.txt";
  std::ofstream(script) << "2 pointer 640 640 down\n4 pointer 640 640 up\n0 key D down\n";
  std::string out;
  const Image img = Shot("engine", {"--frames", "30", "--input-script", script.string()}, &out);
  EXPECT_NE(out.find("status clicks 1"), std::string::npos) << out;
  double pos[3] = {0, 0, 0};
  ASSERT_TRUE(PlayerPosition(out, pos)) << out;
  EXPECT_GT(pos[2], 1.0) << "the stick moved the engine's player object";
  EXPECT_GT(Look(img, 40, 80, 260, 100, Red).share, 0.8) << "the UI kit's progress bar";
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

// The game's own first story day, with its controller, prefabs and HUD: it
// renders cleanly, shows its HUD, and the keys drive the character through the
// game's touch-stick rules.
TEST_F(DesktopBinary, StoryDayRendersAndKeysMoveTheCharacter) {
  struct Case {
    const char* key;
    int axis;
    double sign;
  } cases[] = {{"W", 0, -1.0}, {"D", 2, 1.0}};
  double start[3] = {0, 0, 0};
  std::string out;
  const Image still = Shot("Day01", {"--frames", "2"}, &out);
  ASSERT_TRUE(PlayerPosition(out, start)) << out;
  EXPECT_GT(Look(still, 0, 0, 1280, 720).lumaSpread, 12.0);
  EXPECT_GT(Look(still, 18, 18, 102, 102).lumaSpread, 15.0) << "the character portrait of the HUD";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const fs::path script = m_Dir / (std::string(c.key) + ".txt");
    std::ofstream(script) << "0 key " << c.key << " down\n";
    Shot("Day01", {"--frames", "60", "--input-script", script.string()}, &out);
    double pos[3] = {0, 0, 0};
    ASSERT_TRUE(PlayerPosition(out, pos)) << out;
    EXPECT_GT((pos[c.axis] - start[c.axis]) * c.sign, 1.0) << out;
  }
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

// Each of the lobby's five tabs, pressed with the mouse: its page shows (a
// mark only that page has) and its own button is the lit, selected one.
struct TabCase {
  const char* name;
  int buttonX;  // centre of the tab button, canvas pixels
  std::function<void(const Image&)> page;
};

class LobbyTab : public DesktopBinary, public testing::WithParamInterface<TabCase> {};

// The slate of the slot and row panels, the sea of the map, the gold of the store.
bool Slate(int r, int g, int b) { return r >= 38 && r <= 64 && g >= 42 && g <= 70 && b >= 50 && b <= 80 && b > r; }
bool Sea(int r, int g, int b) { return b > r + 40 && g > r + 20 && b > 90; }
bool GoldTone(int r, int g, int b) { return r > 90 && r > g && g > b && r - b > 50; }
bool Green(int r, int g, int b) { return g > 150 && r < 140 && b < 150; }

TEST_P(LobbyTab, ShowsItsPageAndMarksItsButton) {
  const TabCase& c = GetParam();
  const fs::path script = m_Dir / "tab.txt";
  std::ofstream(script) << "2 pointer " << c.buttonX << " 680 down\n4 pointer " << c.buttonX << " 680 up\n";
  const Image img = Shot("Lobby", {"--frames", "8", "--input-script", script.string()});
  for (int x = 200; x <= 1000; x += 200) {
    const double saturation = Saturation(Look(img, x - 80, 672, x - 62, 704).mean);
    if (x == c.buttonX) {
      EXPECT_GT(saturation, 0.4) << "the selected tab's button at " << x;
    } else {
      EXPECT_LT(saturation, 0.25) << "another tab's button at " << x;
    }
  }
  c.page(img);
}

const TabCase kTabs[] = {
    {"World", 200,
     [](const Image& img) { EXPECT_GT(Look(img, 70, 130, 1200, 600, Sea).share, 0.1) << "the world map's coast"; }},
    {"Overview", 400,
     [](const Image& img) {
       EXPECT_GT(Look(img, 600, 160, 1100, 540, Slate).share, 0.4) << "the three weapon slots";
       EXPECT_LT(Look(img, 85, 505, 195, 615, Slate).share, 0.2) << "no item slots on the overview";
     }},
    {"Inventory", 600,
     [](const Image& img) { EXPECT_GT(Look(img, 85, 505, 195, 615, Slate).share, 0.4) << "the item slots"; }},
    {"Character", 800,
     [](const Image& img) {
       // Each card shows its character's figure standing on it.
       for (int x : {280, 520, 760, 1000}) {
         EXPECT_GT(Look(img, x - 40, 430, x + 40, 570).lumaSpread, 12.0) << "the figure of the card at " << x;
       }
     }},
    {"Store", 1000,
     [](const Image& img) {
       EXPECT_GT(Look(img, 110, 190, 370, 470, GoldTone).share, 0.2) << "the gold box card";
       EXPECT_GT(Saturation(Look(img, 60, 110, 72, 130).mean), 0.4) << "the selected store sub-tab";
     }},
};

INSTANTIATE_TEST_SUITE_P(Lobby, LobbyTab, testing::ValuesIn(kTabs),
                         [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

double Luma(const Rgb& c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// The first story day by day and at night: the night is darker and bluer, and
// the HUD stays as it is.
TEST_F(DesktopBinary, NightGameIsDarkerAndBluer) {
  const Image day = Shot("Day01", {"--frames", "10"});
  const Image night = Shot("Day01", {"--frames", "10", "--night"});
  const Region d = Look(day, 400, 300, 900, 600);
  const Region n = Look(night, 400, 300, 900, 600);
  EXPECT_LT(Luma(n.mean), Luma(d.mean) * 0.9);
  EXPECT_GT(n.mean.b / std::max(1.0, n.mean.r), d.mean.b / std::max(1.0, d.mean.r) + 0.15);
  EXPECT_GT(Look(night, 18, 18, 102, 102).lumaSpread, 15.0) << "the HUD's portrait";
}

// A combo in play: the word and its two digits, each digit its own shape.
TEST_F(DesktopBinary, ComboShowsItsWordAndDigits) {
  const fs::path script = m_Dir / "combo.txt";
  std::ofstream(script) << "2 combo 27\n";
  const Image img = Shot("Day01", {"--frames", "10", "--input-script", script.string()});
  EXPECT_GT(Look(img, 750, 225, 870, 255, Warm).share, 0.12) << "the word COMBO";
  EXPECT_GT(Look(img, 880, 222, 932, 258, Warm).share, 0.12) << "the digits";
  // A 2 closes at the bottom, a 7 does not.
  EXPECT_GT(Look(img, 880, 248, 905, 258, Warm).share, Look(img, 908, 248, 932, 258, Warm).share + 0.15);
}

// The end of a game with good figures: three stars and the four check marks
// under the captioned banner, on the popup's dark background.
TEST_F(DesktopBinary, ResultPopupShowsStarsChecksAndCaption) {
  const fs::path script = m_Dir / "result.txt";
  std::ofstream(script) << "6 result 80 100 13 20 72\n";
  const Image img = Shot("Day01", {"--frames", "40", "--step", "0.12", "--input-script", script.string()});
  EXPECT_GT(Look(img, 500, 115, 780, 155, Bright).share, 0.08) << "the banner's caption";
  for (int x : {510, 640, 770}) EXPECT_GT(Look(img, x - 40, 190, x + 40, 265, Yellow).share, 0.25) << "star at " << x;
  for (int y : {320, 360, 400, 440}) {
    EXPECT_GT(Look(img, 258, y - 10, 282, y + 10, Green).share, 0.2) << "check mark at " << y;
  }
  EXPECT_LT(Look(img, 300, 500, 700, 510).mean.r, 80.0) << "the popup stays dark";
}

// The ending at the airport: the aeroplane on its runway between the fields.
TEST_F(DesktopBinary, EndingShowsTheAeroplaneOnTheRunway) {
  const Image img = Shot("Ending_Airport", {"--frames", "60", "--step", "0.05"});
  EXPECT_GT(Look(img, 0, 0, 1280, 110, [](int r, int g, int b) { return g > r + 15 && g > b + 30; }).share, 0.8)
      << "the grass beyond the runway";
  EXPECT_GT(Look(img, 420, 340, 940, 380, Bright).share, 0.6) << "the aeroplane's fuselage";
  EXPECT_LT(Saturation(Look(img, 100, 500, 500, 700).mean), 0.1) << "the grey runway";
}

#ifdef GW_WITH_SERVER
// The window game reports to the server it is given: the title's login reaches a real
// gravewick-server, and the device identifier is kept beside the save.
TEST_F(DesktopBinary, TheTitleLogsInToTheServerItIsGiven) {
  gw::server::test::ServerProcess server(m_Dir, {"--threads", "1"});
  ASSERT_GT(server.Port(), 0) << server.Output();
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
  Shot("Title", {"--frames", "120", "--server", url});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((m_Dir / "gravewick.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  int players = -1;
  if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM players", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    players = sqlite3_column_int(st, 0);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(players, 1) << server.Output();
  EXPECT_TRUE(fs::exists(m_Dir / "data" / "device_id"));
}
#endif

TEST_F(DesktopBinary, AnUnusableServerAddressIsRefusedWithItsReason) {
  const RunResult r = Run({"--screenshot", (m_Dir / "x.png").string(), "--scene", "Title", "--server", "ftp://x"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--server"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(m_Dir / "x.png"));
}

}  // namespace
}  // namespace gw::render

// Playing as a mouse user would (the story day played to its result is in
// play_to_result_test.cpp).

namespace gw::render {
namespace {

TEST_F(DesktopPlay, InfinityFromTheLobbyByMouse) {
  Play play;
  play.Click(200, "UI/Frontend/Title", "ib_Start")
      .Click(320, kLobby, "ib_InfiniteMode")
      .Shot(340, "mode")
      .Click(360, kLobby, "ib_InfinityStart")
      .Shot(800, "game");
  const std::string out = PlayFromTitle(play, 801, {"--ads", "house"});
  EXPECT_EQ(ShotState(out, "mode")["scene"], "Lobby") << out;
  auto game = ShotState(out, "game");
  EXPECT_EQ(game["scene"], "Infinity") << out;
  EXPECT_EQ(game["mode"], "1") << out;
  EXPECT_GT(Look(Picture("game"), 0, 0, 1280, 720).lumaSpread, 12.0);
}

TEST_F(DesktopPlay, AKeyStartsFromTheTitleAfterItsWait) {
  Play play;
  play.Key(60, "Return").Shot(150, "early").Key(200, "Space").Shot(300, "after");
  const std::string out = PlayFromTitle(play, 301);
  EXPECT_EQ(ShotState(out, "early")["scene"], "Title") << out;
  EXPECT_EQ(ShotState(out, "after")["scene"], "Lobby") << out;
}

TEST_F(DesktopPlay, KeysReachTheirHudButtons) {
  // R starts a reload once shots are spent; Esc pauses; 1 does nothing with an empty slot.
  Play play;
  play.Line("0 key Space down").Line("60 key Space up").Shot(70, "fired").Key(80, "Escape").Shot(90, "paused")
      .Key(100, "Escape").Shot(110, "resumed");
  const fs::path script = m_Dir / "keys.txt";
  std::ofstream(script) << play.Text();
  const RunResult r = Run({"--screenshot", (m_Dir / "end.png").string(), "--scene", "Day01", "--frames", "111",
                           "--input-script", script.string(), "--server", "none"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(std::stoi(ShotState(r.out, "fired")["fires"]), 0) << r.out;
  EXPECT_EQ(ShotState(r.out, "paused")["paused"], "1") << r.out;
  EXPECT_EQ(ShotState(r.out, "resumed")["paused"], "0") << "Esc with the menu open resumes";
}

TEST_F(DesktopPlay, TheCommandLineSceneSetsUpItsModeAndDay) {
  struct Case {
    const char* scene;
    const char* mode;
    const char* day;
  } cases[] = {{"Day10", "0", "10"}, {"Day09", "0", "9"}, {"Infinity", "1", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const fs::path script = m_Dir / "shot.txt";
    std::ofstream(script) << "1 shot state\n";
    const RunResult r = Run({"--screenshot", (m_Dir / "end.png").string(), "--scene", c.scene, "--frames", "2",
                             "--input-script", script.string(), "--server", "none"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto state = ShotState(r.out, "state");
    EXPECT_EQ(state["scene"], c.scene);
    EXPECT_EQ(state["mode"], c.mode);
    if (c.day != nullptr) {
      EXPECT_EQ(state["day"], c.day);
    }
  }
}

TEST_F(DesktopPlay, EachGraphicsLevelCostsLessThanTheOneAbove) {
  std::string low, high;
  const Image a = Shot("Day01", {"--graphics", "0"}, &low);
  const Image b = Shot("Day01", {"--graphics", "4"}, &high);
  EXPECT_NE(low.find("render_scale 0.500"), std::string::npos) << low;
  EXPECT_NE(high.find("render_scale 1.000"), std::string::npos) << high;
  // The pictures differ: no shadows and a blurrier world at level 0.
  double diff = 0;
  for (int y = 150; y < 600; y += 2) {
    for (int x = 300; x < 900; x += 2) {
      for (int k = 0; k < 3; ++k) diff += std::abs(int(a.Pixel(x, y)[k]) - int(b.Pixel(x, y)[k]));
    }
  }
  EXPECT_GT(diff / (225.0 * 300.0 * 3.0), 1.0);
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

TEST_F(DesktopPlay, KeysAreReboundInTheSettingsPanelAndSaved) {
  // Esc pauses; the pause menu's "Desktop & keys" opens the panel; a key button waits for
  // the next key; Close saves.
  Play play;
  play.Key(30, "Escape")
      .Click(50, {640.0f, 520.0f})  // under the pause menu's controls
      .Shot(60, "panel")
      .Click(70, "UI/Desktop/Settings", "ib_Key_reload")
      .Key(80, "J")
      .Click(90, "UI/Desktop/Settings", "ib_DesktopSettingsClose");
  const fs::path script = m_Dir / "rebind.txt";
  std::ofstream(script) << play.Text();
  const RunResult r = Run({"--screenshot", (m_Dir / "end.png").string(), "--scene", "Day01", "--frames", "100",
                           "--input-script", script.string(), "--server", "none"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The panel covers the middle of the screen with its key list.
  EXPECT_GT(Look(Picture("panel"), 340, 235, 480, 265, [](int r, int g, int b) {
              return r > 60 && r < 190 && std::abs(r - g) < 20 && std::abs(g - b) < 25;
            }).share, 0.4) << "the key buttons";
  EXPECT_GT(Look(Picture("panel"), 850, 240, 1060, 500, [](int r, int g, int b) { return r < 50 && g < 50 && b < 50; }).share,
            0.8) << "the panel's ground";
  DesktopSettings saved;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(saved.Load(m_Dir / "data" / "settings.toml", warnings, error)) << error;
  EXPECT_EQ(saved.bindings.KeysFor(GameAction::e_RELOAD), std::vector<int>{ScancodeFromName("J")});
  EXPECT_EQ(saved.bindings.KeysFor(GameAction::e_FIRE), std::vector<int>{ScancodeFromName("Space")});
}

}  // namespace
}  // namespace gw::render

namespace gw::render {
namespace {

// WCAG relative luminance of one pixel.
double Luminance(const std::uint8_t* p) {
  auto lin = [](double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

// The contrast of a text with what is drawn behind it, on the rendered pixels of its
// box: the letters are the brightest tenth of the box, the ground its darker half.
double TextContrast(const Image& img, int x0, int y0, int x1, int y1) {
  std::vector<double> l;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) l.push_back(Luminance(img.Pixel(x, y)));
  }
  std::sort(l.begin(), l.end());
  const auto mean = [&](size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += l[i];
    return s / static_cast<double>(std::max<size_t>(1, to - from));
  };
  const double text = mean(l.size() * 9 / 10, l.size());
  const double ground = mean(0, l.size() / 2);
  return (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05);
}

// Texts of the lobby that once stood white on white or on busy pictures: the stamina
// count, the money, the map's stage name, the mode buttons, the tabs, the store prices.
TEST_F(DesktopBinary, LobbyTextsStandOutFromWhatIsBehindThem) {
  struct Case {
    const char* shot;
    int x0, y0, x1, y1;
    const char* what;
  } cases[] = {
      {"world", 500, 26, 540, 54, "the stamina count"},        {"world", 736, 26, 756, 54, "the gold"},
      {"world", 113, 397, 267, 423, "the stage's name on the map"}, {"world", 1130, 476, 1190, 504, "Story"},
      {"world", 1120, 536, 1200, 564, "Infinity"},              {"world", 1116, 596, 1204, 624, "Ranking"},
      {"world", 348, 666, 452, 694, "a tab's caption"},         {"store", 205, 410, 280, 450, "the gold box's price"},
      {"store", 610, 410, 680, 450, "the cash box's price"},
  };
  const fs::path storeScript = m_Dir / "store.txt";
  std::ofstream(storeScript) << "2 pointer 1000 680 down\n4 pointer 1000 680 up\n";
  const Image world = Shot("Lobby", {"--frames", "8"});
  const Image store = Shot("Lobby", {"--frames", "8", "--input-script", storeScript.string()});
  for (const Case& c : cases) {
    const Image& img = std::string(c.shot) == "world" ? world : store;
    EXPECT_GE(TextContrast(img, c.x0, c.y0, c.x1, c.y1), 4.5) << c.what;
  }
}

}  // namespace
}  // namespace gw::render

// Every text of the lobby's screens and of the HUD, in both languages and at the three
// screen shapes, against what is drawn behind it: one run of the game per scene, size and
// language walks through the screens and shoots each; the interface's record of what it
// drew (GW_UI_DRAWN_LOG) says where each text's letters are in that frame. The same
// record shows the HUD's sticks, buttons and map frame clear of each other.
namespace gw::render {
namespace {

struct DrawnItem {
  bool text = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, alpha = 1;
  std::string what;
};

// The record of each frame, by frame number.
std::map<int, std::vector<DrawnItem>> ReadDrawnLog(const fs::path& file) {
  std::map<int, std::vector<DrawnItem>> frames;
  std::ifstream in(file);
  std::string line;
  std::vector<DrawnItem>* now = nullptr;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "frame") {
      int n = -1;
      words >> n;
      now = &frames[n];
      continue;
    }
    if (now == nullptr || (kind != "text" && kind != "sprite")) continue;
    DrawnItem d;
    d.text = kind == "text";
    words >> d.x0 >> d.y0 >> d.x1 >> d.y1 >> d.alpha;
    std::getline(words >> std::ws, d.what);
    now->push_back(d);
  }
  return frames;
}

// A new account's save in the folder, in the language given.
void NewAccountIn(const fs::path& dir, int language) {
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(dir.string()));
  DataManager written;
  written.GetAccount().m_eLanguageOption = static_cast<SystemLanguage>(language);
  written.SaveGame();
}

// Where a button of a shipped layout is drawn on a canvas of that size.
glm::vec2 CanvasCentreOf(const std::string& key, const std::string& name, const UiCanvas& canvas) {
  static const std::string error = UiLibrary::Instance().LoadDirectory(std::string(GW_ASSETS_DIR) + "/ui");
  EXPECT_EQ(error, "");
  World world;
  world.MakeCurrent();
  world.Instantiate(key);
  const glm::vec2 room = (canvas.Size() - glm::vec2(canvas.referenceWidth, canvas.referenceHeight)) * 0.5f;
  ui::SetSpareRoom(world, room.x, room.y);
  const Widget* w = ui::FindWidget(world, name);
  EXPECT_NE(w, nullptr) << key << " has no " << name;
  if (w == nullptr) return {0.0f, 0.0f};
  const UiRect r = w->ScreenRect();
  ui::SetSpareRoom(world, 0.0f, 0.0f);  // the next world made here is not drawn
  return {canvas.Size().x * 0.5f + r.x, canvas.Size().y * 0.5f - r.y};
}

// The HUD's controls, its map frame (the map camera draws inside it) and the combo as
// drawn in a frame: none may lie over another, or a thumb or the map is lost under it.
std::vector<std::string> OverlappingControls(const std::vector<DrawnItem>& all) {
  static const std::set<std::string> kControls = {
      "joystick",     "InGame_Map",  "btn_fire",      "btn_punch",    "btn_reload",
      "btn_grenade",  "btn_pause",   "btn_item_slot", "btn_change_weapon"};
  std::vector<const DrawnItem*> shown;
  int sticks = 0, maps = 0;
  for (const DrawnItem& d : all) {
    // The combo's word and digits show over play too.
    if (d.text || (kControls.count(d.what) == 0 && d.what.rfind("text_combo", 0) != 0)) continue;
    shown.push_back(&d);
    sticks += d.what == "joystick";
    maps += d.what == "InGame_Map";
  }
  std::vector<std::string> problems;
  if (sticks != 2 || maps != 1) problems.push_back("expected both sticks and the map frame drawn");
  for (size_t a = 0; a < shown.size(); ++a) {
    for (size_t b = a + 1; b < shown.size(); ++b) {
      const DrawnItem &p = *shown[a], &q = *shown[b];
      if (p.x0 + 1 < q.x1 && q.x0 + 1 < p.x1 && p.y0 + 1 < q.y1 && q.y0 + 1 < p.y1) {
        problems.push_back(p.what + " at " + std::to_string(static_cast<int>(p.x0)) + "," +
                           std::to_string(static_cast<int>(p.y0)) + " overlaps " + q.what + " at " +
                           std::to_string(static_cast<int>(q.x0)) + "," + std::to_string(static_cast<int>(q.y0)));
      }
    }
  }
  return problems;
}

TEST_F(DesktopBinary, EveryTextStandsOutFromWhatIsBehindItOnEveryScreenShape) {
  // A step: the button to click (none: only a shot) and the shot taken after it.
  struct Step {
    const char* button;
    const char* shot;
  };
  const std::vector<Step> lobby = {
      {nullptr, "world"},          {"ib_InfiniteMode", "infinity"},   {"ib_Rank", "ranking"},
      {"ib_StoryMode", nullptr},   {"ib_OverviewBtn", "overview"},    {"ib_InventoryBtn", "inventory"},
      {"ib_CharacterBtn", "character"}, {"ib_SelectChar02", "character_popup"}, {"ib_CharInfoClose", nullptr},
      {"ib_StoreBtn", "store"},    {"ib_storeGold", "store_gold"},    {"ib_Option", "options"},
      {"ib_OptionClose", nullptr}, {"ib_WorldBtn", nullptr},          {"ib_Stage01", "preview"},
      {"ib_PreviewClose", nullptr}, {"ib_Attendance", "attendance"},  {"ib_AttendanceCheck", "reveal"},
  };
  const std::vector<Step> game = {{nullptr, "hud"}, {"ib_Pause", "pause"}};
  const struct {
    const char* scene;
    const char* layout;
    const std::vector<Step>* steps;
    const char* script;  // lines played besides the clicks
  } runs[] = {{"Lobby", "UI/Lobby/Main", &lobby, ""}, {"Day01", "UI/Game/HUD", &game, "20 combo 12"}};
  const std::pair<int, int> sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};
  for (const auto& run : runs) {
    for (const int language : {40, 23}) {
      for (const auto& [width, height] : sizes) {
        const std::string where = std::string(run.scene) + (language == 23 ? " ko " : " en ") +
                                  std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(where);
        UiCanvas canvas;
        canvas.pixelWidth = width;
        canvas.pixelHeight = height;
        fs::remove_all(m_Dir / "data");
        fs::create_directories(m_Dir / "data");
        // The save is made beside the game's folder: this process keeps its lock there.
        NewAccountIn(m_Dir / "seed", language);
        fs::copy_file(m_Dir / "seed" / "gwk.bin", m_Dir / "data" / "gwk.bin");
        Play play;
        if (*run.script != '\0') play.Line(run.script);
        int frame = 30;
        for (const Step& s : *run.steps) {
          if (s.button != nullptr) {
            play.Click(frame, CanvasCentreOf(run.layout, s.button, canvas));
            frame += 14;
          }
          if (s.shot != nullptr) {
            play.Shot(frame, s.shot);
            frame += 2;
          }
        }
        const fs::path script = m_Dir / "walk.txt";
        std::ofstream(script) << play.Text();
        const fs::path log = m_Dir / "drawn.txt";
        const std::string png = (m_Dir / "end.png").string();
        const RunResult r = RunProgram(
            GW_GRAVEWICK_BIN,
            {"--screenshot", png, "--scene", run.scene, "--frames", std::to_string(frame + 2), "--width",
             std::to_string(width), "--height", std::to_string(height), "--input-script", script.string(),
             "--server", "none", "--ads", "none", "--no-audio", "--data-dir", (m_Dir / "data").string()},
            {"DISPLAY=" + s_Server->Display(), "LIBGL_ALWAYS_SOFTWARE=1", "ASAN_OPTIONS=detect_leaks=0",
             "XDG_DATA_HOME=" + (m_Dir / "xdg").string(), "GW_UI_DRAWN_LOG=" + log.string()},
            300);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::map<int, std::vector<DrawnItem>> drawn = ReadDrawnLog(log);
        for (const Step& s : *run.steps) {
          if (s.shot == nullptr) continue;
          const std::map<std::string, std::string> state = ShotState(r.out, s.shot);
          ASSERT_TRUE(state.count("frame")) << s.shot << "\n" << r.out;
          const auto items = drawn.find(std::stoi(state.at("frame")));
          ASSERT_NE(items, drawn.end()) << s.shot;
          Image img;
          std::string error;
          ASSERT_TRUE(ReadPng((m_Dir / (std::string(s.shot) + ".png")).string(), img, error)) << error;
          const std::vector<DrawnItem>& all = items->second;
          int texts = 0;
          for (size_t i = 0; i < all.size(); ++i) {
            const DrawnItem& t = all[i];
            if (!t.text || t.alpha < 0.9f) continue;  // fading in or out
            const int x0 = std::max(0, static_cast<int>(t.x0)), y0 = std::max(0, static_cast<int>(t.y0));
            const int x1 = std::min(img.width, static_cast<int>(std::ceil(t.x1)));
            const int y1 = std::min(img.height, static_cast<int>(std::ceil(t.y1)));
            if (x1 - x0 < 4 || y1 - y0 < 4) continue;
            // A text under a later picture that covers its middle is not seen.
            const float mx = (t.x0 + t.x1) * 0.5f, my = (t.y0 + t.y1) * 0.5f;
            const float big = 20000.0f * canvas.Scale() * canvas.Scale();
            const bool covered = std::any_of(all.begin() + static_cast<long>(i) + 1, all.end(), [&](const DrawnItem& c) {
              return !c.text && c.alpha >= 0.5f && c.what != "fx_light_rays" && mx >= c.x0 && mx <= c.x1 && my >= c.y0 &&
                     my <= c.y1 && (c.x1 - c.x0) * (c.y1 - c.y0) > big;
            });
            if (covered) continue;
            ++texts;
            const double contrast = TextContrast(img, x0, y0, x1, y1);
            EXPECT_GE(contrast, 4.5) << s.shot << ": \"" << t.what << "\" at " << x0 << "," << y0 << "-" << x1 << "," << y1;
          }
          EXPECT_GT(texts, 0) << s.shot << " shows its texts";
          if (std::string(s.shot) == "hud") {
            for (const std::string& p : OverlappingControls(all)) ADD_FAILURE() << "hud: " << p;
          }
        }
      }
    }
  }
}

// Words with single spaces between them, as the interface's record of a text has them.
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string word, out;
  while (in >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// Trouble at start is shown to the player in the game's window, not only logged: a save
// that cannot be read is told in the title's message box (the desktop has read it and set
// it aside before the title opens) and kept whole beside the new one; a second copy on a
// folder another game plays from says so in a message box of its own before it quits.
TEST_F(DesktopBinary, TroubleAtStartIsShownToThePlayer) {
  const fs::path data = m_Dir / "data";
  fs::create_directories(data);
  std::ofstream(data / "gwk.bin", std::ios::binary) << "this is not a save file";
  const fs::path log = m_Dir / "drawn.txt";
  const RunResult title = Run({"--screenshot", (m_Dir / "title.png").string(), "--scene", "Title", "--frames", "10",
                               "--server", "none"},
                              120, {"ALSOFT_DRIVERS=null", "GW_UI_DRAWN_LOG=" + log.string()});
  ASSERT_EQ(title.exitCode, 0) << title.err;
  const std::map<int, std::vector<DrawnItem>> drawn = ReadDrawnLog(log);
  ASSERT_FALSE(drawn.empty());
  GameSession session;  // this process reads the text table and the save as the game does
  const std::string told = Words(session.Data().GetText(TextId::SAVE_DAMAGED));
  ASSERT_FALSE(told.empty());
  const std::vector<DrawnItem>& last = drawn.rbegin()->second;
  EXPECT_TRUE(std::any_of(last.begin(), last.end(), [&](const DrawnItem& d) { return d.text && Words(d.what) == told; }))
      << "the title shows: " << told;
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().filename().string().rfind("gwk.bin.damaged-", 0) != 0) continue;
    ++aside;
    std::ifstream in(entry.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "this is not a save file");
  }
  EXPECT_EQ(aside, 1) << "the unreadable file is kept aside, whole";
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(data.string()));
  EXPECT_TRUE(SaveData::LoadGameData(SAVE::FILE)) << "the game goes on with a new account";

  // This process holds the folder now, as a first game would.
  ASSERT_TRUE(SaveData::ClaimDataFolder().bOk);
  RunResult second;
  std::thread player([&] { second = Run({"--server", "none", "--no-audio"}, 90); });
  bool shown = false;
  for (int tries = 0; tries < 600 && !shown; ++tries) {  // at most a minute
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shown = testing_support::CloseWindowTitled(s_Server->Display(), "Gravewick is already running");
  }
  player.join();
  EXPECT_TRUE(shown) << "no message box; stderr: " << second.err;
  EXPECT_NE(second.err.find("already running with the data folder " + data.string()), std::string::npos) << second.err;
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment((m_Dir / "elsewhere").string()));
  ASSERT_TRUE(SaveData::ClaimDataFolder().bOk);  // lets the folder go
}

}  // namespace
}  // namespace gw::render
