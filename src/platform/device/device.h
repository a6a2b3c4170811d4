#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gw {

enum class PlatformKind { Linux = 0, Windows = 1, MacOS = 2, Android = 3, IPhone = 4 };
const char* PlatformKindName(PlatformKind kind);

// How long the screen may stay on without input; the game keeps it awake.
constexpr int SLEEP_TIMEOUT_NEVER = -1;
constexpr int SLEEP_TIMEOUT_SYSTEM = -2;

// The device the game runs on: identity, language, platform, screen and browser.
// Headless builds keep the screen values as given; the desktop back end installs
// hooks that apply them to the real window.
class Device {
 public:
  // Folder that holds the device identifier (the save folder).
  static void SetDataFolder(const std::filesystem::path& folder);
  static const std::filesystem::path& DataFolder();

  // A unique identifier made once and kept in the data folder ("device_id"), so it
  // stays the same across runs. A damaged file is set aside and replaced.
  static std::string GetUniqueIdentifier();

  // The system language as the game's language number, from LC_ALL, LC_MESSAGES, LANG.
  static int GetSystemLanguage();
  // The language number for a locale name such as "ko_KR.UTF-8" (40 when unknown).
  static int LanguageFromLocale(std::string_view locale);

  static PlatformKind GetPlatform();
  static void SetPlatform(PlatformKind kind);

  static int ScreenWidth();
  static int ScreenHeight();
  static bool IsFullScreen();
  // Asks for a resolution; sizes below 1 pixel are refused.
  static bool SetResolution(int width, int height, bool fullScreen);
  static int SleepTimeout();
  static void SetSleepTimeout(int value);
  // Called by the desktop back end when a new resolution is applied for real.
  static void SetResolutionHook(std::function<void(int, int, bool)> hook);

  // Opens an address in the browser. Only http and https with a host are opened;
  // anything else (file:, javascript:, app schemes, addresses with spaces or control
  // characters) is refused and logged. Returns whether it was opened.
  static bool OpenURL(const std::string& url);
  static bool IsOpenableURL(std::string_view url);
  // The desktop build hands addresses to the system here; headless only records them.
  static void SetOpenURLHook(std::function<bool(const std::string&)> hook);
  static const std::vector<std::string>& OpenedURLs();

  // Back to defaults (tests).
  static void Reset();
};

}  // namespace gw
