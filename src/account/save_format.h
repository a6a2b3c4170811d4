#pragma once

// The account as the save file's object graph: the classes, member names, member order
// and member types exactly as a .NET BinaryFormatter writes them for the game's save
// classes, and back. Reading matches members by name and checks every type.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/account.h"
#include "platform/nrbf/graph.h"

namespace gw {

class SaveData;

// The graph is well-formed MS-NRBF but not a save of ours; the message names the field
// ("m_Account.m_Player[2].m_nLevel: expected a 32-bit integer").
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The SaveData graph of an account.
nrbf::Graph AccountToGraph(const Account& account);
// The account in a SaveData graph; throws SaveFormatError.
Account AccountFromGraph(const nrbf::Graph& graph);

// Whole files.
std::vector<uint8_t> EncodeSave(const Account& account);
std::vector<uint8_t> EncodeSave(const SaveData& data);

struct DecodedSave {
  std::shared_ptr<Account> account;  // null on failure
  std::string strError;              // one line
  size_t nErrorOffset = 0;           // byte offset of a format fault (0 for field faults)
  bool bFieldError = false;          // the stream was fine but a field was not ours
  explicit operator bool() const { return account != nullptr; }
};

DecodedSave DecodeSave(std::span<const uint8_t> bytes);

}  // namespace gw
