/*
 * Turns a camera into the matrices, pixel rectangle and cull tests a frame is drawn with.
 * Projection and visibility share the per-layer cull distances, so the far plane reaches as far as
 * the farthest layer and the sphere test drops nearer ones sooner.
 */
#include "render/scene/camera_math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace gw::render {

glm::mat4 ViewMatrix(const RenderCamera& camera) {
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  // Applied after the inverse, so it acts in camera space: for an unturned camera at the origin, a
  // point at z 5 gets eye z -5.
  const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return mirrorZ * glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const RenderCamera& camera, float aspect) {
  aspect = aspect > 1e-6f ? aspect : 1.0f;
  const float nearClip = std::max(camera.nearClip, 1e-3f);
  // Far must stay beyond near, or the projection divides by zero; with no usable cull distance it
  // ends up 0.001 past the near plane.
  const float farClip = std::max(FarthestCull(camera), nearClip + 1e-3f);
  if (camera.orthographic) {
    const float h = camera.orthographicSize;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
}

PixelRect ViewportPixels(const RenderCamera& camera, int fbw, int fbh) {
  const glm::vec4 v = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  PixelRect r;
  r.x = static_cast<int>(std::lround(v.x * static_cast<float>(fbw)));
  r.y = static_cast<int>(std::lround(v.y * static_cast<float>(fbh)));
  // Edges are rounded, not sizes, so neighbours meet without a gap: at 101 pixels, halves split at
  // 50.5, which rounds to 51, giving widths of 51 and 50.
  const int right = static_cast<int>(std::lround(std::min(1.0f, v.x + v.z) * static_cast<float>(fbw)));
  const int top = static_cast<int>(std::lround(std::min(1.0f, v.y + v.w) * static_cast<float>(fbh)));
  r.width = std::max(0, right - r.x);
  r.height = std::max(0, top - r.y);
  return r;
}

float CullDistance(const RenderCamera& camera, int layer) {
  if (layer < 0 || layer >= kLayerCount) return camera.farClip;
  const float d = camera.layerCull[static_cast<size_t>(layer)];
  return d > 0.0f ? std::min(d, camera.farClip) : camera.farClip;
}

float FarthestCull(const RenderCamera& camera) {
  float best = 0.0f;
  for (int i = 0; i < kLayerCount; ++i) best = std::max(best, CullDistance(camera, i));
  return best;
}

bool IsVisible(const RenderCamera& camera, const glm::mat4& vp, int layer, const glm::vec3& c, float r) {
  if (layer < 0 || layer >= kLayerCount) return false;
  if ((camera.cullingMask & (1u << static_cast<unsigned>(layer))) == 0) return false;
  if (glm::length(c - camera.position) - r > CullDistance(camera, layer)) return false;
  // Frustum planes from the rows of the view-projection matrix.
  const glm::mat4 m = glm::transpose(vp);
  // The planes aren't unit length, so each distance is divided by the normal's length before it is
  // compared with the radius. A sphere that touches a plane stays visible.
  const glm::vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const glm::vec4& p : planes) {
    const float len = glm::length(glm::vec3(p));
    if (len < 1e-12f) continue;
    if ((glm::dot(glm::vec3(p), c) + p.w) / len < -r) return false;
  }
  return true;
}

glm::vec3 WorldToViewport(const RenderCamera& camera, float aspect, const glm::vec3& world) {
  const glm::vec4 eye = ViewMatrix(camera) * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(camera, aspect) * eye;
  // A point in the plane of a perspective camera has w 0 and no projection: it gets the view's
  // centre.
  if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, -eye.z};
  return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, -eye.z};
}

void ModelSphere(const Model& model, glm::vec3& centre, float& radius) {
  centre = model.boundsCentre;
  radius = model.boundsRadius;
}

}  // namespace gw::render

namespace gw::render {
glm::quat EulerRotation(float pitch, float yaw, float roll) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1));
}
}  // namespace gw::render
