#pragma once
// gravewick-server --config FILE: every command-line option may also be given in a
// TOML file, by its long name without the dashes (`listen = "0.0.0.0:8470"`,
// `rate-ip = 50`; `rate_ip` works too). The command line wins over the file.
// The file may also hold the two secrets that have no command-line option, so they
// never show in the process list: `db-password` and `redis-password`. The
// environment (GRAVEWICK_DB_PASSWORD, GRAVEWICK_REDIS_PASSWORD) wins over the file.
#include <string>

namespace CLI {
class App;
}

namespace gw::server {

struct ServerSecrets {
  std::string strDbPassword;
  std::string strRedisPassword;
};

// Adds --config to the app; the secrets found in the file land in secrets during
// parsing. Options read generically from the app, so options added later are
// covered without a change here.
void AddConfigFile(CLI::App& app, ServerSecrets& secrets);

// After parsing: a warning when the --config file holding a password may be read by
// every user of the machine.
void WarnIfReadableByAll(const CLI::App& app, const ServerSecrets& secrets);

// After parsing: the environment's secrets over the file's.
void ReadSecretsFromEnvironment(ServerSecrets& secrets);

// The --redis address with the password put in (redis://:PASSWORD@HOST...), unless
// the address already carries one.
std::string WithRedisPassword(const std::string& strRedis, const std::string& strPassword);

}  // namespace gw::server
