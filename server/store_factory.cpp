/*
 * Chooses between the two store implementations by the scheme that starts the database address.
 */
#include <stdexcept>

#include "server/pg_redis_store.h"
#include "server/sqlite_store.h"
#include "server/store.h"

namespace gw::server {

std::unique_ptr<Store> OpenStore(const StoreOptions& options, const Clock& clock) {
  const std::string& db = options.strDb;
  // Searching backwards from position 0 can only match a prefix.
  if (db.rfind("sqlite:", 0) == 0) {
    // Drops the 7 characters of "sqlite:", so "sqlite:a.db" opens "a.db".
    std::string path = db.substr(7);
    if (path.empty()) throw std::runtime_error("--db sqlite:PATH needs a file path");
    return std::make_unique<SqliteStore>(path, clock);
  }
  // Either spelling is accepted, and the address stays uncut in options.
  if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0) {
    return std::make_unique<PgRedisStore>(options, clock);
  }
  throw std::runtime_error("--db: expected sqlite:PATH or postgresql://..., got \"" + db + "\"");
}

}  // namespace gw::server
