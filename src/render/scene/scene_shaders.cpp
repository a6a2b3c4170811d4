#include "render/scene/scene_shaders.h"

#include "render/scene/scene_renderer.h"

#include <map>

namespace gw::render {
namespace scene_shaders {


// Faces are flat, so light is the same across a face: the vertex stage works
// it out and hands it on unchanged across the face (flat), and only the fog
// share, the shadow coordinate and the world position (for the point lights)
// are interpolated. Keeps per-pixel work small on software renderers.
// Vertex colour alpha marks glowing faces: below 0.6 always (lamps, the exit
// beacon), below 0.9 at night only (lit windows).
const char* const kLitVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aJoint;
layout(location = 4) in float iBase;
layout(location = 5) in vec4 iColour;
layout(location = 6) in float iFlags;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform sampler2D uPalette;
uniform vec3 uFog;
uniform vec3 uCamera;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uTint;
uniform float uWindowGlow;
uniform vec3 uRimColour;
flat out vec3 vBase;    // ambient, glow and rim
flat out vec3 vDirect;  // sunlit part, scaled by the shadow test
flat out float vFade;
out float vFog;         // share of the fog colour
out vec3 vShadow;       // shadow-map coordinate and depth
flat out float vBias;   // the face's depth bias: more on faces turned from the light
#ifdef GW_LIGHTS
flat out vec3 vAlbedo;  // for the point lights
flat out vec3 vNormal;
out vec3 vWorld;
#endif
// A joint is the three rows of its affine matrix, in three texel rows of the
// palette (1024 joints across).
void main() {
  int j = int(iBase + aJoint + 0.5);
  ivec2 p = ivec2(j & 1023, (j >> 10) * 3);
  vec4 r0 = texelFetch(uPalette, p, 0);
  vec4 r1 = texelFetch(uPalette, p + ivec2(0, 1), 0);
  vec4 r2 = texelFetch(uPalette, p + ivec2(0, 2), 0);
  vec4 local = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(r0, local), dot(r1, local), dot(r2, local), 1.0);
  vec3 n = normalize(vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal)));
  vec3 colour = aColour.rgb * iColour.rgb * uTint;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vFog = uFog.z > 0.5 ? clamp((length(world.xyz - uCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
  // Sky light from above, a darker bounce from the ground below: faces keep their form in shade.
  vec3 ambient = uAmbient * mix(0.55, 1.1, n.y * 0.5 + 0.5);
  float glow = aColour.a < 0.6 ? 1.0 : (aColour.a < 0.9 ? uWindowGlow : 0.0);
  vBase = colour * ambient + aColour.rgb * iColour.rgb * glow;
  int flags = int(iFlags + 0.5);
  if ((flags & 1) != 0) {
    float facing = 1.0 - abs(dot(n, normalize(uCamera - world.xyz)));
    vBase += uRimColour * (facing * facing * facing * 0.9 + 0.03);
  }
  vFade = (flags & 2) != 0 ? 1.0 : 0.0;
  if ((flags & 4) != 0) {
    // Minimap marks: their own colour, unlit.
    vBase = aColour.rgb * iColour.rgb;
    diffuse = 0.0;
  }
  vDirect = colour * uLightColour * diffuse;
  if ((flags & 8) != 0) {
    // Just hit: washed white, with a trace of its shading so the figure keeps its form.
    vBase = mix(vBase, vec3(1.0), 0.8);
    vDirect *= 0.2;
  }
#ifdef GW_LIGHTS
  vAlbedo = colour;
  vNormal = n;
  vWorld = world.xyz;
#endif
  vec4 l = uLightViewProj * world;
  vShadow = l.xyz / l.w * 0.5 + 0.5;
  // Flat like the light: a face's corners may be shared with faces turned another way.
  vBias = 0.0015 + 0.003 * (1.0 - diffuse);
  gl_Position = uViewProj * world;
}
)";

// What both pixel stages share: the see-through pattern of faded buildings and
// the point lights.
#define GW_LIT_FS_COMMON \
  "flat in vec3 vBase;\n" \
  "flat in vec3 vDirect;\n" \
  "flat in float vFade;\n" \
  "in float vFog;\n" \
  "in vec3 vShadow;\n" \
  "flat in float vBias;\n" \
  "uniform vec3 uFogColour;\n" \
  "layout(location = 0) out vec4 fragColour;\n" \
  "float Opacity() { return vFade > 0.5 ? 0.3 : 1.0; }\n" \
  "#ifdef GW_LIGHTS\n" \
  "flat in vec3 vAlbedo;\n" \
  "flat in vec3 vNormal;\n" \
  "in vec3 vWorld;\n" \
  "uniform int uPointCount;\n" \
  "uniform vec4 uPointPos[8];\n" \
  "uniform vec3 uPointColour[8];\n" \
  "vec3 PointLights() {\n" \
  "  vec3 sum = vec3(0.0);\n" \
  "  for (int i = 0; i < uPointCount; ++i) {\n" \
  "    vec3 d = uPointPos[i].xyz - vWorld;\n" \
  "    float dist = length(d);\n" \
  "    float fall = max(1.0 - dist / uPointPos[i].w, 0.0);\n" \
  "    sum += uPointColour[i] * (fall * fall) * (0.35 + 0.65 * max(dot(vNormal, d / max(dist, 0.001)), 0.0));\n" \
  "  }\n" \
  "  return vAlbedo * sum;\n" \
  "}\n" \
  "#else\n" \
  "vec3 PointLights() { return vec3(0.0); }\n" \
  "#endif\n"

// The shadow test is one lookup, filtered over 2x2 texels when the shadows
// are soft. (Several lookups a pixel, or a branch between them, cost a
// software renderer more than the whole rest of the pixel.) The map keeps a cleared border and the vertex stage
// clamps the depth, so points outside the light's box read as lit without a
// bounds test per pixel. The scene is opaque: alpha is 1.
const char* const kLitShadowFs = GW_LIT_FS_COMMON R"(
uniform sampler2DShadow uShadow;
void main() {
  float lit = 1.0;
  // Deep in the fog the sunlit part is nearly gone: no lookup there.
  if (vDirect.r + vDirect.g + vDirect.b > 0.0 && vFog < 0.85) {
    lit = texture(uShadow, vec3(vShadow.xy, min(vShadow.z - vBias, 1.0)));
  }
  vec3 lights = PointLights();
  fragColour = vec4(mix(vBase + vDirect * lit + lights, uFogColour, vFog), Opacity());
}
)";

// Without shadows the pixel stage only adds the parts and the fog.
const char* const kLitFs = GW_LIT_FS_COMMON R"(
void main() {
  vec3 lights = PointLights();
  fragColour = vec4(mix(vBase + vDirect + lights, uFogColour, vFog), Opacity());
}
)";

const char* const kDepthVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in float aJoint;
layout(location = 4) in float iBase;
uniform mat4 uViewProj;
uniform sampler2D uPalette;
void main() {
  int j = int(iBase + aJoint + 0.5);
  ivec2 p = ivec2(j & 1023, (j >> 10) * 3);
  vec4 local = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(texelFetch(uPalette, p, 0), local), dot(texelFetch(uPalette, p + ivec2(0, 1), 0), local),
                    dot(texelFetch(uPalette, p + ivec2(0, 2), 0), local));
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Depth only: nothing to write but the depth the rasteriser already has.
const char* const kDepthFs = R"(
void main() {}
)";

const char* const kOverlayVs = R"(
void main() {
  // One triangle that covers the screen, no vertex buffer needed.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFs = R"(
uniform vec4 uColour;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = uColour; }
)";


// The world's picture onto the frame, scaled to it, with its edges smoothed. The four
// neighbours give the way brightness changes across an edge; the pixel is blended
// halfway toward its neighbours along the edge (the pair left and right of it on a
// shallow edge, above and below on a steep one, both pairs in between). A stair step
// of a shallow edge becomes a ramp, while the edge stays where it is and as sharp, since
// nothing is taken from across it. Flat areas, where the neighbourhood's brightness
// hardly varies, keep their colour. Five plain reads a pixel and no branch: under a
// software renderer each further read (a filtered one costs several) shows in the
// frame time, and a branch costs both its sides on every pixel anyway.
const char* const kCopyAaFs = R"(
uniform sampler2D uPicture;
uniform vec2 uScale;  // from the frame's pixels to the picture's texels
layout(location = 0) out vec4 fragColour;
void main() {
  ivec2 last = textureSize(uPicture, 0) - 1;
  ivec2 p = min(ivec2(gl_FragCoord.xy * uScale), last);
  vec3 c = texelFetch(uPicture, p, 0).rgb;
  vec3 n = texelFetch(uPicture, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
  vec3 s = texelFetch(uPicture, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
  vec3 e = texelFetch(uPicture, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
  vec3 w = texelFetch(uPicture, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
  // Green stands for brightness.
  float gx = e.g - w.g, gy = n.g - s.g;
  float lo = min(c.g, min(min(n.g, s.g), min(e.g, w.g)));
  float hi = max(c.g, max(max(n.g, s.g), max(e.g, w.g)));
  float alongX = gy * gy / (gx * gx + gy * gy + 1e-6);
  vec3 along = 0.5 * (alongX * (e + w) + (1.0 - alongX) * (n + s));
  // Contrast too small to be an edge: relative in bright areas, absolute in the dark.
  fragColour = vec4(hi - lo < max(0.03, hi * 0.1) ? c : mix(c, along, 0.5), 1.0);
}
)";

// The same programs with the point lights (night scenes, muzzle flashes).
const std::string& WithLights(const char* source) {
  static std::map<const char*, std::string> built;
  auto it = built.find(source);
  if (it == built.end()) it = built.emplace(source, std::string("#define GW_LIGHTS\n") + source).first;
  return it->second;
}

}  // namespace scene_shaders

using namespace scene_shaders;

std::vector<ShaderSource> SceneShaders() {
  return {{"lit", kLitVs, kLitFs},
          {"lit_shadow", kLitVs, kLitShadowFs},
          {"lit_lights", WithLights(kLitVs).c_str(), WithLights(kLitFs).c_str()},
          {"lit_shadow_lights", WithLights(kLitVs).c_str(), WithLights(kLitShadowFs).c_str()},
          {"depth", kDepthVs, kDepthFs},
          {"overlay", kOverlayVs, kOverlayFs},
          {"copy_aa", kOverlayVs, kCopyAaFs}};
}

}  // namespace gw::render
