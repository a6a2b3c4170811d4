/*
 * Holds one table of the game's paths with the keys each accepts, and checks requests against it.
 * FindEndpoint turns a path into an Endpoint, and CheckRequest looks up that endpoint's rules and
 * copies the values into RequestParams. Values are stored by the key's place in the table, not in
 * the query, so the order of keys in the table is part of the contract with whoever reads the
 * result. Versions are parsed and compared here too, as lists of numbers.
 */
#include "server/request_rules.h"

#include <limits>

namespace gw::server {

namespace {

// e_LINE: text without control characters.
enum class Rule { e_ID, e_INT, e_TEXT, e_LINE, e_VERSION, e_WORD };

// nMin and nMax, both inclusive, count for e_INT alone; nMaxBytes counts for the other rules and
// is in bytes, so a UTF-8 name reaches it with fewer characters.
struct KeyRule {
  const char* szName;
  Rule eRule;
  std::int64_t nMin = 0;
  std::int64_t nMax = 0;
  std::size_t nMaxBytes = 0;
};

// The position in keys is the index into RequestParams, and there may be at most MAX_KEYS_PER_PATH
// of them, the size of the arrays CheckRequest fills.
struct PathRule {
  const char* szPath;
  Endpoint eEndpoint;
  std::vector<KeyRule> keys;
};

constexpr std::int64_t INT64_MIN_V = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t INT64_MAX_V = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t MAX_ID_BYTES = 128;

KeyRule Id() { return {"id", Rule::e_ID, 0, 0, MAX_ID_BYTES}; }
KeyRule Int(const char* name, std::int64_t lo, std::int64_t hi) { return {name, Rule::e_INT, lo, hi, 0}; }

const std::vector<PathRule>& Paths() {
  // Built on first use and not changed afterwards, so pointers into it stay valid and threads can
  // share it without a lock. Moving a key shifts the indexes: for updateRank, id is 0, name 1 and
  // score 4.
  static const std::vector<PathRule> s_paths = {
      {"/gravewick/loginAccount.php", Endpoint::e_LOGIN_ACCOUNT,
       {Id(), {"ver", Rule::e_VERSION, 0, 0, 32}, {"device", Rule::e_WORD, 0, 0, 32}}},
      {"/gravewick/checkversionurl.php", Endpoint::e_CHECK_VERSION_URL, {{"device", Rule::e_WORD, 0, 0, 32}}},
      // The name sent with a result is capped but not shown: the board shows the
      // name the player registered with updateName. A control character is refused
      // like anywhere else.
      {"/gravewick/updateRank.php", Endpoint::e_UPDATE_RANK,
       {Id(), {"name", Rule::e_LINE, 0, 0, 64}, Int("level", 0, 999), Int("type", 0, 3),
        Int("score", 0, MAX_RESULT_VALUE), Int("kill", 0, MAX_RESULT_VALUE), Int("time", 0, MAX_RESULT_VALUE)}},
      {"/gravewick/readRankList.php", Endpoint::e_READ_RANK_LIST, {Id(), Int("option", 0, 2)}},
      // Name rules proper are applied later: a refused name is answered 1003, not 400.
      {"/gravewick/updateName.php", Endpoint::e_UPDATE_NAME, {Id(), {"name", Rule::e_TEXT, 0, 0, 256}}},
      {"/gravewick/updateMoney.php", Endpoint::e_UPDATE_MONEY,
       {Id(), Int("type", 0, 2), Int("money", INT64_MIN_V, INT64_MAX_V)}},
      {"/gravewick/updateStage.php", Endpoint::e_UPDATE_STAGE, {Id(), Int("type", 0, 1), Int("stage", 0, 100)}},
      {"/gravewick/characterselect.php", Endpoint::e_CHARACTER_SELECT, {Id(), Int("type", 0, 3)}},
      {"/gravewick/insertCharacter.php", Endpoint::e_INSERT_CHARACTER, {Id(), Int("type", 0, 3)}},
      {"/gravewick/updateAttendance.php", Endpoint::e_UPDATE_ATTENDANCE, {Id()}},
      {"/gravewick/updateADS.php", Endpoint::e_UPDATE_ADS, {Id(), Int("type", 0, 9)}},
      {"/gravewick/updateinterADS.php", Endpoint::e_UPDATE_INTER_ADS, {Id()}},
  };
  return s_paths;
}

// Null for the endpoints without key rules, such as healthz and the web pages; CheckRequest
// refuses those.
const PathRule* FindPathRule(Endpoint e) {
  for (const PathRule& p : Paths()) {
    if (p.eEndpoint == e) return &p;
  }
  return nullptr;
}

// Printable ASCII without the space. Bytes from 0x80 up fail whether char is signed (they are
// negative) or unsigned (they are above 0x7F).
bool IsIdChar(char c) { return c > 0x20 && c < 0x7F; }
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

// Matches the whole path, case included. The web endpoints never come from here.
Endpoint FindEndpoint(std::string_view strPath) {
  if (strPath == "/healthz") return Endpoint::e_HEALTHZ;
  if (strPath == "/metrics") return Endpoint::e_METRICS;
  for (const PathRule& p : Paths()) {
    if (strPath == p.szPath) return p.eEndpoint;
  }
  return Endpoint::e_UNKNOWN;
}

bool EndpointWrites(Endpoint e) {
  switch (e) {
    case Endpoint::e_CHECK_VERSION_URL:
    case Endpoint::e_READ_RANK_LIST:
    case Endpoint::e_HEALTHZ:
    case Endpoint::e_METRICS:
    case Endpoint::e_UNKNOWN: return false;
    // An endpoint not listed above counts as writing, so a new path that only reads needs its own
    // case.
    default: return true;
  }
}

const char* EndpointLabel(Endpoint e) {
  switch (e) {
    case Endpoint::e_LOGIN_ACCOUNT: return "loginAccount";
    case Endpoint::e_CHECK_VERSION_URL: return "checkversionurl";
    case Endpoint::e_UPDATE_RANK: return "updateRank";
    case Endpoint::e_READ_RANK_LIST: return "readRankList";
    case Endpoint::e_UPDATE_NAME: return "updateName";
    case Endpoint::e_UPDATE_MONEY: return "updateMoney";
    case Endpoint::e_UPDATE_STAGE: return "updateStage";
    case Endpoint::e_CHARACTER_SELECT: return "characterselect";
    case Endpoint::e_INSERT_CHARACTER: return "insertCharacter";
    case Endpoint::e_UPDATE_ATTENDANCE: return "updateAttendance";
    case Endpoint::e_UPDATE_ADS: return "updateADS";
    case Endpoint::e_UPDATE_INTER_ADS: return "updateinterADS";
    case Endpoint::e_HEALTHZ: return "healthz";
    case Endpoint::e_METRICS: return "metrics";
    case Endpoint::e_WEB_PAGE: return "web_page";
    case Endpoint::e_WEB_API: return "web_api";
    // Without a default, compilers that check switches over enums can warn when a new endpoint has
    // no label.
    case Endpoint::e_UNKNOWN: break;
  }
  return "unknown";
}

std::optional<std::vector<std::int64_t>> ParseVersion(std::string_view strText) {
  std::vector<std::int64_t> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = strText.find('.', start);
    std::string_view part = strText.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Limits the digits apart from the value: 0000001 is within range but has seven digits.
    if (part.size() > 6) return std::nullopt;
    auto n = ParseInteger(part, 0, 999999);
    if (!n || parts.size() == 4) return std::nullopt;
    parts.push_back(*n);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Compares part by part as numbers, not as text: 1.10 is above 1.9, and 1.0 equals 1.0.0 because
// the missing part reads as 0.
int CompareVersions(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::int64_t x = i < a.size() ? a[i] : 0;
    std::int64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::optional<RequestParams> CheckRequest(Endpoint eEndpoint, const std::vector<QueryPair>& pairs,
                                          std::string& strError) {
  const PathRule* path = FindPathRule(eEndpoint);
  if (!path) {
    strError = "not a request path";
    return std::nullopt;
  }
  RequestParams params;
  std::array<bool, MAX_KEYS_PER_PATH> seen{};
  for (const QueryPair& pair : pairs) {
    std::size_t k = 0;
    while (k < path->keys.size() && pair.strKey != path->keys[k].szName) ++k;
    if (k == path->keys.size()) {
      strError = "unknown key";
      return std::nullopt;
    }
    const KeyRule& rule = path->keys[k];
    // Refused even when both values agree, so it never matters which of the two would win.
    if (seen[k]) {
      strError = std::string("key ") + rule.szName + " given more than once";
      return std::nullopt;
    }
    seen[k] = true;
    const std::string& v = pair.strValue;
    auto fail = [&](const char* why) {
      strError = std::string("key ") + rule.szName + ": " + why;
      return std::nullopt;
    };
    switch (rule.eRule) {
      case Rule::e_ID:
        if (v.empty() || v.size() > rule.nMaxBytes) return fail("bad length");
        for (char c : v) {
          if (!IsIdChar(c)) return fail("bad character");
        }
        break;
      case Rule::e_WORD:
        if (v.empty() || v.size() > rule.nMaxBytes) return fail("bad length");
        for (char c : v) {
          if (!IsWordChar(c)) return fail("bad character");
        }
        break;
      case Rule::e_TEXT:
        // An empty value passes here and under e_LINE, unlike an id or a word.
        if (v.size() > rule.nMaxBytes) return fail("too long");
        break;
      case Rule::e_LINE:
        if (v.size() > rule.nMaxBytes) return fail("too long");
        for (char c : v) {
          // The cast keeps UTF-8 names: where char is signed, bytes from 0x80 up would be negative
          // and count as below 0x20.
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return fail("control character");
        }
        break;
      case Rule::e_VERSION:
        // Only the text is kept; the parsed parts are dropped. The longest valid version, four
        // parts of six digits and three dots, has 27 bytes.
        if (v.size() > rule.nMaxBytes || !ParseVersion(v)) return fail("not a version");
        break;
      case Rule::e_INT: {
        auto n = ParseInteger(v, rule.nMin, rule.nMax);
        if (!n) return fail("not a number in range");
        params.nNumber[k] = *n;
        break;
      }
    }
    // Numbers are kept as text as well; for keys of other rules nNumber stays 0.
    params.strText[k] = v;
  }
  // The loop above sees only keys that were sent, so absent ones need this second pass; the first
  // one missing in table order is reported.
  for (std::size_t k = 0; k < path->keys.size(); ++k) {
    if (!seen[k]) {
      strError = std::string("missing key ") + path->keys[k].szName;
      return std::nullopt;
    }
  }
  return params;
}

}  // namespace gw::server
