/*
 * Turns game state into server requests. Each sender gathers its values, lets the catalogue build
 * the URL on the current prefix and passes it to Send, which hands it to the PHP channel. The
 * senders differ mainly in where the identifier comes from and in whether the no-answer timer
 * runs. They return nothing, so a caller learns no outcome here.
 */
#include "net/server_requests.h"

#include "data/constants.h"
#include "data/data_manager.h"
#include "net/php.h"
#include "net/server_link.h"
#include "platform/settings/build_settings.h"

namespace gw {

namespace {

constexpr bool kTimed = false;  // SendPacket's bLog: false runs the no-answer timer
constexpr bool kUntimed = true;

void Send(const std::string& strUrl, bool bLog) { PHP::Instance()->SendPacket(strUrl, bLog); }

std::string ReportId(const DataManager& data) { return data.GetIdentifier(); }

// Identifier for the rank, ranking list and rename requests; the other reports use ReportId, so
// the two are not interchangeable. The field is optional, and value_or lets the request go out
// even when it is unset.
std::string AccountId(const DataManager& data) {
  return data.GetAccount().m_strdeviceUniqueIdentifier.value_or("");
}

}  // namespace

void SendLoginAccount(const std::string& strDeviceId) {
  Send(requests::LoginAccount(RequestPrefix(), strDeviceId, Protocol::VERSION,
                              CurrentBuildSettings().strDevice),
       kUntimed);
}

void SendCheckVersionUrl() {
  Send(requests::CheckVersionUrl(RequestPrefix(), CurrentBuildSettings().strDevice), kUntimed);
}

void SendUpdateRank(const DataManager& data) {
  const Account& account = data.GetAccount();
  // The selected slot serves twice: it finds the player whose level is sent and is itself sent as
  // the type, so both values describe the same character.
  Send(requests::UpdateRank(RequestPrefix(), AccountId(data), account.m_strName,
                            account.GetPlayer(account.m_nCharSelectSlot).m_nLevel, account.m_nCharSelectSlot,
                            account.m_nScore, account.m_nKills, account.m_nTime),
       kTimed);
}

void SendReadRankList(const DataManager& data, RANK_TYPE eType) {
  Send(requests::ReadRankList(RequestPrefix(), AccountId(data), static_cast<int>(eType)), kTimed);
}

void SendUpdateName(const DataManager& data, const std::string& strName) {
  Send(requests::UpdateName(RequestPrefix(), AccountId(data), strName), kTimed);
}

void SendUpdateMoney(const DataManager& data, requests::MONEY_TYPE eType, std::int64_t nMoney) {
  Send(requests::UpdateMoney(RequestPrefix(), ReportId(data), eType, nMoney), kUntimed);
}

// Spending is reported as negative amounts. A payment of 50 free cash and 70 cash sends -50 with
// type 2, then -70 with type 1. Widening to 64 bits comes before the minus, so even the lowest int
// can be negated.
void SendCashPayment(const DataManager& data, const requests::CashPayment& payment) {
  SendUpdateMoney(data, requests::e_MONEY_FREECASH, -static_cast<std::int64_t>(payment.nFreeCash));
  if (payment.nCash > 0)
    SendUpdateMoney(data, requests::e_MONEY_CASH, -static_cast<std::int64_t>(payment.nCash));
}

void SendUpdateStage(const DataManager& data, int nType, int nStage) {
  Send(requests::UpdateStage(RequestPrefix(), ReportId(data), nType, nStage), kUntimed);
}

void SendCharacterSelect(const DataManager& data, int nType) {
  Send(requests::CharacterSelect(RequestPrefix(), ReportId(data), nType), kUntimed);
}

void SendInsertCharacter(const DataManager& data, int nType) {
  Send(requests::InsertCharacter(RequestPrefix(), ReportId(data), nType), kUntimed);
}

void SendUpdateAttendance(const DataManager& data) {
  Send(requests::UpdateAttendance(RequestPrefix(), ReportId(data)), kUntimed);
}

// The enum's number goes into the URL, so renumbering ADS_REWARD changes what the server receives.
void SendUpdateADS(const DataManager& data, ADS_REWARD eType) {
  Send(requests::UpdateADS(RequestPrefix(), ReportId(data), static_cast<int>(eType)), kUntimed);
}

void SendUpdateInterADS(const DataManager& data) {
  Send(requests::UpdateInterADS(RequestPrefix(), ReportId(data)), kUntimed);
}

}  // namespace gw
