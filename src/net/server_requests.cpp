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

std::string ReportId() { return DataManager::Instance().GetIdentifier(); }

std::string AccountId() {
  return DataManager::Instance().GetAccount().m_strdeviceUniqueIdentifier.value_or("");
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

void SendUpdateRank() {
  Account& account = DataManager::Instance().GetAccount();
  Send(requests::UpdateRank(RequestPrefix(), AccountId(), account.m_strName,
                            account.GetPlayer().m_nLevel, account.m_nCharSelectSlot,
                            account.m_nScore, account.m_nKills, account.m_nTime),
       kTimed);
}

void SendReadRankList(RANK_TYPE eType) {
  Send(requests::ReadRankList(RequestPrefix(), AccountId(), static_cast<int>(eType)), kTimed);
}

void SendUpdateName(const std::string& strName) {
  Send(requests::UpdateName(RequestPrefix(), AccountId(), strName), kTimed);
}

void SendUpdateMoney(requests::MONEY_TYPE eType, std::int64_t nMoney) {
  Send(requests::UpdateMoney(RequestPrefix(), ReportId(), eType, nMoney), kUntimed);
}

void SendCashPayment(const requests::CashPayment& payment) {
  SendUpdateMoney(requests::e_MONEY_FREECASH, -static_cast<std::int64_t>(payment.nFreeCash));
  if (payment.nCash > 0)
    SendUpdateMoney(requests::e_MONEY_CASH, -static_cast<std::int64_t>(payment.nCash));
}

void SendUpdateStage(int nType, int nStage) {
  Send(requests::UpdateStage(RequestPrefix(), ReportId(), nType, nStage), kUntimed);
}

void SendCharacterSelect(int nType) {
  Send(requests::CharacterSelect(RequestPrefix(), ReportId(), nType), kUntimed);
}

void SendInsertCharacter(int nType) {
  Send(requests::InsertCharacter(RequestPrefix(), ReportId(), nType), kUntimed);
}

void SendUpdateAttendance() {
  Send(requests::UpdateAttendance(RequestPrefix(), ReportId()), kUntimed);
}

void SendUpdateADS(ADS_REWARD eType) {
  Send(requests::UpdateADS(RequestPrefix(), ReportId(), static_cast<int>(eType)), kUntimed);
}

void SendUpdateInterADS() {
  Send(requests::UpdateInterADS(RequestPrefix(), ReportId()), kUntimed);
}

}  // namespace gw
