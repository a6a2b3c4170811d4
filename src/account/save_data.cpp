#include "account/save_data.h"

namespace gw {

SaveData::SaveData() : m_Account(std::make_shared<Account>()) {}

void SaveData::SetAccount(std::shared_ptr<Account> account) {
  if (account) m_Account = std::move(account);
}

}  // namespace gw
