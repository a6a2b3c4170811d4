/*
 * Checks how an Account's gold, cash, free cash and stamina behave at their limits, and how
 * amounts and the location are stored as Base64 text. The limits run as a table: a case changes a
 * fresh account, then one getter's result is compared with the expected number. The other tests
 * look at the stored strings as well, so a change of encoding fails even if setter and getter
 * still agree with each other.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "account/account.h"

namespace gw {
namespace {

// act changes the account and read picks the balance to compare, widened to int64_t so that one
// table serves the four getters.
struct PurseCase {
  const char* name;
  std::function<void(Account&)> act;
  std::function<int64_t(const Account&)> read;
  int64_t expected;
};

TEST(Purse, CapsFloorsAndSaturation) {
  const auto gold = [](const Account& a) -> int64_t { return a.GetGold(); };
  const auto cash = [](const Account& a) -> int64_t { return a.GetCash(); };
  const auto free = [](const Account& a) -> int64_t { return a.GetFreeCash(); };
  const auto stamina = [](const Account& a) -> int64_t { return a.GetStamina(); };
  // Worked limits: 999990 + 11 would be 1000001 gold and stops at 1000000; INT_MAX - 1 + 5 cash
  // stops at INT_MAX. Removing INT_MIN cash amounts to adding 2^31, which saturates as well.
  // SetGold does not floor at 0, so -5000000000 becomes INT32_MIN, whereas RemoveGold stops at 0.
  const PurseCase cases[] = {
      {"set gold over the cap", [](Account& a) { a.SetGold(5000000); }, gold, 1000000},
      {"add gold over the cap", [](Account& a) { a.SetGold(999990); a.AddGold(11); }, gold, 1000000},
      {"add gold from a 64-bit amount", [](Account& a) { a.AddGold(INT64_MAX); }, gold, 1000000},
      {"remove more gold than owned", [](Account& a) { a.SetGold(5); a.RemoveGold(10); }, gold, 0},
      {"remove gold down to exactly 0", [](Account& a) { a.SetGold(5); a.RemoveGold(5); }, gold, 0},
      {"set gold far below 32 bits stays readable", [](Account& a) { a.SetGold(-5000000000); }, gold, INT32_MIN},
      {"cash has no cap", [](Account& a) { a.SetCash(2000000); a.AddCash(3000000); }, cash, 5000000},
      {"adding cash saturates instead of wrapping", [](Account& a) { a.SetCash(INT_MAX - 1); a.AddCash(5); }, cash, INT_MAX},
      {"remove cash to 0", [](Account& a) { a.SetCash(5); a.RemoveCash(5); }, cash, 0},
      {"remove a negative cash amount saturates", [](Account& a) { a.SetCash(INT_MAX); a.RemoveCash(INT_MIN); }, cash, INT_MAX},
      {"add free cash over the cap", [](Account& a) { a.SetFreeCash(79999); a.AddFreeCash(10); }, free, 80000},
      {"set free cash over the cap", [](Account& a) { a.SetFreeCash(INT_MAX); }, free, 80000},
      {"remove free cash below 0", [](Account& a) { a.SetFreeCash(3); a.RemoveFreeCash(4); }, free, 0},
      {"stamina has no cap", [](Account& a) { a.AddStamina(100); }, stamina, 105},
      {"stamina saturates", [](Account& a) { a.SetStamina(INT_MAX); a.AddStamina(1); }, stamina, INT_MAX},
      {"stamina floors at 0", [](Account& a) { a.RemoveStamina(9); }, stamina, 0},
  };
  for (const auto& c : cases) {
    // A new account starts with no gold or cash and with 5 stamina, which is why adding 100
    // stamina must read 105.
    Account a;
    c.act(a);
    EXPECT_EQ(c.read(a), c.expected) << c.name;
  }
}

TEST(Purse, AmountsAreBase64OfTheDecimalText) {
  const struct {
    const char* stored;
    std::optional<int32_t> amount;
  } cases[] = {{"", 0},
               {"0", 0},
               {"MTAw", 100},            // "100"
               {"LTc=", -7},             // "-7"
               {"OTg3NjU0", 987654},
               {"MjE0NzQ4MzY0OA==", std::nullopt},  // "2147483648" does not fit 32 bits
               {"YWJj", std::nullopt},               // "abc"
               {"MTAw=", std::nullopt},              // bad padding
               {"%%%%", std::nullopt}};
  // Empty text and a bare 0 both count as the amount 0, while nullopt means that the text gave no
  // valid amount.
  for (const auto& c : cases) EXPECT_EQ(Account::DecodeAmount(c.stored), c.amount) << c.stored;
  Account a;
  a.SetGold(100);
  EXPECT_EQ(a.m_strGold, "MTAw");
  a.SetCash(-7);
  EXPECT_EQ(a.m_strCash, "LTc=");
  a.m_strGold = "garbage!";  // only a hostile edit gets here; the purse reads 0, never throws
  EXPECT_EQ(a.GetGold(), 0);
}

TEST(Location, IsStoredEncodedAndReadsZeroWhenUnset) {
  Account a;
  EXPECT_EQ(a.GetLocation(), "0");
  a.SetLocation("kr");
  EXPECT_EQ(a.m_strLoc, "a3I=");
  EXPECT_EQ(a.GetLocation(), "kr");
  a.m_strLoc = "";
  EXPECT_EQ(a.GetLocation(), "0");
}

}  // namespace
}  // namespace gw
