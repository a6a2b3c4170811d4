#pragma once

// The lobby's side of the graphics rule (data/graphics_rule.h): the names of the levels
// its option menu shows.

#include <string>

#include "data/graphics_rule.h"

namespace gw {

// "Very Low" … "Very High" (or Korean); "" outside 0 to 4.
std::string GraphicsLevelName(int nLevel, bool bKorean);

}  // namespace gw
