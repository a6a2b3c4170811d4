#pragma once

#include <array>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace gw {

class GameObject;

// A rectangle in viewport units (0..1 of the screen), origin bottom left.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

// A camera at its object's position and rotation, looking along its forward (+z).
// Viewport points are (x, y) in 0..1 across the camera's rectangle, origin bottom left,
// and z the distance in front of the camera along its forward axis. Screen points are
// pixels of the world's screen, origin bottom left, with the same z.
class Camera : public Component {
 public:
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  float fieldOfView() const { return m_fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees);
  float nearClip() const { return m_near; }
  float farClip() const { return m_far; }
  void SetClipPlanes(float nearClip, float farClip);
  bool orthographic() const { return m_orthographic; }
  void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
  float orthographicSize() const { return m_orthographicSize; }  // half the view height
  void SetOrthographicSize(float size);
  const ViewportRect& rect() const { return m_rect; }
  void SetRect(const ViewportRect& rect);
  float depth() const { return m_depth; }  // drawing order: lower first
  void SetDepth(float depth) { m_depth = depth; }
  std::uint32_t cullingMask() const { return m_cullingMask; }
  void SetCullingMask(std::uint32_t mask) { m_cullingMask = mask; }
  // Per-layer draw distances; 0 means the far clip plane.
  const std::array<float, 32>& layerCullDistances() const { return m_layerCull; }
  void SetLayerCullDistances(const std::array<float, 32>& distances);
  void SetAllLayerCullDistances(float distance);
  float CullDistance(int layer) const;

  // Width / height of the camera's rectangle on the screen.
  float aspect() const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // A ray from the camera through a viewport point: origin and unit direction.
  void ViewportPointToRay(const Vector2& viewport, Vector3* origin, Vector3* direction) const;

  // Whether the camera draws an object at this world position on this layer: the layer
  // is in the mask and the point lies in front within the layer's draw distance.
  bool ShouldDraw(int layer, const Vector3& worldPosition) const;
  bool ShouldDraw(const GameObject& object) const;

  // For a renderer: left-handed view matrix and the projection into [-1,1] clip space
  // (z 0..1 from near to far).
  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;

  // The current world's main camera (see World::mainCamera), or nullptr.
  static Camera* main();

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  bool m_enabled = true;
  float m_fieldOfView = 60.0f;
  float m_near = 0.3f;
  float m_far = 1000.0f;
  bool m_orthographic = false;
  float m_orthographicSize = 5.0f;
  ViewportRect m_rect;
  float m_depth = 0.0f;
  std::uint32_t m_cullingMask = 0xFFFFFFFFu;
  std::array<float, 32> m_layerCull{};

  // What projecting a point needs from the transform and the field of view, worked out
  // again only when either changed (health bars project every zombie every frame).
  struct View {
    std::uint64_t stamp = 0;
    float fieldOfView = 0.0f;
    Vector3 position{0.0f};
    Quaternion inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float tanHalfFov = 0.0f;
  };
  const View& CurrentView() const;
  mutable View m_view;
};

// Where a world point seen by `sceneCamera` appears in the world of `uiCamera`: the
// point goes to the scene camera's viewport and comes back out of the UI camera at
// `uiDepth` in front of it. Health bars are placed over zombies this way.
Vector3 WorldToUIPoint(const Camera& sceneCamera, const Camera& uiCamera, const Vector3& world, float uiDepth = 0.0f);

}  // namespace gw
