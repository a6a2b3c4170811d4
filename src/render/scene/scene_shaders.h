#pragma once
// The scene programs' sources: the lit program (in four builds: with and
// without the shadow lookup, with and without the point lights), the
// shadow-map depth program and the full-screen overlay.
#include "render/gl/shader.h"

#include <string>
#include <vector>

namespace gw::render::scene_shaders {

extern const char* const kLitVs;
extern const char* const kLitShadowFs;
extern const char* const kLitFs;
extern const char* const kDepthVs;
extern const char* const kDepthFs;
extern const char* const kOverlayVs;
extern const char* const kOverlayFs;
// A source with the point lights switched on.
const std::string& WithLights(const char* source);

}  // namespace gw::render::scene_shaders
