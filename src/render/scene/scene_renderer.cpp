#include "render/scene/scene_renderer.h"

#include "render/gl/gl_check.h"
#include "render/scene/camera_math.h"
#include "render/scene/flat_face_weld.h"
#include "render/scene/scene_shaders.h"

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
using namespace scene_shaders;

namespace {

float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}


}  // namespace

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
  if (m_nPictureFbo != 0) glDeleteFramebuffers(1, &m_nPictureFbo);
  if (m_nPictureColour != 0) glDeleteTextures(1, &m_nPictureColour);
  if (m_nPictureDepth != 0) glDeleteRenderbuffers(1, &m_nPictureDepth);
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
      !m_Depth.Build("depth", kDepthVs, kDepthFs) || !m_Overlay.Build("overlay", kOverlayVs, kOverlayFs) ||
      !m_Copy.Build("copy_aa", kOverlayVs, kCopyAaFs)) {
    return false;
  }
  m_uCopyPicture = m_Copy.Uniform("uPicture");
  m_uCopyScale = m_Copy.Uniform("uScale");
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
  m_bSoftShadows = !options.softShadows;  // so the call below sets the filter
  SetSoftShadows(options.softShadows);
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
  g.full = UploadBuffers(WeldFlatFaces(model.mesh));
  g.coarse = UploadBuffers(WeldFlatFaces(CoarseRigMesh(model.mesh, model.rig.Count())));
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
      HandOver(mesh->indexCount / 3 * count);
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

void SceneRenderer::HandOver(int triangles, bool now) {
  // A software renderer shades a frame's triangles only once it is told to, and until
  // then its raster threads wait while this thread sets up the rest; told every few
  // thousand triangles, they draw one batch while the next is set up. A smaller batch
  // costs more in each batch's own overhead than it gains. To a GPU it is a cheap submit.
  constexpr int kBatchTriangles = 10000;
  m_nTrianglesQueued += triangles;
  if (now || m_nTrianglesQueued >= kBatchTriangles) {
    glFlush();
    m_nTrianglesQueued = 0;
  }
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

void SceneRenderer::SetSoftShadows(bool soft) {
  if (soft == m_bSoftShadows || m_nShadowTex == 0) return;
  m_bSoftShadows = soft;
  // Filtered comparisons soften the edges but cost four lookups a pixel.
  const GLint filter = soft ? GL_LINEAR : GL_NEAREST;
  glBindTexture(GL_TEXTURE_2D, m_nShadowTex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void SceneRenderer::DrawWorld(const RenderScene& scene, int fbw, int fbh) {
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
    // The shadow map is drawn while the main view is set up.
    HandOver(0, true);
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
