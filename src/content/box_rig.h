#pragma once

// Low-poly figures as jointed box rigs: every joint is a child object at its pivot that
// carries a box mesh, so an animation state turning the joint moves the box with it.

#include <memory>
#include <string>

#include "platform/anim/animation_state.h"
#include "platform/math/vector.h"
#include "platform/scene/mesh_renderer.h"

namespace gw {

class GameObject;

namespace content {

// Colours of one figure.
struct RigColours {
  Color skin{0.55f, 0.65f, 0.45f, 1.0f};
  Color shirt{0.3f, 0.35f, 0.5f, 1.0f};
  Color trousers{0.25f, 0.25f, 0.3f, 1.0f};
};

// Proportions of one figure (1 = an ordinary adult, about 1.8 units tall).
struct RigShape {
  float fWidth = 1.0f;   // shoulders and hips
  float fGirth = 1.0f;   // depth of the body
  float fHeight = 1.0f;  // overall
};

// A joint object at `pivot` below `parent`, drawing a box of `size` whose centre sits at
// `offset` from the pivot.
GameObject& AddJoint(GameObject& parent, const std::string& name, const Vector3& pivot, const Vector3& size,
                     const Vector3& offset, const Color& colour);

// Hips, Body, Body/Head, Body/ArmL, Body/ArmR, LegL, LegR below `root`.
void BuildHumanoid(GameObject& root, const RigColours& colours, const RigShape& shape);

// The states every zombie plays ("Zombie_Idle" ... "Death_02"), shared by all models.
std::shared_ptr<const AnimatorController> ZombieAnimations();
// The character states (idles, walk, shoot and reload per weapon, punch, grenade, deaths).
std::shared_ptr<const AnimatorController> CharacterAnimations();

}  // namespace content
}  // namespace gw
