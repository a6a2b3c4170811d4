/*
 * Checks the functions that turn request values into complete URLs, the percent-encoding they
 * apply to text, and the split of a price between free cash and cash. They all work on their
 * arguments alone, so each test is a table of inputs and exact results. Whole URLs are compared,
 * which makes script names, their capitals and the order of the keys part of what is checked.
 */
#include "net/request_catalogue.h"

#include <gtest/gtest.h>

namespace gw::requests {
namespace {

// Ends in a slash because the builders append the script name directly.
constexpr const char* kPrefix = "http://srv:8470/gravewick/";

TEST(RequestCatalogue, EveryRequestHasItsKeysInOrder) {
  struct Case {
    std::string strBuilt;
    const char* szExpected;
  };
  // Numbers are written in plain decimal with their sign, so spending 50 free cash gives
  // "type=2&money=-50". Script names do not share one style of capitals, as insertCharacter.php
  // and characterselect.php show, and must be kept letter for letter.
  const Case cases[] = {
      {LoginAccount(kPrefix, "dev-1", "1.0.0", "android"),
       "http://srv:8470/gravewick/loginAccount.php?id=dev-1&ver=1.0.0&device=android"},
      {CheckVersionUrl(kPrefix, "ios"), "http://srv:8470/gravewick/checkversionurl.php?device=ios"},
      {UpdateRank(kPrefix, "dev-1", "Ana", 12, 3, 45000, 310, 905),
       "http://srv:8470/gravewick/updateRank.php?id=dev-1&name=Ana&level=12&type=3&score=45000"
       "&kill=310&time=905"},
      {ReadRankList(kPrefix, "dev-1", 2), "http://srv:8470/gravewick/readRankList.php?id=dev-1&option=2"},
      {UpdateName(kPrefix, "dev-1", "Ana"), "http://srv:8470/gravewick/updateName.php?id=dev-1&name=Ana"},
      {UpdateMoney(kPrefix, "dev-1", e_MONEY_FREECASH, -50),
       "http://srv:8470/gravewick/updateMoney.php?id=dev-1&type=2&money=-50"},
      {UpdateStage(kPrefix, "dev-1", 1, 7), "http://srv:8470/gravewick/updateStage.php?id=dev-1&type=1&stage=7"},
      {CharacterSelect(kPrefix, "dev-1", 2), "http://srv:8470/gravewick/characterselect.php?id=dev-1&type=2"},
      {InsertCharacter(kPrefix, "dev-1", 3), "http://srv:8470/gravewick/insertCharacter.php?id=dev-1&type=3"},
      {UpdateAttendance(kPrefix, "dev-1"), "http://srv:8470/gravewick/updateAttendance.php?id=dev-1"},
      {UpdateADS(kPrefix, "dev-1", 9), "http://srv:8470/gravewick/updateADS.php?id=dev-1&type=9"},
      {UpdateInterADS(kPrefix, "dev-1"), "http://srv:8470/gravewick/updateinterADS.php?id=dev-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.strBuilt, c.szExpected);
}

TEST(RequestCatalogue, TextValuesArePercentEncoded) {
  struct Case {
    const char* szText;
    const char* szEncoded;
  };
  // Encoding goes byte by byte: the three UTF-8 bytes of one Korean syllable become %EC%A2%80. A
  // blank becomes %20, not "+", and "%" itself becomes %25, so text that is already encoded would
  // be changed again. Letters, digits and "-._~" pass unchanged.
  const Case cases[] = {
      {"Kim & Lee", "Kim%20%26%20Lee"},
      {"a=b?c#d/e+f%", "a%3Db%3Fc%23d%2Fe%2Bf%25"},
      {"Az09-._~", "Az09-._~"},
      {"\xEC\xA2\x80\xEB\xB9\x84", "%EC%A2%80%EB%B9%84"},  // Korean, UTF-8
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szText);
    EXPECT_EQ(PercentEncode(c.szText), c.szEncoded);
  }
  // Every text key is encoded, the identifier and the device word too: a hostile name
  // cannot add or replace a parameter.
  EXPECT_EQ(UpdateName(kPrefix, "a&b", "x&id=other"),
            "http://srv:8470/gravewick/updateName.php?id=a%26b&name=x%26id%3Dother");
  // Zero values are still written out, so the request has the same keys whatever the player has
  // reached.
  EXPECT_EQ(UpdateRank(kPrefix, "d", "Kim & Lee", 1, 0, 0, 0, 0),
            "http://srv:8470/gravewick/updateRank.php?id=d&name=Kim%20%26%20Lee&level=1&type=0"
            "&score=0&kill=0&time=0");
}

// The free part is the smaller of price and free cash, and the cash part is what remains. For 120
// with 50 free that gives 50 and 70; with 200 free it gives 120 and 0. The two parts add up to the
// price in every row.
TEST(RequestCatalogue, CashPaymentTakesFreeCashFirst) {
  struct Case {
    int nPrice, nFreeCash, nExpectFree, nExpectCash;
  };
  const Case cases[] = {
      {120, 50, 50, 70},  // free cash short: all of it, the rest from cash
      {120, 200, 120, 0},  // free cash covers it
      {120, 120, 120, 0},
      {120, 0, 0, 120},  // no free cash: still a free-cash part of 0
      {0, 50, 0, 0},
  };
  for (const Case& c : cases) {
    // Several rows share the price 120, so the trace names both inputs to tell them apart.
    SCOPED_TRACE(std::to_string(c.nPrice) + " with " + std::to_string(c.nFreeCash) + " free");
    const CashPayment p = SplitCashPayment(c.nPrice, c.nFreeCash);
    EXPECT_EQ(p.nFreeCash, c.nExpectFree);
    EXPECT_EQ(p.nCash, c.nExpectCash);
  }
}

}  // namespace
}  // namespace gw::requests
