#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/table_records.h"

namespace gw {

// The character table ("player_data"): the four playable characters, ids 1001 to 1004.
class PlayerData {
 public:
  static constexpr const char* DOCUMENT = "player_data";

  void Load(const std::string& folder);  // throws DataLoadError; the table is kept on failure
  void LoadFromText(std::string_view xml);

  const std::vector<PlayerStats>& Rows() const { return m_Rows; }
  const PlayerStats* Find(int nID) const;

  std::string GetName(int nID) const;
  std::string GetComment(int nID) const;
  std::string GetComment_kr(int nID) const;
  int GetHP(int nID) const;
  float GetEndurance(int nID) const;
  float GetSpeed(int nID) const;

 private:
  std::vector<PlayerStats> m_Rows;
};

const reflect::TypeInfo& ReflectType(const PlayerData*);

}  // namespace gw
