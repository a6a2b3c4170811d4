#include "platform/driver/registrations.h"

#include <map>

namespace gw {

namespace {

struct Entry {
  Registrations::Fn fn;
  bool done = false;
};

// A function-local table: registrations run from static initialisers of other files,
// whose order against this file is unknown.
std::multimap<std::string, Entry>& Table() {
  static std::multimap<std::string, Entry> table;
  return table;
}

}  // namespace

bool Registrations::Add(const char* name, Fn fn) {
  Table().emplace(name, Entry{fn});
  return true;
}

void Registrations::RunAll() {
  for (auto& [name, entry] : Table()) {
    if (entry.done) continue;
    entry.done = true;
    entry.fn();
  }
}

std::vector<std::string> Registrations::Names() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : Table()) names.push_back(name);
  return names;
}

}  // namespace gw
