/*
 * Replays a script against a session and counts the lines that fail. RunDriverScript parses a
 * line, passes its command to DriverSession::Handle and writes out the reply; for a line with
 * "send", DriverReplyMatches then walks the expected and actual JSON together and builds the path
 * to the first difference.
 */
#include "platform/driver/driver_script.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/driver/driver_session.h"

namespace gw {

using Json = nlohmann::json;

bool DriverReplyMatches(const Json& expected, const Json& reply, std::string& where) {
  if (expected.is_object()) {
    if (!reply.is_object()) return false;
    for (auto& [key, value] : expected.items()) {
      auto it = reply.find(key);
      // Each level puts its own step before the path from below, as in ".objects[2].name". A wrong
      // type or array length adds no step, so the path ends at that value.
      std::string inner;
      if (it == reply.end() || !DriverReplyMatches(value, *it, inner)) {
        where = "." + key + inner;
        return false;
      }
    }
    return true;
  }
  if (expected.is_array()) {
    if (!reply.is_array() || reply.size() != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
      std::string inner;
      if (!DriverReplyMatches(expected[i], reply[i], inner)) {
        where = "[" + std::to_string(i) + "]" + inner;
        return false;
      }
    }
    return true;
  }
  if (expected.is_number() && reply.is_number()) {
    const double a = expected.get<double>(), b = reply.get<double>();
    // The tolerance is absolute up to 1 and relative above: 0.5 may differ by 0.000001, 1000 by
    // about 0.001.
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
  }
  return expected == reply;
}

int RunDriverScript(DriverSession& session, std::istream& script, const std::string& fileName, std::ostream& out,
                    std::ostream& errors) {
  int failures = 0;
  int lineNumber = 0;
  std::string line;
  while (!session.Finished() && std::getline(script, line)) {
    ++lineNumber;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
    const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
    const Json entry = Json::parse(line, nullptr, false);
    if (entry.is_discarded() || !entry.is_object()) {
      errors << where << "not a JSON object\n";
      ++failures;
      continue;
    }
    const bool checked = entry.contains("send");
    const Json command = checked ? entry["send"] : entry;
    const Json reply = session.Handle(command);
    out << reply.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // A plain command's reply is printed but not judged, even when it is an error.
    if (!checked) continue;
    const Json expected = entry.value("expect", Json{{"ok", true}});
    std::string path;
    if (!DriverReplyMatches(expected, reply, path)) {
      errors << where << "reply differs at " << (path.empty() ? "the top" : path) << ": expected "
             << expected.dump() << ", got " << reply.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
      ++failures;
    }
  }
  out.flush();
  return failures;
}

}  // namespace gw
