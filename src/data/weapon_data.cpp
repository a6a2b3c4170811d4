/*
 * Loads the weapon rows and looks them up by id, position or name. LoadFromText fills a temporary
 * list and installs it as its last step, so a failed load changes nothing. The getters produced by
 * the macro each search with Find again, so code that needs several fields of one weapon can call
 * Find once.
 */
#include "data/weapon_data.h"

#include "data/table_loader.h"

namespace gw {

void WeaponData::Load(const std::string& folder) { LoadFromText(TableDocument::ReadDocumentFile(folder, DOCUMENT)); }

void WeaponData::LoadFromText(std::string_view xml) {
  TableDocument doc(DOCUMENT, xml);
  std::vector<Weapons> rows;
  doc.ForEachRow("weapon", [&](const pugi::xml_node& n) {
    Weapons w;
    w.nID = doc.AttrInt(n, "id");
    w.strName = doc.AttrString(n, "name");
    w.strPicture = doc.AttrString(n, "pic");
    // Held as a plain int so that the range is checked before the value becomes an enum.
    const int type = doc.AttrInt(n, "type");
    // Only the seven firearm kinds are weapon types; anything else is "no type".
    w.eType = type >= ToInt(WEAPON_TYPE::e_PISTOL) && type <= ToInt(WEAPON_TYPE::e_SNIPER) ? static_cast<WEAPON_TYPE>(type)
                                                                                           : WEAPON_TYPE::e_NONE;
    // Only the exact value 1 sets the flag; a missing attribute reads as 0 and 2 also gives false.
    w.bLimit = doc.AttrInt(n, "limit") == 1;
    w.nMagazine = doc.AttrInt(n, "magazine");
    w.nBullet = doc.AttrInt(n, "bullet");
    w.nDurability = doc.AttrInt(n, "durability");
    w.nExp = doc.AttrInt(n, "exp");
    w.nPrice = doc.AttrInt(n, "price");
    // The defaults from here down repeat those of the Weapons record, so the two places need to
    // change together.
    w.fReload = doc.ChildFloat(n, "reload", 1.0f);
    w.fRefire = doc.ChildFloat(n, "refire", 1.0f);
    w.nDamage = doc.ChildInt(n, "damage", 30);
    w.nDamageRange = doc.ChildInt(n, "range", 10);
    w.fCritical = doc.ChildFloat(n, "critical", 5.0f);
    w.nAccurate = doc.ChildInt(n, "accurate", 70);
    rows.push_back(std::move(w));
  });
  m_Rows = std::move(rows);
}

const Weapons* WeaponData::Find(int nID) const {
  for (const auto& w : m_Rows) {
    if (w.nID == nID) return &w;
  }
  return nullptr;
}

int WeaponData::GetItemCount() const { return static_cast<int>(m_Rows.size()); }

// Takes a row position, not an id: with 12 rows, 0 to 11 are valid and 12 gives 0.
int WeaponData::GetID(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetItemCount()) return 0;
  return m_Rows[static_cast<size_t>(nIndex)].nID;
}

int WeaponData::GetID(const std::string& strName) const {
  for (const auto& w : m_Rows) {
    if (w.strName == strName) return w.nID;
  }
  return 0;
}

// An unknown id gives the last argument, not the loader's default: GetReload returns 1.0 for a row
// without a reload child but 0.0 when no row matches.
#define GW_WEAPON_COLUMN(Type, Getter, field, none) \
  Type WeaponData::Getter(int nID) const {          \
    const Weapons* w = Find(nID);                   \
    return w ? w->field : none;                     \
  }
GW_WEAPON_COLUMN(std::string, GetName, strName, std::string())
GW_WEAPON_COLUMN(std::string, GetPicture, strPicture, std::string())
GW_WEAPON_COLUMN(WEAPON_TYPE, GetType, eType, WEAPON_TYPE::e_NONE)
GW_WEAPON_COLUMN(int, GetPrice, nPrice, 0)
GW_WEAPON_COLUMN(int, GetDurability, nDurability, 0)
GW_WEAPON_COLUMN(int, GetMagazine, nMagazine, 0)
GW_WEAPON_COLUMN(int, GetBullet, nBullet, 0)
GW_WEAPON_COLUMN(int, GetDamage, nDamage, 0)
GW_WEAPON_COLUMN(int, GetDamageRange, nDamageRange, 0)
GW_WEAPON_COLUMN(int, GetAccurate, nAccurate, 0)
GW_WEAPON_COLUMN(float, GetReload, fReload, 0.0f)
GW_WEAPON_COLUMN(float, GetRefire, fRefire, 0.0f)
GW_WEAPON_COLUMN(float, GetCritical, fCritical, 0.0f)
#undef GW_WEAPON_COLUMN

}  // namespace gw
