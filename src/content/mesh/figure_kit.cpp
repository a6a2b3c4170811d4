/*
 * Shapes figure parts and guns out of coloured boxes, flat faces and a few spheres and prisms,
 * added to the caller's mesh. For a figure, the prefab name is turned into a style, then the joint
 * name picks one part routine, which places its shapes relative to the joint's box. Nothing is
 * kept between calls. Guns take a separate path, choosing pieces by the weapon's name and
 * stretching them along z by its length. Bounds scaled straight from lo and hi widen a part only
 * while the box straddles zero on x and z.
 */
#include "content/mesh/figure_kit.h"

#include "content/mesh/kit_shapes.h"
#include "content/mesh/world_kit.h"

#include <algorithm>
#include <string>

namespace gw::content {
namespace {

using kit::Box;
using kit::Shade;

enum class Hair { e_NONE, e_SHORT, e_LONG, e_PONYTAIL, e_SPIKY, e_MOHAWK, e_BUZZ };
enum class Hat { e_NONE, e_CAP, e_SHERIFF, e_POLICE };

// What a figure's name decides about its looks. The defaults describe a living figure with short
// dark hair and no hat, so StyleOf sets only what differs; skin, shirt and trousers colours come
// separately from FigureColours.
struct Style {
  bool zombie = false;
  Hair hair = Hair::e_SHORT;
  glm::vec4 hairColour = Hex(0x2a1c14);
  Hat hat = Hat::e_NONE;
  glm::vec4 hatColour = Hex(0x3d5a80);
  bool beard = false, tie = false, badge = false, straps = false, boomer = false, tank = false;
  glm::vec4 accent = Hex(0xe8a33d);
};

bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Survivors match on the full name; every other name, even an unknown one, becomes a zombie. The
// zombie tests are substring searches and the first hit wins, so their order matters: a name
// holding both Police and _02 gets the police hat and keeps the default short hair.
// SimpleZombies_Punk_Green matches Punk and gets the mohawk.
Style StyleOf(std::string_view figure) {
  Style s;
  if (figure == "Player_04") {  // Ethan: short dark hair, field jacket with straps
    s.hair = Hair::e_SHORT;
    s.hairColour = Hex(0x1e1612);
    s.straps = true;
    s.accent = Hex(0xe8a33d);
  } else if (figure == "Player_05") {  // Mina: long auburn hair in a ponytail
    s.hair = Hair::e_PONYTAIL;
    s.hairColour = Hex(0x8a3a1e);
    s.accent = Hex(0xf2efe6);
  } else if (figure == "Player_02") {  // Leo: spiky fair hair and a cap turned back
    s.hair = Hair::e_SPIKY;
    s.hairColour = Hex(0xd8b048);
    s.hat = Hat::e_CAP;
    s.hatColour = Hex(0xd9443a);
  } else if (figure == "Player_03") {  // Sam: shaved head and a full beard
    s.hair = Hair::e_BUZZ;
    s.hairColour = Hex(0x141414);
    s.beard = true;
    s.straps = true;
  } else {
    s.zombie = true;
    s.hairColour = Hex(0x3a3428);
    if (Has(figure, "Punk")) {
      s.hair = Hair::e_MOHAWK;
      s.hairColour = Hex(0xc03a8a);
    } else if (Has(figure, "BusinessMan")) {
      s.hair = Hair::e_SHORT;
      s.tie = true;
    } else if (Has(figure, "Sherif")) {
      s.hat = Hat::e_SHERIFF;
      s.hatColour = Hex(0x7a5a34);
      s.badge = true;
    } else if (Has(figure, "Police")) {
      s.hat = Hat::e_POLICE;
      s.hatColour = Hex(0x1e2a4a);
      s.badge = true;
    } else if (Has(figure, "_02")) {
      s.hair = Hair::e_LONG;
      s.hairColour = Hex(0x4a3a28);
    } else if (Has(figure, "_03")) {
      s.hair = Hair::e_NONE;
    } else if (Has(figure, "Boomer")) {
      s.boomer = true;
      s.hair = Hair::e_NONE;
    } else if (Has(figure, "Tank")) {
      s.tank = true;
      s.hair = Hair::e_NONE;
    }
  }
  return s;
}

// A flat face on the front (+z) of a part.
void Front(MeshBuilder& mb, float x0, float y0, float x1, float y1, float z, const glm::vec4& colour) {
  // Corners run counter-clockwise seen from +z, so x0 must be below x1 and y0 below y1; swapping
  // one pair would turn the face to the back.
  mb.AddTriangle({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, colour);
  mb.AddTriangle({x0, y0, z}, {x1, y1, z}, {x0, y1, z}, colour);
}

// Works from the skull outward: the skin block, the face on its front, then hair, hat and beard as
// larger shells. m and h are the box's middle and half size. The shells scale lo and hi directly,
// so an lo.x of -0.2 puts short hair at -0.228, outside the skull's -0.216.
void Head(MeshBuilder& mb, const glm::vec3& lo, const glm::vec3& hi, const FigureColours& c, const Style& s) {
  const glm::vec3 m = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  // Big, slightly rounded heads read from high up.
  const glm::vec4 skin = s.zombie ? glm::mix(c.skin, Hex(0x7d9a6a), 0.4f) : c.skin;
  mb.AddTaperedBox(m, h * 1.08f, 0.12f, skin);
  // The front of the enlarged block at its widest, when the box is centred on z, plus 0.004 so the
  // flat features don't share its plane and flicker.
  const float fz = hi.z * 1.08f + 0.004f;
  const float ey = m.y + h.y * 0.15f, ew = h.x * 0.2f, eh = h.y * 0.14f;
  for (float side : {-1.0f, 1.0f}) {
    const float ex = m.x + side * h.x * 0.42f;
    if (s.zombie) {
      Front(mb, ex - ew, ey - eh, ex + ew, ey + eh, fz, Hex(0xd8f040, kGlow));
    } else {
      Front(mb, ex - ew, ey - eh, ex + ew, ey + eh, fz, Hex(0xf8f4ec));
      // The pupil is half the eye's width and stands 0.002 ahead of the white, since faces in one
      // plane would fight for the same depth.
      Front(mb, ex - ew * 0.5f, ey - eh, ex + ew * 0.5f, ey + eh * 0.8f, fz + 0.002f, Hex(0x2a2018));
      Front(mb, ex - ew * 1.1f, ey + eh * 1.6f, ex + ew * 1.1f, ey + eh * 2.3f, fz, Shade(s.hairColour, 0.8f));
    }
  }
  mb.AddBox({m.x, m.y - h.y * 0.1f, fz}, {h.x * 0.1f, h.y * 0.13f, 0.03f}, Shade(skin, 0.9f));  // nose
  const glm::vec4 mouth = s.zombie ? Hex(0x3a0c0c) : Hex(0x8a4a3a);
  Front(mb, m.x - h.x * 0.3f, m.y - h.y * (s.zombie ? 0.65f : 0.5f), m.x + h.x * 0.3f, m.y - h.y * 0.4f, fz, mouth);
  if (s.zombie) {
    // A torn cheek and a bruise.
    Front(mb, m.x + h.x * 0.35f, m.y - h.y * 0.45f, m.x + h.x * 0.8f, m.y - h.y * 0.1f, fz + 0.001f, Hex(0x6a1a18));
  }
  const float top = hi.y * 1.08f;
  const glm::vec4 hair = s.hairColour;
  switch (s.hair) {
    case Hair::e_NONE: break;
    case Hair::e_BUZZ: Box(mb, {lo.x * 1.1f, m.y + h.y * 0.55f, lo.z * 1.1f}, {hi.x * 1.1f, top + 0.02f, hi.z * 0.9f}, hair); break;
    case Hair::e_SHORT:
      Box(mb, {lo.x * 1.14f, m.y + h.y * 0.45f, lo.z * 1.15f}, {hi.x * 1.14f, top + 0.06f, hi.z * 0.85f}, hair);
      Box(mb, {lo.x * 1.14f, m.y - h.y * 0.4f, lo.z * 1.15f}, {hi.x * 1.14f, m.y + h.y * 0.5f, lo.z * 0.6f}, hair);
      break;
    case Hair::e_LONG:
    case Hair::e_PONYTAIL:
      Box(mb, {lo.x * 1.15f, m.y + h.y * 0.4f, lo.z * 1.15f}, {hi.x * 1.15f, top + 0.07f, hi.z * 0.9f}, hair);
      if (s.hair == Hair::e_LONG) {
        Box(mb, {lo.x * 1.18f, lo.y - h.y * 0.8f, lo.z * 1.2f}, {hi.x * 1.18f, m.y + h.y * 0.5f, lo.z * 0.3f}, hair);
      } else {
        // lo.z is negative, so scaling it by 1.5 and 1.05 puts the tail wholly behind the head.
        // The accent band below is a little wider and reaches further back, so it shows around the
        // tail's top.
        Box(mb, {-h.x * 0.3f, lo.y - h.y * 0.9f, lo.z * 1.5f}, {h.x * 0.3f, m.y + h.y * 0.3f, lo.z * 1.05f}, hair);
        Box(mb, {-h.x * 0.35f, m.y + h.y * 0.2f, lo.z * 1.6f}, {h.x * 0.35f, m.y + h.y * 0.6f, lo.z * 1.1f}, s.accent);
      }
      break;
    case Hair::e_SPIKY:
      Box(mb, {lo.x * 1.12f, m.y + h.y * 0.45f, lo.z * 1.12f}, {hi.x * 1.12f, top + 0.03f, hi.z * 0.9f}, hair);
      for (int i = 0; i < 4; ++i) {
        // Spike centres fall at 0.15, 0.38, 0.61 and 0.84 of the head's width; a taper of 0.9
        // leaves a tenth of the base at the tip.
        const float x = lo.x + (hi.x - lo.x) * (0.15f + 0.23f * static_cast<float>(i));
        mb.AddTaperedBox({x, top + 0.09f, m.z}, {h.x * 0.16f, 0.07f, h.z * 0.5f}, 0.9f, hair);
      }
      break;
    case Hair::e_MOHAWK:
      mb.AddTaperedBox({m.x, top + 0.1f, m.z - h.z * 0.1f}, {h.x * 0.16f, 0.12f, h.z * 0.95f}, 0.5f, hair);
      break;
  }
  switch (s.hat) {
    case Hat::e_NONE: break;
    case Hat::e_CAP:
      Box(mb, {lo.x * 1.16f, top - 0.03f, lo.z * 1.16f}, {hi.x * 1.16f, top + 0.08f, hi.z * 1.1f}, s.hatColour);
      Box(mb, {lo.x * 0.8f, top - 0.02f, lo.z * 1.9f}, {hi.x * 0.8f, top + 0.01f, lo.z * 1.1f}, s.hatColour);  // peak behind
      break;
    case Hat::e_SHERIFF:
      Box(mb, {lo.x * 2.1f, top - 0.02f, lo.z * 2.1f}, {hi.x * 2.1f, top + 0.02f, hi.z * 2.1f}, s.hatColour);
      mb.AddTaperedBox({m.x, top + 0.12f, m.z}, {h.x * 1.05f, 0.12f, h.z * 1.05f}, 0.15f, s.hatColour);
      break;
    case Hat::e_POLICE:
      Box(mb, {lo.x * 1.2f, top - 0.04f, lo.z * 1.2f}, {hi.x * 1.2f, top + 0.1f, hi.z * 1.2f}, s.hatColour);
      Box(mb, {lo.x * 0.9f, top - 0.05f, hi.z * 1.1f}, {hi.x * 0.9f, top - 0.02f, hi.z * 1.7f}, Hex(0x101010));
      mb.AddBox({m.x, top + 0.03f, hi.z * 1.21f}, {0.03f, 0.03f, 0.005f}, Hex(0xffcc33));
      break;
  }
  // The beard's front stands 0.02 ahead of the face and covers the mouth drawn earlier, so a
  // second mouth is drawn 0.005 in front of the beard.
  if (s.beard) {
    Box(mb, {lo.x * 1.08f, lo.y * 1.08f - 0.02f, m.z}, {hi.x * 1.08f, m.y - h.y * 0.25f, fz + 0.02f}, s.hairColour);
    Front(mb, m.x - h.x * 0.3f, m.y - h.y * 0.55f, m.x + h.x * 0.3f, m.y - h.y * 0.4f, fz + 0.025f, Hex(0x8a4a3a));
  }
}

void Body(MeshBuilder& mb, const glm::vec3& lo, const glm::vec3& hi, const FigureColours& c, const Style& s) {
  const glm::vec3 m = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  const glm::vec4 shirt = c.shirt;
  if (s.boomer) {
    // Bloated: a swollen belly with green pustules.
    mb.AddBox(m, h * 0.9f, shirt);
    mb.AddSphere({m.x, m.y - h.y * 0.2f, m.z + h.z * 0.3f}, std::max(h.x, h.z) * 1.05f, 1, glm::mix(c.skin, Hex(0x9cb060), 0.5f));
    for (int i = 0; i < 5; ++i) {
      const float a = static_cast<float>(i) * 1.3f;
      mb.AddSphere({m.x + std::cos(a) * h.x * 0.7f, m.y - h.y * 0.1f + std::sin(a * 1.7f) * h.y * 0.4f, m.z + h.z * 1.2f},
                   0.06f, 0, Hex(0x8fcf3a, kGlow));
    }
    // The clothing below is laid out for a flat shirt front, so a boomer skips all of it,
    // including the wounds other zombies get.
    return;
  }
  // Shoulders wider than the waist.
  Box(mb, {lo.x * 0.88f, lo.y, lo.z * 0.9f}, {hi.x * 0.88f, m.y + h.y * 0.5f, hi.z * 0.9f}, shirt);
  // A tank's shoulders are deeper but shifted back: with the box centred on z, -0.3 + 1.3 leaves
  // the front at 1.0 half depth like everyone else's, while the back reaches -1.6 and forms the
  // hump.
  const float sw = s.tank ? 1.35f : 1.05f;
  mb.AddTaperedBox({m.x, m.y + h.y * 0.72f, m.z - (s.tank ? h.z * 0.3f : 0.0f)}, {h.x * sw, h.y * 0.3f, h.z * (s.tank ? 1.3f : 1.0f)},
                   0.25f, Shade(shirt, 1.05f));
  const float fz = hi.z * 0.9f + 0.004f;
  // The shirt front lies at 0.9 of the half depth but the shoulders reach 1.0, so the extra 0.12
  // brings the neck opening to about 1.02, ahead of both.
  Front(mb, m.x - h.x * 0.25f, hi.y - h.y * 0.25f, m.x + h.x * 0.25f, hi.y, fz + h.z * 0.12f, c.skin);  // the neck opening
  if (s.tie) {
    Front(mb, m.x - h.x * 0.12f, m.y - h.y * 0.3f, m.x + h.x * 0.12f, hi.y - h.y * 0.25f, fz, Hex(0x8a1a1a));
    // The two jacket halves stop 0.3 of the half width from the middle, leaving a strip of shirt
    // with the tie, 0.12 each way, inside it.
    Front(mb, lo.x * 0.88f, lo.y, m.x - h.x * 0.3f, hi.y - h.y * 0.3f, fz - 0.001f + 0.003f, Hex(0x22222a));
    Front(mb, m.x + h.x * 0.3f, lo.y, hi.x * 0.88f, hi.y - h.y * 0.3f, fz + 0.002f, Hex(0x22222a));
  }
  if (s.badge) mb.AddBox({m.x - h.x * 0.45f, m.y + h.y * 0.35f, fz}, {0.05f, 0.05f, 0.01f}, Hex(0xffcc33));
  if (s.straps) {
    // Crossed webbing straps and a pouch: the survivors' field kit.
    const glm::vec4 strap = Hex(0x3a3024);
    mb.AddTriangle({lo.x * 0.88f, hi.y, fz}, {lo.x * 0.88f + 0.08f, hi.y, fz}, {hi.x * 0.88f, lo.y + 0.08f, fz}, strap);
    mb.AddTriangle({lo.x * 0.88f, hi.y, fz}, {hi.x * 0.88f, lo.y + 0.08f, fz}, {hi.x * 0.88f - 0.08f, lo.y, fz}, strap);
    mb.AddBox({m.x + h.x * 0.45f, m.y - h.y * 0.4f, fz + 0.03f}, {0.07f, 0.06f, 0.04f}, Hex(0x4a4030));
  }
  if (s.zombie) {
    // Torn cloth and old blood.
    Front(mb, m.x - h.x * 0.7f, lo.y + h.y * 0.1f, m.x - h.x * 0.1f, lo.y + h.y * 0.55f, fz + 0.002f, c.skin);
    Front(mb, m.x + h.x * 0.2f, m.y, m.x + h.x * 0.75f, m.y + h.y * 0.45f, fz + 0.002f, Hex(0x5a1414));
  } else {
    // A signature stripe across the chest.
    Front(mb, lo.x * 0.88f, m.y + h.y * 0.2f, hi.x * 0.88f, m.y + h.y * 0.32f, fz + 0.001f, s.accent);
  }
  if (s.tank) {
    // Bony plates along the hunched back.
    for (int i = 0; i < 3; ++i) {
      mb.AddTaperedBox({m.x, m.y + h.y * (0.2f + 0.3f * static_cast<float>(i)), lo.z * 1.25f}, {h.x * 0.3f, 0.08f, 0.08f}, 0.6f,
                       Hex(0x4a5a40));
    }
  }
}

void Hips(MeshBuilder& mb, const glm::vec3& lo, const glm::vec3& hi, const FigureColours& c, const Style& s) {
  Box(mb, lo, hi, c.trousers);
  const glm::vec3 m = (lo + hi) * 0.5f;
  Box(mb, {lo.x * 1.03f, hi.y - 0.05f, lo.z * 1.03f}, {hi.x * 1.03f, hi.y, hi.z * 1.03f}, s.zombie ? Hex(0x2a2420) : Hex(0x3a2a1c));
  if (!s.zombie) mb.AddBox({m.x, hi.y - 0.025f, hi.z * 1.04f}, {0.04f, 0.025f, 0.01f}, Hex(0xc8b060));
}

// From the top down: a sleeve over the upper half, a forearm from 0.5 to 0.12 of the length, and a
// fist around the lower end. Left and right arms differ only in the box passed in. A tank's sleeve
// and forearm thicken about the box's middle and keep their length.
void Arm(MeshBuilder& mb, const glm::vec3& lo, const glm::vec3& hi, const FigureColours& c, const Style& s) {
  const glm::vec3 m = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  const float len = hi.y - lo.y;
  const float fat = s.tank ? 1.5f : 1.0f;
  // Sleeve, bare forearm, and a big fist.
  Box(mb, {m.x - h.x * 1.05f * fat, hi.y - len * 0.5f, m.z - h.z * 1.05f * fat}, {m.x + h.x * 1.05f * fat, hi.y, m.z + h.z * 1.05f * fat},
      s.zombie ? Shade(c.shirt, 0.85f) : c.shirt);
  Box(mb, {m.x - h.x * 0.85f * fat, lo.y + len * 0.12f, m.z - h.z * 0.85f * fat}, {m.x + h.x * 0.85f * fat, hi.y - len * 0.5f, m.z + h.z * 0.85f * fat},
      s.zombie ? glm::mix(c.skin, Hex(0x7d9a6a), 0.4f) : c.skin);
  const float fist = (s.tank ? 1.9f : 1.2f) * h.x;
  // The fist spans -0.02 to 0.14 of the arm's length, so it overlaps the forearm that starts at
  // 0.12 and leaves no gap at the wrist; a tank's spans -0.068 to 0.188.
  mb.AddBox({m.x, lo.y + len * 0.06f, m.z}, {fist, len * 0.08f * (s.tank ? 1.6f : 1.0f), fist}, Shade(c.skin, 0.95f));
}

void Leg(MeshBuilder& mb, const glm::vec3& lo, const glm::vec3& hi, const FigureColours& c, const Style& s) {
  const glm::vec3 m = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  const float len = hi.y - lo.y;
  // Thigh and shin meet at the knee, so the leg can bend there.
  Box(mb, {lo.x, lo.y + len * 0.1f, lo.z}, {hi.x, m.y, hi.z}, c.trousers);
  Box(mb, {lo.x, m.y, lo.z}, hi, c.trousers);
  Box(mb, {lo.x * 1.05f, lo.y + len * 0.1f, lo.z * 1.05f}, {hi.x * 1.05f, lo.y + len * 0.22f, hi.z * 1.05f},
      s.zombie ? Shade(c.trousers, 0.8f) : Hex(0x3a2e24));  // boot tops
  // The heel goes only a tenth beyond lo.z while the toe reaches 2.2 half depths ahead of the
  // middle, so the foot points along +z.
  Box(mb, {lo.x * 1.1f, lo.y, lo.z * 1.1f}, {hi.x * 1.1f, lo.y + len * 0.1f, m.z + h.z * 2.2f},
      s.zombie ? Hex(0x2a2622) : Hex(0x1e1a16));  // boots
}

}  // namespace

// Joint names are compared exactly, and one outside the seven listed adds no shape and returns
// false. The style is worked out again on each call, so the parts of one figure agree only if
// every call passes the same figure name.
bool BuildFigurePart(RigMesh& mesh, std::string_view figure, std::string_view joint, const glm::vec3& lo, const glm::vec3& hi,
                     const FigureColours& colours) {
  MeshBuilder mb(mesh);
  const Style s = StyleOf(figure);
  if (joint == "Head") {
    Head(mb, lo, hi, colours, s);
  } else if (joint == "Body") {
    Body(mb, lo, hi, colours, s);
  } else if (joint == "Hips") {
    Hips(mb, lo, hi, colours, s);
  } else if (joint == "ArmL" || joint == "ArmR") {
    Arm(mb, lo, hi, colours, s);
  } else if (joint == "LegL" || joint == "LegR") {
    Leg(mb, lo, hi, colours, s);
  } else {
    return false;
  }
  return true;
}

// The main pieces scale with length only along z, so a longer gun stretches without getting
// thicker. For length 1 the stock spans -0.34 to -0.02, the receiver -0.02 to 0.42, the barrel
// 0.32 to 0.92 and the muzzle 0.91 to 0.95, each meeting or overlapping the next.
void BuildGunPart(RigMesh& mesh, std::string_view weapon, float length) {
  MeshBuilder mb(mesh);
  const glm::vec4 steel = Hex(0x30343a), black = Hex(0x1a1b1e), wood = Hex(0x7a4a26), bright = Hex(0x8a9098);
  // The floor of 0.2 keeps a zero length from flattening the pieces and a negative one from
  // turning them inside out.
  const float l = std::max(length, 0.2f);
  // Receiver and grip at the origin, barrel forward along +z.
  const bool pistol = Has(weapon, "Pistol");
  const bool shotgun = Has(weapon, "Shotgun");
  const bool sniper = Has(weapon, "Sniper");
  const bool smg = Has(weapon, "SubMachine");
  const bool ak = Has(weapon, "AssultRifle01");
  // Compared whole, because a search for Rifle would also hit both AssultRifle names.
  const bool rifle = weapon == "Weapon_Rifle";
  const glm::vec4 furniture = ak || rifle || shotgun ? wood : black;
  mb.AddBox({0, 0.02f, l * 0.2f}, {0.035f, 0.05f, l * 0.22f}, pistol ? steel : black);       // receiver
  mb.AddBox({0, 0.035f, l * 0.62f}, {0.018f, 0.018f, l * 0.3f}, steel);                     // barrel
  mb.AddBox({0, -0.06f, 0.02f}, {0.025f, 0.06f, 0.03f}, pistol ? black : furniture);          // grip
  if (!pistol) mb.AddBox({0, 0.0f, -l * 0.18f}, {0.03f, 0.055f, l * 0.16f}, furniture);       // stock
  if (shotgun) mb.AddBox({0, -0.015f, l * 0.55f}, {0.03f, 0.025f, l * 0.12f}, wood);          // pump
  if (ak) mb.AddTaperedBox({0, -0.08f, l * 0.3f}, {0.02f, 0.06f, 0.04f}, 0.3f, black);        // curved magazine
  if (smg || Has(weapon, "AssultRifle02")) mb.AddBox({0, -0.08f, l * 0.25f}, {0.018f, 0.06f, 0.025f}, black);
  if (Has(weapon, "AssultRifle02")) mb.AddBox({0, 0.09f, l * 0.2f}, {0.012f, 0.025f, l * 0.12f}, black);  // carry handle
  // A prism grows along +y from its base, so a quarter turn about x lays the scope along +z, from
  // 0.1 to 0.4 of the length. The 0 is the joint, given only to reach the rotation argument.
  if (sniper || rifle) mb.AddPrism({0, 0.1f, l * 0.1f}, 0.025f, l * 0.3f, 6, sniper ? black : bright, 0,
                                   glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));   // scope
  mb.AddBox({0, 0.035f, l * 0.93f}, {0.022f, 0.022f, 0.02f}, bright);                       // muzzle
}

}  // namespace gw::content
