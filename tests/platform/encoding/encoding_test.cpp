/*
 * Checks the text codecs against fixed examples: Base64, UTF-8, dates counted in ticks, and number
 * patterns. Decoders and parsers must answer malformed input with an empty result, not a best
 * guess. The date tests carry one moment through civil fields, ticks, a 64-bit binary form and ISO
 * text, so a change to one form shows up against the others.
 */
#include <gtest/gtest.h>

#include "platform/encoding/base64.h"
#include "platform/encoding/date_time.h"
#include "platform/encoding/number_format.h"
#include "platform/encoding/utf8.h"

namespace gw {
namespace {

TEST(Base64, EncodesAndStrictlyDecodes) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.plain), c.encoded);
    EXPECT_EQ(Base64Decode(c.encoded), c.plain);
  }
  // Each value has one accepted spelling. "Zh==" is refused because h is 33 (100001) and its low
  // four bits belong to no byte, while g is 32 (100000) and leaves them zero.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v=", "Zh==", "Zm9=", "Zm 9v", "=Zm9", "Zg==Zg=="}) {
    EXPECT_FALSE(Base64Decode(bad)) << bad;
  }
}

TEST(Utf8, ValidatesAndSanitizes) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {{"plain", true},          {"김철수", true},        {"\xF0\x9F\x98\x80", true},
               {"\xC0\xAF", false},      // overlong "/"
               {"\xED\xA0\x80", false},  // surrogate
               {"\xF4\x90\x80\x80", false},  // above U+10FFFF
               {"\xE2\x82", false},      // truncated
               {"\x80", false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  // Code points are counted, not bytes: three syllables, a space and x make 5 out of 11 bytes.
  EXPECT_EQ(Utf8Length("김철수 x"), 5u);
  // The literals are split because the hex escape would otherwise take the b as one more digit.
  EXPECT_EQ(SanitizeUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(DateTimeTicks, CivilFieldsBinaryFormAndIso) {
  const auto t = DateTime::FromCivil(2026, 12, 23, 7, 30, 15, DateTimeKind::Utc);
  ASSERT_TRUE(t);
  // A tick is 100 ns, so the added 1234567 ticks are the 0.1234567 s that the civil fields cannot
  // carry.
  EXPECT_EQ(t->Ticks + 1234567, 639336078151234567);  // the formatter's ticks for that moment
  EXPECT_EQ(t->Year(), 2026);
  EXPECT_EQ(t->Month(), 12);
  EXPECT_EQ(t->Day(), 23);
  EXPECT_EQ(t->Hour(), 7);
  EXPECT_EQ(t->Minute(), 30);
  EXPECT_EQ(t->Second(), 15);
  EXPECT_EQ(ToIsoString(*t), "2026-12-23T07:30:15Z");
  EXPECT_EQ(DateTime::FromBinary(t->ToBinary()), *t);
  // The top two bits hold the kind and the other 62 the ticks, so this is kind 3 with 1 tick, and
  // both must survive the round trip.
  const DateTime ambiguous = DateTime::FromBinary(0xC000000000000001ull);
  EXPECT_EQ(ambiguous.Kind, 3);
  EXPECT_EQ(ambiguous.ToBinary(), 0xC000000000000001ull);
  EXPECT_EQ(ToIsoString(DateTime::MinValue()), "0001-01-01T00:00:00");
  EXPECT_EQ(ToIsoString(DateTime{DateTime::MaxTicks, 0}), "9999-12-31T23:59:59.9999999");
  EXPECT_FALSE(DateTime::FromCivil(2025, 2, 29));
  EXPECT_TRUE(DateTime::FromCivil(2024, 2, 29));
  EXPECT_FALSE(DateTime::FromCivil(0, 1, 1));
}

TEST(DateTimeTicks, ParsesIsoAndFormatsPatterns) {
  const struct {
    const char* text;
    bool ok;
    const char* iso;
  } cases[] = {{"2026-12-24T08:00:00", true, "2026-12-24T08:00:00"},
               {"2026-12-24", true, "2026-12-24T00:00:00"},
               {"2026-12-24T08:00:00Z", true, "2026-12-24T08:00:00Z"},
               {"2026-12-24T08:00:00.5", true, "2026-12-24T08:00:00.5000000"},
               {"2026-12-24T08:00:00.12345678", false, ""},
               {"2026-13-01", false, ""},
               {"2026-12-24T24:00:00", false, ""},
               {"2026-12-24T08:00", false, ""},
               {"tomorrow", false, ""}};
  for (const auto& c : cases) {
    const auto t = ParseIsoDateTime(c.text);
    ASSERT_EQ(t.has_value(), c.ok) << c.text;
    if (t) {
      EXPECT_EQ(ToIsoString(*t), c.iso);
    }
  }
  const auto t = *ParseIsoDateTime("2026-03-07T09:05:01");
  EXPECT_EQ(FormatDateTime(t, "yyyy/MM/dd"), "2026/03/07");
  EXPECT_EQ(FormatDateTime(t, "HH:mm:ss"), "09:05:01");
  EXPECT_EQ(t.AddSeconds(3600 * 24).Day(), 8);
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-5).Ticks, 0);
}

TEST(NumberFormat, DotNetStylePatterns) {
  EXPECT_EQ(FormatInteger(7, "D2"), "07");
  EXPECT_EQ(FormatInteger(123, "D2"), "123");
  // The sign does not count towards the two digits.
  EXPECT_EQ(FormatInteger(-7, "D2"), "-07");
  // The magnitude of INT64_MIN does not fit in an int64_t, so simply negating it would overflow.
  EXPECT_EQ(FormatInteger(INT64_MIN, "D"), "-9223372036854775808");
  EXPECT_EQ(FormatInteger(1234567, "N0"), "1,234,567");
  EXPECT_EQ(FormatNumber(1.5, "N2"), "1.50");
  EXPECT_EQ(FormatNumber(1234.565, "N2"), "1,234.57");
  EXPECT_EQ(FormatNumber(-0.001, "N2"), "0.00");
  EXPECT_EQ(FormatNumber(-1234.5, "N1"), "-1,234.5");
  // Rounding has to come before grouping: 999.996 first becomes 1000.00 and only then needs a
  // comma.
  EXPECT_EQ(FormatNumber(999.996, "N2"), "1,000.00");
  EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
  EXPECT_FALSE(ParseInt32("2147483648"));
  EXPECT_FALSE(ParseInt32("12a"));
  EXPECT_FALSE(ParseInt32(""));
  EXPECT_FALSE(ParseInt32("-"));
  EXPECT_FALSE(ParseInt32("99999999999999999999"));
}

}  // namespace
}  // namespace gw
