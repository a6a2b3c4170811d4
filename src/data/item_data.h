#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/table_records.h"

namespace gw {

// The item table ("item_data").
class ItemData {
 public:
  static constexpr const char* DOCUMENT = "item_data";

  void Load(const std::string& folder);  // throws DataLoadError; the table is kept on failure
  void LoadFromText(std::string_view xml);

  const std::vector<Items>& Rows() const { return m_Rows; }
  const Items* Find(int nID) const;

  // The first row whose English name, or else whose Korean name, equals the text.
  int GetID(const std::string& strName) const;
  std::string GetName(int nID) const;
  std::string GetNameKr(int nID) const;
  std::string GetPicture(int nID) const;
  std::string GetComment(int nID) const;
  std::string GetComment_kr(int nID) const;
  ITEM_TYPE GetType(int nID) const;
  int GetWidth(int nID) const;
  int GetHeight(int nID) const;
  int GetLevel(int nID) const;
  int GetStack(int nID) const;
  int GetGauge(int nID) const;

 private:
  std::vector<Items> m_Rows;
};

const reflect::TypeInfo& ReflectType(const ItemData*);

}  // namespace gw
