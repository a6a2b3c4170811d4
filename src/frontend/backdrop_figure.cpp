/*
 * Places a prefab under its own object as scenery and can walk it back and forth. Start creates
 * the figure, silences its components and starts an animation state; Update then moves the owning
 * object, and the figure follows as its child. Without a figure, Update does nothing. The
 * registration at the end lets scene elements create the component.
 */
#include "frontend/backdrop_figure.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/prefab_registry.h"
#include "platform/scene/scene_element.h"

namespace gw {

namespace {

// Covers the whole hierarchy below the object. Bodies become kinematic without gravity, so physics
// does not push or drop the figure while its parent moves it, and other behaviours are disabled.
void Quieten(GameObject& object, const Behaviour* keep) {
  for (const auto& c : object.components()) {
    if (c.get() == keep) continue;
    if (auto* body = dynamic_cast<Rigidbody*>(c.get())) {
      body->SetIsKinematic(true);
      body->SetUseGravity(false);
    } else if (auto* behaviour = dynamic_cast<Behaviour*>(c.get())) {
      behaviour->SetEnabled(false);
    }
  }
  for (Transform* child : object.transform().children()) Quieten(child->gameObject(), keep);
}

}  // namespace

BackdropFigure::BackdropFigure(std::string strPrefab, std::string strState, float fSpeed, float fRange)
    : m_strPrefab(std::move(strPrefab)), m_strState(std::move(strState)), m_fSpeed(fSpeed), m_fRange(fRange) {}

void BackdropFigure::Start() {
  if (!PrefabRegistry::Instance().Contains(m_strPrefab)) {
    LogInfo("backdrop: '{}' is not available; '{}' stays empty", m_strPrefab, gameObject().name());
    return;
  }
  GameObjectRef figure = world().Instantiate(m_strPrefab, &gameObject().transform());
  if (!figure) return;
  m_bFigure = true;
  Quieten(*figure, this);
  if (auto* animator = figure->GetComponent<Animator>(); animator != nullptr && !m_strState.empty()) {
    animator->Play(m_strState);
  }
}

void BackdropFigure::Update() {
  // A zero speed or a range of zero or less gives a figure that stands still.
  if (!m_bFigure || m_fSpeed == 0.0f || m_fRange <= 0.0f) return;
  Transform& t = gameObject().transform();
  // The sign of the speed is dropped, so -0.6 walks forward exactly like 0.6. Scaling by the frame
  // time keeps the pace independent of the frame rate.
  const float step = std::fabs(m_fSpeed) * world().time().deltaTime();
  t.SetPosition(t.position() + t.forward() * step);
  m_fWalked += step;
  if (m_fWalked >= m_fRange) {
    // Turn round and walk back the way it came.
    m_fWalked = 0.0f;
    Vector3 euler = t.localEulerAngles();
    euler.y += 180.0f;
    t.SetLocalEulerAngles(euler);
  }
}

void RegisterBackdropFigureComponent() {
  SceneComponentRegistry::Instance().Register("BackdropFigure", [](GameObject& o, const SceneElement& e) {
    e.AllowOnly({"prefab", "state", "speed", "range"});
    if (!e.Has("prefab")) e.Fail("attribute 'prefab' is required");
    // With the default speed and range the figure turns round after about 13.3 seconds, 8.0
    // divided by 0.6.
    o.AddComponent<BackdropFigure>(e.GetString("prefab"), e.GetString("state", "Zombie_Walk"),
                                   e.GetFloat("speed", 0.6f), e.GetFloat("range", 8.0f));
  });
}

}  // namespace gw
