/*
 * Checks the static Device functions: a lasting identifier, the system language, opening web
 * addresses, and screen settings. The identifier lives in a file in the data folder and is also
 * cached, so the fixture gives each test its own folder and resets Device before and after.
 * Language numbers come from a locale name, which is read from environment variables. Addresses
 * are vetted first, and only accepted ones go on to the hook and the list of opened addresses.
 */
#include "platform/device/device.h"
#include "platform/core/world.h"
#include "platform/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gw {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::Reset();
    // The process id and test name keep runs that happen at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("gw_device_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Device::SetDataFolder(dir);
  }
  void TearDown() override {
    // Device lets go of the folder before it is deleted.
    Device::Reset();
    fs::remove_all(dir);
  }
  fs::path dir;
};

// Switches between folders to show that the identifier belongs to the folder: a new one is made
// where none exists, and the first comes back on return.
TEST_F(DeviceTest, IdentifierIsMadeOnceAndKept) {
  const std::string id = Device::GetUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(fs::exists(dir / "device_id"));
  // A new process (simulated by forgetting the cache) reads the same one back.
  Device::SetDataFolder(dir / "other");
  // SetDataFolder must drop the cached value, or this would still give the first identifier. The
  // "other" folder has not been created by the test.
  EXPECT_NE(Device::GetUniqueIdentifier(), id);
  Device::SetDataFolder(dir);
  EXPECT_EQ(Device::GetUniqueIdentifier(), id);
}

// Unreadable content leads to a fresh identifier, with the old file kept under a new name. The
// second call must return the same fresh one.
TEST_F(DeviceTest, DamagedIdentifierFileIsSetAsideNotLost) {
  { std::ofstream(dir / "device_id") << "not an id; rm -rf /\n"; }
  const std::string id = Device::GetUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // rfind with position 0 can match only at the start, so this is a prefix test; whatever
    // follows "device_id.damaged" in the name is free.
    keptAside |= entry.path().filename().string().rfind("device_id.damaged", 0) == 0;
  }
  EXPECT_TRUE(keptAside);
  EXPECT_EQ(Device::GetUniqueIdentifier(), id);
}

// Accepts "_" and "-" as separators, letters in either case, and endings such as ".UTF-8" or
// "@euro". An empty name, "C" and "POSIX" count as English, 10, while an unlisted language such as
// "tlh" gives 40.
TEST_F(DeviceTest, LanguageFromLocale) {
  struct Case {
    const char* locale;
    int number;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", 23}, {"en_US.UTF-8", 10}, {"de_DE@euro", 15}, {"pt-BR", 28}, {"nb_NO", 26},
      {"C", 10},           {"POSIX", 10},       {"C.UTF-8", 10},    {"tlh", 40},   {"", 10},
      // Simplified Chinese is the game's Chinese; traditional Chinese is a language it
      // does not list (the platform's 41), whatever way the locale names it.
      {"zh_CN.UTF-8", 6},  {"zh_SG", 6},        {"zh-Hans-CN", 6},  {"zh_TW.UTF-8", 41}, {"zh_HK", 41},
      {"zh_MO.UTF-8", 41}, {"zh-Hant", 41},     {"zh-Hant-TW", 41}, {"ZH_tw", 41},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.number) << c.locale;
}

// The environment is shared by the whole process, so the three variables are saved first and put
// back at the end.
TEST_F(DeviceTest, SystemLanguagePrefersLcAllOverLang) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    // Remembers whether the variable existed, since an empty value and an unset variable are
    // restored differently.
    had[i] = v != nullptr;
    // Copied into a string because later calls to setenv or unsetenv may make the pointer from
    // getenv invalid.
    if (v) saved[i] = v;
  }
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "en_GB.UTF-8", 1);
  ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
  // LC_ALL gives Korean, 23, although LANG says English; once LC_ALL is removed, LANG decides and
  // the answer is 10.
  EXPECT_EQ(Device::GetSystemLanguage(), 23);
  ::unsetenv("LC_ALL");
  EXPECT_EQ(Device::GetSystemLanguage(), 10);
  for (int i = 0; i < 3; ++i) {
    if (had[i]) ::setenv(names[i], saved[i].c_str(), 1);
    else ::unsetenv(names[i]);
  }
}

TEST_F(DeviceTest, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/gravewick", true},
      {"HTTP://example.com", true},
      {"http://user@example.com:8080/x?y#z", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"itms-apps://itunes.example.com/app", false},
      {"market://details?id=x", false},
      {"https://", false},
      {"https://:80/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"example.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
  // Only the three accepted addresses are recorded, so a refusal leaves no trace in this list.
  EXPECT_EQ(Device::OpenedURLs().size(), 3u);
}

// The newline is written as \x0a, so an address cannot break the message and pass off its
// remainder as a separate log line.
TEST_F(DeviceTest, RefusalIsLoggedWithTheAddressMadeSafe) {
  log::Capture capture;
  EXPECT_FALSE(Device::OpenURL("javascript:alert(1)\n[fake] line"));
  EXPECT_TRUE(capture.Contains("refused to open \"javascript:alert(1)\\x0a[fake] line\""));
}

// The hook's answer becomes the result of OpenURL, so false from it means not opened even for a
// good address. The count stays at 1 because the file address is refused before the hook.
TEST_F(DeviceTest, OpenHookDecidesAndRefusedAddressesNeverReachIt) {
  int calls = 0;
  Device::SetOpenURLHook([&](const std::string&) {
    ++calls;
    return false;
  });
  EXPECT_FALSE(Device::OpenURL("https://example.com"));
  EXPECT_FALSE(Device::OpenURL("file:///x"));
  EXPECT_EQ(calls, 1);
}

// The size set through Device also shows in the screen of the existing World, so the two must stay
// in step.
TEST_F(DeviceTest, ScreenKeepsWhatWasSet) {
  World world;
  EXPECT_TRUE(Device::SetResolution(800, 450, true));
  EXPECT_EQ(world.screen().width, 800);
  EXPECT_EQ(Device::ScreenWidth(), 800);
  EXPECT_EQ(Device::ScreenHeight(), 450);
  EXPECT_TRUE(Device::IsFullScreen());
  // A zero width is refused as a whole, and the earlier 800 by 450 stays.
  EXPECT_FALSE(Device::SetResolution(0, 450, false));
  EXPECT_EQ(Device::ScreenWidth(), 800);
  Device::SetSleepTimeout(SLEEP_TIMEOUT_NEVER);
  EXPECT_EQ(Device::SleepTimeout(), SLEEP_TIMEOUT_NEVER);
}

}  // namespace
}  // namespace gw
