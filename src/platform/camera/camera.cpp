/*
 * Converts points between world, viewport and screen, and decides which objects this camera draws.
 * World and screen conversions are chained through viewport units, so the camera's rectangle
 * matters only in the screen step and in the aspect ratio. The setters for lens values refuse or
 * clamp bad input, which keeps the divisions in the projection code away from zero.
 * WorldToViewportPoint and ShouldDraw share a cached view that CurrentView refreshes on demand.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gw {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

void Camera::OnAttach() { world().RegisterCamera(this); }

void Camera::OnDetach() { world().UnregisterCamera(this); }

Camera* Camera::main() {
  // Without a current world there is no main camera, so callers must be ready for nullptr.
  World* w = World::Current();
  return w != nullptr ? w->mainCamera() : nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // The 1..179 range keeps the tangent of half the angle positive and finite; at 180 the half
  // angle would be 90 degrees. NaN and infinity leave the old value.
  if (Finite(degrees)) m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  // A bad pair changes neither plane. A positive near and a larger far keep far - near above zero,
  // and projectionMatrix divides by it.
  if (!Finite(nearClip) || !Finite(farClip) || nearClip <= 0.0f || farClip <= nearClip) return;
  m_near = nearClip;
  m_far = farClip;
}

void Camera::SetOrthographicSize(float size) {
  if (Finite(size) && size > 0.0f) m_orthographicSize = size;
}

void Camera::SetRect(const ViewportRect& r) {
  if (!Finite(r.x) || !Finite(r.y) || !Finite(r.width) || !Finite(r.height)) return;
  m_rect = r;
}

void Camera::SetLayerCullDistances(const std::array<float, 32>& distances) {
  for (std::size_t i = 0; i < distances.size(); ++i) {
    // Negative and non-finite distances are stored as 0, which CullDistance reads as "use the far
    // plane".
    m_layerCull[i] = (Finite(distances[i]) && distances[i] > 0.0f) ? distances[i] : 0.0f;
  }
}

void Camera::SetAllLayerCullDistances(float distance) {
  m_layerCull.fill((Finite(distance) && distance > 0.0f) ? distance : 0.0f);
}

float Camera::CullDistance(int layer) const {
  if (layer < 0 || layer > 31) return m_far;
  const float d = m_layerCull[static_cast<std::size_t>(layer)];
  // A layer distance can only shorten the view: with a far plane of 1000, 50 gives 50 but 2000
  // gives 1000.
  return d > 0.0f ? std::min(d, m_far) : m_far;
}

float Camera::aspect() const {
  const ScreenSize& s = world().screen();
  const float w = static_cast<float>(s.width) * m_rect.width;
  const float h = static_cast<float>(s.height) * m_rect.height;
  // An empty rectangle or screen yields 1, so code that divides by the aspect still gets finite
  // numbers.
  return (h > 0.0f && w > 0.0f) ? w / h : 1.0f;
}

const Camera::View& Camera::CurrentView() const {
  const std::uint64_t stamp = transform().changeStamp();
  // A fresh cache has field of view 0, which no camera can have, so the first call always fills
  // it. Anything new that is cached here must also be part of this test if it can change on its
  // own.
  if (stamp != m_view.stamp || m_fieldOfView != m_view.fieldOfView) {
    m_view.stamp = stamp;
    m_view.fieldOfView = m_fieldOfView;
    m_view.position = transform().position();
    m_view.inverseRotation = glm::inverse(transform().rotation());
    m_view.tanHalfFov = std::tan(m_fieldOfView * 0.5f * kDegToRad);
  }
  return m_view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  const View& view = CurrentView();
  // Into camera space: the offset from the camera, turned back by its rotation, so z is the
  // distance along the forward axis. The object's scale plays no part.
  const Vector3 v = view.inverseRotation * (p - view.position);
  float x, y;
  if (m_orthographic) {
    x = v.x / (m_orthographicSize * aspect());
    y = v.y / m_orthographicSize;
  } else {
    const float t = view.tanHalfFov;
    // A point level with the camera has no projection; keep the numbers finite.
    const float z = std::fabs(v.z) > 1e-6f ? v.z : (v.z < 0.0f ? -1e-6f : 1e-6f);
    // With a 90 degree field of view and aspect 1, t is 1, so a point 5 to the right at depth 10
    // gives x = 0.5, which becomes 0.75 in viewport units.
    x = v.x / (z * t * aspect());
    y = v.y / (z * t);
  }
  // z is returned as the unadjusted depth, so a negative value tells the caller that the point is
  // behind the camera.
  return Vector3(x * 0.5f + 0.5f, y * 0.5f + 0.5f, v.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  const float x = vp.x * 2.0f - 1.0f;
  const float y = vp.y * 2.0f - 1.0f;
  Vector3 local;
  if (m_orthographic) {
    local = Vector3(x * m_orthographicSize * aspect(), y * m_orthographicSize, vp.z);
  } else {
    const float t = std::tan(m_fieldOfView * 0.5f * kDegToRad);
    // The view widens with depth, so the offset is scaled by vp.z. At depth 0 every viewport point
    // lands on the camera itself.
    local = Vector3(x * vp.z * t * aspect(), y * vp.z * t, vp.z);
  }
  return transform().position() + transform().TransformDirection(local);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
  const ScreenSize& s = world().screen();
  // On a screen 800 wide, a rectangle with x 0.5 and width 0.5 puts viewport x 0.5 at (0.5 + 0.25)
  // * 800 = 600.
  return Vector3((m_rect.x + vp.x * m_rect.width) * static_cast<float>(s.width),
                 (m_rect.y + vp.y * m_rect.height) * static_cast<float>(s.height), vp.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& sp) const {
  const ScreenSize& s = world().screen();
  const float w = static_cast<float>(s.width) * m_rect.width;
  const float h = static_cast<float>(s.height) * m_rect.height;
  // A rectangle without area has no inverse, so its axis reads 0 instead of dividing by zero.
  return Vector3(w > 0.0f ? (sp.x - m_rect.x * static_cast<float>(s.width)) / w : 0.0f,
                 h > 0.0f ? (sp.y - m_rect.y * static_cast<float>(s.height)) / h : 0.0f, sp.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& sp) const { return ViewportToWorldPoint(ScreenToViewportPoint(sp)); }

void Camera::ViewportPointToRay(const Vector2& vp, Vector3* origin, Vector3* direction) const {
  const Vector3 nearPoint = ViewportToWorldPoint(Vector3(vp, m_near));
  // A second point one unit deeper gives the direction by subtraction in both modes; in
  // orthographic mode the two differ only along the forward axis.
  const Vector3 farPoint = ViewportToWorldPoint(Vector3(vp, m_near + 1.0f));
  // Orthographic rays are parallel and start on the near plane, while perspective rays all start
  // at the camera.
  if (origin != nullptr) *origin = m_orthographic ? nearPoint : transform().position();
  if (direction != nullptr) *direction = glm::normalize(farPoint - nearPoint);
}

bool Camera::ShouldDraw(int layer, const Vector3& p) const {
  // The range test must come first, since shifting a 32-bit mask by a negative count or by 32 and
  // more is undefined.
  if (layer < 0 || layer > 31 || ((m_cullingMask >> layer) & 1u) == 0) return false;
  const View& view = CurrentView();
  const Vector3 v = view.inverseRotation * (p - view.position);
  // Only a perspective camera rejects points nearer than its near plane. The test below measures
  // straight-line distance, not depth, so a point off to the side reaches its limit at a smaller
  // depth.
  if (v.z < m_near && !m_orthographic) return false;
  return glm::length(p - view.position) <= CullDistance(layer);
}

bool Camera::ShouldDraw(const GameObject& object) const {
  return object.activeInHierarchy() && ShouldDraw(object.layer(), object.transform().position());
}

Matrix4 Camera::viewMatrix() const { return transform().worldToLocalMatrix(); }

Matrix4 Camera::projectionMatrix() const {
  Matrix4 m(0.0f);
  const float a = aspect();
  if (m_orthographic) {
    m[0][0] = 1.0f / (m_orthographicSize * a);
    m[1][1] = 1.0f / m_orthographicSize;
    m[2][2] = 1.0f / (m_far - m_near);
    // Maps depth linearly: z = near gives 0 and z = far gives 1. The first index is the column, as
    // GLM stores matrices.
    m[3][2] = -m_near / (m_far - m_near);
    m[3][3] = 1.0f;
  } else {
    const float t = std::tan(m_fieldOfView * 0.5f * kDegToRad);
    m[0][0] = 1.0f / (t * a);
    m[1][1] = 1.0f / t;
    m[2][2] = m_far / (m_far - m_near);
    // Copies the view depth into w, so the later divide by w produces the perspective.
    m[2][3] = 1.0f;
    // At z = near the two z terms cancel to 0; at z = far they sum to far, and dividing by w = far
    // gives 1.
    m[3][2] = -m_near * m_far / (m_far - m_near);
  }
  return m;
}

Vector3 WorldToUIPoint(const Camera& sceneCamera, const Camera& uiCamera, const Vector3& world, float uiDepth) {
  Vector3 vp = sceneCamera.WorldToViewportPoint(world);
  // Only the viewport x and y carry over, so the two cameras may differ in projection, size and
  // place.
  vp.z = uiDepth;
  return uiCamera.ViewportToWorldPoint(vp);
}

}  // namespace gw
