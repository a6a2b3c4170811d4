#pragma once
// The figures' body parts: the survivors and the zombies are jointed box rigs
// (content/box_rig.h); for the window each joint's box is drawn as a shaped
// part that fills the same box, so the animation poses them unchanged. Faces,
// hair, hats and clothes come from the figure's prefab name. Pure mesh data,
// never built by the headless game.
#include "content/mesh/mesh_data.h"

#include <glm/glm.hpp>

#include <string_view>

namespace gw::content {

enum class FigurePart { e_HEAD, e_BODY, e_HIPS, e_ARM, e_LEG };

struct FigureColours {
  glm::vec4 skin{1.0f}, shirt{1.0f}, trousers{1.0f};
};

// The part for joint `joint` ("Head", "Body", "Hips", "ArmL" ...) of the
// figure built from prefab root `figure` ("Player_04", "SimpleZombies_Punk_Green",
// ...), filling [lo, hi] in the joint's space. False for a joint it does not know.
bool BuildFigurePart(RigMesh& mesh, std::string_view figure, std::string_view joint, const glm::vec3& lo,
                     const glm::vec3& hi, const FigureColours& colours);

// A gun by its object name (Weapon_Pistol, Weapon_Shotgun ...), grip at the
// origin and muzzle along +z, `length` long.
void BuildGunPart(RigMesh& mesh, std::string_view weapon, float length);

}  // namespace gw::content
