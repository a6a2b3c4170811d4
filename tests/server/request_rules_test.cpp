/*
 * Drives the request checks as plain functions, with no server running. A query string is split
 * into pairs and checked against the rules of one endpoint, which gives either values by position
 * or a reason for the refusal. The path lookup that picks an endpoint and the version parser are
 * tested apart from that chain.
 */
#include "server/request_rules.h"

#include <gtest/gtest.h>

namespace gw::server {
namespace {

std::optional<RequestParams> Check(Endpoint e, const char* query, std::string* why = nullptr) {
  std::string error;
  auto pairs = ParseQuery(query);
  // A query that does not split into pairs returns here with why untouched, so a case that expects
  // a reason must get past the parser.
  if (!pairs) return std::nullopt;
  auto params = CheckRequest(e, *pairs, error);
  if (why) *why = error;
  return params;
}

TEST(RequestRules, FindsEveryGamePathAndNothingElse) {
  EXPECT_EQ(FindEndpoint("/gravewick/updateRank.php"), Endpoint::e_UPDATE_RANK);
  EXPECT_EQ(FindEndpoint("/gravewick/updateinterADS.php"), Endpoint::e_UPDATE_INTER_ADS);
  // Wrong case, a missing suffix or prefix, a trailing slash and an unresolved ".." each fail: the
  // path has to match exactly as spelled.
  for (const char* p : {"/gravewick/updaterank.php", "/gravewick/updateRank", "/updateRank.php",
                        "/gravewick/updateRank.php/", "/gravewick/../gravewick/updateRank.php", "/"}) {
    EXPECT_EQ(FindEndpoint(p), Endpoint::e_UNKNOWN) << p;
  }
}

TEST(RequestRules, KeepsValuesInPathOrderWhateverTheQueryOrder) {
  auto p = Check(Endpoint::e_UPDATE_RANK, "time=30&kill=5&score=100&type=2&level=7&name=Bob&id=dev1");
  ASSERT_TRUE(p);
  // Texts and numbers share one index, the key's position in the path's own order: id 0, name 1,
  // level 2, up to time 6. Here time comes first in the query and still lands at 6.
  EXPECT_EQ(p->strText[0], "dev1");
  EXPECT_EQ(p->strText[1], "Bob");
  EXPECT_EQ(p->nNumber[2], 7);
  EXPECT_EQ(p->nNumber[3], 2);
  EXPECT_EQ(p->nNumber[4], 100);
  EXPECT_EQ(p->nNumber[5], 5);
  EXPECT_EQ(p->nNumber[6], 30);
}

TEST(RequestRules, RefusesMissingDuplicateUnknownAndOutOfRangeKeys) {
  struct Case {
    Endpoint e;
    const char* query;
    const char* reason;
  };
  const Case cases[] = {
      {Endpoint::e_READ_RANK_LIST, "id=a", "missing key option"},
      {Endpoint::e_READ_RANK_LIST, "id=a&option=1&option=2", "key option given more than once"},
      {Endpoint::e_READ_RANK_LIST, "id=a&id=b&option=1", "key id given more than once"},
      {Endpoint::e_READ_RANK_LIST, "id=a&option=1&extra=1", "unknown key"},
      {Endpoint::e_READ_RANK_LIST, "id=a&option=3", "key option: not a number in range"},
      {Endpoint::e_READ_RANK_LIST, "id=&option=1", "key id: bad length"},
      {Endpoint::e_READ_RANK_LIST, "id=a%20b&option=1", "key id: bad character"},
      {Endpoint::e_UPDATE_MONEY, "id=a&type=0&money=99999999999999999999", "key money: not a number in range"},
      {Endpoint::e_UPDATE_STAGE, "id=a&type=0&stage=101", "key stage: not a number in range"},
      {Endpoint::e_UPDATE_ADS, "id=a&type=10", "key type: not a number in range"},
      {Endpoint::e_UPDATE_RANK, "id=a&name=b&level=1&type=0&score=-1&kill=0&time=0", "key score: not a number in range"},
      {Endpoint::e_UPDATE_RANK, "id=a&name=b&level=1&type=4&score=1&kill=0&time=0", "key type: not a number in range"},
      {Endpoint::e_LOGIN_ACCOUNT, "id=a&ver=1.0.x&device=android", "key ver: not a version"},
      {Endpoint::e_LOGIN_ACCOUNT, "id=a&ver=1.0.0&device=and%20roid", "key device: bad character"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Check(c.e, c.query, &why)) << c.query;
    // The exact reason is compared because a query refused for some other fault would pass the
    // check above.
    EXPECT_EQ(why, c.reason) << c.query;
  }
  // Edges that must hold: the smallest signed 64-bit amount passes, and an id may have 128
  // characters but not 129.
  EXPECT_TRUE(Check(Endpoint::e_UPDATE_MONEY, "id=a&type=1&money=-9223372036854775808"));
  EXPECT_FALSE(Check(Endpoint::e_READ_RANK_LIST, ("id=" + std::string(129, 'a') + "&option=0").c_str()));
  EXPECT_TRUE(Check(Endpoint::e_READ_RANK_LIST, ("id=" + std::string(128, 'a') + "&option=0").c_str()));
}

TEST(Versions, CompareNumericallyPartByPart) {
  // The result is dereferenced unchecked, so only texts that parse may be passed in.
  auto v = [](const char* t) { return *ParseVersion(t); };
  EXPECT_LT(CompareVersions(v("0.9.9"), v("1.0.0")), 0);
  EXPECT_LT(CompareVersions(v("1.2.9"), v("1.10.0")), 0);  // not a text comparison
  // Parts left out count as zero.
  EXPECT_EQ(CompareVersions(v("1.0"), v("1.0.0")), 0);
  EXPECT_GT(CompareVersions(v("2"), v("1.99.99")), 0);
  for (const char* bad : {"", "1.", ".1", "1..0", "1.0.0.0.0", "1.-1", "v1", "1.0.0 ", "1234567.0"}) {
    EXPECT_FALSE(ParseVersion(bad)) << bad;
  }
}

}  // namespace
}  // namespace gw::server
