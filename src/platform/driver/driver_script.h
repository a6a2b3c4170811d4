#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace gw {

class DriverSession;

// True when `reply` holds everything `expected` names: objects may carry more keys,
// arrays must have the same length, numbers agree to about six digits. On a mismatch
// `where` receives the JSON path of the first difference.
bool DriverReplyMatches(const nlohmann::json& expected, const nlohmann::json& reply, std::string& where);

// Runs a driver script: one JSON value per line, either a plain command or
// {"send": command, "expect": partial reply}; blank lines and lines starting with "//"
// are skipped. Every reply goes to `out`; mismatches are written to `errors` as
// "file:line: ...". Returns the number of failed lines (bad JSON counts as a failure).
int RunDriverScript(DriverSession& session, std::istream& script, const std::string& fileName, std::ostream& out,
                    std::ostream& errors);

}  // namespace gw
