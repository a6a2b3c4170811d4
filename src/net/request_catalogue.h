#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every URL the game sends to its server is built here and nowhere else. Each builder
// takes the request prefix (the server base address followed by "gravewick/") and plain
// values, and writes the keys in the order the server expects. Text values are
// percent-encoded; numbers are written in decimal.
namespace gw::requests {

// RFC 3986 query encoding: letters, digits and "-._~" stay, every other byte (UTF-8
// included) becomes %XX with upper-case hex; a space is %20.
std::string PercentEncode(std::string_view strText);

std::string LoginAccount(std::string_view strPrefix, std::string_view strDeviceId,
                         std::string_view strVersion, std::string_view strDevice);
std::string CheckVersionUrl(std::string_view strPrefix, std::string_view strDevice);
std::string UpdateRank(std::string_view strPrefix, std::string_view strId,
                       std::string_view strName, int nLevel, int nType, int nScore, int nKill,
                       int nTime);
std::string ReadRankList(std::string_view strPrefix, std::string_view strId, int nOption);
std::string UpdateName(std::string_view strPrefix, std::string_view strId,
                       std::string_view strName);
std::string UpdateMoney(std::string_view strPrefix, std::string_view strId, int nType,
                        std::int64_t nMoney);
std::string UpdateStage(std::string_view strPrefix, std::string_view strId, int nType,
                        int nStage);
std::string CharacterSelect(std::string_view strPrefix, std::string_view strId, int nType);
std::string InsertCharacter(std::string_view strPrefix, std::string_view strId, int nType);
std::string UpdateAttendance(std::string_view strPrefix, std::string_view strId);
std::string UpdateADS(std::string_view strPrefix, std::string_view strId, int nType);
std::string UpdateInterADS(std::string_view strPrefix, std::string_view strId);

// Purses of the updateMoney report.
enum MONEY_TYPE { e_MONEY_GOLD = 0, e_MONEY_CASH = 1, e_MONEY_FREECASH = 2 };

// How a cash price is paid: free cash first, the rest from cash. Both parts are
// reported as spending (free cash always, even when 0; cash only when it was used).
struct CashPayment {
  int nFreeCash = 0;  // taken from free cash
  int nCash = 0;      // taken from cash
};
CashPayment SplitCashPayment(int nPrice, int nFreeCashHeld);

}  // namespace gw::requests
