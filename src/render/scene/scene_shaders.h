#pragma once
// The scene programs' sources: the lit program (in four builds: with and
// without the shadow lookup, with and without the point lights), the
// shadow-map depth program, the full-screen overlay and the anti-aliased copy of
// the world's picture to the frame.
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
extern const char* const kCopyAaFs;
// A source with the point lights switched on.
const std::string& WithLights(const char* source);

}  // namespace gw::render::scene_shaders
