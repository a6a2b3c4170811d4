// The renderer's multisampled picture, the see-through test for buildings in
// front of the player, and the choice of point lights.
#include "render/scene/scene_renderer.h"

#include "render/gl/gl_check.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace gw::render {

// The buffers are rebuilt only when the size changes. A negative m_nMsaaSamples records a failure,
// so later frames return false at once instead of trying again. A rebuild leaves m_nMsaaFbo bound
// while the early returns leave the binding alone, so the caller must bind the target it wants.
bool SceneRenderer::PrepareMsaa(int width, int height) {
  if (m_nMsaaSamples < 0) return false;  // tried and failed: stay without
  if (m_nMsaaFbo != 0 && width == m_nMsaaWidth && height == m_nMsaaHeight) return true;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 on a driver that allows 4 gives 4; the default of 1 ends below 2 and turns
  // multisampling off.
  const int samples = std::min(m_Options.msaaSamples, static_cast<int>(maxSamples));
  if (samples < 2) {
    m_nMsaaSamples = -1;
    return false;
  }
  // The names are made once; a resize only gives the same renderbuffers new storage.
  if (m_nMsaaFbo == 0) {
    glGenFramebuffers(1, &m_nMsaaFbo);
    glGenRenderbuffers(1, &m_nMsaaColour);
    glGenRenderbuffers(1, &m_nMsaaDepth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, m_nMsaaColour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, m_nMsaaDepth);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete.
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

// m_Faded runs parallel to scene.items, and without a focus it stays all zeros.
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
    // In model space the box lines up with the axes even when the item is rotated. Shares along
    // the segment survive the transform, so t means the same here as in the world.
    const glm::mat4 inv = glm::inverse(item.world);
    const glm::vec3 a = glm::vec3(inv * glm::vec4(main.position, 1.0f));
    const glm::vec3 b = glm::vec3(inv * glm::vec4(target, 1.0f));
    const glm::vec3 d = b - a;
    float t0 = 0.0f, t1 = 0.97f;
    bool hit = true;
    // Each axis narrows the stretch [t0, t1] that lies inside the box. With a = 0, d = 10 and
    // bounds 2 to 4, it becomes 0.2 to 0.4. A camera inside the box also counts as a hit, since t0
    // starts at 0.
    for (int k = 0; k < 3 && hit; ++k) {
      const float lo = item.model->boundsLo[k], hi = item.model->boundsHi[k];
      // A segment parallel to this pair of faces would divide by almost zero; it can hit only if
      // it already lies between them.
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

// The uniforms go to the program in use, so lit's program must be current before this call.
void SceneRenderer::SetPointLights(const LitProgram& lit, const RenderScene& scene, const RenderCamera* main) {
  // The lights nearest to where the main camera looks.
  const glm::vec3 focus = scene.environment.hasFocus ? scene.environment.focus
                          : main != nullptr       ? main->position
                                                  : glm::vec3(0.0f);
  std::vector<std::pair<float, size_t>> order;
  order.reserve(scene.lights.size());
  for (size_t i = 0; i < scene.lights.size(); ++i) {
    const glm::vec3 d = scene.lights[i].position - focus;
    // Ground distance to the edge of the light's reach, ignoring height: 30 away with range 10
    // gives 20 and is kept, with range 5 gives 25 and is dropped. It is negative inside the range.
    const float gap = glm::length(glm::vec2(d.x, d.z)) - scene.lights[i].range;
    if (gap < 22.0f) order.emplace_back(gap, i);
  }
  // Equal gaps fall back to the light's index, which keeps the choice steady.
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
  // The whole array is sent each time; slots past count hold zeros.
  glUniform4fv(lit.uPointPos, kMaxPointLights, glm::value_ptr(pos[0]));
  glUniform3fv(lit.uPointColour, kMaxPointLights, glm::value_ptr(colour[0]));
}

}  // namespace gw::render
