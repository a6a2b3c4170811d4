/*
 * Lets command-line options also come from a TOML file, and collects two passwords that have no
 * option of their own. AddConfigFile attaches a TomlConfig to the app; while CLI11 parses,
 * from_config turns the file's keys into items for the options of the same name, but writes the
 * passwords straight into the caller's ServerSecrets. After parsing, WarnIfReadableByAll has to
 * run before ReadSecretsFromEnvironment, because it takes any non-empty password to have come from
 * the file.
 */
#include "server/server_config.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>
#include <toml++/toml.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace gw::server {

namespace {

std::string Where(const std::string& file, const toml::node& node) {
  const auto& at = node.source().begin;
  return file + ":" + std::to_string(at.line) + ": ";
}

// TOML values become CLI11 inputs as the command line would spell them.
std::string AsInput(const std::string& where, const std::string& key, const toml::node& node) {
  if (auto s = node.as_string()) return s->get();
  if (auto i = node.as_integer()) return std::to_string(i->get());
  if (auto f = node.as_floating_point()) {
    std::ostringstream out;
    // Seventeen significant digits bring a double back unchanged: 0.1 is written as
    // 0.10000000000000001 and reads back as the same value.
    out.precision(17);
    out << f->get();
    return out.str();
  }
  if (auto b = node.as_boolean()) return b->get() ? "true" : "false";
  // Dates, tables and arrays nested in an array end here.
  throw CLI::ConfigError(where + key + ": expected a string, number or true/false");
}

class TomlConfig final : public CLI::Config {
 public:
  TomlConfig(const CLI::App& app, ServerSecrets& secrets) : m_app(app), m_secrets(secrets) {}

  std::string to_config(const CLI::App*, bool, bool, std::string) const override { return {}; }

  std::vector<CLI::ConfigItem> from_config(std::istream& in) const override {
    std::string file = m_app.get_config_ptr() ? m_app.get_config_ptr()->as<std::string>() : "config";
    toml::table table;
    try {
      table = toml::parse(in, file);
    } catch (const toml::parse_error& e) {
      throw CLI::ConfigError(file + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description()));
    }
    std::vector<CLI::ConfigItem> items;
    for (auto&& [rawKey, node] : table) {
      std::string key(rawKey.str());
      for (char& c : key) c = c == '_' ? '-' : c;
      const std::string where = Where(file, node);
      // Handled before the option lookup, which would refuse these keys as unknown. The value goes
      // to m_secrets and never becomes an item, so CLI11 does not see it.
      if (key == "db-password" || key == "redis-password") {
        auto s = node.as_string();
        if (!s) throw CLI::ConfigError(where + key + ": expected a string");
        (key == "db-password" ? m_secrets.strDbPassword : m_secrets.strRedisPassword) = s->get();
        continue;
      }
      const CLI::Option* option = m_app.get_option_no_throw("--" + key);
      // The app does have --config and --help, so the lookup alone would let them through from
      // inside the file.
      if (!option || key == "config" || key == "help") {
        throw CLI::ConfigError(where + "unknown key \"" + key + "\" (the keys are the long options of --help)");
      }
      CLI::ConfigItem item;
      item.name = key;
      if (auto array = node.as_array()) {
        for (const toml::node& value : *array) item.inputs.push_back(AsInput(where, key, value));
      } else {
        item.inputs.push_back(AsInput(where, key, node));
      }
      items.push_back(std::move(item));
    }
    return items;
  }

 private:
  const CLI::App& m_app;
  ServerSecrets& m_secrets;
};

}  // namespace

void AddConfigFile(CLI::App& app, ServerSecrets& secrets) {
  app.set_config("--config", "", "TOML file of options (long names without dashes); the command line wins")
      ->check(CLI::ExistingFile);
  // The formatter keeps references to both arguments, so secrets must stay alive and in place
  // until the app has parsed.
  app.config_formatter(std::make_shared<TomlConfig>(app, secrets));
}

void WarnIfReadableByAll(const CLI::App& app, const ServerSecrets& secrets) {
  if (secrets.strDbPassword.empty() && secrets.strRedisPassword.empty()) return;
  const CLI::Option* config = app.get_config_ptr();
  if (!config || config->count() == 0) return;
  const std::string file = config->as<std::string>();
  // With an error code, a file whose status cannot be read gives no exception and no warning.
  std::error_code ec;
  auto perms = std::filesystem::status(file, ec).permissions();
  if (!ec && (perms & std::filesystem::perms::others_read) != std::filesystem::perms::none) {
    spdlog::warn("{} holds a password and every user may read it: chmod o-r it", file);
  }
}

void ReadSecretsFromEnvironment(ServerSecrets& secrets) {
  // A variable that is set but empty counts as unset, so it cannot blank out the file's password.
  if (const char* v = std::getenv("GRAVEWICK_DB_PASSWORD"); v && *v) secrets.strDbPassword = v;
  if (const char* v = std::getenv("GRAVEWICK_REDIS_PASSWORD"); v && *v) secrets.strRedisPassword = v;
}

std::string WithRedisPassword(const std::string& strRedis, const std::string& strPassword) {
  const std::string prefix = "redis://";
  if (strPassword.empty() || strRedis.rfind(prefix, 0) != 0) return strRedis;
  std::string rest = strRedis.substr(prefix.size());
  // An '@' means the address already has a user part, which is kept as given.
  if (rest.find('@') != std::string::npos) return strRedis;
  return prefix + ":" + strPassword + "@" + rest;
}

}  // namespace gw::server
