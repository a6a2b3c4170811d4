#pragma once

#include <cstdint>
#include <string>

#include "data/enums.h"
#include "net/request_catalogue.h"

// The game's requests as one call each: the URL comes from the catalogue, the server
// prefix and device word from the build settings, the identifier from where each
// request takes it (the data manager given: the device's or the account's), and the request
// goes out through the channel with its timer flag.
// Screens call these; none of them formats a URL.
namespace gw {

class DataManager;

// Login: the identifier read from the device, the client version, the device word. No timer.
void SendLoginAccount(const std::string& strDeviceId);
// Version check with the device word. No timer.
void SendCheckVersionUrl();
// The account's identifier and ranking name, the selected character's level and index,
// the account's best results of the day. With the timer.
void SendUpdateRank(const DataManager& data);
// The account's identifier and the ranking type. With the timer.
void SendReadRankList(const DataManager& data, RANK_TYPE eType);
// The account's identifier and the name typed. With the timer.
void SendUpdateName(const DataManager& data, const std::string& strName);

// Reports below carry the data manager's identifier and run without the timer.
void SendUpdateMoney(const DataManager& data, requests::MONEY_TYPE eType, std::int64_t nMoney);
// A cash payment: the free-cash part (even when 0), then the cash part when there is one.
void SendCashPayment(const DataManager& data, const requests::CashPayment& payment);
void SendUpdateStage(const DataManager& data, int nType, int nStage);
void SendCharacterSelect(const DataManager& data, int nType);
void SendInsertCharacter(const DataManager& data, int nType);
void SendUpdateAttendance(const DataManager& data);
void SendUpdateADS(const DataManager& data, ADS_REWARD eType);
void SendUpdateInterADS(const DataManager& data);

}  // namespace gw
