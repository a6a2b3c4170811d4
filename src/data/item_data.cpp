/*
 * Turns the item document into rows and answers lookups by id or name with linear scans. Load
 * passes the file's text to LoadFromText, which builds a complete new list before replacing the
 * old one. The column getters go through Find and give a neutral value for an unknown id.
 */
#include "data/item_data.h"

#include "data/table_loader.h"

namespace gw {

void ItemData::Load(const std::string& folder) { LoadFromText(TableDocument::ReadDocumentFile(folder, DOCUMENT)); }

void ItemData::LoadFromText(std::string_view xml) {
  TableDocument doc(DOCUMENT, xml);
  std::vector<Items> rows;
  doc.ForEachRow("item", [&](const pugi::xml_node& n) {
    Items it;
    it.nID = doc.AttrInt(n, "id");
    it.strName = doc.AttrString(n, "name");
    it.strNamekr = doc.AttrString(n, "name_kr");
    it.strPicture = doc.AttrString(n, "pic");
    it.eType = static_cast<ITEM_TYPE>(doc.AttrInt(n, "type"));  // kept as read, 8 included
    it.nWidth = doc.AttrInt(n, "width");
    it.nHeight = doc.AttrInt(n, "height");
    it.strComment = doc.ChildString(n, "comment", "");
    it.strComment_kr = doc.ChildString(n, "comment_kr", "");
    it.nLevel = doc.ChildInt(n, "level", 0);
    it.nStack = doc.ChildInt(n, "stack", 99);
    it.nGold = doc.ChildInt(n, "gold", 0);
    it.nCash = doc.ChildInt(n, "cash", 0);
    it.nGauge = doc.ChildInt(n, "gauge", 0);
    rows.push_back(std::move(it));
  });
  // Reached only when every row has parsed, because a bad number throws out of the callback and
  // leaves m_Rows untouched. The replacement invalidates pointers obtained earlier from Find.
  m_Rows = std::move(rows);
}

const Items* ItemData::Find(int nID) const {
  for (const auto& it : m_Rows) {
    if (it.nID == nID) return &it;
  }
  return nullptr;
}

// Both names are tested row by row, so a Korean match in row 2 wins over an English match in row
// 5. No match gives 0.
int ItemData::GetID(const std::string& strName) const {
  for (const auto& it : m_Rows) {
    if (it.strName == strName) return it.nID;
    if (it.strNamekr == strName) return it.nID;
  }
  return 0;
}

// The last argument is the answer for an unknown id, which can differ from the loader's default: a
// row without a stack child gives 99 from GetStack, an unknown id gives 0.
#define GW_ITEM_COLUMN(Type, Getter, field, none) \
  Type ItemData::Getter(int nID) const {          \
    const Items* it = Find(nID);                  \
    return it ? it->field : none;                 \
  }
GW_ITEM_COLUMN(std::string, GetName, strName, std::string())
GW_ITEM_COLUMN(std::string, GetNameKr, strNamekr, std::string())
GW_ITEM_COLUMN(std::string, GetPicture, strPicture, std::string())
GW_ITEM_COLUMN(std::string, GetComment, strComment, std::string())
GW_ITEM_COLUMN(std::string, GetComment_kr, strComment_kr, std::string())
GW_ITEM_COLUMN(ITEM_TYPE, GetType, eType, ITEM_TYPE::e_NONE)
GW_ITEM_COLUMN(int, GetWidth, nWidth, 0)
GW_ITEM_COLUMN(int, GetHeight, nHeight, 0)
GW_ITEM_COLUMN(int, GetLevel, nLevel, 0)
GW_ITEM_COLUMN(int, GetStack, nStack, 0)
GW_ITEM_COLUMN(int, GetGauge, nGauge, 0)
#undef GW_ITEM_COLUMN

}  // namespace gw
