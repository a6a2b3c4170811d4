/*
 * Answers questions about the device and carries out requests to it: a lasting identifier,
 * language, platform kind, screen size, sleep timeout and opening web addresses. The static calls
 * share one process-wide state without locking it. The identifier is read from the data folder on
 * first request, or created and written there, then served from memory. Hooks carry resolution
 * changes and address opening to the host; without them the calls just record what was asked.
 */
#include "platform/device/device.h"

#include "platform/log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>

#include "platform/core/world.h"
#include "platform/device/device_id_store.h"

namespace gw {

namespace {

struct DeviceState {
  std::filesystem::path dataFolder = std::filesystem::temp_directory_path() / "gravewick";
  std::optional<std::string> id;  // cached for the process once made or read
  PlatformKind platform = PlatformKind::Linux;
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  int sleepTimeout = SLEEP_TIMEOUT_SYSTEM;
  std::function<void(int, int, bool)> resolutionHook;
  std::function<bool(const std::string&)> openHook;
  std::vector<std::string> opened;
};

// The state is built on the first call, so code running during static initialisation can already
// use it.
DeviceState& State() {
  static DeviceState state;
  return state;
}

constexpr const char* kIdFileName = "device_id";

// Accepts 1 to 64 letters, digits or hyphens, which covers the 32 hex digits NewIdentifier makes.
// The unsigned char loop variable matters: std::isalnum is undefined for negative values.
bool IsValidId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (unsigned char c : id) {
    if (!std::isalnum(c) && c != '-') return false;
  }
  return true;
}

// Lets a stored identifier keep its validity despite a trailing newline. Text made up of
// whitespace becomes empty, which IsValidId then rejects.
std::string Trimmed(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

// Identity must not come from the game's seeded random service: that would both
// repeat across devices and shift every gameplay draw.
std::string NewIdentifier() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Masking with 15 keeps four random bits, one hex digit, so 32 rounds give 128 bits.
  for (int i = 0; i < 32; ++i) id += kHex[device() & 15u];
  return id;
}

struct LanguageCode {
  const char* code;
  int number;
};

// Codes may share a number: the older "iw" and "in" match "he" and "id", and "sh", "sr", "hr" and
// "bs" all give 31.
constexpr LanguageCode kLanguages[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sk", 32},
    {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};
constexpr int kEnglish = 10;
constexpr int kUnknown = 40;
// The platform's number for traditional Chinese: a language the game does not list, so
// it is never taken for Chinese (6) and its location code is left alone.
constexpr int kChineseTraditional = 41;

// Traditional-script Chinese locales: Taiwan, Hong Kong, Macau, or the script named.
bool IsTraditionalChinese(std::string_view locale) {
  std::string rest;
  // Skips the two-letter language and its separator, so "zh_TW.UTF-8" leaves "tw". The min keeps
  // substr from throwing on a bare "zh".
  for (char c : locale.substr(std::min<size_t>(locale.size(), 3))) {
    if (c == '.' || c == '@') break;
    rest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (std::string_view part : {"tw", "hk", "mo", "hant"}) {
    for (size_t at = rest.find(part); at != std::string::npos; at = rest.find(part, at + 1)) {
      const bool startOk = at == 0 || rest[at - 1] == '_' || rest[at - 1] == '-';
      const size_t end = at + part.size();
      // A part counts only when it is bounded by separators or the ends of the text. In "hans-hk",
      // "hk" starts at 5 after a hyphen and ends at 7, the full length, so it matches.
      if (startOk && (end == rest.size() || rest[end] == '_' || rest[end] == '-')) return true;
    }
  }
  return false;
}

// An address from outside, made safe for one log line: control characters escaped, cut short.
std::string ForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text.substr(0, 200)) {
    // Quotes and backslashes are escaped as well, because the caller puts the text in quotes and
    // the escapes start with a backslash. A newline, 0x0A, comes out as \x0a.
    if (c < 0x20 || c == 0x7F || c == '\\' || c == '"') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > 200) out += "...";
  return out;
}

}  // namespace

const char* PlatformKindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Linux: return "linux";
    case PlatformKind::Windows: return "windows";
    case PlatformKind::MacOS: return "macos";
    case PlatformKind::Android: return "android";
    case PlatformKind::IPhone: return "iphone";
  }
  return "linux";
}

void Device::SetDataFolder(const std::filesystem::path& folder) {
  DeviceState& s = State();
  // The cached identifier belongs to the old folder; dropping it makes the next request read the
  // new one. Setting the same folder again keeps the cache.
  if (folder != s.dataFolder) s.id.reset();
  s.dataFolder = folder;
}

const std::filesystem::path& Device::DataFolder() { return State().dataFolder; }

// Returns the same value until the folder changes or Reset is called. A missing file, or an
// invalid one that was moved aside, leads to a new identifier being written; a file that cannot be
// read or moved is left in place and the new value stays in memory.
std::string Device::GetUniqueIdentifier() {
  DeviceState& s = State();
  if (s.id) return *s.id;
  const std::filesystem::path path = s.dataFolder / kIdFileName;
  std::string stored;
  switch (ReadIdFile(path, stored)) {
    case IdReadStatus::Ok: {
      stored = Trimmed(stored);
      if (IsValidId(stored)) {
        s.id = stored;
        return *s.id;
      }
      // Keep the damaged file for inspection rather than silently losing it.
      std::filesystem::path movedTo;
      if (!MoveIdFileAside(path, movedTo)) {
        LogError("device: {} holds no valid identifier and cannot be moved aside; using one for this run only",
                 path.string());
        s.id = NewIdentifier();
        return *s.id;
      }
      LogWarning("device: {} held no valid identifier; kept as {} and made a new one", path.string(),
                 movedTo.string());
      break;
    }
    case IdReadStatus::Missing:
      break;
    case IdReadStatus::Unreadable:
      // Never replace an identifier we merely failed to read: use one for this run only.
      LogError("device: cannot read {}; using an identifier for this run only", path.string());
      s.id = NewIdentifier();
      return *s.id;
  }
  // The value is cached before the write, so a failed write still leaves one stable identifier for
  // the run.
  s.id = NewIdentifier();
  if (!WriteIdFile(path, *s.id)) {
    LogError("device: cannot write {}; the identifier lasts for this run only", path.string());
  }
  return *s.id;
}

// Reduces a locale to its lower-case language code and looks that up: "pt_BR.UTF-8" becomes "pt",
// giving 28. Codes absent from the table give kUnknown, while an empty locale gives English.
int Device::LanguageFromLocale(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The portable "C" locale means no language was chosen: the game's default, English.
  if (code.empty() || code == "c" || code == "posix") return kEnglish;
  // Needs the whole locale, since the region or script was cut from code above.
  if (code == "zh" && IsTraditionalChinese(locale)) return kChineseTraditional;
  for (const LanguageCode& l : kLanguages) {
    if (code == l.code) return l.number;
  }
  return kUnknown;
}

int Device::GetSystemLanguage() {
  // The first variable that is set and not empty decides, following the POSIX order. LC_ALL=C
  // therefore gives English even when LANG names German.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
  }
  return kEnglish;
}

PlatformKind Device::GetPlatform() { return State().platform; }
void Device::SetPlatform(PlatformKind kind) { State().platform = kind; }

int Device::ScreenWidth() { return State().width; }
int Device::ScreenHeight() { return State().height; }
bool Device::IsFullScreen() { return State().fullScreen; }

// Sizes below 1 are refused before anything changes. The stored state and the current world are
// updated ahead of the hook, so a hook that queries either sees the new size.
bool Device::SetResolution(int width, int height, bool fullScreen) {
  if (width < 1 || height < 1) {
    LogWarning("device: refused resolution {}x{}", width, height);
    return false;
  }
  DeviceState& s = State();
  s.width = width;
  s.height = height;
  s.fullScreen = fullScreen;
  // The engine's idea of the screen follows, so cameras and the UI see the new size.
  if (World* world = World::Current()) world->screen() = ScreenSize{width, height};
  if (s.resolutionHook) s.resolutionHook(width, height, fullScreen);
  return true;
}

int Device::SleepTimeout() { return State().sleepTimeout; }
void Device::SetSleepTimeout(int value) { State().sleepTimeout = value; }
void Device::SetResolutionHook(std::function<void(int, int, bool)> hook) { State().resolutionHook = std::move(hook); }

// Requires an http or https scheme in any letter case and a host that is not empty. Spaces,
// control characters and backslashes anywhere in the text cause refusal.
bool Device::IsOpenableURL(std::string_view url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F || c == '\\') return false;
  }
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = url.substr(colon + 3);
  // The authority ends at the first slash, question mark or hash; with none of them, end is npos
  // and substr takes the whole rest.
  const size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  // Drops user information up to the last @, so that it cannot pass for a host: "user@:80" becomes
  // ":80", which the next check refuses.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  return !authority.empty() && authority[0] != ':';
}

bool Device::OpenURL(const std::string& url) {
  if (!IsOpenableURL(url)) {
    LogWarning("device: refused to open \"{}\": only http and https addresses are opened", ForLog(url));
    return false;
  }
  DeviceState& s = State();
  // Recorded before the hook runs, so OpenedURLs also lists addresses the hook failed to open.
  // With no hook the call reports success.
  s.opened.push_back(url);
  LogInfo("device: open {}", url);
  return s.openHook ? s.openHook(url) : true;
}

void Device::SetOpenURLHook(std::function<bool(const std::string&)> hook) { State().openHook = std::move(hook); }
const std::vector<std::string>& Device::OpenedURLs() { return State().opened; }

// Restores the defaults in place, dropping the hooks, the opened list and the cached identifier.
// The identifier file stays on disk, and references returned earlier by DataFolder or OpenedURLs
// now show the reset values.
void Device::Reset() { State() = DeviceState{}; }

}  // namespace gw
