#pragma once

// Rows of the four data tables. Strings that a document leaves out read as empty text.

#include <cstdint>
#include <string>

#include "data/enums.h"
#include "platform/reflect/type_info.h"

namespace gw {

// One weapon row; the game controller also keeps its per-slot weapon state in this record
// (the "current" fields).
struct Weapons {
  int32_t nID = 0;
  int32_t nLevel = 0;
  int32_t nExp = 0;
  WEAPON_TYPE eType = WEAPON_TYPE::e_NONE;
  std::string strName;
  std::string strPicture;
  std::string strScript;
  int32_t nPrice = 0;
  int32_t nDurability = 0;
  bool bLimit = false;
  int32_t nLimit = 0;
  int32_t nMagazine = 0;
  int32_t nCurrMagazine = 0;
  int32_t nBullet = 0;
  int32_t nCurrBullet = 0;
  float fReload = 1.0f;
  float fRefire = 1.0f;
  int32_t nDamage = 30;
  int32_t nDamageRange = 10;
  float fCritical = 5.0f;
  int32_t nAccurate = 70;
};

struct Items {
  int32_t nID = 0;
  std::string strName;
  std::string strNamekr;
  std::string strPicture;
  ITEM_TYPE eType = ITEM_TYPE::e_NONE;
  std::string strComment;
  std::string strComment_kr;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nLevel = 0;
  int32_t nStack = 99;
  int32_t nGold = 0;
  int32_t nCash = 0;
  int32_t nGauge = 0;
};

struct PlayerStats {
  int32_t nID = 0;
  std::string strName;
  std::string strPicture;
  std::string strComment;
  std::string strComment_kr;
  PRIVATE_WEAPON eType = PRIVATE_WEAPON::e_SHOTGUN;
  int32_t nHP = 0;
  float fEndurance = 0.0f;
  float fSpeed = 0.0f;
};

struct TextLayers {
  int32_t nID = 0;
  std::string strComment;
  std::string strComment_kr;
};

const reflect::TypeInfo& ReflectType(const Weapons*);
const reflect::TypeInfo& ReflectType(const Items*);
const reflect::TypeInfo& ReflectType(const PlayerStats*);
const reflect::TypeInfo& ReflectType(const TextLayers*);

}  // namespace gw
