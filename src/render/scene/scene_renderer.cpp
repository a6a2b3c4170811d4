#include "render/scene/scene_renderer.h"

#include "render/gl/gl_check.h"
#include "render/scene/camera_math.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <string>

namespace gw::render {
namespace {

// Faces are flat, so light is the same across a face: the vertex stage works
// it out and hands it on unchanged across the face (flat), and only the fog
// share, the shadow coordinate and the world position (for the point lights)
// are interpolated. Keeps per-pixel work small on software renderers.
// Vertex colour alpha marks glowing faces: below 0.6 always (lamps, the exit
// beacon), below 0.9 at night only (lit windows).
const char* kLitVs = R"(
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
out vec3 vShadow;       // shadow-map coordinate and biased depth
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
#ifdef GW_LIGHTS
  vAlbedo = colour;
  vNormal = n;
  vWorld = world.xyz;
#endif
  vec4 l = uLightViewProj * world;
  vShadow = l.xyz / l.w * 0.5 + 0.5;
  vShadow.z = min(vShadow.z - (0.0015 + 0.003 * (1.0 - diffuse)), 1.0);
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
const char* kLitShadowFs = GW_LIT_FS_COMMON R"(
uniform sampler2DShadow uShadow;
void main() {
  float lit = 1.0;
  // Deep in the fog the sunlit part is nearly gone: no lookup there.
  if (vDirect.r + vDirect.g + vDirect.b > 0.0 && vFog < 0.85) {
    lit = texture(uShadow, vShadow);
  }
  vec3 lights = PointLights();
  fragColour = vec4(mix(vBase + vDirect * lit + lights, uFogColour, vFog), Opacity());
}
)";

// Without shadows the pixel stage only adds the parts and the fog.
const char* kLitFs = GW_LIT_FS_COMMON R"(
void main() {
  vec3 lights = PointLights();
  fragColour = vec4(mix(vBase + vDirect + lights, uFogColour, vFog), Opacity());
}
)";

const char* kDepthVs = R"(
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
const char* kDepthFs = R"(
void main() {}
)";

const char* kOverlayVs = R"(
void main() {
  // One triangle that covers the screen, no vertex buffer needed.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayFs = R"(
uniform vec4 uColour;
layout(location = 0) out vec4 fragColour;
void main() { fragColour = uColour; }
)";

float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

// The same programs with the point lights (night scenes, muzzle flashes).
const std::string& WithLights(const char* source) {
  static std::map<const char*, std::string> built;
  auto it = built.find(source);
  if (it == built.end()) it = built.emplace(source, std::string("#define GW_LIGHTS\n") + source).first;
  return it->second;
}

std::vector<ShaderSource> SceneShaders() {
  return {{"lit", kLitVs, kLitFs},
          {"lit_shadow", kLitVs, kLitShadowFs},
          {"lit_lights", WithLights(kLitVs).c_str(), WithLights(kLitFs).c_str()},
          {"lit_shadow_lights", WithLights(kLitVs).c_str(), WithLights(kLitShadowFs).c_str()},
          {"depth", kDepthVs, kDepthFs},
          {"overlay", kOverlayVs, kOverlayFs}};
}

SceneRenderer::~SceneRenderer() {
  // The owner destroys the renderer while its context is still current.
  for (auto& [model, mesh] : m_Meshes) {
    FreeBuffers(mesh.full);
    FreeBuffers(mesh.coarse);
  }
  if (m_nShadowFbo != 0) glDeleteFramebuffers(1, &m_nShadowFbo);
  if (m_nShadowTex != 0) glDeleteTextures(1, &m_nShadowTex);
  if (m_nPaletteTex != 0) glDeleteTextures(1, &m_nPaletteTex);
  if (m_nInstanceVbo != 0) glDeleteBuffers(1, &m_nInstanceVbo);
  if (m_nOverlayVao != 0) glDeleteVertexArrays(1, &m_nOverlayVao);
  if (m_nMsaaFbo != 0) glDeleteFramebuffers(1, &m_nMsaaFbo);
  if (m_nMsaaColour != 0) glDeleteRenderbuffers(1, &m_nMsaaColour);
  if (m_nMsaaDepth != 0) glDeleteRenderbuffers(1, &m_nMsaaDepth);
}

bool SceneRenderer::PrepareMsaa(int width, int height) {
  if (m_nMsaaSamples < 0) return false;  // tried and failed: stay without
  if (m_nMsaaFbo != 0 && width == m_nMsaaWidth && height == m_nMsaaHeight) return true;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int samples = std::min(m_Options.msaaSamples, static_cast<int>(maxSamples));
  if (samples < 2) {
    m_nMsaaSamples = -1;
    return false;
  }
  if (m_nMsaaFbo == 0) {
    glGenFramebuffers(1, &m_nMsaaFbo);
    glGenRenderbuffers(1, &m_nMsaaColour);
    glGenRenderbuffers(1, &m_nMsaaDepth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m_nMsaaColour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, m_nMsaaDepth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, m_nMsaaFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_nMsaaColour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_nMsaaDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    spdlog::warn("multisampled framebuffer incomplete; anti-aliasing is off");
    m_nMsaaSamples = -1;
    return false;
  }
  m_nMsaaWidth = width;
  m_nMsaaHeight = height;
  m_nMsaaSamples = samples;
  return GlCheck("SceneRenderer::PrepareMsaa");
}

void SceneRenderer::MarkOccluders(const RenderScene& scene, const RenderCamera& main) {
  m_Faded.assign(scene.items.size(), 0);
  if (!scene.environment.hasFocus) return;
  // The segment from the camera to the player's chest, tested in each tall
  // model's own box; the last stretch near the player is left out so the
  // ground and whatever the player stands beside stay solid.
  const glm::vec3 target = scene.environment.focus + glm::vec3(0.0f, 1.0f, 0.0f);
  for (size_t i = 0; i < scene.items.size(); ++i) {
    const RenderItem& item = scene.items[i];
    if (item.model == nullptr || !item.model->fadesWhenOccluding) continue;
    const glm::mat4 inv = glm::inverse(item.world);
    const glm::vec3 a = glm::vec3(inv * glm::vec4(main.position, 1.0f));
    const glm::vec3 b = glm::vec3(inv * glm::vec4(target, 1.0f));
    const glm::vec3 d = b - a;
    float t0 = 0.0f, t1 = 0.97f;
    bool hit = true;
    for (int k = 0; k < 3 && hit; ++k) {
      const float lo = item.model->boundsLo[k], hi = item.model->boundsHi[k];
      if (std::fabs(d[k]) < 1e-6f) {
        hit = a[k] >= lo && a[k] <= hi;
        continue;
      }
      float ta = (lo - a[k]) / d[k], tb = (hi - a[k]) / d[k];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      hit = t0 <= t1;
    }
    if (hit) m_Faded[i] = 1;
  }
}

void SceneRenderer::SetPointLights(const LitProgram& lit, const RenderScene& scene, const RenderCamera* main) {
  // The lights nearest to where the main camera looks.
  const glm::vec3 focus = scene.environment.hasFocus ? scene.environment.focus
                          : main != nullptr       ? main->position
                                                  : glm::vec3(0.0f);
  std::vector<std::pair<float, size_t>> order;
  order.reserve(scene.lights.size());
  for (size_t i = 0; i < scene.lights.size(); ++i) {
    const glm::vec3 d = scene.lights[i].position - focus;
    const float gap = glm::length(glm::vec2(d.x, d.z)) - scene.lights[i].range;
    if (gap < 22.0f) order.emplace_back(gap, i);
  }
  std::sort(order.begin(), order.end());
  const int count = std::min(static_cast<int>(order.size()), kMaxPointLights);
  std::array<glm::vec4, kMaxPointLights> pos{};
  std::array<glm::vec3, kMaxPointLights> colour{};
  for (int i = 0; i < count; ++i) {
    const PointLight& l = scene.lights[order[static_cast<size_t>(i)].second];
    pos[static_cast<size_t>(i)] = glm::vec4(l.position, std::max(l.range, 0.1f));
    colour[static_cast<size_t>(i)] = l.colour;
  }
  glUniform1i(lit.uPointCount, count);
  glUniform4fv(lit.uPointPos, kMaxPointLights, glm::value_ptr(pos[0]));
  glUniform3fv(lit.uPointColour, kMaxPointLights, glm::value_ptr(colour[0]));
}

bool SceneRenderer::LitProgram::Build(const char* name, const char* vertex, const char* fragment) {
  if (!program.Build(name, vertex, fragment)) return false;
  uViewProj = program.Uniform("uViewProj");
  uPalette = program.Uniform("uPalette");
  uLightVp = program.Uniform("uLightViewProj");
  uLightDir = program.Uniform("uLightDir");
  uLightColour = program.Uniform("uLightColour");
  uAmbient = program.Uniform("uAmbient");
  uFogColour = program.Uniform("uFogColour");
  uFog = program.Uniform("uFog");
  uCamera = program.Uniform("uCamera");
  uShadow = program.Uniform("uShadow");
  uTint = program.Uniform("uTint");
  uWindowGlow = program.Uniform("uWindowGlow");
  uRimColour = program.Uniform("uRimColour");
  uPointCount = program.Uniform("uPointCount");
  uPointPos = program.Uniform("uPointPos");
  uPointColour = program.Uniform("uPointColour");
  return true;
}

bool SceneRenderer::Init(const RendererOptions& options) {
  m_Options = options;
  m_Options.shadowInterval = std::max(1, options.shadowInterval);
  if (!m_Lit.Build("lit", kLitVs, kLitFs) || !m_LitShadowed.Build("lit_shadow", kLitVs, kLitShadowFs) ||
      !m_LitLights.Build("lit_lights", WithLights(kLitVs).c_str(), WithLights(kLitFs).c_str()) ||
      !m_LitShadowedLights.Build("lit_shadow_lights", WithLights(kLitVs).c_str(), WithLights(kLitShadowFs).c_str()) ||
      !m_Depth.Build("depth", kDepthVs, kDepthFs) || !m_Overlay.Build("overlay", kOverlayVs, kOverlayFs)) {
    return false;
  }
  m_uDepthViewProj = m_Depth.Uniform("uViewProj");
  m_uDepthPalette = m_Depth.Uniform("uPalette");
  m_uOverlayColour = m_Overlay.Uniform("uColour");

  m_nShadowSize = std::clamp(options.shadowMapSize, 256, 4096);
  glGenTextures(1, &m_nShadowTex);
  glBindTexture(GL_TEXTURE_2D, m_nShadowTex);
  // 16-bit depth: plenty for a box some 70 units deep, and a software
  // renderer reads and compares it much faster than 24-bit depth.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, m_nShadowSize, m_nShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // Filtered comparisons soften the edges but cost four lookups a pixel.
  const GLint filter = options.softShadows ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m_nShadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_nShadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_nShadowTex, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    spdlog::warn("shadow framebuffer incomplete; shadows are off");
    glDeleteFramebuffers(1, &m_nShadowFbo);
    m_nShadowFbo = 0;
  }
  glGenTextures(1, &m_nPaletteTex);
  glBindTexture(GL_TEXTURE_2D, m_nPaletteTex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenBuffers(1, &m_nInstanceVbo);
  glGenVertexArrays(1, &m_nOverlayVao);
  return GlCheck("SceneRenderer::Init");
}

SceneRenderer::GpuBuffers SceneRenderer::UploadBuffers(const RigMesh& mesh) {
  GpuBuffers g;
  if (mesh.Empty()) return g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, joint)));
  // Per-instance attributes; their pointers are set per draw (no base instance in GL 3.3 / ES 3.0).
  glEnableVertexAttribArray(4);
  glVertexAttribDivisor(4, 1);
  glEnableVertexAttribArray(5);
  glVertexAttribDivisor(5, 1);
  glEnableVertexAttribArray(6);
  glVertexAttribDivisor(6, 1);
  glBindVertexArray(0);
  g.indexCount = static_cast<int>(mesh.indices.size());
  return g;
}

void SceneRenderer::FreeBuffers(GpuBuffers& g) {
  if (g.vao != 0) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo != 0) glDeleteBuffers(1, &g.vbo);
  if (g.ibo != 0) glDeleteBuffers(1, &g.ibo);
  g = GpuBuffers{};
}

const SceneRenderer::GpuMesh* SceneRenderer::Upload(const Model& model) {
  auto it = m_Meshes.find(&model);
  if (it != m_Meshes.end()) return &it->second;
  if (model.mesh.Empty()) return nullptr;
  GpuMesh g;
  g.full = UploadBuffers(model.mesh);
  g.coarse = UploadBuffers(CoarseRigMesh(model.mesh, model.rig.Count()));
  return &m_Meshes.emplace(&model, g).first->second;
}

void SceneRenderer::Forget(const Model* model) {
  auto it = m_Meshes.find(model);
  if (it != m_Meshes.end()) {
    FreeBuffers(it->second.full);
    FreeBuffers(it->second.coarse);
    m_Meshes.erase(it);
  }
  m_RestJoints.erase(model);
}

const RenderCamera* SceneRenderer::MainCamera(const RenderScene& scene) {
  const RenderCamera* best = nullptr;
  float bestArea = -1.0f;
  for (const RenderCamera& c : scene.cameras) {
    if (!c.enabled) continue;
    const float area = std::clamp(c.viewport.z, 0.0f, 1.0f) * std::clamp(c.viewport.w, 0.0f, 1.0f);
    if (area > bestArea + 1e-6f || (std::fabs(area - bestArea) <= 1e-6f && best && c.depth < best->depth)) {
      best = &c;
      bestArea = area;
    }
  }
  return best;
}

glm::mat4 SceneRenderer::LightMatrix(const RenderScene& scene, const RenderCamera& main) const {
  // Fit the shadow box around what the main camera looks at: the point where
  // its view meets the ground (however high the camera is, as long as that
  // point is drawn), or a little ahead when it looks at the sky.
  const glm::vec3 forward = main.rotation * glm::vec3(0, 0, 1);
  const float reach = std::min(FarthestCull(main), 60.0f);
  glm::vec3 focus = main.position + forward * (reach * 0.4f);
  if (forward.y < -0.05f) {
    const float t = -main.position.y / forward.y;
    if (t > 0.0f && t < FarthestCull(main)) focus = main.position + forward * t;
  }
  // Half the reach around a point a little beyond the focus: the ground near
  // the camera's lower edge and out to where the fog thickens. Farther
  // shadows fade into the fog, so the texels go where they are seen.
  const float radius = std::max(8.0f, reach * 0.5f);
  glm::vec3 flat(forward.x, 0.0f, forward.z);
  if (glm::length(flat) > 1e-3f) focus += glm::normalize(flat) * (radius * 0.25f);
  glm::vec3 dir = scene.environment.lightDirection;
  if (glm::length(dir) < 1e-6f) dir = glm::vec3(0, -1, 0);
  dir = glm::normalize(dir);
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Snap the box to whole texels so shadows do not shimmer as the camera moves.
  const glm::mat4 view = glm::lookAt(focus - dir * (radius * 2.0f), focus, up);
  const float texel = 2.0f * radius / static_cast<float>(std::max(m_nShadowSize, 1));
  glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
  const glm::vec2 snap = glm::vec2(std::round(origin.x / texel) * texel - origin.x,
                                   std::round(origin.y / texel) * texel - origin.y);
  const glm::mat4 snapped = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * view;
  return glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f) * snapped;
}

void SceneRenderer::BuildPalette(const RenderScene& scene) {
  m_Palette.clear();
  m_ItemBase.assign(scene.items.size(), -1);
  for (size_t i = 0; i < scene.items.size(); ++i) {
    const RenderItem& item = scene.items[i];
    if (item.model == nullptr || item.model->mesh.Empty()) continue;
    m_ItemBase[i] = static_cast<int>(m_Palette.size());
    if (item.jointCount > 0 && item.jointFirst >= 0 &&
        static_cast<size_t>(item.jointFirst) + static_cast<size_t>(item.jointCount) <= scene.jointPool.size()) {
      const int count = std::min(item.jointCount, kMaxJoints);
      for (int j = 0; j < count; ++j) {
        m_Palette.push_back(item.world * scene.jointPool[static_cast<size_t>(item.jointFirst + j)]);
      }
      // Vertices of joints the pose left out fall back to the model's origin.
      for (int j = count; j < item.model->rig.Count() && j < kMaxJoints; ++j) m_Palette.push_back(item.world);
    } else {
      auto rest = m_RestJoints.find(item.model);
      if (rest == m_RestJoints.end()) {
        rest = m_RestJoints.emplace(item.model, JointMatrices(item.model->rig, Pose{})).first;
      }
      if (rest->second.empty()) {
        m_Palette.push_back(item.world);
      } else {
        for (const glm::mat4& j : rest->second) m_Palette.push_back(item.world * j);
      }
    }
  }
  if (m_Palette.empty()) m_Palette.push_back(glm::mat4(1.0f));
  // Each block of 1024 joints is three texel rows: the rows of their affine
  // matrices (the fourth row is always 0 0 0 1).
  constexpr size_t kPerBlock = 1024;
  const size_t blocks = (m_Palette.size() + kPerBlock - 1) / kPerBlock;
  m_PaletteRows.assign(blocks * 3 * kPerBlock, glm::vec4(0.0f));
  for (size_t j = 0; j < m_Palette.size(); ++j) {
    const glm::mat4& m = m_Palette[j];
    const size_t base = (j / kPerBlock) * 3 * kPerBlock + j % kPerBlock;
    for (int r = 0; r < 3; ++r) m_PaletteRows[base + static_cast<size_t>(r) * kPerBlock] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
  }
  const int rows = static_cast<int>(blocks * 3);
  glBindTexture(GL_TEXTURE_2D, m_nPaletteTex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (rows > m_nPaletteRows) {
    m_nPaletteRows = std::max(rows, m_nPaletteRows * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(kPerBlock), m_nPaletteRows, 0, GL_RGBA, GL_FLOAT,
                 nullptr);
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(kPerBlock), rows, GL_RGBA, GL_FLOAT,
                  m_PaletteRows.data());
}

void SceneRenderer::DrawPass(const RenderScene& scene, const RenderCamera* camera, const glm::mat4& vp,
                             bool shadowPass, bool mainCamera, float coarseBeyond) {
  // Pick what this pass sees, then draw it grouped by model.
  m_Visible.clear();
  for (size_t i = 0; i < scene.items.size(); ++i) {
    if (m_ItemBase[i] < 0) continue;
    const RenderItem& item = scene.items[i];
    if (shadowPass && (!item.castShadow || !item.model->castsShadow)) continue;
    // Minimap marks are for the minimap camera alone, and it draws nothing else.
    const bool mark = (item.flags & kItemMinimap) != 0;
    if (mark != (camera != nullptr && camera->minimap)) continue;
    const glm::vec3 centre = glm::vec3(item.world * glm::vec4(item.model->boundsCentre, 1.0f));
    const float radius = item.model->boundsRadius * MaxScale(item.world);
    bool visible;
    if (camera != nullptr) {
      visible = IsVisible(*camera, vp, item.layer, centre, radius);
    } else {
      // The light's box: only its side planes, casters above it still count.
      const glm::vec4 c = vp * glm::vec4(centre, 1.0f);
      const float r = radius * std::max(std::fabs(vp[0][0]), std::fabs(vp[1][1]));
      visible = std::fabs(c.x) <= 1.0f + r && std::fabs(c.y) <= 1.0f + r;
    }
    if (!visible) {
      if (!shadowPass) ++m_Stats.itemsCulled;
      continue;
    }
    // Entries carry the item and, in the lowest bit, whether its coarse stand-in is drawn.
    const bool far = coarseBeyond <= 0.0f ||
                     (camera != nullptr && glm::length(centre - camera->position) - radius > coarseBeyond);
    m_Visible.push_back(static_cast<int>(i) * 2 + (far && item.model->rig.Count() > 1 ? 1 : 0));
  }
  // Grouped by model, small models first: bodies and props stand in front of
  // the buildings and the ground, so drawing those last lets the depth test
  // skip most of their pixels.
  const auto itemOf = [&](int v) -> const RenderItem& { return scene.items[static_cast<size_t>(v >> 1)]; };
  // Faded items go last, blended over what is behind them.
  const auto faded = [&](int v) { return !shadowPass && m_Faded[static_cast<size_t>(v >> 1)] != 0; };
  std::stable_sort(m_Visible.begin(), m_Visible.end(), [&](int a, int b) {
    if (faded(a) != faded(b)) return faded(b);
    const Model* ma = itemOf(a).model;
    const Model* mb = itemOf(b).model;
    if (ma->boundsRadius != mb->boundsRadius) return ma->boundsRadius < mb->boundsRadius;
    if (ma != mb) return ma < mb;
    return (a & 1) < (b & 1);
  });
  m_Instances.clear();
  for (int v : m_Visible) {
    const RenderItem& item = itemOf(v);
    m_Instances.push_back(Instance{static_cast<float>(m_ItemBase[static_cast<size_t>(v >> 1)]),
                                   static_cast<float>(item.flags | (m_Faded[static_cast<size_t>(v >> 1)] != 0 ? kItemFaded : 0)),
                                   {item.colour.r, item.colour.g, item.colour.b, item.colour.a}});
  }
  if (m_Instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, m_nInstanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Instances.size() * sizeof(Instance)), m_Instances.data(),
               GL_STREAM_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  size_t first = 0;
  bool blending = false;
  while (first < m_Visible.size()) {
    const Model* model = itemOf(m_Visible[first]).model;
    const bool coarse = (m_Visible[first] & 1) != 0;
    size_t last = first + 1;
    const bool see = faded(m_Visible[first]);
    while (last < m_Visible.size() && itemOf(m_Visible[last]).model == model && ((m_Visible[last] & 1) != 0) == coarse &&
           faded(m_Visible[last]) == see) {
      ++last;
    }
    if (see && !blending) {
      // See-through, without writing depth: the player behind still shows.
      blending = true;
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
    }
    const GpuMesh* gpu = Upload(*model);
    if (gpu != nullptr) {
      const GpuBuffers* mesh = &gpu->For(coarse);
      glBindVertexArray(mesh->vao);
      glBindBuffer(GL_ARRAY_BUFFER, m_nInstanceVbo);
      const size_t offset = first * sizeof(Instance);
      glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(Instance, base)));
      glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(Instance, colour)));
      glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(Instance, flags)));
      const auto count = static_cast<GLsizei>(last - first);
      glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
      ++m_Stats.drawCalls;
      if (!shadowPass) {
        m_Stats.itemsDrawn += count;
        m_Stats.triangles += mesh->indexCount / 3 * count;
        if (mainCamera && model->rig.Count() > 1) m_Stats.posedOnMainCamera += count;
      }
    }
    first = last;
  }
  if (blending) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

void SceneRenderer::DrawOverlay(const glm::vec4& colour) {
  if (colour.a <= 0.0f) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m_Overlay.Use();
  glUniform4fv(m_uOverlayColour, 1, glm::value_ptr(colour));
  glBindVertexArray(m_nOverlayVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void SceneRenderer::SetShadowMapSize(int size) {
  size = std::clamp(size, 256, 4096);
  if (size == m_nShadowSize || m_nShadowTex == 0) return;
  m_nShadowSize = size;
  glBindTexture(GL_TEXTURE_2D, m_nShadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  m_bShadowValid = false;
}

void SceneRenderer::Render(const RenderScene& scene, int fbw, int fbh) {
  m_Stats = SceneStats{};
  if (!m_Lit.program.Valid() || fbw <= 0 || fbh <= 0) return;
  const RenderEnvironment& env = scene.environment;
  const RenderCamera* main = MainCamera(scene);
  GLint target = 0;  // the window or an offscreen target: come back to it after the shadow pass
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  BuildPalette(scene);
  if (main != nullptr) {
    MarkOccluders(scene, *main);
  } else {
    m_Faded.assign(scene.items.size(), 0);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, m_nPaletteTex);

  const bool shadows = m_Options.shadows && env.shadows && m_nShadowFbo != 0 && main != nullptr;
  if (!shadows) m_bShadowValid = false;
  if (shadows && (!m_bShadowValid || ++m_nShadowAge >= m_Options.shadowInterval)) {
    m_ShadowVp = LightMatrix(scene, *main);
    m_bShadowValid = true;
    m_nShadowAge = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, m_nShadowFbo);
    glViewport(0, 0, m_nShadowSize, m_nShadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Casters never touch the outermost texels, so lookups clamped to the
    // edge from outside the box find nothing in the way.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, m_nShadowSize - 2, m_nShadowSize - 2);
    // Only faces turned to the light: half the triangles, and our solids are
    // closed. The light's view has no mirror, so outward faces wind the other way.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    m_Depth.Use();
    glUniform1i(m_uDepthPalette, 1);
    glUniformMatrix4fv(m_uDepthViewProj, 1, GL_FALSE, glm::value_ptr(m_ShadowVp));
    DrawPass(scene, nullptr, m_ShadowVp, true, false, 0.0f);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    GlCheck("shadow pass");
  }

  // The world is drawn into the multisampled picture and resolved into the
  // target at the end.
  const bool msaa = m_Options.msaaSamples > 1 && PrepareMsaa(fbw, fbh);
  if (msaa) glBindFramebuffer(GL_FRAMEBUFFER, m_nMsaaFbo);
  glViewport(0, 0, fbw, fbh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  std::vector<const RenderCamera*> order;
  for (const RenderCamera& c : scene.cameras) {
    if (c.enabled) order.push_back(&c);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const RenderCamera* a, const RenderCamera* b) { return a->depth < b->depth; });
  // The first camera clears the whole frame when it covers it; otherwise the
  // frame is cleared to black first.
  const bool firstCoversAll = !order.empty() && order.front()->clearColour && order.front()->viewport.x <= 0.0f &&
                              order.front()->viewport.y <= 0.0f && order.front()->viewport.x + order.front()->viewport.z >= 1.0f &&
                              order.front()->viewport.y + order.front()->viewport.w >= 1.0f;
  if (!firstCoversAll) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  const bool lights = !scene.lights.empty();
  const LitProgram& lit = lights ? (shadows ? m_LitShadowedLights : m_LitLights) : (shadows ? m_LitShadowed : m_Lit);
  lit.program.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_nShadowTex);
  glUniform1i(lit.uShadow, 0);
  glUniform1i(lit.uPalette, 1);
  glUniformMatrix4fv(lit.uLightVp, 1, GL_FALSE, glm::value_ptr(m_ShadowVp));
  const glm::vec3 lightDir = glm::length(env.lightDirection) > 1e-6f ? glm::normalize(env.lightDirection)
                                                                     : glm::vec3(0, -1, 0);
  glUniform3fv(lit.uLightDir, 1, glm::value_ptr(lightDir));
  glUniform3fv(lit.uLightColour, 1, glm::value_ptr(env.lightColour));
  glUniform3fv(lit.uAmbient, 1, glm::value_ptr(env.ambient));
  const glm::vec3 fogColour = env.fogColour * env.tint;
  glUniform3fv(lit.uFogColour, 1, glm::value_ptr(fogColour));
  glUniform3fv(lit.uTint, 1, glm::value_ptr(env.tint));
  glUniform1f(lit.uWindowGlow, env.windowGlow);
  // A warm rim by day, a cool one at night: the player reads against either.
  const glm::vec3 rim = env.windowGlow > 0.5f ? glm::vec3(0.45f, 0.62f, 1.0f) : glm::vec3(1.0f, 0.72f, 0.3f);
  glUniform3fv(lit.uRimColour, 1, glm::value_ptr(rim));
  if (lights) SetPointLights(lit, scene, main);

  bool first = true;
  for (const RenderCamera* camera : order) {
    const PixelRect r = ViewportPixels(*camera, fbw, fbh);
    if (r.width <= 0 || r.height <= 0) continue;
    glViewport(r.x, r.y, r.width, r.height);
    const bool whole = first && firstCoversAll;
    first = false;
    if (whole) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      glScissor(r.x, r.y, r.width, r.height);
    }
    if (camera->clearColour) {
      const glm::vec3 bg = glm::vec3(camera->background) * env.tint;
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    const float aspect = static_cast<float>(r.width) / static_cast<float>(r.height);
    const glm::mat4 vp = ProjectionMatrix(*camera, aspect) * ViewMatrix(*camera);
    const float fogEnd = FarthestCull(*camera);
    const bool fog = env.fog && camera->fog;
    const glm::vec3 fogParams(fogEnd * std::clamp(env.fogStartShare, 0.0f, 0.99f), fogEnd, fog ? 1.0f : 0.0f);
    glUniform3fv(lit.uFog, 1, glm::value_ptr(fogParams));
    glUniform3fv(lit.uCamera, 1, glm::value_ptr(camera->position));
    glUniformMatrix4fv(lit.uViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our faces wind outward in the left-handed world; the view's z mirror
    // turns that into clockwise on screen.
    glFrontFace(GL_CW);
    // Small views (the minimap) show bodies a few pixels tall: the coarse
    // stand-ins look the same there for half the triangles.
    // In the main view, bodies well into the fog are a few dozen pixels of
    // faded colour: the stand-ins from there on.
    const bool small = camera != main && r.width * r.height * 8 < fbw * fbh;
    const float fogStart = fogParams.x, fogSpan = fogParams.y - fogParams.x;
    const float coarseBeyond = small ? 0.0f : fog ? fogStart + fogSpan * 0.1f : std::numeric_limits<float>::max();
    DrawPass(scene, camera, vp, false, camera == main, coarseBeyond);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  if (msaa) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_nMsaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, fbw, fbh, 0, 0, fbw, fbh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    GlCheck("resolve");
  }
  glViewport(0, 0, fbw, fbh);
  DrawOverlay(env.overlay);
  glActiveTexture(GL_TEXTURE0);
  GlCheck("scene pass");
}

}  // namespace gw::render
