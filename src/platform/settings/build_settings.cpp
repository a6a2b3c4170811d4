/*
 * Turns the text of a settings file into a BuildSettings, checking it on the way: a bad value, or
 * an unknown key in a table it reads, throws SettingsError. LoadStartupBuildSettings reads the
 * file first and then applies the server override, so the file must be valid even when the
 * override would replace its address. Both routes pass the server address through
 * ParseServerAddress, which gives it one form. The process-wide settings start with the link off
 * until SetCurrentBuildSettings replaces them.
 */
#include "platform/settings/build_settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/build_info.h"

namespace gw {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The result is a view into the caller's text and must not outlive it. Blank input gives an empty
// view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Matches the scheme in either case and sets *pHostStart to the first character after it: 7 for
// http, 8 for https. The target is left untouched when the result is false.
bool HasHttpScheme(std::string_view value, std::size_t* pHostStart) {
  const std::string lower = Lower(value.substr(0, 8));
  if (lower.rfind("http://", 0) == 0) {
    *pHostStart = 7;
    return true;
  }
  if (lower.rfind("https://", 0) == 0) {
    *pHostStart = 8;
    return true;
  }
  return false;
}

// A web page address: empty (no such page in this build) or an http/https address.
void CheckPageAddress(const std::string& value, const std::string& strWhere) {
  if (value.empty()) return;
  std::size_t nHost = 0;
  bool bControl = std::any_of(value.begin(), value.end(), [](unsigned char c) {
    return c <= 0x20 || c == 0x7f;
  });
  // The order matters: the length test comes before value[nHost], so a bare scheme is refused
  // without reading past the text.
  if (!HasHttpScheme(value, &nHost) || nHost >= value.size() || value[nHost] == '/' || bControl)
    throw SettingsError(strWhere + ": expected an http:// or https:// address, got \"" + value +
                        "\"");
}

// Holds references only, so the parsed root and the source name must outlive the reader.
struct TableReader {
  const toml::table& root;
  const std::string& strSource;

  const toml::table* Table(const char* szName, const std::set<std::string>& keys) const {
    const toml::node* node = root.get(szName);
    if (node == nullptr) return nullptr;
    const toml::table* table = node->as_table();
    if (table == nullptr)
      throw SettingsError(strSource + ": [" + szName + "] must be a table");
    // Refusing unlisted keys makes a misspelt key an error with its line rather than a silently
    // kept default.
    for (const auto& [key, value] : *table) {
      if (keys.count(std::string(key.str())) == 0)
        throw SettingsError(strSource + ": [" + szName + "] " + std::string(key.str()) +
                            ": unknown key (line " +
                            std::to_string(key.source().begin.line) + ")");
    }
    return table;
  }

  // Reads a text key if present; leaves the target alone otherwise.
  void Text(const toml::table* table, const char* szTable, const char* szKey,
            std::string& target) const {
    // Table() returns null for an absent table, so its result can be passed straight in and the
    // default stays.
    if (table == nullptr) return;
    const toml::node* node = table->get(szKey);
    if (node == nullptr) return;
    if (!node->is_string())
      throw SettingsError(Where(szTable, szKey) + ": must be text (line " +
                          std::to_string(node->source().begin.line) + ")");
    target = node->value<std::string>().value_or("");
  }

  std::string Where(const char* szTable, const char* szKey) const {
    return strSource + ": [" + szTable + "] " + szKey;
  }
};

}  // namespace

// "none" and, where allowed, "fake" are matched in any case before the address checks. With
// bAllowFake false, "fake" has no scheme and so fails like any other word.
std::pair<ServerLinkMode, std::string> ParseServerAddress(std::string_view strValue,
                                                          const std::string& strWhere,
                                                          bool bAllowFake) {
  const std::string_view value = Trim(strValue);
  const std::string lower = Lower(value);
  if (lower == "none") return {ServerLinkMode::e_OFF, {}};
  if (bAllowFake && lower == "fake") return {ServerLinkMode::e_FAKE, {}};

  std::size_t nHost = 0;
  const std::string strExpect = std::string(": expected an http:// or https:// address or \"none\"") +
                                (bAllowFake ? " or \"fake\"" : "") + ", got \"" +
                                std::string(value) + "\"";
  if (!HasHttpScheme(value, &nHost)) throw SettingsError(strWhere + strExpect);
  const std::size_t nHostEnd = value.find('/', nHost);
  // Without a slash nHostEnd is npos, and substr cuts the huge length down to the end of the text.
  const std::string_view host = value.substr(nHost, nHostEnd - nHost);
  if (host.empty()) throw SettingsError(strWhere + ": the address has no host: \"" +
                                        std::string(value) + "\"");
  for (unsigned char c : value) {
    if (c <= 0x20 || c == 0x7f)
      throw SettingsError(strWhere + ": the address contains a space or control character");
  }
  // Request parameters are appended to this address, so it cannot carry its own.
  if (value.find_first_of("?#") != std::string_view::npos)
    throw SettingsError(strWhere + ": the address must not have a query or fragment: \"" +
                        std::string(value) + "\"");

  std::string url(value);
  // The scheme is case-insensitive; keep the rest exactly as given.
  for (std::size_t i = 0; i < nHost; ++i)
    url[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  // ProtocolUrl() appends its path directly, so the slash has to be here.
  if (url.back() != '/') url += '/';
  return {ServerLinkMode::e_LIVE, url};
}

// Throws at the first problem, so a caller never gets half-filled settings.
BuildSettings ParseBuildSettings(std::string_view strText, const std::string& strSource) {
  toml::table root;
  try {
    root = toml::parse(strText, strSource);
  } catch (const toml::parse_error& err) {
    // Syntax errors become SettingsError too, so callers have one type to catch.
    std::ostringstream message;
    message << strSource << ": line " << err.source().begin.line << ": " << err.description();
    throw SettingsError(message.str());
  }

  BuildSettings settings;
  settings.strSource = strSource;
  const TableReader reader{root, strSource};

  const toml::table* server = reader.Table("server", {"base_url", "device"});
  // base_url is the one required key: without it the struct's defaults would mean a live link with
  // an empty address.
  if (server == nullptr || server->get("base_url") == nullptr)
    throw SettingsError(strSource + ": [server] base_url: missing (an http:// or https:// "
                        "address, or \"none\" to play without a server)");
  std::string strBase;
  reader.Text(server, "server", "base_url", strBase);
  auto [eMode, strUrl] = ParseServerAddress(strBase, reader.Where("server", "base_url"), false);
  settings.eServerLink = eMode;
  settings.strServerBaseUrl = strUrl;

  reader.Text(server, "server", "device", settings.strDevice);
  // Leaving device out keeps "android"; only a key given as blank text is refused.
  if (Trim(settings.strDevice).empty())
    throw SettingsError(reader.Where("server", "device") + ": must not be empty");

  // This table is optional, and a page left out stays empty, which CheckPageAddress accepts.
  const toml::table* pages = reader.Table("pages", {"store", "social"});
  reader.Text(pages, "pages", "store", settings.strStorePage);
  reader.Text(pages, "pages", "social", settings.strSocialPage);
  CheckPageAddress(settings.strStorePage, reader.Where("pages", "store"));
  CheckPageAddress(settings.strSocialPage, reader.Where("pages", "social"));

  const toml::table* adverts = reader.Table("adverts", {"rewarded", "interstitial"});
  reader.Text(adverts, "adverts", "rewarded", settings.strRewardedAdId);
  reader.Text(adverts, "adverts", "interstitial", settings.strInterstitialAdId);
  return settings;
}

BuildSettings LoadBuildSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingsError(file.string() + ": cannot be read");
  std::ostringstream text;
  // An empty file gives empty text here and is then refused for its missing base_url.
  text << in.rdbuf();
  return ParseBuildSettings(text.str(), file.string());
}

std::filesystem::path DefaultSettingsFile() {
  const char* szAssets = std::getenv("GW_ASSETS");
  // GW_ASSETS set to an empty string counts as unset.
  const std::filesystem::path dir =
      (szAssets != nullptr && *szAssets != '\0') ? szAssets : ShippedAssetsDir();
  return dir / "settings.toml";
}

// ParseServerAddress runs before settings is touched, so a bad override throws and leaves the
// settings as they were. A blank --server falls through to the environment value.
void ApplyServerOverride(BuildSettings& settings, const std::optional<std::string>& cliServer,
                         const char* szEnvServer) {
  std::string strValue;
  std::string strWhere;
  if (cliServer && !Trim(*cliServer).empty()) {
    strValue = *cliServer;
    strWhere = "--server";
  } else if (szEnvServer != nullptr && !Trim(szEnvServer).empty()) {
    strValue = szEnvServer;
    strWhere = "GRAVEWICK_SERVER_URL";
  } else {
    return;
  }
  auto [eMode, strUrl] = ParseServerAddress(strValue, strWhere, true);
  settings.eServerLink = eMode;
  if (eMode == ServerLinkMode::e_LIVE) settings.strServerBaseUrl = strUrl;
  if (eMode == ServerLinkMode::e_OFF) settings.strServerBaseUrl.clear();
  // The double answers any address; give it a recognisable one if the file had none.
  if (eMode == ServerLinkMode::e_FAKE && settings.strServerBaseUrl.empty())
    settings.strServerBaseUrl = "http://fake.invalid/";
}

BuildSettings LoadStartupBuildSettings(const std::filesystem::path& file,
                                       const std::optional<std::string>& cliServer) {
  BuildSettings settings = LoadBuildSettings(file);
  ApplyServerOverride(settings, cliServer, std::getenv("GRAVEWICK_SERVER_URL"));
  return settings;
}

namespace {
// Built on first use, so it does not depend on the start-up order of other statics. The mode is
// set to off explicitly because the struct defaults to live.
BuildSettings& CurrentSlot() {
  static BuildSettings settings = [] {
    BuildSettings s;
    s.strSource = "(defaults)";
    s.eServerLink = ServerLinkMode::e_OFF;
    return s;
  }();
  return settings;
}
}  // namespace

const BuildSettings& CurrentBuildSettings() { return CurrentSlot(); }
// Assigns into the same object, so references from CurrentBuildSettings() stay valid but show the
// new values; the assignment takes no lock.
void SetCurrentBuildSettings(BuildSettings settings) { CurrentSlot() = std::move(settings); }

}  // namespace gw
