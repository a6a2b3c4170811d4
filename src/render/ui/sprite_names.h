#pragma once
// Every sprite name the shipped game can show: those its layouts name, the weapon and
// item pictures of its tables, and the families its code builds by number (digits,
// faces, stage previews, reward icons). The art tool paints exactly these; a test
// checks the atlas holds them all.
#include <set>
#include <string>

namespace gw::render {

// `assetsDir` is the assets folder (layouts under ui/, tables under data/). False with
// `error` when a file cannot be read.
bool ShippedSpriteNames(const std::string& assetsDir, std::set<std::string>& names, std::string& error);

}  // namespace gw::render
