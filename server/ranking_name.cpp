/*
 * Turns a typed name into the text to show and a key that look-alike names share. CheckRankingName
 * runs the steps in order: decode to code points, trim, check length and characters, encode again,
 * then derive the key with NameKey. A failure at one of these steps ends in an empty optional. The
 * locale and ICU's checker are set up on first use and then shared by later calls.
 */
#include "server/ranking_name.h"

#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <clocale>
#include <memory>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace gw::server {

namespace {

// Character classes come from glibc's built-in C.UTF-8 locale, which classifies
// the whole of Unicode and does not depend on the locales installed on the host.
locale_t Utf8Locale() {
  // Set up once, even when several threads arrive together, and kept for the life of the process
  // because later calls go on using it. The second spelling is tried only if the first cannot be
  // opened.
  static locale_t s_locale = [] {
    locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc ? loc : newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
  }();
  return s_locale;
}

// ASCII is decided by explicit ranges, so control characters and other punctuation fall through to
// false. Above that the locale decides what counts as a letter.
bool IsAllowedChar(char32_t c) {
  if (c < 0x80) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c == ' ' || c == '_' || c == '-' || c == '.' || c == '&';
  }
  locale_t loc = Utf8Locale();
  // Without a locale, names made of ASCII characters still pass and others are refused.
  if (loc == static_cast<locale_t>(nullptr)) return false;
  return iswalpha_l(static_cast<wint_t>(c), loc) != 0;
}

// ICU's spoof checker, configured once; getting skeletons from it is thread-safe.
const USpoofChecker* SpoofChecker() {
  static const std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> s_checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* checker = uspoof_open(&status);
    // A failed open is stored as null and not tried again, so from then on NameKey returns
    // nothing.
    return std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)>(U_SUCCESS(status) ? checker : nullptr,
                                                                    [](USpoofChecker* c) { uspoof_close(c); });
  }();
  return s_checker.get();
}

}  // namespace

std::optional<std::string> NameKey(std::string_view strName) {
  // Full case folding ("ΣΣ" and "ςς", the Kelvin sign and "k"), then the confusable
  // skeleton (a Cyrillic "і" looks like a Latin "i"), folded again since a skeleton
  // may hold capitals ("0" becomes "O").
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(strName.data(), static_cast<int32_t>(strName.size())));
  text.foldCase(U_FOLD_CASE_DEFAULT);
  const USpoofChecker* checker = SpoofChecker();
  if (!checker) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString skeleton;
  uspoof_getSkeletonUnicodeString(checker, 0, text, skeleton, &status);
  if (U_FAILURE(status)) return std::nullopt;
  // With "B0b", the first fold gives "b0b", the skeleton "bOb" and this fold "bob", the same key
  // as for "Bob".
  skeleton.foldCase(U_FOLD_CASE_DEFAULT);
  std::string key;
  skeleton.toUTF8String(key);
  return key;
}

// The lead byte gives the sequence length and its top bits, and each following byte adds six more.
// EA B0 80 starts with 0xA, becomes 0x2B0 and ends as U+AC00.
std::optional<std::u32string> DecodeUtf8(std::string_view strText) {
  std::u32string out;
  out.reserve(strText.size());
  std::size_t i = 0;
  while (i < strText.size()) {
    auto b0 = static_cast<unsigned char>(strText[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1; cp = b0 & 0x1F; minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2; cp = b0 & 0x0F; minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3; cp = b0 & 0x07; minimum = 0x10000;
    } else {
      // A continuation byte in lead position, or a byte from F8 up, cannot start a character.
      return std::nullopt;
    }
    // The last byte needed is at i + extra, so this must be checked before the loop below reads
    // ahead.
    if (i + static_cast<std::size_t>(extra) >= strText.size() && extra > 0) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      auto b = static_cast<unsigned char>(strText[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3F);
    }
    // C1 81 would decode to 0x41, below the two-byte minimum of 0x80, so a character has just one
    // accepted spelling.
    if (extra > 0 && cp < minimum) return std::nullopt;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Does not check its input, so callers must pass valid code points, as DecodeUtf8 yields. U+00E9
// becomes C3 A9.
std::string EncodeUtf8(std::u32string_view strText) {
  std::string out;
  for (char32_t c : strText) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::optional<RankingName> CheckRankingName(std::string_view strTyped) {
  // Far longer than any name; refuse before decoding so hostile input costs nothing.
  if (strTyped.size() > MAX_NAME_CHARS * 4 + 64) return std::nullopt;
  auto decoded = DecodeUtf8(strTyped);
  if (!decoded) return std::nullopt;
  std::u32string& chars = *decoded;
  // Only the plain space is trimmed; a tab at either end stays and is refused by IsAllowedChar.
  std::size_t first = chars.find_first_not_of(U' ');
  if (first == std::u32string::npos) return std::nullopt;
  std::size_t last = chars.find_last_not_of(U' ');
  std::u32string trimmed = chars.substr(first, last - first + 1);
  // Counts code points, not bytes: twelve Hangul syllables fit although they take 36 bytes.
  if (trimmed.size() < MIN_NAME_CHARS || trimmed.size() > MAX_NAME_CHARS) return std::nullopt;
  for (char32_t c : trimmed) {
    if (!IsAllowedChar(c)) return std::nullopt;
  }
  std::string shown = EncodeUtf8(trimmed);
  auto key = NameKey(shown);
  if (!key) return std::nullopt;
  return RankingName{std::move(shown), std::move(*key)};
}

}  // namespace gw::server
