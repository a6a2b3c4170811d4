#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/table_records.h"

namespace gw {

// The weapon table ("weapon_data"). Lookups scan in document order and take the first
// matching row; an id no row has gives 0, 0.0 or empty text.
class WeaponData {
 public:
  static constexpr const char* DOCUMENT = "weapon_data";

  // Replace the rows with those of <folder>/weapon_data.xml, or of the given text.
  // Throws DataLoadError; on failure the table is left as it was.
  void Load(const std::string& folder);
  void LoadFromText(std::string_view xml);

  const std::vector<Weapons>& Rows() const { return m_Rows; }
  const Weapons* Find(int nID) const;

  int GetItemCount() const;
  int GetID(int nIndex) const;  // 0 when the position is not below the row count
  int GetID(const std::string& strName) const;
  std::string GetName(int nID) const;
  std::string GetPicture(int nID) const;
  WEAPON_TYPE GetType(int nID) const;
  int GetPrice(int nID) const;
  int GetDurability(int nID) const;
  int GetMagazine(int nID) const;
  int GetBullet(int nID) const;
  int GetDamage(int nID) const;
  int GetDamageRange(int nID) const;
  int GetAccurate(int nID) const;
  float GetReload(int nID) const;
  float GetRefire(int nID) const;
  float GetCritical(int nID) const;

 private:
  std::vector<Weapons> m_Rows;
};

const reflect::TypeInfo& ReflectType(const WeaponData*);

}  // namespace gw
