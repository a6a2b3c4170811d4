/*
 * Plays named states on the animator's layers and writes the resulting joint poses to child
 * transforms. Play and CrossFade only change a layer's states and clocks; Advance moves the clocks
 * and then has ApplyPose sample, blend and write. ApplyPose works from bindings that hold raw
 * pointers into the controller's tracks, the prepared tracks, the pose map and the joint map, and
 * BindPose rebuilds them whenever the set of playing states changes. Whatever clears one of those
 * containers must therefore clear the bindings too.
 */
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/math/euler.h"

namespace gw {

namespace {
// Has static lifetime, so currentState can return a reference even when nothing plays.
const std::string kNone;
}

void Animator::OnAttach() { world().RegisterAnimator(this); }

void Animator::OnDetach() { world().UnregisterAnimator(this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_controller = std::move(controller);
  // Layer weights outlast a change of controller; the states must go because they point into the
  // old one.
  for (Layer& l : m_layers) l = Layer{nullptr, 0.0f, nullptr, 0.0f, 0.0f, 0.0f, l.weight};
  m_pose.clear();
  m_bindings.clear();
  m_bound = false;
  // Prepared tracks are keyed by address, and a track of the new controller could land where an
  // old one was and pick up its rotations.
  m_keyRotations.clear();
  if (m_controller && !m_controller->defaultState.empty()) Play(m_controller->defaultState);
}

void Animator::SetSpeed(float speed) {
  if (std::isfinite(speed) && speed >= 0.0f) m_speed = speed;
}

const AnimationState* Animator::Lookup(std::string_view state, int layer) const {
  if (!ValidLayer(layer)) {
    LogWarning("Animator on '{}': no layer {}", gameObject().name(), layer);
    return nullptr;
  }
  const AnimationState* s = m_controller ? m_controller->Find(state) : nullptr;
  if (s == nullptr) LogWarning("Animator on '{}': no state '{}'", gameObject().name(), state);
  return s;
}

bool Animator::Play(std::string_view state, int layer) {
  const AnimationState* s = Lookup(state, layer);
  if (s == nullptr) return false;
  Layer& l = m_layers[static_cast<std::size_t>(layer)];
  l.state = s;
  l.time = 0.0f;
  l.from = nullptr;
  l.fade = l.faded = 0.0f;
  return true;
}

bool Animator::CrossFade(std::string_view state, float normalizedTransition, int layer) {
  const AnimationState* s = Lookup(state, layer);
  if (s == nullptr) return false;
  Layer& l = m_layers[static_cast<std::size_t>(layer)];
  if (l.state == s) return true;
  if (!std::isfinite(normalizedTransition) || normalizedTransition < 0.0f) normalizedTransition = 0.0f;
  // Leaving a 2 second state with a transition of 0.25 gives a fade of 0.5 seconds, whatever the
  // length of the new state.
  const float basis = l.state != nullptr ? l.state->length : s->length;
  // Only one outgoing state is kept: a fade begun during another fade starts from the state that
  // was fading in, and the older one drops out at once.
  l.from = l.state;
  l.fromTime = l.time;
  l.state = s;
  l.time = 0.0f;
  l.fade = normalizedTransition * basis;
  l.faded = 0.0f;
  // With nothing to blend from, or no time to do it in, the new state simply takes over; this also
  // keeps a zero fade from being divided by.
  if (l.from == nullptr || l.fade <= 0.0f) {
    l.from = nullptr;
    l.fade = 0.0f;
  }
  return true;
}

void Animator::Stop(int layer) {
  if (!ValidLayer(layer)) return;
  Layer& l = m_layers[static_cast<std::size_t>(layer)];
  l.state = l.from = nullptr;
  l.time = l.fromTime = l.fade = l.faded = 0.0f;
}

const std::string& Animator::currentState(int layer) const {
  if (!ValidLayer(layer)) return kNone;
  const Layer& l = m_layers[static_cast<std::size_t>(layer)];
  return l.state != nullptr ? l.state->name : kNone;
}

float Animator::stateTime(int layer) const {
  return ValidLayer(layer) ? m_layers[static_cast<std::size_t>(layer)].time : 0.0f;
}

float Animator::normalizedTime(int layer) const {
  if (!ValidLayer(layer)) return 0.0f;
  const Layer& l = m_layers[static_cast<std::size_t>(layer)];
  if (l.state == nullptr || l.state->length <= 0.0f) return 0.0f;
  const float n = l.time / l.state->length;
  // A looping 2 second state at 5 seconds gives 2.5: two full loops and half of the third.
  return l.state->loop ? n : std::min(n, 1.0f);
}

bool Animator::IsInTransition(int layer) const {
  return ValidLayer(layer) && m_layers[static_cast<std::size_t>(layer)].from != nullptr;
}

float Animator::layerWeight(int layer) const {
  return ValidLayer(layer) ? m_layers[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!ValidLayer(layer) || !std::isfinite(weight)) return;
  m_layers[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Maps a layer's running clock to a time inside the state. For a length of 2 and t of 5, a looping
// state gives 1 and a one-shot gives 2. The zero length check keeps fmod from returning NaN.
float Animator::WrapTime(const AnimationState& s, float t) {
  if (s.length <= 0.0f) return 0.0f;
  if (s.loop) return std::fmod(t, s.length);
  return std::min(t, s.length);
}

void Animator::Advance(float dt) {
  if (!m_enabled || !m_controller) return;
  const float step = dt * m_speed;
  for (Layer& l : m_layers) {
    if (l.state == nullptr) continue;
    // A looping state's clock is left unwrapped here, because normalizedTime counts loops from it.
    l.time += step;
    // One-shot states hold their last pose; time stops at the end.
    if (!l.state->loop && l.time > l.state->length) l.time = l.state->length;
    if (l.from != nullptr) {
      // The outgoing state goes on moving while it fades, so the blend is between two running
      // animations, not from a frozen pose.
      l.fromTime += step;
      l.faded += step;
      if (l.faded >= l.fade) {
        l.from = nullptr;
        l.fade = l.faded = 0.0f;
      }
    }
  }
  ApplyPose();
}

// Resolves a joint and remembers its transform at that moment as the rest pose. The cached entry
// is reused while its object lives: reading the transform again after a pose was written would
// take the animated pose for the rest pose. Map entries do not move, so bindings may keep the
// returned pointer.
Animator::Joint* Animator::FindJoint(const std::string& name) {
  auto it = m_joints.find(name);
  if (it != m_joints.end() && it->second.object) return &it->second;
  // A path ("Body/ArmL") or a plain name found anywhere below.
  Transform* t = transform().Find(name);
  if (t == nullptr) t = transform().FindDescendant(name);
  if (t == nullptr) return nullptr;
  Joint j;
  j.object = t->gameObject().ref();
  j.restRotation = t->localRotation();
  j.restPosition = t->localPosition();
  return &(m_joints[name] = j);
}

const PreparedTrack* Animator::KeyRotations(const JointTrack& track) {
  auto it = m_keyRotations.find(&track);
  // Growing an unordered_map leaves its elements in place, so pointers handed out earlier stay
  // good.
  if (it == m_keyRotations.end()) it = m_keyRotations.emplace(&track, PrepareTrack(track)).first;
  return &it->second;
}

void Animator::BindPose() {
  const Layer& base = m_layers[kBaseLayer];
  const Layer& upper = m_layers[kUpperBodyLayer];
  // ApplyPose compares against this array element by element, so both must list the states in the
  // same order.
  m_boundStates = {base.state, base.from, upper.state, upper.from};
  m_bound = true;
  m_bindings.clear();
  m_pose.clear();
  auto findTrack = [](const AnimationState* s, std::string_view joint) -> const JointTrack* {
    if (s == nullptr) return nullptr;
    for (const JointTrack& t : s->tracks) {
      if (t.joint == joint) return &t;
    }
    return nullptr;
  };
  // Joints come from outgoing states as well, so one that only the old state moves still eases
  // back during the fade.
  for (const AnimationState* s : m_boundStates) {
    if (s == nullptr) continue;
    for (const JointTrack& t : s->tracks) m_pose.emplace(t.joint, JointPose{});
  }
  for (auto& [joint, pose] : m_pose) {
    Binding b;
    b.joint = &joint;
    b.pose = &pose;
    b.base = findTrack(base.state, joint);
    b.baseFrom = findTrack(base.from, joint);
    b.upper = findTrack(upper.state, joint);
    b.upperFrom = findTrack(upper.from, joint);
    b.baseRot = b.base != nullptr ? KeyRotations(*b.base) : nullptr;
    b.baseFromRot = b.baseFrom != nullptr ? KeyRotations(*b.baseFrom) : nullptr;
    b.upperRot = b.upper != nullptr ? KeyRotations(*b.upper) : nullptr;
    b.upperFromRot = b.upperFrom != nullptr ? KeyRotations(*b.upperFrom) : nullptr;
    b.upperJoint = upper.state != nullptr && m_controller->upperBodyJoints.end() !=
        std::find(m_controller->upperBodyJoints.begin(), m_controller->upperBodyJoints.end(), joint);
    m_bindings.push_back(b);
  }
}

void Animator::ApplyPose() {
  const Layer& base = m_layers[kBaseLayer];
  const Layer& upper = m_layers[kUpperBodyLayer];
  const std::array<const AnimationState*, 4> playing{base.state, base.from, upper.state, upper.from};
  // Restarting the same state leaves these pointers equal, so only a real change of states,
  // including the end of a fade, pays for a rebind.
  if (!m_bound || playing != m_boundStates) BindPose();

  // Each layer's clock is wrapped once per frame, not once per joint.
  struct Clock {
    const Layer* layer;
    float now = 0.0f;
    float before = 0.0f;
    bool blending = false;
    float blend = 0.0f;
  };
  auto clockOf = [](const Layer& l) {
    Clock c{&l};
    if (l.state != nullptr) c.now = WrapTime(*l.state, l.time);
    c.blending = l.from != nullptr && l.fade > 0.0f;
    if (c.blending) {
      c.before = WrapTime(*l.from, l.fromTime);
      c.blend = std::clamp(l.faded / l.fade, 0.0f, 1.0f);
    }
    return c;
  };
  const Clock baseClock = clockOf(base);
  const Clock upperClock = clockOf(upper);

  auto sampleLayer = [](const Clock& c, const JointTrack* track, const PreparedTrack* rot, const JointTrack* fromTrack,
                        const PreparedTrack* fromRot, JointPose& out) {
    // A state without a track for this joint counts as the rest pose, so fading into it brings the
    // joint back to rest.
    JointPose now = track != nullptr ? SampleTrack(*track, c.now, *rot) : JointPose{};
    if (c.blending) {
      const JointPose before = fromTrack != nullptr ? SampleTrack(*fromTrack, c.before, *fromRot) : JointPose{};
      now.rotation = glm::slerp(before.rotation, now.rotation, c.blend);
      now.offset = glm::mix(before.offset, now.offset, c.blend);
    }
    out = now;
  };

  for (Binding& b : m_bindings) {
    JointPose& pose = *b.pose;
    pose = JointPose{};
    if (base.state != nullptr) sampleLayer(baseClock, b.base, b.baseRot, b.baseFrom, b.baseFromRot, pose);
    // At weight 1 a listed joint follows the upper layer alone, at 0.5 it lies halfway between the
    // layers. A listed joint that the upper state has no track for is drawn towards rest.
    if (b.upperJoint && upper.weight > 0.0f) {
      JointPose top;
      sampleLayer(upperClock, b.upper, b.upperRot, b.upperFrom, b.upperFromRot, top);
      pose.rotation = glm::slerp(pose.rotation, top.rotation, upper.weight);
      pose.offset = glm::mix(pose.offset, top.offset, upper.weight);
    }
    // A joint that was not found is looked up again on each pose, so a child added later is picked
    // up.
    if (b.target == nullptr || !b.target->object) b.target = FindJoint(*b.joint);
    if (Joint* j = b.target) {
      Transform& t = j->object->transform();
      // The pose is applied to the stored rest values, not to the current transform, so it does
      // not build up from frame to frame.
      t.SetLocalPositionAndRotation(j->restPosition + pose.offset, j->restRotation * pose.rotation);
    }
  }
}

}  // namespace gw
