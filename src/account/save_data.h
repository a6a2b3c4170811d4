#pragma once

#include <memory>
#include <string>

#include "account/account.h"

namespace gw {

// The wrapper whose object graph is the save file. Before every save the caller points it
// at the data manager's account.
class SaveData {
 public:
  SaveData();  // with a fresh account of its own

  std::shared_ptr<Account> m_Account;

  void SetAccount(std::shared_ptr<Account> account);
  Account& GetAccount() { return *m_Account; }
  const Account& GetAccount() const { return *m_Account; }
  std::shared_ptr<Account> GetAccountPtr() const { return m_Account; }
};

const reflect::TypeInfo& ReflectType(const SaveData*);

}  // namespace gw
