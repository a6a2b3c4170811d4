// Every screen of the shipped layouts, in English and in Korean, at 1280x720, 1024x768
// and 2560x1080: each shown text fits its box (wrapped or made smaller as the renderer
// does), stays on the screen, and no two texts that can be seen overlap; no picture in a
// scroll view is cut at its sides.

#include <gtest/gtest.h>

#include "account/save_data.h"
#include "data/data_manager.h"
#include "platform/driver/driver_session.h"
#include "platform/files/data_paths.h"
#include "platform/ui/ui_draw_list.h"
#include "render/ui/text_layout.h"
#include "render/ui/ui_kit_adapter.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <functional>
#include <memory>

namespace gw::render {
namespace {

namespace fs = std::filesystem;

struct Box {
  glm::vec2 lo, hi;
  bool Overlaps(const Box& o, float slack) const {
    return lo.x + slack < o.hi.x && o.lo.x + slack < hi.x && lo.y + slack < o.hi.y && o.lo.y + slack < hi.y;
  }
  bool Contains(glm::vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

struct Screen {
  const char* name;
  const char* scene;
  std::vector<nlohmann::json> commands;
  const char* server = "none";  // "fake": the commands answer the game's requests
};

class LayoutFit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Text.Init(GW_FONT_DIR)) << m_Text.LastError();
    m_Dir = fs::temp_directory_path() / ("gw-layout-fit-" + std::to_string(::getpid()));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Dir.string()));
  }
  void TearDown() override {
    m_Session.reset();
    fs::remove_all(m_Dir);
  }

  // Opens the screen in a fresh session with the account in `language`.
  void Open(const Screen& s, int language) {
    m_Session.reset();
    fs::remove_all(m_Dir / "gwk.bin");
    {
      DataManager written;  // as an earlier run of the game left the folder
      written.GetAccount().m_eLanguageOption = static_cast<SystemLanguage>(language);
      written.SaveGame();
    }
    DriverOptions o;
    o.strDataDir = m_Dir.string();
    o.strClock = "2026-12-24T08:00:00";
    o.strServer = s.server;
    m_Session = std::make_unique<DriverSession>(o);
    ASSERT_TRUE(m_Session->Handle({{"cmd", "scene"}, {"name", s.scene}}).value("ok", false)) << s.name;
    m_Session->Handle({{"cmd", "step"}, {"frames", 3}});
    for (const nlohmann::json& c : s.commands) {
      const nlohmann::json reply = m_Session->Handle(c);
      EXPECT_TRUE(reply.value("ok", false)) << s.name << ": " << c.dump() << " " << reply.dump();
      m_Session->Handle({{"cmd", "step"}, {"frames", 2}});
    }
    m_Session->Handle({{"cmd", "step"}, {"frames", 3}});
  }

  // The problems of the screen now shown, at one screen size.
  std::vector<std::string> Check(int width, int height) {
    UiCanvas canvas;
    canvas.pixelWidth = width;
    canvas.pixelHeight = height;
    // Popups open over a few frames; measure them open.
    for (int f = 0; f < 12; ++f) {
      DrawList opening;
      AppendWorldUi(m_Session->world(), canvas, opening);
    }
    DrawList list;
    AppendWorldUi(m_Session->world(), canvas, list);
    const float scale = canvas.Scale();
    const glm::vec2 size = canvas.Size();
    struct Shown {
      std::string text;
      Box box;
      size_t index;
    };
    std::vector<Shown> texts;
    std::vector<std::string> problems;
    const auto& cmds = list.Commands();
    for (size_t i = 0; i < cmds.size(); ++i) {
      const DrawCommand& c = cmds[i];
      // A scroll view moves its rows up and down only: a picture it cuts at a side
      // (a row's face, a row's end) can never be scrolled into sight.
      if (c.kind == DrawCommand::Kind::e_SPRITE && c.clipped && c.size.x > 0.0f &&
          c.position.y + c.size.y > c.clipPosition.y && c.position.y < c.clipPosition.y + c.clipSize.y &&
          (c.position.x < c.clipPosition.x - 0.5f || c.position.x + c.size.x > c.clipPosition.x + c.clipSize.x + 0.5f)) {
        problems.push_back("the picture " + c.name + " is cut at a side of its scroll view");
      }
      if (c.kind != DrawCommand::Kind::e_TEXT || c.runs.empty()) continue;
      std::string plain;
      for (const TextRun& r : c.runs) plain += r.text;
      if (plain.find_first_not_of(" \n") == std::string::npos) continue;
      const TextLayout t = LayOutText(m_Text, c.runs, c.size * scale, c.fontSize, scale);
      if (!t.fits) problems.push_back("\"" + plain + "\" overflows its box");
      // Where the letters are, in canvas units.
      const glm::vec2 ext(t.Widest() / scale, t.Height() / scale);
      glm::vec2 lo = c.position;
      if (c.alignX == Align::e_CENTRE) lo.x += (c.size.x - ext.x) * 0.5f;
      if (c.alignX == Align::e_END) lo.x += c.size.x - ext.x;
      lo.y += (c.size.y - ext.y) * 0.5f;
      Box b{lo, lo + ext};
      if (c.clipped) {
        b.lo = glm::max(b.lo, c.clipPosition);
        b.hi = glm::min(b.hi, c.clipPosition + c.clipSize);
        if (b.hi.x <= b.lo.x || b.hi.y <= b.lo.y) continue;
      }
      if (b.lo.x < -0.5f || b.lo.y < -0.5f || b.hi.x > size.x + 0.5f || b.hi.y > size.y + 0.5f) {
        problems.push_back("\"" + plain + "\" leaves the screen");
      }
      texts.push_back({plain, b, i});
    }
    m_nTexts = texts.size();
    if (std::getenv("GW_LAYOUT_DEBUG") != nullptr) {
      for (const Shown& t : texts) std::fprintf(stderr, "%s | %.0f %.0f %.0f %.0f\n", t.text.c_str(), t.box.lo.x, t.box.lo.y, t.box.hi.x, t.box.hi.y);
    }
    // A text under a later picture that covers its middle cannot be seen.
    auto covered = [&](const Shown& s) {
      const glm::vec2 mid = (s.box.lo + s.box.hi) * 0.5f;
      for (size_t j = s.index + 1; j < cmds.size(); ++j) {
        const DrawCommand& c = cmds[j];
        if (c.kind != DrawCommand::Kind::e_SPRITE || c.colour.a < 0.5f || c.name == "fx_light_rays") continue;
        if (Box{c.position, c.position + c.size}.Contains(mid) && c.size.x * c.size.y > 20000.0f) return true;
      }
      return false;
    };
    for (size_t a = 0; a < texts.size(); ++a) {
      if (covered(texts[a])) continue;
      for (size_t b = a + 1; b < texts.size(); ++b) {
        if (covered(texts[b])) continue;
        if (texts[a].box.Overlaps(texts[b].box, 2.0f)) {
          problems.push_back("\"" + texts[a].text + "\" overlaps \"" + texts[b].text + "\"");
        }
      }
    }
    return problems;
  }

  TextRenderer m_Text;
  size_t m_nTexts = 0;  // texts found by the last check
  fs::path m_Dir;
  std::unique_ptr<DriverSession> m_Session;
};

nlohmann::json PressCmd(const char* button) { return {{"cmd", "press"}, {"button", button}}; }
nlohmann::json CallCmd(const char* handler, const char* button = nullptr) {
  nlohmann::json c = {{"cmd", "call"}, {"handler", handler}};
  if (button != nullptr) c["button"] = button;
  return c;
}

nlohmann::json StepCmd(int frames) { return {{"cmd", "step"}, {"frames", frames}}; }
nlohmann::json NetReply(const char* match, const char* body) {
  return {{"cmd", "net"}, {"reply", {{"match", match}, {"body", body}}}};
}

TEST_F(LayoutFit, EveryScreenFitsInBothLanguagesAtEverySize) {
  const Screen screens[] = {
      {"world", "Lobby", {}},
      {"stage preview", "Lobby", {PressCmd("ib_Stage01")}},
      {"infinity", "Lobby", {PressCmd("ib_InfiniteMode")}},
      {"ranking", "Lobby", {PressCmd("ib_Rank")}},
      {"ranking rows",
       "Lobby",
       {PressCmd("ib_Rank"), NetReply("updateRank", "1004|"), StepCmd(3),
        NetReply("readRankList", "1001|7!Ghost!3!1!900!40!300\n1!Ann!9!0!5000!99!700\n2!Bob!8!2!4000!80!600\n"
                                 "3!Cy!7!3!3000!70!500\n")},
       "fake"},
      {"overview", "Lobby", {PressCmd("ib_OverviewBtn")}},
      {"inventory", "Lobby", {PressCmd("ib_InventoryBtn")}},
      {"character", "Lobby", {PressCmd("ib_CharacterBtn")}},
      {"character popup", "Lobby", {PressCmd("ib_CharacterBtn"), CallCmd("OnPressCharacterInfoPopup", "ib_SelectChar02")}},
      {"store", "Lobby", {PressCmd("ib_StoreBtn")}},
      {"store gold", "Lobby", {PressCmd("ib_StoreBtn"), PressCmd("ib_storeGold")}},
      {"options", "Lobby", {PressCmd("ib_Option")}},
      {"attendance", "Lobby", {PressCmd("ib_Attendance")}},
      {"reveal", "Lobby", {PressCmd("ib_Attendance"), PressCmd("ib_AttendanceCheck")}},
      {"hud", "Day01", {}},
      {"pause", "Day01", {PressCmd("ib_Pause")}},
  };
  const std::pair<int, int> sizes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};
  for (const Screen& s : screens) {
    for (int language : {40, 23}) {
      Open(s, language);
      for (auto [w, h] : sizes) {
        for (const std::string& p : Check(w, h)) {
          ADD_FAILURE() << s.name << (language == 23 ? " (Korean) " : " (English) ") << w << "x" << h << ": " << p;
        }
        EXPECT_GT(m_nTexts, 5u) << s.name << ": the screen shows its texts";
      }
    }
  }
}

}  // namespace
}  // namespace gw::render
