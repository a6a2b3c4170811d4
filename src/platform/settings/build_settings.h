#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gw {

// How the game reaches its server: a live HTTP link, no link at all ("none"), or the
// scripted test double ("fake", for the automation driver).
enum class ServerLinkMode { e_LIVE, e_OFF, e_FAKE };

// The build settings of assets/settings.toml.
struct BuildSettings {
  std::string strSource;  // where they were read from, for messages
  ServerLinkMode eServerLink = ServerLinkMode::e_LIVE;
  // Normalised base address, always ending in "/"; empty when the link is off.
  std::string strServerBaseUrl;
  std::string strDevice = "android";  // the device word sent at login and version check
  std::string strStorePage;
  std::string strSocialPage;
  std::string strRewardedAdId;
  std::string strInterstitialAdId;

  // Prefix of every request path: the base address followed by "gravewick/".
  std::string ProtocolUrl() const { return strServerBaseUrl + "gravewick/"; }
  bool LinkOn() const { return eServerLink != ServerLinkMode::e_OFF; }
};

// A settings file or override that cannot be used; the message names the file (or the
// option) and the key.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

BuildSettings ParseBuildSettings(std::string_view strText, const std::string& strSource);
BuildSettings LoadBuildSettings(const std::filesystem::path& file);
// settings.toml of the assets folder named by $GW_ASSETS, else of the shipped assets.
std::filesystem::path DefaultSettingsFile();

// The server address actually used: --server wins over GRAVEWICK_SERVER_URL, which wins
// over the file. An empty value counts as not given. "none" switches the link off and
// "fake" selects the scripted double (the file's address is kept for the URLs).
void ApplyServerOverride(BuildSettings& settings, const std::optional<std::string>& cliServer,
                         const char* szEnvServer);

// What the game starts with: the settings file, then --server (when given) and the
// GRAVEWICK_SERVER_URL environment variable applied as above.
BuildSettings LoadStartupBuildSettings(const std::filesystem::path& file,
                                       const std::optional<std::string>& cliServer);

// Checks and normalises one server address; strWhere names its origin in the error.
// Returns the mode and, for a live link, the address ending in "/".
std::pair<ServerLinkMode, std::string> ParseServerAddress(std::string_view strValue,
                                                          const std::string& strWhere,
                                                          bool bAllowFake);

// The settings the running game uses; defaults until set at start-up.
const BuildSettings& CurrentBuildSettings();
void SetCurrentBuildSettings(BuildSettings settings);

}  // namespace gw
