// Weapons (one picture each, by class and model), items, faces and store cards.

#include "render/ui/art/ui_art_parts.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace gw::render::art {

using namespace palette;

namespace {

// Paints weapons, items, faces and store cards by layering shapes given as distance functions,
// negative inside, on a canvas whose y grows downwards. PaintPicture matches a name, opens a
// canvas of the size that family uses, lets a helper draw on it and hands the image over through
// Take. For a gun, ClassOf and Variant turn the name into two numbers, Sketch turns those into a
// list of coloured parts, and PaintGun scales the parts into a box. Later paint covers earlier
// paint, so the order of the calls is part of each picture.
struct Part {
  Sdf shape;
  glm::vec4 colour;
};

// Gun parts in a 256 x 112 box, muzzle to the right; `k` scales lengths.
struct GunSketch {
  // Kept in drawing order: PaintGun fills them front to back of this list, so a part added later
  // covers the ones before it.
  std::vector<Part> parts;
  void Add(Sdf s, const glm::vec4& c) { parts.push_back({std::move(s), c}); }
};

const glm::vec4 kMetal = Hex(0x4a4f57), kDark = Hex(0x2b2e33), kWood = Hex(0x8a5a32), kWoodDark = Hex(0x6b4325);
const glm::vec4 kTan = Hex(0xb59a6a), kOlive = Hex(0x5f6b3e), kChrome = Hex(0xb8bec6);

// Picks the stock and grip colour by model, repeating every five: variant 1 gives dark, 5 gives
// wood again. Sketch uses the result for shotguns, the AK family and one SMG block; the other
// classes choose their own colours.
glm::vec4 Furniture(int variant) {
  switch (variant % 5) {
    case 0: return kWood;
    case 1: return kDark;
    case 2: return kTan;
    case 3: return kOlive;
    default: return kWoodDark;
  }
}

// Adds a scope whose tube runs from x0 to x1 around height y with radius r. The end rings stick
// out 4 beyond the tube. The tube must be longer than 28, because the glint is inset by 14 at both
// ends.
void Scope(GunSketch& g, float x0, float x1, float y, float r) {
  g.Add(Capsule({x0, y}, {x1, y}, r), kDark);
  g.Add(RoundBox({x0 - 4, y - r - 3}, {x0 + 10, y + r + 3}, 3), kDark);
  g.Add(RoundBox({x1 - 10, y - r - 3}, {x1 + 4, y + r + 3}, 3), kDark);
  g.Add(Capsule({x0 + 14, y - r * 0.35f}, {x1 - 14, y - r * 0.35f}, 1.5f), glm::vec4(1, 1, 1, 0.35f));
  // The mount reaches down to y + r + 8 so that it overlaps the receiver. For the AK scope that is
  // 28 + 8 + 8 = 44, below the receiver's top at 38; a scope placed higher would float.
  g.Add(RoundBox({(x0 + x1) * 0.5f - 8, y + r - 1}, {(x0 + x1) * 0.5f + 8, y + r + 8}, 2), kMetal);
}

// Builds the part list for a class and model. Every case adds at least one part unconditionally,
// which PaintGun and the empty slot rely on when they take the first part. Any type outside 1 to 6
// falls through to the sniper, so callers must reject unknown classes beforehand.
GunSketch Sketch(int type, int variant) {
  GunSketch g;
  const glm::vec4 furn = Furniture(variant);
  switch (type) {
    case 1: {  // pistols
      const bool revolver = variant == 3, cannon = variant == 5, machine = variant == 4;
      const float len = cannon ? 190.0f : (revolver ? 170.0f : 150.0f);
      // Centres the gun in the 256 wide box whatever its length: the 170 long revolver starts at
      // 43 and ends at 213. The pistol's other x positions hang off this one.
      const float x0 = 128 - len * 0.5f;
      const glm::vec4 slide = variant % 2 == 0 ? kMetal : (cannon ? kChrome : Hex(0x5b6068));
      // The grip goes in first so that the slide or frame covers its top edge.
      g.Add(Poly({{x0 + 14, 56}, {x0 + 46, 56}, {x0 + 36, 100}, {x0 + 8, 100}}), variant % 3 == 0 ? kWoodDark : kDark);
      if (machine) g.Add(RoundBox({x0 + 14, 90}, {x0 + 34, 110}, 3), kDark);
      g.Add(Ring({x0 + 58, 66}, 11, 4), kDark);
      if (revolver) {
        g.Add(RoundBox({x0 + 30, 34}, {x0 + 74, 60}, 8), kChrome);
        g.Add(Capsule({x0 + 70, 40}, {x0 + len, 40}, 7), kChrome);
        g.Add(RoundBox({x0 + 8, 30}, {x0 + 34, 56}, 6), kMetal);
      } else {
        g.Add(RoundBox({x0, 30}, {x0 + len, 56}, 5), slide);
        g.Add(RoundBox({x0 + len - 14, 24}, {x0 + len - 6, 32}, 1), kDark);
        // Four grip grooves, 3 wide and 6 apart, at x0 + 12, 18, 24 and 30.
        for (int i = 0; i < 4; ++i) g.Add(RoundBox({x0 + 12 + 6.0f * static_cast<float>(i), 34}, {x0 + 15 + 6.0f * static_cast<float>(i), 52}, 1), kDark);
      }
      if (cannon) g.Add(RoundBox({x0 + len - 30, 26}, {x0 + len + 4, 40}, 3), kDark);
      break;
    }
    case 2: {  // shotguns
      const bool autoShot = variant == 3;
      g.Add(Poly({{10, 52}, {70, 46}, {70, 70}, {22, 82}, {8, 78}}), autoShot ? kDark : furn);
      g.Add(RoundBox({66, 40}, {130, 66}, 5), kMetal);
      g.Add(Capsule({126, 46}, {248, 46}, 5), kDark);
      g.Add(Capsule({130, 58}, {228, 58}, 5), kMetal);
      // The sliding fore-end comes after both tubes, because it has to wrap over them.
      g.Add(RoundBox({150, 52}, {196, 68}, 5), autoShot ? kDark : (variant == 2 ? kOlive : furn));
      g.Add(Poly({{84, 64}, {100, 64}, {92, 96}, {76, 96}}), autoShot ? kDark : furn);
      if (autoShot) g.Add(RoundBox({104, 62}, {128, 96}, 3), kDark);
      if (variant == 2) g.Add(RoundBox({96, 30}, {122, 40}, 2), kDark);
      break;
    }
    case 3: {  // AK family: curved magazine, wooden or black furniture
      // Variants 2 and 3 have fixed colours; the others ask Furniture, so variant 1 comes out dark
      // and variant 4 in the darker wood.
      const glm::vec4 wood = variant == 3 ? kDark : (variant == 2 ? Hex(0x9c4a2e) : furn);
      g.Add(Poly({{6, 50}, {62, 44}, {64, 64}, {14, 80}, {4, 76}}), wood);
      g.Add(RoundBox({60, 38}, {142, 62}, 4), kMetal);
      g.Add(Capsule({140, 46}, {236, 46}, 4), kDark);
      g.Add(RoundBox({142, 44}, {190, 62}, 5), wood);
      g.Add(RoundBox({222, 36}, {228, 46}, 1), kDark);
      // The curve of the magazine is suggested by a slanted four-cornered shape that leans towards
      // the muzzle as it goes down.
      g.Add(Poly({{108, 60}, {128, 60}, {138, 104}, {118, 108}}), kDark);
      g.Add(Poly({{74, 60}, {88, 60}, {80, 92}, {66, 90}}), wood);
      if (variant == 3) Scope(g, 78, 132, 28, 8);
      break;
    }
    case 4: {  // M4 family: straight magazine, flat top, tube stock
      const glm::vec4 body = variant == 2 ? kTan : (variant == 3 ? kDark : Hex(0x3a3e44));
      g.Add(RoundBox({8, 44}, {54, 66}, 4), body);
      g.Add(Capsule({40, 52}, {70, 52}, 5), kDark);
      g.Add(RoundBox({66, 38}, {140, 62}, 4), body);
      g.Add(RoundBox({138, 40}, {200, 62}, 4), variant == 1 ? kOlive : kDark);
      g.Add(Capsule({198, 50}, {240, 50}, 3), kDark);
      g.Add(RoundBox({236, 44}, {246, 56}, 2), kDark);
      g.Add(RoundBox({110, 60}, {126, 102}, 2), kDark);
      g.Add(Poly({{80, 60}, {94, 60}, {88, 92}, {74, 90}}), kDark);
      // One of three things sits on the receiver's top at y 38: a scope for variant 3, a small
      // block sight for variant 2, a raised handle for the rest.
      if (variant == 3) Scope(g, 80, 132, 28, 8);
      else if (variant == 2) g.Add(RoundBox({92, 24}, {118, 38}, 4), kDark);
      else g.Add(Poly({{86, 38}, {94, 24}, {120, 24}, {126, 38}}), body);
      break;
    }
    case 5: {  // SMGs: compact, long straight magazine
      // The magazine below runs to y 112, the very bottom of the sketch box, so nothing in this
      // class can move further down without leaving the box.
      g.Add(RoundBox({40, 38}, {150, 62}, 6), variant == 3 ? kTan : kMetal);
      g.Add(Capsule({14, 52}, {44, 50}, 4), kDark);
      g.Add(RoundBox({8, 44}, {18, 70}, 3), kDark);
      g.Add(RoundBox({100, 60}, {116, 112}, 2), kDark);
      g.Add(Poly({{60, 60}, {76, 60}, {70, 94}, {54, 92}}), kDark);
      // Variant 2 carries a thick tube out to x 234 in place of the short barrel that ends at 186.
      if (variant == 2) g.Add(Capsule({150, 48}, {234, 48}, 9), kDark);
      else g.Add(Capsule({150, 48}, {186, 48}, 4), kDark);
      if (variant == 1) g.Add(RoundBox({120, 60}, {140, 80}, 4), furn);
      break;
    }
    case 6: {  // rifles: long wooden stock, bolt, a scope on the marksman model
      const glm::vec4 wood = variant == 2 ? kDark : (variant == 3 ? kOlive : kWood);
      // Stock and fore-end are one outline, laid down first so that the receiver and bolt sit on
      // top of the wood.
      g.Add(Poly({{4, 50}, {70, 44}, {150, 46}, {190, 52}, {190, 64}, {96, 66}, {30, 84}, {4, 80}}), wood);
      g.Add(RoundBox({70, 38}, {150, 54}, 4), kMetal);
      g.Add(Capsule({146, 45}, {248, 45}, 4), kDark);
      g.Add(Capsule({112, 40}, {118, 62}, 3), kChrome);
      g.Add(Disc({118, 64}, 5), kChrome);
      g.Add(Ring({96, 70}, 9, 4), kDark);
      // Both variant 2 and variant 3 get the scope; the other models get a front sight near the
      // muzzle.
      if (variant == 2 || variant == 3) Scope(g, 78, 140, 26, 9);
      else g.Add(RoundBox({232, 34}, {238, 44}, 1), kDark);
      break;
    }
    default: {  // snipers: very long barrel, a large scope, bipod and muzzle brake
      const glm::vec4 body = variant == 4 ? kTan : kDark;
      g.Add(Poly({{4, 46}, {60, 42}, {74, 60}, {30, 70}, {40, 86}, {10, 86}, {4, 80}}), body);
      g.Add(RoundBox({60, 38}, {150, 60}, 4), kMetal);
      g.Add(Capsule({146, 48}, {246, 48}, 4), kDark);
      g.Add(RoundBox({236, 40}, {252, 56}, 2), kDark);
      g.Add(RoundBox({100, 58}, {116, 84}, 2), kDark);
      // The two bipod legs start 6 apart under the barrel and spread to 46 apart at y 100.
      g.Add(Capsule({170, 54}, {150, 100}, 3), kDark);
      g.Add(Capsule({176, 54}, {196, 100}, 3), kDark);
      Scope(g, 66, 152, 24, variant == 4 ? 12.0f : 10.0f);
      break;
    }
  }
  return g;
}

}  // namespace

// Fits a sketch into the box from lo to hi and paints it in layers: shadow, ink outline, shaded
// parts, then the sheen. The box needs a positive width and height, since each shape lookup
// divides by the scale.
void PaintGun(Canvas& c, int type, int variant, glm::vec2 lo, glm::vec2 hi) {
  const GunSketch g = Sketch(type, variant);
  // Map the 256 x 112 sketch into the box, keeping its proportions.
  const glm::vec2 size = hi - lo;
  // The tighter side decides the scale. For the 248 x 104 box of a gun picture the ratios are
  // 0.969 and 0.929, so height wins; the gun is 237.7 wide and is centred with about 5 pixels
  // spare on each side.
  const float s = std::min(size.x / 256.0f, size.y / 112.0f);
  const glm::vec2 off = lo + (size - glm::vec2(256, 112) * s) * 0.5f;
  // Points are taken back into sketch space, and the distance is multiplied by s again so that
  // outlines and soft edges stay measured in canvas pixels. The inner function copies the shape,
  // offset and scale, so it stays valid after this lambda's arguments are gone.
  auto place = [&](const Sdf& shape) { return Sdf([=](glm::vec2 p) { return shape((p - off) / s) * s; }); };
  Sdf all = place(g.parts.front().shape);
  // Outline and shadow need the merged silhouette. Outlining part by part would draw ink lines
  // across the gun wherever two parts meet.
  for (const Part& p : g.parts) all = Union(all, place(p.shape));
  c.Shadow(all, {3 * s, 6 * s}, 5 * s, glm::vec4(0, 0, 0, 0.4f));
  c.Fill(Grow(all, 4.0f * s), kInk);
  for (const Part& p : g.parts) {
    const Sdf shape = place(p.shape);
    c.FillGradient(shape, Shade(p.colour, 1.25f), Shade(p.colour, 0.8f), off.y + 20 * s, off.y + 100 * s);
  }
  // One light from the top left: a thin sheen along the top edges.
  c.Fill(Intersect(all, Moved(Subtract(all, Moved(all, {0, 3 * s})), {0, 0})), glm::vec4(1, 1, 1, 0.25f));
}

namespace {

// Call this once painting is done. It sets only the name and image, leaving the piece's borders at
// their defaults.
AtlasPiece Take(const std::string& name, Canvas& c) {
  AtlasPiece p;
  p.name = name;
  p.image = c.Take();
  return p;
}

void Face(Canvas& c, int n) {
  // Ethan, Mina, Leo, Sam by face number: skin, hair, and a signature colour behind.
  static const unsigned kSkin[4] = {0xc98e64, 0xf0c8a8, 0xe3b48c, 0x8a5a3c};
  static const unsigned kHair[4] = {0x2a1a10, 0xd8b048, 0x3b2414, 0x141414};
  static const unsigned kBack[4] = {0x3d5a80, 0xb8894f, 0x8c3a3a, 0x4f7a3a};
  // Maps any integer to 0..3. The second step is needed because % keeps the sign in C++: -3 gives
  // -3, then 1.
  const int i = ((n % 4) + 4) % 4;
  const Sdf frame = RoundBox({4, 4}, {124, 124}, 18);
  c.Fill(Grow(frame, 2), kInk);
  c.FillGradient(frame, Shade(Hex(kBack[i]), 1.2f), Shade(Hex(kBack[i]), 0.7f), 4, 124);
  // Shoulders, neck, head.
  c.Fill(Grow(RoundBox({22, 100}, {106, 140}, 26), 3), kInk);
  c.FillGradient(RoundBox({22, 100}, {106, 140}, 26), Hex(0x5a6b3e), Hex(0x3a4528), 100, 128);
  c.Fill(RoundBox({54, 78}, {74, 104}, 6), Shade(Hex(kSkin[i]), 0.85f));
  const Sdf head = Union(Disc({64, 60}, 30), RoundBox({38, 56}, {90, 90}, 22));
  c.Fill(Grow(head, 3), kInk);
  c.FillGradient(head, Shade(Hex(kSkin[i]), 1.08f), Shade(Hex(kSkin[i]), 0.88f), 30, 92);
  // Hair by character: short crop, long bob, messy, cap.
  const glm::vec4 hair = Hex(kHair[i]);
  switch (i) {
    // The extra function is negative above y 50, so the intersection keeps only the top of the
    // disc. The disc starts at y 25, just above the head's outline at 27, which lets the hair
    // cover that ink.
    case 0: c.Fill(Intersect(Disc({64, 58}, 33), [](glm::vec2 p) { return p.y - 50.0f; }), hair); break;
    case 1:
      c.Fill(Intersect(Disc({64, 60}, 35), [](glm::vec2 p) { return p.y - 54.0f; }), hair);
      c.Fill(RoundBox({30, 50}, {42, 96}, 6), hair);
      c.Fill(RoundBox({86, 50}, {98, 96}, 6), hair);
      break;
    case 2:
      // Five overlapping tufts from x 40 to 88, every second one 4 pixels lower to look uneven.
      for (int k = 0; k < 5; ++k) c.Fill(Disc({40.0f + 12.0f * static_cast<float>(k), 36.0f + static_cast<float>(k % 2) * 4.0f}, 12), hair);
      break;
    default:
      // The cap has its own blue, so this character's hair colour shows only in the brows.
      c.Fill(Intersect(Disc({64, 56}, 34), [](glm::vec2 p) { return p.y - 46.0f; }), Hex(0x3d5a80));
      c.Fill(RoundBox({56, 40}, {112, 50}, 4), Hex(0x2c4260));
      break;
  }
  // Eyes, brows, mouth: friendly and determined.
  for (float x : {52.0f, 76.0f}) {
    c.Fill(Disc({x, 66}, 4.5f), kInk);
    c.Fill(Disc({x + 1.5f, 64.5f}, 1.5f), glm::vec4(1, 1, 1, 0.9f));
    c.Fill(Capsule({x - 7, 56}, {x + 6, 55}, 2.2f), Shade(hair, 0.8f));
  }
  c.Fill(Capsule({56, 80}, {72, 80}, 2), Hex(0x7a3a30));
}

void Item(Canvas& c, const std::string& name) {
  const glm::vec2 m(80, 80);
  // The common look of an item. The shading always runs from y 10 to 150 of the canvas rather than
  // over the shape, so separate pieces of one item are lit as a whole.
  auto outlined = [&](const Sdf& s, const glm::vec4& col) {
    c.Shadow(s, {3, 6}, 6, glm::vec4(0, 0, 0, 0.4f));
    c.Fill(Grow(s, 5), kInk);
    c.FillGradient(s, Shade(col, 1.2f), Shade(col, 0.8f), 10, 150);
  };
  // Draws a round standing on base with half width w. With w 10 and h 90 the case is 54 tall, and
  // the rounded end reaches about 90.
  auto bullet = [&](glm::vec2 base, float w, float h, const glm::vec4& tip) {
    outlined(Union(RoundBox({base.x - w, base.y - h * 0.6f}, {base.x + w, base.y}, 2),
                   Capsule({base.x, base.y - h * 0.6f}, {base.x, base.y - h + w}, w * 0.98f)),
             Hex(0xd9a440));
    // Repaints the same capsule in the tip colour, but only above the top of the case; without the
    // cut its lower end would cover part of the brass.
    c.Fill(Intersect(Capsule({base.x, base.y - h * 0.6f}, {base.x, base.y - h + w}, w * 0.98f),
                     [&](glm::vec2 p) { return p.y - (base.y - h * 0.6f); }),
           tip);
  };
  // The trailing underscore matters: it keeps "ui_item_AmmoBox" out of this branch and leaves it
  // for its own test further down.
  if (name.starts_with("ui_item_Ammo_")) {
    const bool shells = name.ends_with("Shotgun");
    const glm::vec4 tip = name.ends_with("AK") ? Hex(0xd9443a) : name.ends_with("M4") ? Hex(0x4a90d9)
                          : name.ends_with("SMG") ? Hex(0x5fbf4a) : name.ends_with("Rifle") ? Hex(0xe8a33d) : Hex(0xd9443a);
    for (int k = 0; k < 3; ++k) {
      // Bases at x 52, 80 and 108, with the middle one 10 higher. Outlined rounds are wider than
      // the 28 spacing, so each overlaps the one before.
      const glm::vec2 base(52.0f + 28.0f * static_cast<float>(k), 136.0f - static_cast<float>(k % 2) * 10.0f);
      if (shells) {
        outlined(RoundBox({base.x - 12, base.y - 80}, {base.x + 12, base.y}, 4), Hex(0xc93a2e));
        c.Fill(RoundBox({base.x - 12, base.y - 22}, {base.x + 12, base.y}, 2), Hex(0xd9a440));
      } else {
        bullet(base, 10, 90, tip);
      }
    }
  } else if (name.starts_with("ui_item_Enchant_")) {
    // Parts of a weapon class: a gear and a spring beside the class's silhouette.
    const std::string cls = name.substr(16);
    // The class words differ from those in ClassOf: here class 4 is "AR", there it is "M4". An
    // unknown word ends up as the sniper.
    const int type = cls == "Pistol" ? 1 : cls == "Shotgun" ? 2 : cls == "AK" ? 3 : cls == "AR" ? 4 : cls == "SMG" ? 5 : cls == "Rifle" ? 6 : 7;
    PaintGun(c, type, 1, {8, 22}, {152, 86});
    Sdf gear = Disc({112, 116}, 22);
    for (int i = 0; i < 8; ++i) {
      // Eight teeth, an eighth of a turn (0.785398 radians) apart. Each starts at radius 18,
      // inside the disc of 22, so that it joins the wheel without a gap.
      const float a = static_cast<float>(i) * 0.785398f;
      gear = Union(gear, Capsule({112 + std::cos(a) * 18, 116 + std::sin(a) * 18}, {112 + std::cos(a) * 28, 116 + std::sin(a) * 28}, 5));
    }
    outlined(Subtract(gear, Disc({112, 116}, 8)), kAmber);
    // The three coils are merged before outlining, so they share one shadow and the ink closes the
    // narrow gaps between them.
    outlined(Union(Capsule({34, 104}, {66, 112}, 4), Union(Capsule({34, 120}, {66, 128}, 4), Capsule({34, 136}, {66, 144}, 4))), kSteel);
  } else if (name.starts_with("ui_item_Magazine_")) {
    // The last character is the number of magazines. Zero or less draws none, and up to four fit
    // the 160 pixel canvas with their outlines.
    const int n = name.back() - '0';
    for (int k = 0; k < n; ++k) {
      // Centres the row on x 80: three magazines stand at 46, 80 and 114.
      const float x = 80.0f + (static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f) * 34.0f;
      outlined(Poly({{x - 14, 30}, {x + 14, 30}, {x + 22, 134}, {x - 6, 138}}), Hex(0x3a3e44));
      c.Fill(Capsule({x - 4, 26}, {x + 6, 26}, 5), Hex(0xd9a440));
    }
  } else if (name == "ui_item_AmmoBox") {
    outlined(RoundBox({24, 56}, {136, 136}, 8), Hex(0x6b6b2f));
    c.Fill(RoundBox({24, 84}, {136, 100}, 0), Hex(0xe8c23a));
    outlined(RoundBox({20, 42}, {140, 62}, 6), Hex(0x5a5a28));
    c.Fill(RoundBox({64, 30}, {96, 44}, 6), kInk);
  } else if (name == "ui_item_EnergyBar") {
    outlined(Poly({{20, 100}, {120, 30}, {140, 58}, {40, 128}}), Hex(0x3a7bd5));
    c.Fill(Poly({{44, 98}, {112, 50}, {120, 62}, {52, 110}}), Hex(0xf2efe6));
  } else if (name == "ui_item_Pills") {
    outlined(RoundBox({40, 50}, {104, 140}, 10), Hex(0xe9efec));
    outlined(RoundBox({36, 30}, {108, 54}, 6), kDanger);
    c.Fill(RoundBox({48, 76}, {96, 108}, 4), kInfo);
    outlined(Capsule({112, 110}, {138, 126}, 10), Hex(0xf2c84a));
  } else if (name == "ui_item_HealthPack" || name == "ui_item_MedicBox") {
    const bool box = name == "ui_item_MedicBox";
    outlined(RoundBox({18, box ? 40.0f : 50.0f}, {142, 138}, 14), box ? Hex(0xe9efec) : kDanger);
    if (box) outlined(RoundBox({58, 24}, {102, 44}, 6), Hex(0xb8bec6));
    const glm::vec4 cross = box ? kDanger : Hex(0xf2efe6);
    // Both bars are centred on (80, 94), 64 long and 24 thick, which makes an even cross.
    c.Fill(RoundBox({68, 62}, {92, 126}, 4), cross);
    c.Fill(RoundBox({48, 82}, {112, 106}, 4), cross);
  } else if (name == "ui_item_Stamina") {
    outlined(Poly({{92, 10}, {34, 88}, {72, 88}, {58, 150}, {128, 62}, {88, 62}, {106, 10}}), kAmber);
  } else if (name == "ui_item_Grenade") {
    outlined(Disc({76, 94}, 48), Hex(0x4f6a34));
    c.Fill(RoundBox({60, 30}, {96, 52}, 4), kInk);
    outlined(RoundBox({62, 32}, {94, 50}, 4), kSteel);
    outlined(Ring({110, 34}, 14, 5), Hex(0xd9d9d9));
  } else {
    // Unknown items become a plain steel tile, so every name with the "ui_item_" prefix yields a
    // picture and PaintPicture reports success.
    outlined(RoundBox({30, 30}, {130, 130}, 16), kSteel);
  }
  (void)m;
}

int Variant(const std::string& pic) {
  // Models of one class are told apart by the last digit of their id.
  const auto us = pic.rfind('_');
  if (us == std::string::npos) return 0;
  // Reads the number after the last underscore: "AK_12" gives 2. Text that is not a number gives
  // 0, as does an id without an underscore.
  return std::atoi(pic.c_str() + us + 1) % 10;
}

// Matches by prefix, with case significant, which is why two lower-case spellings are listed as
// well. No entry is the start of another, so their order does not matter. Returns 0 for an unknown
// class.
int ClassOf(const std::string& pic) {
  static const std::pair<const char*, int> kClasses[] = {{"Pistol", 1}, {"Shotgun", 2}, {"AK", 3},    {"M4", 4},
                                                         {"SMG", 5},    {"Rifle", 6},   {"Sniper", 7}, {"pistol", 1},
                                                         {"rifle", 6}};
  for (const auto& [prefix, type] : kClasses) {
    if (pic.starts_with(prefix)) return type;
  }
  return 0;
}

}  // namespace

// Returns false and leaves out untouched for a name it does not know, which lets PaintPiece go on
// to the scenes.
bool PaintPicture(const std::string& name, const Fonts& fonts, AtlasPiece& out) {
  (void)fonts;
  // Has to come before the general "Gun_" test, where ClassOf would find no class in "Empty" and
  // the slot would have no picture.
  if (name == "Gun_Empty") {
    // An empty slot: a faint outline of a gun.
    Canvas c(256, 112);
    // The canvas is exactly the sketch box, so the parts are used unscaled.
    const GunSketch g = Sketch(4, 1);
    Sdf all = g.parts.front().shape;
    for (const Part& p : g.parts) all = Union(all, p.shape);
    c.Stroke(all, 3, glm::vec4(1, 1, 1, 0.22f));
    out = Take(name, c);
    return true;
  }
  if (name.starts_with("Gun_")) {
    const std::string pic = name.substr(4);
    const int type = ClassOf(pic);
    if (type == 0) return false;
    Canvas c(256, 112);
    // The 4 pixel margin holds the ink outline, which is about 3.7 pixels wide at this scale.
    PaintGun(c, type, Variant(pic), {4, 4}, {252, 108});
    out = Take(name, c);
    return true;
  }
  if (name.starts_with("ui_item_")) {
    Canvas c(160, 160);
    Item(c, name);
    out = Take(name, c);
    return true;
  }
  // Exactly two characters follow the prefix and only the second is read: "ui_face_02" is face 2.
  if (name.starts_with("ui_face_") && name.size() == 10) {
    Canvas c(128, 128);
    Face(c, name[9] - '0');
    out = Take(name, c);
    return true;
  }
  if (name == "store_box_gold" || name == "store_box_cash" || name == "store_box_ad") {
    // A store card: a crate under a spotlight, with room at the bottom for the price.
    const glm::vec4 accent = name == "store_box_gold" ? kGold : name == "store_box_cash" ? kCash : Hex(0x9b6ff0);
    Canvas c(280, 300);
    const Sdf card = RoundBox({6, 6}, {274, 294}, 20);
    c.Shadow(card, {0, 5}, 6, glm::vec4(0, 0, 0, 0.5f));
    c.Fill(Grow(card, 3), kInk);
    c.FillGradient(card, Shade(accent, 0.45f), Hex(0x1a1c21), 6, 294);
    // The spotlight disc begins at y 0 while the card begins at 6, so it is clipped to the card.
    c.Fill(Intersect(card, Disc({140, 120}, 120)), glm::vec4(accent.r, accent.g, accent.b, 0.18f));
    c.Stroke(Grow(card, -2), 4, accent);
    PaintCrate(c, {66, 50}, {214, 200}, Hex(0x7a4a2a), accent);
    // A dark plate centred on y 251; the coin and the play triangle drawn for two of the cards are
    // centred on the same height.
    c.Fill(RoundBox({30, 226}, {250, 276}, 14), glm::vec4(0, 0, 0, 0.55f));
    if (name == "store_box_gold") PaintCoin(c, {58, 251}, 16);
    if (name == "store_box_cash") {
      c.Fill(Grow(Poly({{48, 238}, {68, 238}, {76, 248}, {58, 268}, {40, 248}}), 3), kInk);
      c.Fill(Poly({{48, 238}, {68, 238}, {76, 248}, {58, 268}, {40, 248}}), kCash);
    }
    if (name == "store_box_ad") {
      c.Fill(Grow(Poly({{48, 236}, {72, 251}, {48, 266}}), 3), kInk);
      c.Fill(Poly({{48, 236}, {72, 251}, {48, 266}}), kText);
    }
    out = Take(name, c);
    return true;
  }
  if (name == "store_gold_pack") {
    // A gold offer card: a pile of coins on the left, the amounts on the right.
    Canvas c(400, 180);
    const Sdf card = RoundBox({5, 5}, {395, 175}, 18);
    c.Shadow(card, {0, 4}, 5, glm::vec4(0, 0, 0, 0.5f));
    c.Fill(Grow(card, 3), kInk);
    c.FillGradient(card, Hex(0x4a3a1e), Hex(0x1e1a14), 5, 175);
    c.Stroke(Grow(card, -2), 4, kAmber);
    for (int k = 0; k < 6; ++k) {
      // Two rows of three: x 56, 86 and 116, first at y 128 and then at 98. The upper row is
      // painted later and overlaps the lower, and a single larger coin tops the pile.
      const float x = 56.0f + static_cast<float>(k % 3) * 30.0f, y = 128.0f - static_cast<float>(k / 3) * 30.0f;
      PaintCoin(c, {x, y}, 24);
    }
    PaintCoin(c, {86, 68}, 26);
    out = Take(name, c);
    return true;
  }
  return false;
}

}  // namespace gw::render::art
