/*
 * Checks how the build settings are read from TOML text, how a server address is brought to one
 * form, and who wins when the command line, the environment and the file disagree. Parsing either
 * returns complete settings or throws a SettingsError whose message starts with the origin and,
 * where there is one, the key. Overrides are applied afterwards to settings that were already
 * parsed, and go through the same address rules.
 */
#include "platform/settings/build_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace gw {
namespace {

// Ties the test to the settings file in the assets folder: changing the server address or device
// there means changing it here too. The store, social and ad entries only have to be filled in.
TEST(BuildSettings, ShippedFileLoads) {
  const BuildSettings s = LoadBuildSettings(std::filesystem::path(GW_ASSETS_DIR) / "settings.toml");
  EXPECT_EQ(s.eServerLink, ServerLinkMode::e_LIVE);
  EXPECT_EQ(s.strServerBaseUrl, "http://127.0.0.1:8470/");
  // The protocol address is the base address with "gravewick/" added, which works because the base
  // is kept with a slash at its end.
  EXPECT_EQ(s.ProtocolUrl(), "http://127.0.0.1:8470/gravewick/");
  EXPECT_EQ(s.strDevice, "android");
  EXPECT_FALSE(s.strStorePage.empty());
  EXPECT_FALSE(s.strSocialPage.empty());
  EXPECT_FALSE(s.strRewardedAdId.empty());
  EXPECT_FALSE(s.strInterstitialAdId.empty());
}

TEST(BuildSettings, ServerAddressForms) {
  struct Case {
    const char* szBase;
    ServerLinkMode eMode;
    const char* szUrl;
  };
  const Case cases[] = {
      {"http://example.org", ServerLinkMode::e_LIVE, "http://example.org/"},
      {"https://example.org/games/", ServerLinkMode::e_LIVE, "https://example.org/games/"},
      {"HTTPS://Example.org/Games", ServerLinkMode::e_LIVE, "https://Example.org/Games/"},
      {"  http://10.0.0.2:8470/  ", ServerLinkMode::e_LIVE, "http://10.0.0.2:8470/"},
      {"none", ServerLinkMode::e_OFF, ""},
      {"NONE", ServerLinkMode::e_OFF, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szBase);
    const BuildSettings s = ParseBuildSettings(
        std::string("[server]\nbase_url = \"") + c.szBase + "\"\n", "t.toml");
    EXPECT_EQ(s.eServerLink, c.eMode);
    EXPECT_EQ(s.strServerBaseUrl, c.szUrl);
  }
}

TEST(BuildSettings, BadFilesNameTheFileAndKey) {
  struct Case {
    const char* szText;
    const char* szExpected;  // part of the message after "bad.toml: "
  };
  // A wrong type or an unknown key is reported with its line. Text that is not valid TOML, like
  // the unclosed quote in the last case, has no key to name and gives the line alone.
  const Case cases[] = {
      {"[server]\nbase_url = \"ftp://x/\"\n", "[server] base_url: expected an http"},
      {"[server]\nbase_url = \"http:///path\"\n", "[server] base_url: the address has no host"},
      {"[server]\nbase_url = \"http://h/?a=1\"\n", "[server] base_url: the address must not have a query"},
      {"[server]\nbase_url = \"http://h /\"\n", "[server] base_url: the address contains a space"},
      {"[server]\nbase_url = 8470\n", "[server] base_url: must be text (line 2)"},
      {"[server]\ndevice = \"android\"\n", "[server] base_url: missing"},
      {"", "[server] base_url: missing"},
      {"[server]\nbase_url = \"none\"\ndevice = \"\"\n", "[server] device: must not be empty"},
      {"[server]\nbase_url = \"none\"\nbaseurl = \"x\"\n", "[server] baseurl: unknown key (line 3)"},
      {"[server]\nbase_url = \"none\"\n[pages]\nstore = \"javascript:alert(1)\"\n",
       "[pages] store: expected an http"},
      {"server = 1\n", "[server] must be a table"},
      {"[server]\nbase_url = \"none\n", "line 2: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szText);
    try {
      ParseBuildSettings(c.szText, "bad.toml");
      // Reached only if the bad text was accepted. It records a failure without throwing, so the
      // catch below does not see it.
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      // Searching backwards from position 0 can match only at the very start, so this tests a
      // prefix and leaves the rest of the message free.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("bad.toml: ") + c.szExpected, 0), 0u)
          << e.what();
    }
  }
}

TEST(BuildSettings, MissingFileIsAClearError) {
  try {
    LoadBuildSettings("/nonexistent/settings.toml");
    ADD_FAILURE() << "accepted";
  } catch (const SettingsError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/settings.toml: cannot be read");
  }
}

TEST(BuildSettings, OverridesTakeTurnsCommandLineFirst) {
  struct Case {
    std::optional<std::string> cli;
    const char* szEnv;
    ServerLinkMode eMode;
    const char* szUrl;
  };
  // The command line comes first, then the environment, then the file. An empty string counts as
  // not given and passes the turn on, whereas "none" is a real choice and switches the link off.
  // "fake" changes the mode but keeps the address from the file.
  const Case cases[] = {
      {std::nullopt, nullptr, ServerLinkMode::e_LIVE, "http://file.example/"},
      {std::nullopt, "", ServerLinkMode::e_LIVE, "http://file.example/"},
      {std::nullopt, "https://env.example", ServerLinkMode::e_LIVE, "https://env.example/"},
      {"http://cli.example/x", "https://env.example", ServerLinkMode::e_LIVE, "http://cli.example/x/"},
      {"", "https://env.example", ServerLinkMode::e_LIVE, "https://env.example/"},
      {"none", "https://env.example", ServerLinkMode::e_OFF, ""},
      {std::nullopt, "none", ServerLinkMode::e_OFF, ""},
      {"fake", nullptr, ServerLinkMode::e_FAKE, "http://file.example/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cli.value_or("<no --server>") + " / " + (c.szEnv ? c.szEnv : "<unset>"));
    BuildSettings s = ParseBuildSettings("[server]\nbase_url = \"http://file.example\"\n", "t.toml");
    ApplyServerOverride(s, c.cli, c.szEnv);
    EXPECT_EQ(s.eServerLink, c.eMode);
    EXPECT_EQ(s.strServerBaseUrl, c.szUrl);
  }
}

TEST(BuildSettings, OverridesCanSwitchOnALinkTheFileSwitchedOff) {
  BuildSettings s = ParseBuildSettings("[server]\nbase_url = \"none\"\n", "t.toml");
  ApplyServerOverride(s, std::nullopt, "http://127.0.0.1:9000");
  EXPECT_TRUE(s.LinkOn());
  EXPECT_EQ(s.ProtocolUrl(), "http://127.0.0.1:9000/gravewick/");
}

TEST(BuildSettings, BadOverrideNamesItsOrigin) {
  BuildSettings s = ParseBuildSettings("[server]\nbase_url = \"none\"\n", "t.toml");
  // The inner catch checks the message and then throws again, so that EXPECT_THROW can check the
  // type as well. The message must name the environment variable, because that is where the bad
  // value came from.
  EXPECT_THROW(
      {
        try {
          ApplyServerOverride(s, std::nullopt, "gopher://old.example");
        } catch (const SettingsError& e) {
          EXPECT_EQ(std::string(e.what()).rfind("GRAVEWICK_SERVER_URL: expected", 0), 0u) << e.what();
          throw;
        }
      },
      SettingsError);
  EXPECT_THROW(ApplyServerOverride(s, std::string("localhost:8470"), nullptr), SettingsError);
  EXPECT_FALSE(s.LinkOn());  // a refused override changes nothing
}

}  // namespace
}  // namespace gw

namespace gw {
namespace {

// The environment belongs to the whole process, so the variable is removed again before the last
// check. The checks before that are EXPECTs, which carry on after a failure and so still reach the
// removal.
TEST(BuildSettings, StartupReadsTheEnvironment) {
  const auto file = std::filesystem::path(GW_ASSETS_DIR) / "settings.toml";
  ::setenv("GRAVEWICK_SERVER_URL", "none", 1);
  EXPECT_FALSE(LoadStartupBuildSettings(file, std::nullopt).LinkOn());
  // The variable still says "none" here, so getting an address proves that the command line wins
  // over it.
  EXPECT_EQ(LoadStartupBuildSettings(file, std::string("http://10.1.2.3:9")).strServerBaseUrl,
            "http://10.1.2.3:9/");
  ::unsetenv("GRAVEWICK_SERVER_URL");
  // With neither override left, the address comes from the file.
  EXPECT_EQ(LoadStartupBuildSettings(file, std::nullopt).strServerBaseUrl, "http://127.0.0.1:8470/");
}

}  // namespace
}  // namespace gw
