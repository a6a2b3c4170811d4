/*
 * Reads the character rows from their document and serves them by id. Load hands the file's text
 * to LoadFromText, and the getters generated at the end each take one field from the row that Find
 * returns.
 */
#include "data/player_data.h"

#include "data/table_loader.h"

namespace gw {

void PlayerData::Load(const std::string& folder) { LoadFromText(TableDocument::ReadDocumentFile(folder, DOCUMENT)); }

void PlayerData::LoadFromText(std::string_view xml) {
  TableDocument doc(DOCUMENT, xml);
  std::vector<PlayerStats> rows;
  doc.ForEachRow("player", [&](const pugi::xml_node& n) {
    PlayerStats p;
    p.nID = doc.AttrInt(n, "id");
    p.strName = doc.AttrString(n, "name");
    p.strPicture = doc.AttrString(n, "pic");
    p.strComment = doc.ChildString(n, "comment", "");
    p.strComment_kr = doc.ChildString(n, "comment_kr", "");
    p.nHP = doc.ChildInt(n, "hp", 0);
    // Endurance and speed are authored as whole numbers and held as floats.
    p.fEndurance = static_cast<float>(doc.ChildInt(n, "endurance", 0));
    // ChildInt accepts whole numbers only, so a speed of 7.5 fails the whole load instead of being
    // rounded.
    p.fSpeed = static_cast<float>(doc.ChildInt(n, "speed", 0));
    rows.push_back(std::move(p));
  });
  // Rows are collected locally first, so an exception while parsing keeps the previous table.
  // Pointers from Find do not survive this line.
  m_Rows = std::move(rows);
}

// With duplicate ids the earliest row in the document wins.
const PlayerStats* PlayerData::Find(int nID) const {
  for (const auto& p : m_Rows) {
    if (p.nID == nID) return &p;
  }
  return nullptr;
}

#define GW_PLAYER_COLUMN(Type, Getter, field, none) \
  Type PlayerData::Getter(int nID) const {          \
    const PlayerStats* p = Find(nID);               \
    return p ? p->field : none;                     \
  }
GW_PLAYER_COLUMN(std::string, GetName, strName, std::string())
GW_PLAYER_COLUMN(std::string, GetComment, strComment, std::string())
GW_PLAYER_COLUMN(std::string, GetComment_kr, strComment_kr, std::string())
GW_PLAYER_COLUMN(int, GetHP, nHP, 0)
GW_PLAYER_COLUMN(float, GetEndurance, fEndurance, 0.0f)
GW_PLAYER_COLUMN(float, GetSpeed, fSpeed, 0.0f)
#undef GW_PLAYER_COLUMN

}  // namespace gw
