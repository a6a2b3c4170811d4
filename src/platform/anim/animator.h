#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_state.h"
#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace gw {

// Plays named states on two layers: 0 the base (whole body) and 1 the upper body,
// which overrides the joints its controller lists. Time advances with the frame's
// scaled delta, so a paused game freezes its animations. Switched off, nothing
// advances and no pose is written.
//
// Joint poses are written to the child objects named by the tracks (rest pose x key),
// so any renderer that draws the object tree shows the animation.
class Animator : public Component {
 public:
  static constexpr int kBaseLayer = 0;
  static constexpr int kUpperBodyLayer = 1;
  static constexpr int kLayerCount = 2;

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  float speed() const { return m_speed; }
  void SetSpeed(float speed);

  // Starts the state at once from its beginning (also when it is already playing).
  // An unknown state or layer is logged and changes nothing.
  bool Play(std::string_view state, int layer = kBaseLayer);
  // Blends into the state over normalizedTransition x the length of the state being
  // left (the new state's length when nothing plays). The new state is current from
  // this call on. Fading into the state that already plays changes nothing.
  bool CrossFade(std::string_view state, float normalizedTransition = 0.5f, int layer = kBaseLayer);
  // Stops the layer: it plays nothing until the next Play or CrossFade.
  void Stop(int layer = kBaseLayer);

  // The current state of the layer ("" when none), its time in seconds and its
  // normalised time: time / length, growing past 1 for looping states (the whole part
  // counts the loops) and held at 1 once a one-shot state has finished.
  const std::string& currentState(int layer = kBaseLayer) const;
  bool IsPlaying(std::string_view state, int layer = kBaseLayer) const { return currentState(layer) == state; }
  float stateTime(int layer = kBaseLayer) const;
  float normalizedTime(int layer = kBaseLayer) const;
  bool IsInTransition(int layer = kBaseLayer) const;
  float layerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Engine: advances by dt and writes the pose.
  void Advance(float dt);
  // The pose of every animated joint as last written (joint name -> pose).
  const std::map<std::string, JointPose, std::less<>>& pose() const { return m_pose; }

 protected:
  void OnAttach() override;
  void OnDetach() override;

 private:
  struct Layer {
    const AnimationState* state = nullptr;
    float time = 0.0f;
    const AnimationState* from = nullptr;
    float fromTime = 0.0f;
    float fade = 0.0f;     // seconds the blend takes
    float faded = 0.0f;    // seconds blended so far
    float weight = 1.0f;
  };
  bool ValidLayer(int layer) const { return layer >= 0 && layer < kLayerCount; }
  const AnimationState* Lookup(std::string_view state, int layer) const;
  void ApplyPose();
  static float WrapTime(const AnimationState& s, float t);

  struct Joint {
    GameObjectRef object;  // a joint removed later is simply skipped
    Quaternion restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 restPosition{0.0f};
  };
  Joint* FindJoint(const std::string& name);

  // What one animated joint reads each frame, worked out once per set of playing states
  // (a frame then does no name look-ups and no allocation).
  struct Binding {
    const std::string* joint = nullptr;  // key in m_pose
    JointPose* pose = nullptr;           // its entry in m_pose
    const JointTrack* base = nullptr;
    const JointTrack* baseFrom = nullptr;
    const JointTrack* upper = nullptr;
    const JointTrack* upperFrom = nullptr;
    // The tracks made ready for sampling (nullptr where there is no track).
    const PreparedTrack* baseRot = nullptr;
    const PreparedTrack* baseFromRot = nullptr;
    const PreparedTrack* upperRot = nullptr;
    const PreparedTrack* upperFromRot = nullptr;
    bool upperJoint = false;
    Joint* target = nullptr;  // resolved lazily, looked up again if its object is gone
  };
  void BindPose();

  std::vector<Binding> m_bindings;
  std::array<const AnimationState*, 4> m_boundStates{};
  bool m_bound = false;

  std::shared_ptr<const AnimatorController> m_controller;
  std::array<Layer, kLayerCount> m_layers{};
  bool m_enabled = true;
  float m_speed = 1.0f;
  std::map<std::string, Joint, std::less<>> m_joints;
  std::map<std::string, JointPose, std::less<>> m_pose;
  std::unordered_map<const JointTrack*, PreparedTrack> m_keyRotations;
  const PreparedTrack* KeyRotations(const JointTrack& track);
};

}  // namespace gw
