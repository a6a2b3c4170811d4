#pragma once
// Ranking names: what the leaderboard shows next to a result.
#include <optional>
#include <string>
#include <string_view>

namespace gw::server {

inline constexpr std::size_t MIN_NAME_CHARS = 2;
inline constexpr std::size_t MAX_NAME_CHARS = 12;

struct RankingName {
  std::string strName;  // as shown: trimmed, otherwise as typed
  std::string strKey;   // NameKey of the name; two names with one key are the same name
};

// Checks a typed name. Accepted: 2 to 12 characters after trimming spaces, valid
// UTF-8, made of letters of any script (Hangul included), digits, spaces and "_-.&".
// Everything else is refused; in particular "!" and "|" and line breaks would
// corrupt the ranking reply, whose fields and lines they separate.
std::optional<RankingName> CheckRankingName(std::string_view strTyped);

// What makes two names the same name: Unicode full case folding and ICU's confusable
// skeleton, so names that differ in case or only look alike share a key. Nothing
// when ICU cannot say.
std::optional<std::string> NameKey(std::string_view strName);

// Decodes strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
std::optional<std::u32string> DecodeUtf8(std::string_view strText);
std::string EncodeUtf8(std::u32string_view strText);

}  // namespace gw::server
