#pragma once
// The environment kits: procedural low-poly pieces that dress a map's plain
// boxes (buildings, streets, ground, walls, fences, the exit, cars) and the
// props that stand around them, one look per stage. Pure mesh data: the
// desktop renderer builds them when a map is shown; the headless game never
// calls them. Colours follow docs/art-direction.md.
#include "content/mesh/mesh_data.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace gw::content {

enum class Stage { e_TOWN, e_POLICE, e_HOSPITAL, e_BEACH, e_AIRPORT };

// The stage a scene belongs to: Day01-05 town ... Day21-25 airport; Infinity
// is in the town; the ending is at the airport.
Stage StageOfScene(std::string_view scene);

// Hex colour; alpha below 0.6 marks a face that glows (see the lit shader).
glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f);
inline constexpr float kGlow = 0.5f;

// An axis-aligned rectangle on the ground.
struct GroundRect {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  bool Contains(float x, float z, float margin = 0.0f) const {
    return x >= x0 - margin && x <= x1 + margin && z >= z0 - margin && z <= z1 + margin;
  }
};

// Every builder below appends to `mesh` in the piece's own space, filling the
// box [lo, hi] the plain piece had (roofs and signs may rise above it).
struct KitContext {
  Stage stage = Stage::e_TOWN;
  bool night = false;
  std::uint32_t seed = 0;
};

void BuildBuildingKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& wall,
                      const KitContext& kit);
// A street along x (alongX) or z; `crossings` are the other streets' squares
// where it meets them, in the same space (no markings there).
void BuildStreetKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, bool alongX,
                    const std::vector<GroundRect>& crossings, const KitContext& kit);
void BuildGroundKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);
void BuildBoundaryWallKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);
void BuildFenceKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);
// The exit: a lit gate over a glowing pad and a tall beacon seen from afar.
void BuildExitKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);
// A car filling the box, facing +z; `kind` is its prefab name (Car_Police ...).
void BuildCarKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, std::string_view kind,
                 const glm::vec4& paint, bool alarm, const KitContext& kit);
void BuildAmmoBoxKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi);
// A drop pickup by its prefab name (Items_Gold, Mat_Rifle, Items_HealthPack ...)
// filling [lo, hi]; false for a name it does not know.
bool BuildPickupKit(RigMesh& mesh, std::string_view name, const glm::vec3& lo, const glm::vec3& hi);
// A bullet's glowing tracer or a grenade, filling [lo, hi].
void BuildTracerKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& colour);
void BuildGrenadeKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi);
// The airport's terminal (glass front, roof) and its control tower.
void BuildTerminalKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);
// The survivors' aeroplane filling the fuselage box [lo, hi] (nose toward +z),
// wings, engines and tail reaching out of it, faces at the cockpit windows.
void BuildAeroplaneKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);
// The runway's tarmac [lo, hi] with threshold bars, touchdown marks, the
// centre line and edge lights.
void BuildRunwayKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);
void BuildTowerKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit);

// Props, standing on the ground at the origin.
enum class Prop { e_LAMP, e_TREE, e_PINE, e_PALM, e_BUSH, e_BENCH, e_BIN, e_BARRIER, e_CONE, e_HEDGE, e_HYDRANT };
void BuildProp(RigMesh& mesh, Prop prop, const KitContext& kit);
// The props a stage scatters over its open ground, most common first.
std::vector<Prop> StageGreenery(Stage stage);
std::vector<Prop> StageStreetProps(Stage stage);
// The stage's landmark, about 8 x 8 units, on the ground at the origin.
void BuildLandmark(RigMesh& mesh, const KitContext& kit);

// A flat amber arrow pointing along +z, for the way to the exit.
void BuildExitArrow(RigMesh& mesh);

}  // namespace gw::content
