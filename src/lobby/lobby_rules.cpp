/*
 * Works out the lobby's weapon figures, prices and chances as plain functions that keep no state.
 * FiguresAtLevel reads base values from the weapon table and scales them; the price and chance
 * functions need only the numbers they are given. Fractions are carried in floating point and cut
 * off only when a result becomes an integer, so the order of the operations is part of the result.
 */
#include "lobby/lobby_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "data/weapon_data.h"
#include "platform/encoding/number_format.h"
#include "account/records.h"

namespace gw {

// The cases run parallel to those of EnchantMaterialSprite, so a new weapon type needs one in
// both.
int EnchantMaterialOf(WEAPON_TYPE eType) {
  switch (eType) {
    case WEAPON_TYPE::e_PISTOL: return 1101;
    case WEAPON_TYPE::e_SHOTGUN: return 1102;
    case WEAPON_TYPE::e_AK47: return 1103;
    case WEAPON_TYPE::e_M4: return 1104;
    case WEAPON_TYPE::e_UZI: return 1105;
    case WEAPON_TYPE::e_RIPLE: return 1106;
    case WEAPON_TYPE::e_SNIPER: return 1107;
    default: return 0;
  }
}

const char* EnchantMaterialSprite(WEAPON_TYPE eType) {
  switch (eType) {
    case WEAPON_TYPE::e_PISTOL: return "ui_item_Enchant_Pistol";
    case WEAPON_TYPE::e_SHOTGUN: return "ui_item_Enchant_Shotgun";
    case WEAPON_TYPE::e_AK47: return "ui_item_Enchant_AK";
    case WEAPON_TYPE::e_M4: return "ui_item_Enchant_AR";
    case WEAPON_TYPE::e_UZI: return "ui_item_Enchant_SMG";
    case WEAPON_TYPE::e_RIPLE: return "ui_item_Enchant_Rifle";
    case WEAPON_TYPE::e_SNIPER: return "ui_item_Enchant_Sniper";
    default: return "";
  }
}

std::string ShortestFloatText(float f) {
  // The fewest digits that read back as the same single, as the platform prints a float.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  // std::to_chars writes no terminating zero, so the string is built from the range up to end.
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

float SingleOf(double value) { return static_cast<float>(value); }

std::string TwoDecimals(double f) { return FormatNumber(f, "N2"); }

WeaponFigures FiguresAtLevel(const WeaponData& weapons, int nID, int nLevel) {
  WeaponFigures w;
  // This comes before l1 is derived, so all figures below follow the same usable level.
  nLevel = UsableWeaponLevel(nLevel);
  const float l1 = static_cast<float>(nLevel - 1);
  w.nBullet = static_cast<int>(static_cast<float>(weapons.GetBullet(nID)) * (1.0f + 0.1f * l1));
  w.nMagazine = weapons.GetMagazine(nID);
  w.fReload = weapons.GetReload(nID) * (1.0f - 0.05f * l1);
  w.fRefire = weapons.GetRefire(nID) * (1.0f - 0.05f * l1);
  const float dmg = static_cast<float>(weapons.GetDamage(nID));
  const float grow = 1.0f + 0.05f * l1;
  // Damage 100 at level 3 has grow 1.1 and shows as 99 to 121.
  w.nDamageLow = static_cast<int>(dmg * 0.9f * grow);
  w.nDamageHigh = static_cast<int>(dmg * 1.1f * grow);
  w.nAccurate = weapons.GetAccurate(nID) + nLevel - 1;
  w.fCritical = SingleOf(static_cast<double>(weapons.GetCritical(nID)) + 0.5 * static_cast<double>(l1));
  w.nRange = weapons.GetDamageRange(nID);
  return w;
}

// Price 1000 at level 2 gives 1440 gold, 144 cash and 2 material (2.88 cut off). Level 0 leaves
// the base prices.
EnchantPrice EnchantPriceAt(int nPrice, int nLevel) {
  float g = static_cast<float>(nPrice);
  float c = static_cast<float>(nPrice / 10);
  float m = 2.0f;
  for (int i = 0; i < nLevel; ++i) {
    g *= 1.2f;
    c *= 1.2f;
    m *= 1.2f;
  }
  return EnchantPrice{static_cast<int>(g), static_cast<int>(c), static_cast<int>(m)};
}

// Levels 1 and 2 give 100, level 3 gives 90 and level 12 gives 0.
int GoldEnchantChance(int nLevel) { return std::min(100, 120 - 10 * nLevel); }

int RepairCost(int nPrice, int nMaxDur, int nCurDur, int nLevel) {
  // Also keeps a full durability of 0 from being divided by below.
  if (nMaxDur <= 0 || nCurDur >= nMaxDur) return 0;
  // Each level above the first adds a fifth of the price. Price 1000, durability 30 of 50, level
  // 3: 1400 / 50 = 28 a point, so 20 points cost 560.
  const float perPoint = (static_cast<float>(nPrice) + static_cast<float>((nLevel - 1) * nPrice) * 0.2f) /
                         static_cast<float>(nMaxDur);
  return static_cast<int>(static_cast<float>(nMaxDur - nCurDur) * perPoint);
}

}  // namespace gw
