#pragma once

// The lobby's number rules, kept apart from the screens so they can be checked alone:
// weapon figures at a level, enchant prices and chances, repair prices, body values.

#include <string>

#include "data/enums.h"

namespace gw {

class WeaponData;

// Enchant material item of a weapon type (1101 pistol … 1107 sniper); 0 for other types.
int EnchantMaterialOf(WEAPON_TYPE eType);
// Sprite of that material ("ui_item_Enchant_Pistol" …); "" for other types.
const char* EnchantMaterialSprite(WEAPON_TYPE eType);

// A float in its shortest general form ("1.5", "0.25", "12").
std::string ShortestFloatText(float f);
// A figure worked out in double and rounded to a single once, so a product such as
// 34 x 0.9 is the single nearest 30.6 and prints as "30.6", not "30.599998".
float SingleOf(double value);
// Thousands separators and exactly two decimals ("1.50", "1,234.00").
std::string TwoDecimals(double f);

// What a weapon of the table shows at level L (single precision, integers truncated).
struct WeaponFigures {
  int nBullet = 0;
  int nMagazine = 0;
  float fReload = 0.0f;
  float fRefire = 0.0f;
  int nDamageLow = 0;
  int nDamageHigh = 0;
  int nAccurate = 0;
  float fCritical = 0.0f;
  int nRange = 0;
};
WeaponFigures FiguresAtLevel(const WeaponData& weapons, int nID, int nLevel);

// Enchant prices at level L: gold trunc(P × 1.2^L), cash trunc((P / 10) × 1.2^L),
// material trunc(2 × 1.2^L), each multiplied up in single precision.
struct EnchantPrice {
  int nGold = 0;
  int nCash = 0;
  int nMaterial = 0;
};
EnchantPrice EnchantPriceAt(int nPrice, int nLevel);
// Chance in percent that a gold enchant at level L succeeds: min(100, 120 − 10 L).
int GoldEnchantChance(int nLevel);

// Gold to repair a weapon of price P, full durability M, current D, level L (0 when whole).
int RepairCost(int nPrice, int nMaxDur, int nCurDur, int nLevel);

}  // namespace gw
