// A damaged save in a data folder nobody may write to: the file can be neither set aside
// nor replaced, so it is kept as it is, and the player is told both things in turn: the
// save was unreadable, then progress cannot be saved. Driven through the driver protocol.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "data/constants.h"
#include "data/data_manager.h"
#include "platform/driver/driver_session.h"
#include "folder_snapshot.h"
#include "small_disk.h"
#include "session/game_session.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testing::ReadText;
using testing::Snapshot;

// A folder holding a damaged save that then becomes read-only: a read-only tmpfs as root
// (root writes through file modes), the folder's mode otherwise.
class ReadOnlyDamagedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool s_bPrivate = (testing::PrivateMounts(), true);
    (void)s_bPrivate;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_Dir = fs::temp_directory_path() / ("gw-read-only-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    if (::geteuid() == 0) {
      if (::mount("tmpfs", m_Dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
      }
      m_bMounted = true;
    }
    fs::copy_file(fs::path(GW_TEST_FIXTURES) / "saves" / "truncated.bin", m_Dir / SAVE::FILE);
    if (m_bMounted) {
      ASSERT_EQ(::mount(nullptr, m_Dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    } else {
      fs::permissions(m_Dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    m_Before = Snapshot(m_Dir);

    DriverOptions options;
    options.strClock = "2026-12-24T08:00:00";
    options.strDataDir = m_Dir.string();
    m_pSession = std::make_unique<DriverSession>(options);
  }
  void TearDown() override {
    m_pSession.reset();
    if (m_bMounted) {
      ::umount2(m_Dir.c_str(), MNT_DETACH);
    } else {
      std::error_code ec;
      fs::permissions(m_Dir, fs::perms::owner_all, ec);
    }
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

  Json Cmd(const Json& command) { return m_pSession->Handle(command); }
  void Step(int frames) { ASSERT_TRUE(Cmd({{"cmd", "step"}, {"frames", frames}}).value("ok", false)); }
  std::string Get(const std::string& path) {
    const Json reply = Cmd({{"cmd", "get"}, {"path", path}});
    EXPECT_TRUE(reply.value("ok", false)) << path << ": " << reply.dump();
    return reply.contains("value") && reply["value"].is_string() ? reply["value"].get<std::string>() : reply.dump();
  }
  bool Visible(const std::string& widget) {
    const Json reply = Cmd({{"cmd", "get"}, {"path", "ui." + widget + ".visible"}});
    return reply.value("value", false);
  }
  // The lobby's message, while its box shows one.
  std::string LobbyMessage() { return Visible("lb_Message") ? Get("ui.lb_Message.text") : std::string(); }
  std::string Text(int nId) { return m_pSession->game().Data().GetText(nId); }

  fs::path m_Dir;
  bool m_bMounted = false;
  std::map<std::string, std::string> m_Before;
  std::unique_ptr<DriverSession> m_pSession;
};

TEST_F(ReadOnlyDamagedFolder, TheLobbyTellsTheUnreadableSaveThenTheFailedSave) {
  ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", "Lobby"}}).value("ok", false));
  ASSERT_NE(Text(TextId::SAVE_DAMAGED), Text(TextId::SAVE_FAILED));
  EXPECT_EQ(LobbyMessage(), Text(TextId::SAVE_DAMAGED));
  Step(600);  // ten seconds: an OK box waits for the player
  EXPECT_EQ(LobbyMessage(), Text(TextId::SAVE_DAMAGED)) << "the first message was replaced before it was read";

  ASSERT_TRUE(Cmd({{"cmd", "press"}, {"button", "ib_OK"}}).value("ok", false));
  Step(1);
  EXPECT_EQ(LobbyMessage(), Text(TextId::SAVE_FAILED));
  ASSERT_TRUE(Cmd({{"cmd", "press"}, {"button", "ib_OK"}}).value("ok", false));
  Step(60);
  EXPECT_EQ(LobbyMessage(), "") << "each message is told once";
  EXPECT_EQ(Snapshot(m_Dir), m_Before) << "the unreadable save must stay exactly as it was";
}

TEST_F(ReadOnlyDamagedFolder, FromTheTitleTheUnreadableSaveIsToldThereAndTheFailedSaveInTheLobby) {
  ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", "Title"}}).value("ok", false));
  EXPECT_TRUE(Visible("TitleMessageBox"));
  EXPECT_EQ(Get("ui.lb_TitleMessage.text"), Text(TextId::SAVE_DAMAGED));
  ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", "Lobby"}}).value("ok", false));
  Step(1);
  EXPECT_EQ(LobbyMessage(), Text(TextId::SAVE_FAILED));
  EXPECT_EQ(Snapshot(m_Dir), m_Before);
}

}  // namespace
}  // namespace gw
