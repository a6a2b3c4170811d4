// Pickups, shots, props, landmarks and the airport's pieces of the kits.
#include "content/mesh/kit_shapes.h"
#include "content/mesh/world_kit.h"

#include <algorithm>
#include <cmath>

namespace gw::content {

using namespace kit;

// Appends the shapes of pickups, shots, street props, landmarks and airport pieces to a mesh the
// caller owns. One group of builders is fitted to a box given as lo and hi, though trim, rings,
// wings and masts may reach outside it; the props, landmarks and exit arrow are instead modelled
// around their own origin at fixed sizes. StageGreenery and StageStreetProps choose which props
// suit a stage, and BuildProp draws one of them. Thin details are set slightly proud of the
// surface below, so that they stay visible. A glowing part carries kGlow in the fourth component
// of its colour.
void BuildAmmoBoxKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  mb.AddBox(c, half, Hex(0x6b6b2f));
  mb.AddBox(c + glm::vec3(0, half.y * 0.9f, 0), {half.x + 0.03f, half.y * 0.12f, half.z + 0.03f}, Hex(0x4a4a20));
  mb.AddBox(c + glm::vec3(0, 0, 0), {half.x + 0.01f, half.y * 0.18f, half.z + 0.01f}, Hex(0xf2c230));
  mb.AddGroundQuad(c.x - half.x - 0.45f, c.z - half.z - 0.45f, c.x + half.x + 0.45f, c.z + half.z + 0.45f, 0.03f,
                   Hex(0xf2c230, kGlow));
  mb.AddGroundQuad(c.x - half.x - 0.3f, c.z - half.z - 0.3f, c.x + half.x + 0.3f, c.z + half.z + 0.3f, 0.035f,
                   Hex(0x4a4a30));
}

// Each branch builds the body and picks a ring colour, and the shared code at the end draws the
// ring. An unmatched name returns false with the mesh untouched, so the caller can fall back to
// something else. Names are compared exactly as spelled here, apart from the Mat_ prefix.
bool BuildPickupKit(RigMesh& mesh, std::string_view name, const glm::vec3& lo, const glm::vec3& hi) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  // The larger horizontal half size, so the ring clears the item along both axes.
  const float r = std::max(half.x, half.z);
  glm::vec4 ring = Hex(0xf2efe6, kGlow);
  if (name == "Items_Gold") {
    // Three coins 0.045 thick at steps of 0.05, the middle one shifted by 0.04 and the top one
    // paler. The stack ends at lo.y + 0.145 whatever the height of the box.
    for (int i = 0; i < 3; ++i) {
      mb.AddPrism({c.x + 0.04f * static_cast<float>(i % 2), lo.y + 0.05f * static_cast<float>(i), c.z}, r * 0.9f, 0.045f, 10,
                  Hex(i == 2 ? 0xffe070 : 0xffcc33));
    }
    ring = Hex(0xffcc33, kGlow);
  } else if (name == "Items_Cash") {
    mb.AddBox(c, half, Hex(0x4fbf5a));
    // The band's underside sinks 0.001 into the note stack and its top stands 0.011 above it, so
    // no face is shared.
    mb.AddBox(c + glm::vec3(0, half.y + 0.005f, 0), {half.x * 0.35f, 0.006f, half.z * 0.8f}, Hex(0xe8f0d8));
    ring = Hex(0x4fbf5a, kGlow);
  } else if (name == "Items_Ammo" || name == "Items_Magarzine") {
    mb.AddBox(c, half, Hex(0x6b6b2f));
    mb.AddBox(c + glm::vec3(0, half.y * 0.5f, 0), {half.x + 0.005f, half.y * 0.15f, half.z + 0.005f}, Hex(0xf2c230));
    ring = Hex(0xf2c230, kGlow);
  } else if (name.starts_with("Mat_")) {
    // A weapon crate: planked, banded, stencilled.
    mb.AddBox(c, half, Hex(0x5a6a3a));
    // The bands are 0.01 larger than the crate in y and z, so they wrap around it on four sides.
    for (float k : {-0.7f, 0.7f}) mb.AddBox(c + glm::vec3(half.x * k, 0, 0), {0.02f, half.y + 0.01f, half.z + 0.01f}, Hex(0x3a4a2a));
    mb.AddBox(c + glm::vec3(0, half.y, 0), {half.x * 0.4f, 0.006f, half.z * 0.3f}, Hex(0xe8e2c8));
    ring = Hex(0xe8a33d, kGlow);
  } else if (name == "Items_HealthPack" || name == "Items_MedicBox" || name == "Items_Pills") {
    mb.AddBox(c, half, Hex(0xf2f2ee));
    // Scaled from the shorter side so the cross fits on the lid: each arm reaches 1.2 * 0.5 = 0.6
    // of the smaller half size.
    const float t = std::min(half.x, half.z) * 0.5f;
    mb.AddBox(c + glm::vec3(0, half.y, 0), {t * 1.2f, 0.008f, t * 0.35f}, Hex(0xd9443a));
    // Slightly thicker than the other arm (0.009 against 0.008), so their tops do not lie in one
    // plane where they cross.
    mb.AddBox(c + glm::vec3(0, half.y, 0), {t * 0.35f, 0.009f, t * 1.2f}, Hex(0xd9443a));
    ring = Hex(0xd9443a, kGlow);
  } else if (name == "Items_EneryBar") {
    mb.AddBox(c, half, Hex(0xe8a33d));
    // Shorter than the bar but 0.005 proud of it in height and depth, which leaves both ends of
    // the bar showing as a wrapper would.
    mb.AddBox(c, {half.x * 0.6f, half.y + 0.005f, half.z + 0.005f}, Hex(0x4a90d9));
    ring = Hex(0x4a90d9, kGlow);
  } else if (name == "Items_Grenade") {
    // Adds to the same mesh, so the grenade and its ring end up as one model.
    BuildGrenadeKit(mesh, lo, hi);
    ring = Hex(0x6b8a3a, kGlow);
  } else {
    return false;
  }
  // The soft ring on the ground that says "pick me up".
  for (int i = 0; i < 12; ++i) {
    // Twelve segments of 30 degrees; 6.2832 is a full turn in radians, so the last segment closes
    // on the first.
    const float a0 = static_cast<float>(i) / 12.0f * 6.2832f, a1 = static_cast<float>(i + 1) / 12.0f * 6.2832f;
    // The ring is 0.12 wide, starts 0.18 outside the item and lies 0.01 above the bottom of its
    // box.
    const float ri = r + 0.18f, ro = r + 0.3f, y = lo.y + 0.01f;
    const glm::vec3 p0(std::cos(a0), 0, std::sin(a0)), p1(std::cos(a1), 0, std::sin(a1));
    const glm::vec3 o(c.x, y, c.z);
    // Both triangles of a segment are wound to face up; reversing the direction of the angle would
    // turn them toward the ground.
    mb.AddTriangle(o + p0 * ri, o + p1 * ro, o + p0 * ro, ring);
    mb.AddTriangle(o + p0 * ri, o + p1 * ri, o + p1 * ro, ring);
  }
  return true;
}

// A thin streak along z with a thicker pale core near its +z end. The streak is 1.6 times as long
// as the box, and the core covers 0.85 to 1.55 half lengths ahead of the centre, so the bright end
// is the +z one.
void BuildTracerKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const glm::vec4& colour) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  // Keeps the caller's red, green and blue but replaces the fourth component with kGlow.
  mb.AddBox(c, {half.x * 0.6f, half.y * 0.6f, half.z * 1.6f}, glm::vec4(glm::vec3(colour), kGlow));
  mb.AddBox(c + glm::vec3(0, 0, half.z * 1.2f), half * glm::vec3(1.0f, 1.0f, 0.35f), Hex(0xfff6d8, kGlow));
}

void BuildGrenadeKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  // Follows the smallest half size, so a long or flat box still gives a round body; the factor
  // lets it pass that side by 10%.
  const float r = std::min({half.x, half.y, half.z}) * 1.1f;
  mb.AddSphere(c, r, 1, Hex(0x3a4a2a));
  mb.AddBox(c + glm::vec3(0, r, 0), {r * 0.3f, r * 0.35f, r * 0.3f}, Hex(0x8a8e92));
  // The lever starts at the centre line and reaches 0.7 r toward +x, just under the top of the
  // sphere.
  mb.AddBox(c + glm::vec3(r * 0.35f, r * 0.9f, 0), {r * 0.35f, r * 0.08f, r * 0.12f}, Hex(0x8a8e92));
}

// Starts from the ordinary building and adds a canopy and a board on its +x side, which is
// therefore the front.
void BuildTerminalKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  // Works on a copy, so forcing the airport stage does not change the caller's context.
  KitContext k = kit;
  k.stage = Stage::e_AIRPORT;
  BuildBuildingKit(mesh, lo, hi, Hex(0xb8bcc2), k);
  MeshBuilder mb(mesh);
  // A curved-looking canopy over the front and the name board.
  const glm::vec3 c = (lo + hi) * 0.5f;
  // Runs from 0.2 inside the wall to 4.2 in front of it; the overlap hides the joint.
  mb.AddTaperedBox({hi.x + 2.0f, hi.y - 2.5f, c.z}, {2.2f, 0.25f, (hi.z - lo.z) * 0.45f}, 0.2f, Hex(0xdfe3e8));
  // The board stands from 0.3 to 2.1 above hi.y, clear of the roof line, and glows at night.
  mb.AddBox({hi.x + 0.2f, hi.y + 1.2f, c.z}, {0.15f, 0.9f, (hi.z - lo.z) * 0.2f}, Hex(0xe8742f, kit.night ? kGlow : 1.0f));
}

// Nose toward +z. The body's thickness comes from the box's width and height, while wing span and
// tail come from its length, so the wings pass the sides of a narrow box. The wheels reach 0.82 r
// below lo.y, so the box needs that much room beneath it.
void BuildAeroplaneKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, size = hi - lo;
  const float r = std::min(size.x, size.y) * 0.5f, len = size.z;
  const glm::vec4 white = Hex(0xeef0f2), trim = Hex(0x3d5a80), grey = Hex(0x9aa0a6), dark = Hex(0x1a1b1e);
  const glm::quat along = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  // Fuselage, nose and tail cone.
  mb.AddPrism({c.x, c.y, lo.z + len * 0.1f}, r, len * 0.78f, 10, white, 0, along);
  // Lowered by 0.35 r with radius 0.85 r, this prism comes out 0.2 r below the white one and stays
  // hidden inside it higher up.
  mb.AddPrism({c.x, c.y - r * 0.35f, lo.z + len * 0.1f}, r * 0.85f, len * 0.78f, 10, trim, 0, along);  // belly in the livery
  for (int i = 0; i < 4; ++i) {
    // Radius factors for the steps are 0.78, 0.56, 0.34 and 0.12, shared by nose and tail.
    const float k = 1.0f - 0.22f * static_cast<float>(i + 1);
    // The nose steps start at 0.88, 0.91, 0.94 and 0.97 of the length, each 0.03 long, so they
    // carry on from the fuselage and end at hi.z.
    mb.AddPrism({c.x, c.y + r * 0.05f * static_cast<float>(i), lo.z + len * (0.88f + 0.03f * static_cast<float>(i))}, r * k,
                len * 0.03f, 10, white, 0, along);
    // The tail steps work backward from 0.1 of the length to lo.z. They rise by 0.12 r a step,
    // against 0.05 r at the nose, which lifts the tail.
    mb.AddPrism({c.x, c.y + r * 0.12f * static_cast<float>(i), lo.z + len * (0.1f - 0.025f * static_cast<float>(i + 1))}, r * k,
                len * 0.025f, 10, white, 0, along);
  }
  // Cockpit glass and the survivors looking out.
  mb.AddBox({c.x, c.y + r * 0.45f, lo.z + len * 0.9f}, {r * 0.55f, r * 0.2f, len * 0.02f}, Hex(0x2c3e4e));
  const glm::vec4 skins[4] = {Hex(0xc89a72), Hex(0xf0c8a8), Hex(0xe0b088), Hex(0x8a5a3a)};
  for (int i = 0; i < 4; ++i) {
    // Spreads the heads at -0.45, -0.15, 0.15 and 0.45 r about the centre line; with a radius of
    // 0.12 r they do not touch.
    const float x = c.x + r * (static_cast<float>(i) - 1.5f) * 0.3f;
    mb.AddSphere({x, c.y + r * 0.5f, lo.z + len * 0.86f}, r * 0.12f, 0, skins[i]);
  }
  // Cabin windows.
  for (float z = lo.z + len * 0.18f; z < lo.z + len * 0.82f; z += len * 0.035f) {
    for (float s : {-1.0f, 1.0f}) {
      mb.AddBox({c.x + s * r * 0.98f, c.y + r * 0.3f, z}, {0.02f, r * 0.1f, len * 0.008f}, kit.night ? Hex(0xffd27a, kGlow) : Hex(0x2c3e4e));
    }
  }
  // Swept wings, engines under them, the tail.
  for (float s : {-1.0f, 1.0f}) {
    // The wing's leading edge goes from 0.55 of the length at the root to 0.32 at the tip, which
    // is the backward sweep, and it climbs 0.2 r on the way. Multiplying by s mirrors it to the
    // other side.
    const glm::vec3 root(c.x + s * r * 0.8f, c.y - r * 0.3f, lo.z + len * 0.55f);
    const glm::vec3 tip(c.x + s * len * 0.62f, c.y - r * 0.1f, lo.z + len * 0.32f);
    const glm::vec3 t(0, r * 0.08f, 0);
    // Chord lengths: 0.2 of the plane's length at the root, narrowing to 0.07 at the tip.
    const glm::vec3 back(0, 0, -len * 0.2f), tipBack(0, 0, -len * 0.07f);
    // A wing is two flat sheets, 0.08 r above and below the middle, with no edge faces between
    // them. Each sheet is drawn in both windings, because mirroring by s flips the winding and one
    // side alone would face the wrong way on one wing.
    for (const glm::vec3& off : {t, -t}) {
      mb.AddTriangle(root + off, tip + off, tip + tipBack + off, white);
      mb.AddTriangle(root + off, tip + tipBack + off, root + back + off, white);
      mb.AddTriangle(root + off, tip + tipBack + off, tip + off, white);
      mb.AddTriangle(root + off, root + back + off, tip + tipBack + off, white);
    }
    mb.AddBox(tip + glm::vec3(0, r * 0.15f, -len * 0.035f), {0.05f, r * 0.18f, len * 0.03f}, trim);  // winglet
    // Hangs the engine 35% of the way along the wing and 0.45 r below it; taking the point from
    // root and tip keeps it with the wing if either is changed.
    const glm::vec3 eng = root + (tip - root) * 0.35f + glm::vec3(0, -r * 0.45f, len * 0.02f);
    mb.AddPrism(eng - glm::vec3(0, 0, len * 0.06f), r * 0.38f, len * 0.12f, 8, grey, 0, along);
    // A thin dark disc on the engine's front end, which reads as the intake.
    mb.AddPrism(eng + glm::vec3(0, 0, len * 0.06f), r * 0.3f, 0.02f, 8, dark, 0, along);
    mb.AddBox({c.x + s * len * 0.15f, c.y + r * 0.1f, lo.z + len * 0.04f}, {len * 0.14f, r * 0.06f, len * 0.04f}, white);  // tailplane
  }
  mb.AddTaperedBox({c.x, c.y + r * 1.6f, lo.z + len * 0.07f}, {0.12f, r * 1.0f, len * 0.07f}, 0.4f, trim);  // fin
  // Sits at the top of the fin, whose centre at 1.6 r plus half height r gives the same 2.6 r.
  mb.AddSphere({c.x, c.y + r * 2.6f, lo.z + len * 0.06f}, 0.15f, 0, Hex(0xff3030, kGlow));
  // Wheels.
  for (const glm::vec3& w : {glm::vec3(c.x, lo.y - r * 0.6f, lo.z + len * 0.85f), glm::vec3(c.x - r * 0.6f, lo.y - r * 0.6f, c.z),
                             glm::vec3(c.x + r * 0.6f, lo.y - r * 0.6f, c.z)}) {
    // The leg rises 0.7 r from the wheel's centre, ending 0.1 r above lo.y so that it meets the
    // body.
    mb.AddBox(w + glm::vec3(0, r * 0.35f, 0), {0.08f, r * 0.35f, 0.08f}, grey);
    mb.AddBox(w, {r * 0.18f, r * 0.22f, r * 0.22f}, dark);
  }
}

// Fills the box with the slab and paints markings 0.01 above its top. The touchdown bars and
// centre dashes are placed around x = 0 and not around the middle of the box, so the box has to be
// centred on x = 0.
void BuildRunwayKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const float w = hi.x - lo.x, y = hi.y;
  mb.AddBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, Hex(0x3a3d42));
  const glm::vec4 paint = Hex(0xf2f0e8);
  // Threshold piano keys at the start, touchdown bars after them.
  for (float x = lo.x + 1.5f; x + 0.9f < hi.x - 1.0f; x += 1.8f) mb.AddGroundQuad(x, lo.z + 3.0f, x + 0.9f, lo.z + 33.0f, y + 0.01f, paint);
  // Four pairs of bars at 50, 75, 100 and 125 from the start. They are not checked against hi.z
  // and the last ends at 137, so the strip must be longer than that.
  for (float z = lo.z + 50.0f; z < lo.z + 150.0f; z += 25.0f) {
    for (float s : {-1.0f, 1.0f}) mb.AddGroundQuad(s * w * 0.2f - 1.0f, z, s * w * 0.2f + 1.0f, z + 12.0f, y + 0.01f, paint);
  }
  // A dash is added only if its full 10 units fit before the end, so none hangs over the edge.
  for (float z = lo.z + 40.0f; z + 10.0f < hi.z; z += 20.0f) mb.AddGroundQuad(-0.35f, z, 0.35f, z + 10.0f, y + 0.01f, paint);
  mb.AddGroundQuad(lo.x + 0.4f, lo.z, lo.x + 0.8f, hi.z, y + 0.01f, paint);
  mb.AddGroundQuad(hi.x - 0.8f, lo.z, hi.x - 0.4f, hi.z, y + 0.01f, paint);
  // Edge lights, glowing amber-white along both sides.
  for (float z = lo.z + 5.0f; z < hi.z; z += 15.0f) {
    // Lights stand 0.6 outside the slab; the hour changes their colour, but they glow by day as
    // well.
    for (float x : {lo.x - 0.6f, hi.x + 0.6f}) mb.AddBox({x, y + 0.15f, z}, {0.15f, 0.15f, 0.15f}, Hex(kit.night ? 0xfff0c0 : 0xe8742f, kGlow));
  }
}

// Stacks prisms by shares of the height: shaft to 0.82, glass cab to 0.92, roof to 0.95, mast to
// 1.07. For a box 8 wide and 30 high the shaft ends at 24.6 and the mast at 32.1, above hi.y.
// Radii come from the x size alone, and the cab's 0.75 makes it wider than the box.
void BuildTowerKit(RigMesh& mesh, const glm::vec3& lo, const glm::vec3& hi, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const glm::vec3 c = (lo + hi) * 0.5f, size = hi - lo;
  mb.AddPrism({c.x, lo.y, c.z}, size.x * 0.35f, size.y * 0.82f, 8, Hex(0xd8dadc));
  mb.AddPrism({c.x, lo.y + size.y * 0.82f, c.z}, size.x * 0.75f, size.y * 0.1f, 8,
              kit.night ? Hex(0x9fd0ff, kGlow) : Hex(0x3a5a72));
  mb.AddPrism({c.x, lo.y + size.y * 0.92f, c.z}, size.x * 0.8f, size.y * 0.03f, 8, Hex(0x5a5f66));
  mb.AddPrism({c.x, lo.y + size.y * 0.95f, c.z}, 0.12f, size.y * 0.12f, 4, Hex(0x808080));
  mb.AddSphere({c.x, lo.y + size.y * 1.07f, c.z}, 0.3f, 1, Hex(0xff3030, kGlow));
}

// Props stand on y = 0 around the origin, and the caller places them. The seed varies the plants
// only: size and shade for tree and bush, shade for pine and hedge, and the turn of the crown for
// the palm. Night matters just to the lamp.
void BuildProp(RigMesh& mesh, Prop prop, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const std::uint32_t h = kit.seed;
  const float k = 0.85f + 0.3f * Unit(h);
  switch (prop) {
    case Prop::e_LAMP: {
      const glm::vec4 pole = Hex(0x2c3036);
      mb.AddPrism({0, 0, 0}, 0.09f, 4.6f, 6, pole);
      mb.AddBox({0.45f, 4.55f, 0}, {0.5f, 0.05f, 0.06f}, pole);
      mb.AddBox({0.85f, 4.42f, 0}, {0.22f, 0.1f, 0.14f}, pole);
      // Hangs 0.05 below the lamp head, so the light shows from beneath. The arm points toward +x,
      // which is the side to turn to the street.
      mb.AddBox({0.85f, 4.3f, 0}, {0.16f, 0.03f, 0.1f}, kit.night ? Hex(0xffb347, kGlow) : Hex(0xd8d0b0));
      break;
    }
    case Prop::e_TREE: {
      mb.AddPrism({0, 0, 0}, 0.16f, 1.6f, 6, Hex(0x5a3e28));
      const glm::vec4 leaf = Shade(Hex(0x4a6b34), k);
      // The lowest ball must reach down over the trunk's top at 1.6: with k = 0.85 its bottom is
      // at about 1.32.
      mb.AddSphere({0, 2.3f, 0}, 1.15f * k, 1, leaf);
      mb.AddSphere({0.5f, 2.9f, 0.2f}, 0.75f * k, 1, Shade(leaf, 1.12f));
      mb.AddSphere({-0.45f, 2.7f, -0.3f}, 0.7f * k, 1, Shade(leaf, 0.9f));
      break;
    }
    case Prop::e_PINE: {
      mb.AddPrism({0, 0, 0}, 0.14f, 1.0f, 6, Hex(0x5a3e28));
      const glm::vec4 leaf = Shade(Hex(0x3a5a30), k);
      // The three tiers cover 0.9 to 2.3, 2.0 to 3.2 and 2.9 to 3.9; each overlaps the next by
      // 0.3, so no gap opens between them.
      mb.AddTaperedBox({0, 1.6f, 0}, {1.0f, 0.7f, 1.0f}, 0.7f, leaf);
      mb.AddTaperedBox({0, 2.6f, 0}, {0.75f, 0.6f, 0.75f}, 0.8f, Shade(leaf, 1.1f));
      mb.AddTaperedBox({0, 3.4f, 0}, {0.5f, 0.5f, 0.5f}, 0.95f, Shade(leaf, 1.2f));
      break;
    }
    case Prop::e_PALM: {
      // A leaning trunk of stacked drums and a crown of fronds.
      glm::vec3 p(0.0f);
      for (int i = 0; i < 5; ++i) {
        mb.AddPrism(p, 0.17f - 0.015f * static_cast<float>(i), 0.85f, 6, Shade(Hex(0x8a6a44), i % 2 ? 1.0f : 0.85f));
        // Each drum stands upright but shifts 0.12 sideways, which gives the lean. After five
        // steps p is (0.6, 4.25, 0), the top of the trunk, and the crown is built from there.
        p += glm::vec3(0.12f, 0.85f, 0.0f);
      }
      for (int i = 0; i < 6; ++i) {
        // 1.047 radians is 60 degrees, so six fronds go once around; the seed turns the whole
        // crown.
        const float a = static_cast<float>(i) * 1.047f + Unit(h) * 0.5f;
        const glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 side(-d.z, 0.0f, d.x);
        const glm::vec4 frond = Shade(Hex(0x4f8a3a), 0.9f + 0.2f * static_cast<float>(i % 2));
        mb.AddTriangle(p, p + d * 2.0f - glm::vec3(0, 0.8f, 0) + side * 0.35f, p + d * 2.0f - glm::vec3(0, 0.8f, 0) - side * 0.35f, frond);
        // The same triangle with its last two corners swapped, so the frond has a face both above
        // and below.
        mb.AddTriangle(p, p + d * 2.0f - glm::vec3(0, 0.8f, 0) - side * 0.35f, p + d * 2.0f - glm::vec3(0, 0.8f, 0) + side * 0.35f, frond);
      }
      mb.AddSphere(p, 0.25f, 0, Hex(0x6a4a2a));
      break;
    }
    case Prop::e_BUSH:
      mb.AddSphere({0, 0.45f, 0}, 0.65f * k, 1, Shade(Hex(0x55783a), k));
      mb.AddSphere({0.45f, 0.35f, 0.1f}, 0.45f * k, 1, Shade(Hex(0x4a6b34), k));
      break;
    case Prop::e_HEDGE:
      mb.AddBox({0, 0.5f, 0}, {1.4f, 0.5f, 0.45f}, Shade(Hex(0x4a6b34), k));
      // A lighter cap from 0.98 to 1.06, sunk 0.02 into the hedge and slightly smaller than it.
      mb.AddBox({0, 1.02f, 0}, {1.35f, 0.04f, 0.4f}, Shade(Hex(0x5d7a3a), k));
      break;
    case Prop::e_BENCH: {
      const glm::vec4 wood = Hex(0x8a5a34), iron = Hex(0x2c3036);
      mb.AddBox({0, 0.45f, 0}, {0.9f, 0.04f, 0.25f}, wood);
      // The back rest is on the -z side, so someone seated faces +z.
      mb.AddBox({0, 0.75f, -0.24f}, {0.9f, 0.12f, 0.03f}, wood);
      for (float s : {-0.75f, 0.75f}) mb.AddBox({s, 0.22f, 0}, {0.04f, 0.22f, 0.22f}, iron);
      break;
    }
    case Prop::e_BIN:
      mb.AddPrism({0, 0, 0}, 0.3f, 0.85f, 8, Hex(0x3e5a3a));
      mb.AddPrism({0, 0.85f, 0}, 0.33f, 0.08f, 8, Hex(0x2c3036));
      break;
    case Prop::e_BARRIER: {
      const glm::vec4 a = Hex(0xf2c230), b = Hex(0x222222);
      for (int i = 0; i < 4; ++i) {
        // Boards 0.5 wide at a spacing of 0.5 join into one striped rail from -1 to 1.
        mb.AddBox({-0.75f + 0.5f * static_cast<float>(i), 0.85f, 0}, {0.25f, 0.14f, 0.05f}, i % 2 ? b : a);
      }
      for (float s : {-0.85f, 0.85f}) mb.AddBox({s, 0.45f, 0}, {0.05f, 0.45f, 0.25f}, Hex(0x8a8e92));
      break;
    }
    case Prop::e_CONE:
      mb.AddBox({0, 0.03f, 0}, {0.25f, 0.03f, 0.25f}, Hex(0x2a2a2a));
      mb.AddTaperedBox({0, 0.4f, 0}, {0.17f, 0.36f, 0.17f}, 0.8f, Hex(0xe8742f));
      // The cone is about 0.10 in half width at the band's lower edge, so 0.11 just breaks through
      // its surface.
      mb.AddBox({0, 0.45f, 0}, {0.11f, 0.05f, 0.11f}, Hex(0xf0f0f0));
      break;
    case Prop::e_HYDRANT:
      mb.AddPrism({0, 0, 0}, 0.13f, 0.6f, 6, Hex(0xd9443a));
      mb.AddSphere({0, 0.62f, 0}, 0.14f, 0, Hex(0xd9443a));
      break;
  }
}

// The list is never empty, and an unlisted stage gets the town's. An entry may appear twice to
// weigh it: an even pick on the beach gives a palm half the time.
std::vector<Prop> StageGreenery(Stage stage) {
  switch (stage) {
    case Stage::e_POLICE: return {Prop::e_PINE, Prop::e_BUSH, Prop::e_BARRIER, Prop::e_BENCH};
    case Stage::e_HOSPITAL: return {Prop::e_HEDGE, Prop::e_TREE, Prop::e_BENCH, Prop::e_BUSH};
    case Stage::e_BEACH: return {Prop::e_PALM, Prop::e_PALM, Prop::e_BUSH, Prop::e_BENCH};
    case Stage::e_AIRPORT: return {Prop::e_CONE, Prop::e_BUSH, Prop::e_BARRIER, Prop::e_PINE};
    case Stage::e_TOWN:
    default: return {Prop::e_TREE, Prop::e_BUSH, Prop::e_BENCH, Prop::e_TREE};
  }
}

// Works like StageGreenery but returns three entries instead of four, so callers should index by
// size() and not by a fixed count.
std::vector<Prop> StageStreetProps(Stage stage) {
  switch (stage) {
    case Stage::e_POLICE: return {Prop::e_BARRIER, Prop::e_HYDRANT, Prop::e_BIN};
    case Stage::e_HOSPITAL: return {Prop::e_BIN, Prop::e_HEDGE, Prop::e_BENCH};
    case Stage::e_BEACH: return {Prop::e_BENCH, Prop::e_BIN, Prop::e_PALM};
    case Stage::e_AIRPORT: return {Prop::e_CONE, Prop::e_BARRIER, Prop::e_CONE};
    case Stage::e_TOWN:
    default: return {Prop::e_BIN, Prop::e_HYDRANT, Prop::e_BENCH};
  }
}

// Builds one centrepiece per stage around the origin, standing on y = 0. The switch has no
// default, so a stage not listed adds nothing.
void BuildLandmark(RigMesh& mesh, const KitContext& kit) {
  MeshBuilder mb(mesh);
  const StageLook look = LookOf(kit.stage);
  switch (kit.stage) {
    case Stage::e_TOWN: {
      // A fountain with a clock pillar.
      mb.AddPrism({0, 0, 0}, 3.0f, 0.5f, 10, Hex(0x8a8578));
      // The water is a thin disc on top of the basin, 0.4 smaller in radius, which leaves a rim of
      // stone around it.
      mb.AddPrism({0, 0.5f, 0}, 2.6f, 0.02f, 10, Hex(0x4f8fb0));
      mb.AddPrism({0, 0, 0}, 0.5f, 4.5f, 6, Hex(0xb8894f));
      mb.AddBox({0, 4.9f, 0}, {0.7f, 0.7f, 0.7f}, Hex(0xe2d6bc));
      // The clock face is on the +x side only, so the pillar should be turned to show that side.
      mb.AddBox({0.71f, 4.9f, 0}, {0.01f, 0.45f, 0.45f}, kit.night ? Hex(0xfff0c0, kGlow) : Hex(0xf8f4e8));
      mb.AddTaperedBox({0, 5.9f, 0}, {0.8f, 0.35f, 0.8f}, 0.9f, look.roof);
      break;
    }
    case Stage::e_POLICE: {
      // A radio mast on a guard post.
      mb.AddBox({0, 1.2f, 0}, {1.6f, 1.2f, 1.6f}, Hex(0x3d5a80));
      mb.AddBox({1.61f, 1.5f, 0}, {0.02f, 0.4f, 1.2f}, kit.night ? Hex(0x9fd0ff, kGlow) : Hex(0x27333f));
      // Starts at 2.4, the roof of the post, and narrows up to 11.6, where the red lamp covers its
      // tip.
      mb.AddTaperedBox({0, 7.0f, 0}, {0.6f, 4.6f, 0.6f}, 0.85f, Hex(0xc0c4c8));
      mb.AddSphere({0, 11.8f, 0}, 0.25f, 1, Hex(0xff3030, kGlow));
      break;
    }
    case Stage::e_HOSPITAL: {
      // A helipad.
      mb.AddPrism({0, 0, 0}, 3.8f, 0.15f, 12, Hex(0x5a5f66));
      // The pale disc and the grey one above it differ by 0.3 in radius, which leaves a painted
      // ring. Tops climb from 0.15 to 0.16 to 0.17, with the letter at 0.18 above them.
      mb.AddPrism({0, 0.15f, 0}, 3.4f, 0.01f, 12, Hex(0xe9efec));
      mb.AddPrism({0, 0.16f, 0}, 3.1f, 0.01f, 12, Hex(0x5a5f66));
      mb.AddGroundQuad(-1.2f, -0.9f, -0.8f, 0.9f, 0.18f, Hex(0xe9efec));
      mb.AddGroundQuad(0.8f, -0.9f, 1.2f, 0.9f, 0.18f, Hex(0xe9efec));
      // The crossbar ends exactly where the uprights begin, at -0.8 and 0.8, so the three quads
      // can share one height without overlapping.
      mb.AddGroundQuad(-0.8f, -0.2f, 0.8f, 0.2f, 0.18f, Hex(0xe9efec));
      break;
    }
    case Stage::e_BEACH: {
      // A lifeguard tower.
      for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) mb.AddBox({x, 1.5f, z}, {0.1f, 1.5f, 0.1f}, Hex(0xe8dcc0));
      }
      // Rests on the legs, which end at 3.0, and its top at 4.2 is where the roof begins.
      mb.AddBox({0, 3.6f, 0}, {1.3f, 0.6f, 1.3f}, Hex(0xd9443a));
      mb.AddTaperedBox({0, 4.5f, 0}, {1.6f, 0.3f, 1.6f}, 0.7f, Hex(0xf8f4e8));
      break;
    }
    case Stage::e_AIRPORT: {
      // A windsock on its mast.
      mb.AddPrism({0, 0, 0}, 0.1f, 6.0f, 6, Hex(0xd8dadc));
      for (int i = 0; i < 4; ++i) {
        // Sections 0.7 long touch end to end from x = 0.15 to 2.95. The sock narrows through the
        // half height, 0.35 down to 0.2, since a taper of 0 leaves each section a plain box.
        mb.AddTaperedBox({0.5f + 0.7f * static_cast<float>(i), 5.6f, 0}, {0.35f, 0.35f - 0.05f * static_cast<float>(i), 0.35f}, 0.0f,
                         i % 2 ? Hex(0xf0f0f0) : Hex(0xe8742f));
      }
      break;
    }
  }
}

// A flat arrow pointing toward +z and facing up. It lies at y = 0 and is wound for one side only,
// so the caller has to turn it toward the exit and lift it clear of the ground.
void BuildExitArrow(RigMesh& mesh) {
  MeshBuilder mb(mesh);
  const glm::vec4 amber = Hex(0xe8a33d, kGlow);
  mb.AddTriangle({-0.45f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.75f}, {0.45f, 0.0f, 0.0f}, amber);
  // The shaft runs 0.02 into the head so no gap shows between them; both have the same colour, so
  // the overlap cannot be seen.
  mb.AddGroundQuad(-0.15f, -0.45f, 0.15f, 0.02f, 0.0f, amber);
}

}  // namespace gw::content
