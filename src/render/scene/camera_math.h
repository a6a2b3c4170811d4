#pragma once
// Camera matrices and culling, free of GL so they can be checked headless.
#include "render/scene/render_scene.h"

namespace gw::render {

// The game's world is left-handed; OpenGL's eye space is right-handed looking
// down -z. The view matrix mirrors z so the camera's forward (+z) lands on -z.
glm::mat4 ViewMatrix(const RenderCamera& camera);
glm::mat4 ProjectionMatrix(const RenderCamera& camera, float aspect);

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
// The camera's viewport in framebuffer pixels (origin bottom-left, as GL wants).
PixelRect ViewportPixels(const RenderCamera& camera, int framebufferWidth, int framebufferHeight);

// The distance at which the camera drops objects of a layer.
float CullDistance(const RenderCamera& camera, int layer);
// The largest of the camera's cull distances (its effective far plane).
float FarthestCull(const RenderCamera& camera);

// Whether a bounding sphere (world centre, radius) of an object on `layer` is
// drawn by the camera: in its mask, within the layer's cull distance and
// inside the view frustum.
bool IsVisible(const RenderCamera& camera, const glm::mat4& viewProjection, int layer,
               const glm::vec3& centre, float radius);

// A world point to viewport coordinates (0..1, y up) and depth in front of the camera.
glm::vec3 WorldToViewport(const RenderCamera& camera, float aspect, const glm::vec3& world);

// Bounding sphere of a model in model space.
void ModelSphere(const Model& model, glm::vec3& centre, float& radius);

}  // namespace gw::render

namespace gw::render {
// Rotation from Euler degrees in the game's order: roll about z, then pitch
// about x, then yaw about y, all in the world frame.
glm::quat EulerRotation(float pitch, float yaw, float roll);
}  // namespace gw::render
