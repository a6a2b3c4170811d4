#pragma once

#include <cstdint>
#include <string>

#include "platform/reflect/type_info.h"

namespace gw {

// One leaderboard entry.
struct RankData {
  std::string strRankName;
  int32_t nRank = 0;
  int32_t nRankChar = 0;  // character index 0 to 3
  int32_t nRankLv = 0;
  int32_t nRankScore = 0;
  int32_t nRankKill = 0;
  int32_t nRankTime = 0;  // seconds
};

// The screen size at the start of the process.
struct Resolution {
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  bool bChangeResolution = false;
};

const reflect::TypeInfo& ReflectType(const RankData*);
const reflect::TypeInfo& ReflectType(const Resolution*);

}  // namespace gw
