#pragma once

#include <cstdint>
#include <string>

#include "data/enums.h"
#include "net/request_catalogue.h"

// The game's requests as one call each: the URL comes from the catalogue, the server
// prefix and device word from the build settings, the identifier from where each
// request takes it, and the request goes out through the channel with its timer flag.
// Screens call these; none of them formats a URL.
namespace gw {

// Login: the identifier read from the device, the client version, the device word. No timer.
void SendLoginAccount(const std::string& strDeviceId);
// Version check with the device word. No timer.
void SendCheckVersionUrl();
// The account's identifier and ranking name, the selected character's level and index,
// the account's best results of the day. With the timer.
void SendUpdateRank();
// The account's identifier and the ranking type. With the timer.
void SendReadRankList(RANK_TYPE eType);
// The account's identifier and the name typed. With the timer.
void SendUpdateName(const std::string& strName);

// Reports below carry the data manager's identifier and run without the timer.
void SendUpdateMoney(requests::MONEY_TYPE eType, std::int64_t nMoney);
// A cash payment: the free-cash part (even when 0), then the cash part when there is one.
void SendCashPayment(const requests::CashPayment& payment);
void SendUpdateStage(int nType, int nStage);
void SendCharacterSelect(int nType);
void SendInsertCharacter(int nType);
void SendUpdateAttendance();
void SendUpdateADS(ADS_REWARD eType);
void SendUpdateInterADS();

}  // namespace gw
