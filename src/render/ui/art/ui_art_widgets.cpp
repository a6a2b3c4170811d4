// Panels, buttons, gauges, HUD controls and digits.

#include "render/ui/art/ui_art_parts.h"

#include <cmath>
#include <map>

namespace gw::render::art {

using namespace palette;

// Paints widget images in code, one for each name asked for. PaintWidget matches the name, first
// in a table of plain buttons and then branch by branch, and builds the picture on a Canvas in
// pixel coordinates with y growing downwards. Shapes are distance functions, negative inside, and
// layers go on back to front: shadow, ink outline, face, highlights, icon. Done then takes the
// finished image off the canvas and sets its borders, so it comes after the last drawing call. A
// true result means the piece was filled in; names with no match here go on to PaintIcon.
void Borders(AtlasPiece& p, int b) { p.left = p.top = p.right = p.bottom = b; }

namespace {

// Used for quarter turns: i * kPi * 0.5 with i from 0 to 3 gives right, down, left and up, because
// y grows downwards.
constexpr float kPi = 3.1415927f;
// The selected tab, mode or day: the accent, deep enough for light captions to read on it.
const glm::vec4 kSelected = Hex(0xa8661a);

// One border width serves all four sides. Pieces that need uneven borders, such as ui_stamina and
// ui_header, overwrite the fields after this returns.
AtlasPiece Done(const std::string& name, Canvas& c, int border = 0) {
  AtlasPiece p;
  p.name = name;
  p.image = c.Take();
  Borders(p, border);
  return p;
}

// A dark panel with the amber rim, as every popup of the lobby and the game.
AtlasPiece Panel(const std::string& name, const glm::vec4& fill, const glm::vec4& rim, float rimWidth = 4.0f,
                 float radius = 16.0f) {
  // The box starts 3 px in and its default corner radius is 16, so a corner ends at 19 px, well
  // inside the 32 px border. A larger radius must stay below 29 to keep the curve out of the
  // middle third.
  Canvas c(96, 96);
  const Sdf body = RoundBox({3, 3}, {93, 93}, radius);
  c.Shadow(body, {0, 2}, 3, glm::vec4(0, 0, 0, 0.35f));
  c.FillGradient(body, Shade(fill, 1.12f), fill, 3, 60);
  // Insetting the outline by half the rim width keeps a stroke centred on it within the body: a 4
  // px rim is drawn on an outline moved in by 2. A width of 0 leaves the rim out.
  if (rimWidth > 0.0f) c.Stroke(Grow(body, -rimWidth * 0.5f), rimWidth, rim);
  return Done(name, c, 32);
}

// A raised button in a colour: dark outline, gradient face, sheen; `pressed` sinks it.
AtlasPiece Button(const std::string& name, const glm::vec4& colour, float radius = 18.0f) {
  // The body runs from y 4 to 88, the same two numbers that are passed to Raised below, so change
  // them together. The lip covers what lies below y 80, which makes it 8 px thick, and it is
  // clipped to the body so that it follows the rounded corners.
  Canvas c(96, 96);
  const Sdf body = RoundBox({5, 4}, {91, 88}, radius);
  c.Raised(body, colour, 3.0f, 4.0f, 88.0f);
  // A lip of darker colour at the bottom: the button's thickness.
  c.Fill(Intersect(body, [](glm::vec2 p) { return 80.0f - p.y; }), Shade(colour, 0.6f));
  return Done(name, c, 32);
}

// The constant distance of -10 puts each pixel deep inside the shape, so the colour reaches the
// canvas edges with no softened rim.
AtlasPiece Flat(const std::string& name, const glm::vec4& colour) {
  Canvas c(8, 8);
  c.Fill([](glm::vec2) { return -10.0f; }, colour);
  return Done(name, c);
}

// A horizontal gauge fill: a bright gradient with a light top edge, drawn tinted.
AtlasPiece Bar(const std::string& name, const glm::vec4& top, const glm::vec4& bottom) {
  // Corners end at 1 + 8 = 9 px, just within the border of 10. The white sheen covers the part
  // above y 10, where p.y - 10 is negative.
  Canvas c(64, 32);
  const Sdf body = RoundBox({1, 1}, {63, 31}, 8);
  c.FillGradient(body, top, bottom, 1, 31);
  c.Fill(Intersect(body, [](glm::vec2 p) { return p.y - 10.0f; }), glm::vec4(1, 1, 1, 0.22f));
  return Done(name, c, 10);
}

// Icons are drawn in canvas pixels, not relative to the disc. With the default size of 192 the
// disc is centred on (96, 94) with radius 86; with 128 it is centred on (64, 62) with radius 54.
// Changing the size therefore means redrawing the icon's coordinates.
AtlasPiece RoundButton(const std::string& name, const glm::vec4& colour, const std::function<void(Canvas&)>& icon,
                       int size = 192) {
  Canvas c(size, size);
  const float s = static_cast<float>(size), m = s * 0.5f;
  const Sdf disc = Disc({m, m - 2}, m - 10);
  c.Shadow(disc, {0, 5}, 6, glm::vec4(0, 0, 0, 0.5f));
  c.Fill(Grow(disc, 4), kInk);
  c.FillGradient(disc, Shade(colour, 1.25f), Shade(colour, 0.7f), 10, s - 10);
  c.Stroke(Grow(disc, -6), 3, glm::vec4(1, 1, 1, 0.25f));
  c.Fill(Intersect(disc, Disc({m - s * 0.12f, m - s * 0.2f}, m * 0.55f)), glm::vec4(1, 1, 1, 0.12f));
  // The icon goes on last so the sheen doesn't wash over it. It is called before this function
  // returns, which is why callers can pass lambdas that capture their locals by reference.
  icon(c);
  return Done(name, c);
}

// An icon shape with its dark outline and a light top edge.
void Glyph(Canvas& c, const Sdf& shape, const glm::vec4& colour, float outline = 5.0f) {
  // The grown copy must go down first; the face then covers all but a ring as wide as the outline.
  // The gradient spans the whole canvas height, so a small shape shows only a slice of it.
  c.Fill(Grow(shape, outline), glm::vec4(0.08f, 0.09f, 0.1f, 0.9f));
  c.FillGradient(shape, Shade(colour, 1.1f), Shade(colour, 0.85f), 0, static_cast<float>(c.Height()));
}

AtlasPiece Digit(const std::string& name, const std::string& text, TTF_Font* font, const glm::vec4& colour, int w, int h,
                 float outline) {
  Canvas c(w, h);
  c.Text(font, text, {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.52f}, colour, outline, kInk);
  return Done(name, c);
}

AtlasPiece Vignette(const std::string& name, float inner, float softness, float strength) {
  // Transparent in the middle, rising to the edges; drawn in white so the layout's
  // colour tints it (the low-health pulse is red, the day-over dark).
  Canvas c(256, 144);
  // The shape covers the whole canvas and the second function supplies the colour per pixel.
  c.FillBy([](glm::vec2) { return -10.0f; }, [&](glm::vec2 p) {
    // Maps the canvas to -1..1 on both axes, so the falloff is an ellipse that follows the 16:9
    // shape.
    const glm::vec2 q = (p / glm::vec2(256, 144) - 0.5f) * 2.0f;
    // Scaling y by 0.9 makes the top and bottom edges fainter than the sides.
    const float d = glm::length(q * glm::vec2(1.0f, 0.9f));
    // Softness is a divisor and must be above zero. With inner 0.45, softness 0.75 and strength
    // 0.95, the middle of the right edge has d = 1, a = 0.73 and an alpha of about 0.51; a corner
    // has d = 1.35, so a is clamped to 1 and the alpha is 0.95.
    const float a = std::clamp((d - inner) / softness, 0.0f, 1.0f);
    return glm::vec4(1, 1, 1, strength * a * a);
  });
  return Done(name, c);
}

}  // namespace

// Names are matched exactly, apart from the two digit families. This function writes to out only
// in a branch that returns true.
bool PaintWidget(const std::string& name, const Fonts& fonts, AtlasPiece& out) {
  // Built on the first call and kept for later ones. The names ending in _disabled take the
  // selected colour, so that state marks the current choice and isn't greyed out.
  static const std::map<std::string, glm::vec4> kButtons = {
      {"ui_button", Hex(0x3b4250)},   {"btn_blue", kInfo},           {"btn_ok", kInfo},
      {"btn_red", kDanger},           {"btn_no", kDanger},           {"btn_yes", kPositive},
      {"btn_grey", Hex(0x5a606b)},    {"btn_close", Hex(0x4a505b)},  {"btn_start", Hex(0xe8862f)},
      {"btn_skip", Hex(0x4a505b)},    {"ui_mode", Hex(0x3b4250)},    {"ui_mode_disabled", kSelected},
      {"ui_button_ad", Hex(0x7a4fc9)}, {"ui_button_gold", Hex(0xc8901f)}, {"ui_button_cash", Hex(0x3f9f4a)},
      {"ui_social", Hex(0x3f62b0)},   {"ui_day", Hex(0x3b4250)},     {"ui_day_disabled", kSelected},
  };
  if (auto it = kButtons.find(name); it != kButtons.end()) {
    out = Button(name, it->second);
    return true;
  }
  if (name == "popup_bg" || name == "popup_result") {
    out = Panel(name, glm::vec4(kCharcoal.r, kCharcoal.g, kCharcoal.b, 0.94f), kAmber);
    return true;
  }
  if (name == "house_ad_bg") {
    out = Panel(name, glm::vec4(0.1f, 0.11f, 0.13f, 0.97f), kInfo);
    return true;
  }
  if (name == "ui_slot_bg" || name == "store_weapon_bg" || name == "inven_row_bg") {
    out = Panel(name, Hex(0x2c313a, 0.95f), Hex(0x59606c), 3.0f, 14.0f);
    return true;
  }
  if (name == "rank_row_bg") {
    out = Panel(name, Hex(0x2a2e36, 0.92f), Hex(0x3d434d), 2.0f, 12.0f);
    return true;
  }
  if (name == "rank_row_own") {
    out = Panel(name, Hex(0x4a3a1e, 0.95f), kAmber, 3.0f, 12.0f);
    return true;
  }
  if (name == "ui_input") {
    out = Panel(name, Hex(0x111317, 0.95f), Hex(0x6a717d), 3.0f, 10.0f);
    return true;
  }
  if (name == "loading_dim") {
    // The rim width of 0 makes Panel skip the stroke, so the transparent rim colour is never
    // drawn.
    out = Panel(name, Hex(0x121418, 0.86f), Hex(0x121418, 0.0f), 0.0f, 16.0f);
    return true;
  }
  if (name == "char_card") {
    // A stage for a figure: a lit floor disc at the bottom, a faint frame, open middle.
    Canvas c(128, 256);
    const Sdf frame = RoundBox({4, 4}, {124, 252}, 18);
    // Both ends share one colour and differ only in alpha, so the card fades in from clear at the
    // top to 0.55 at the bottom.
    c.FillGradient(frame, Hex(0x2b3038, 0.0f), Hex(0x2b3038, 0.55f), 4, 252);
    c.Stroke(Grow(frame, -1.5f), 3, Hex(0x59606c, 0.8f));
    out = Done(name, c, 40);
    return true;
  }
  if (name == "ui_tab" || name == "ui_tab_disabled") {
    // As with ui_mode and ui_day, the _disabled name is the selected look: amber, and without the
    // dark lip that the other tab gets at its foot.
    const bool on = name == "ui_tab_disabled";
    Canvas c(96, 96);
    const Sdf body = RoundBox({4, 4}, {92, 90}, 18);
    c.Shadow(body, {0, 3}, 4, glm::vec4(0, 0, 0, 0.4f));
    c.Fill(Grow(body, 3), kInk);
    c.FillGradient(body, on ? Hex(0xcf8a2c) : Hex(0x3a404b), on ? Hex(0x94560f) : Hex(0x2a2f37), 4, 90);
    if (!on) c.Fill(Intersect(body, [](glm::vec2 p) { return 80.0f - p.y; }), Hex(0x1c1f24));
    out = Done(name, c, 32);
    return true;
  }
  if (name == "ui_day_outline") {
    Canvas c(96, 96);
    const Sdf body = RoundBox({4, 4}, {92, 92}, 18);
    c.Stroke(Grow(body, -4), 8, kAmber);
    c.Stroke(Grow(body, -9), 2, glm::vec4(1, 1, 1, 0.6f));
    out = Done(name, c, 32);
    return true;
  }
  if (name == "ui_select_mark") {
    // The selected character's plate: an amber bar with a check.
    Canvas c(160, 48);
    const Sdf body = RoundBox({4, 6}, {156, 42}, 16);
    c.Raised(body, kAmber, 3, 6, 42);
    out = Done(name, c, 20);
    return true;
  }
  if (name == "ui_stamina") {
    Canvas c(192, 64);
    const Sdf body = RoundBox({4, 6}, {188, 58}, 24);
    c.Fill(Grow(body, 3), kInk);
    c.FillGradient(body, Hex(0x30353e), Hex(0x1c1f24), 6, 58);
    // The bolt in the left cap.
    Glyph(c, Poly({{40, 10}, {22, 36}, {34, 36}, {28, 56}, {48, 28}, {36, 28}, {44, 10}}), kAmber, 3);
    // The bolt with its outline reaches x 51, so the left border of 60 holds it whole. The right
    // side needs only 30 for the round cap.
    out = Done(name, c);
    out.left = 60;
    out.right = 30;
    out.top = out.bottom = 24;
    return true;
  }
  if (name == "ui_header" || name == "ui_tabbar") {
    // The lobby's top and bottom bars: dark, with the amber accent on the inner edge.
    const bool top = name == "ui_header";
    Canvas c(64, 96);
    c.FillGradient([](glm::vec2) { return -10.0f; }, top ? Hex(0x2a2e36, 0.96f) : Hex(0x14161a, 0.96f),
                   top ? Hex(0x14161a, 0.96f) : Hex(0x2a2e36, 0.96f), 0, 96);
    // The accent is 4 px high, at 92 to 96 for the header and 0 to 4 for the tab bar. The gradient
    // is swapped in the same way, so the two bars mirror each other.
    const float y = top ? 92.0f : 0.0f;
    // The box overhangs the canvas by 4 px on each side, which keeps its softened ends out of the
    // picture.
    c.Fill(RoundBox({-4, y}, {68, y + 4}, 0), kAmber);
    out = Done(name, c);
    out.left = out.right = 8;
    out.top = out.bottom = 16;
    return true;
  }
  if (name == "dim") {
    out = Flat(name, glm::vec4(0.02f, 0.02f, 0.03f, 0.62f));
    return true;
  }
  if (name == "white" || name == "bar_fill" || name == "InGame_NightTint") {
    // Plain white leaves the hue to whatever colour the piece is multiplied by.
    out = Flat(name, glm::vec4(1.0f));
    return true;
  }
  if (name == "gauge_bg") {
    Canvas c(64, 32);
    const Sdf body = RoundBox({1, 1}, {63, 31}, 10);
    c.Fill(body, kInk);
    // The groove is inset by 3 px, leaving an ink rim, and runs from dark to lighter downwards,
    // the reverse of a raised face, so it looks sunken.
    c.FillGradient(Grow(body, -3), Hex(0x0c0d10), Hex(0x2a2e35), 3, 29);
    out = Done(name, c, 12);
    return true;
  }
  if (name == "gauge_bar" || name == "InGame_HPBar" || name == "ui_hp_bar" || name == "InGame_EnduranceBar" ||
      name == "InGame_ReloadGauge") {
    // Drawn in light tones: the layout's colour gives the hue (red health, blue endurance).
    out = Bar(name, glm::vec4(1.0f), Hex(0xb8b8b8));
    return true;
  }
  if (name == "InGame_HeartBeat") {
    out = Vignette(name, 0.45f, 0.75f, 0.95f);
    return true;
  }
  if (name == "InGame_DayOverBG") {
    out = Vignette(name, 0.0f, 1.2f, 1.0f);
    return true;
  }
  if (name == "result_text_clear" || name == "result_text_dead") {
    // A ribbon banner for the result words, gold for a won day and red for a lost one.
    const glm::vec4 colour = name == "result_text_clear" ? Hex(0xd9962a) : Hex(0xb8322a);
    Canvas c(192, 72);
    const Sdf body = RoundBox({10, 8}, {182, 64}, 14);
    c.Raised(body, colour, 3, 8, 64);
    c.Stroke(Grow(body, -7), 2, glm::vec4(1, 0.95f, 0.8f, 0.5f));
    out = Done(name, c, 28);
    return true;
  }
  if (name == "toggle_on" || name == "toggle_off" || name == "ui_check") {
    const bool on = name == "toggle_on";
    Canvas c(96, 96);
    const Sdf box = RoundBox({8, 8}, {88, 88}, 16);
    c.Shadow(box, {0, 3}, 4, glm::vec4(0, 0, 0, 0.4f));
    c.Fill(Grow(box, 3), kInk);
    c.FillGradient(box, on ? Shade(kPositive, 1.1f) : Hex(0x353a44), on ? Shade(kPositive, 0.75f) : Hex(0x23272e), 8, 88);
    // Three looks come from two tests: toggle_on is green with a tick, toggle_off dark and empty,
    // ui_check dark with a tick.
    if (on || name == "ui_check") {
      // The two strokes meet at (42, 64) and are joined before outlining. Outlined one by one, the
      // second stroke's ink would cut across the first.
      const Sdf tick = Union(Capsule({28, 50}, {42, 64}, 7), Capsule({42, 64}, {70, 32}, 7));
      c.Fill(Grow(tick, 3), kInk);
      c.Fill(tick, kText);
    }
    out = Done(name, c);
    return true;
  }
  if (name == "slider_knob" || name == "joystick_knob") {
    const bool stick = name == "joystick_knob";
    Canvas c(128, 128);
    const Sdf disc = Disc({64, 62}, 52);
    c.Shadow(disc, {0, 5}, 6, glm::vec4(0, 0, 0, 0.5f));
    c.Fill(Grow(disc, 4), kInk);
    c.FillGradient(disc, Hex(0xf4f1ea), Hex(0xa9acb3), 10, 114);
    if (stick) c.Fill(Disc({64, 62}, 30), glm::vec4(kAmber.r, kAmber.g, kAmber.b, 0.85f));
    c.Fill(Disc({50, 44}, 16), glm::vec4(1, 1, 1, 0.35f));
    out = Done(name, c);
    return true;
  }
  if (name == "joystick") {
    Canvas c(256, 256);
    c.Fill(Disc({128, 128}, 120), glm::vec4(0.05f, 0.06f, 0.08f, 0.38f));
    c.Stroke(Disc({128, 128}, 118), 5, glm::vec4(1, 1, 1, 0.55f));
    for (int i = 0; i < 4; ++i) {
      const float a = static_cast<float>(i) * kPi * 0.5f;
      // d points outwards and n is d turned a quarter, giving the arrowhead's width. For i = 0 the
      // tip is (232, 128) and the base corners are (212, 142) and (212, 114).
      const glm::vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
      const glm::vec2 tip = glm::vec2(128) + d * 104.0f, base = glm::vec2(128) + d * 84.0f;
      c.Fill(Poly({tip, base + n * 14.0f, base - n * 14.0f}), glm::vec4(1, 1, 1, 0.55f));
    }
    out = Done(name, c);
    return true;
  }
  if (name == "InGame_Map") {
    // The minimap's frame: the map camera draws inside it, so the middle stays clear.
    Canvas c(128, 128);
    const Sdf outer = RoundBox({4, 4}, {124, 124}, 18);
    // An ink band from 2 px outside the outline to 8 px inside it. The amber stroke lies within
    // the band, so ink shows on both sides of it.
    c.Fill(Subtract(Grow(outer, 2), Grow(outer, -8)), kInk);
    c.Stroke(Grow(outer, -3), 4, kAmber);
    c.Fill(Grow(outer, -8), glm::vec4(0.1f, 0.12f, 0.14f, 0.18f));
    out = Done(name, c, 36);
    return true;
  }
  if (name == "InGame_Map_Player") {
    Canvas c(64, 64);
    const Sdf arrow = Poly({{32, 6}, {56, 56}, {32, 44}, {8, 56}});
    c.Fill(Grow(arrow, 4), kInk);
    c.Fill(arrow, glm::vec4(1.0f));
    out = Done(name, c);
    return true;
  }
  if (name == "InGame_Timer_Colon") {
    Canvas c(24, 72);
    // The dots sit around y 37, close to where Digit centres its text on the same 72 px height, so
    // the colon lines up with the numbers.
    for (float y : {26.0f, 48.0f}) {
      c.Fill(Disc({12, y}, 7), kInk);
      c.Fill(Disc({12, y}, 4.5f), kText);
    }
    out = Done(name, c);
    return true;
  }
  // The prefix is 13 characters long, so a size of 14 leaves exactly one: InGame_Timer_7 draws
  // "7". Whatever that character is gets drawn, digit or not.
  if (name.starts_with("InGame_Timer_") && name.size() == 14) {
    out = Digit(name, name.substr(13), fonts.boldLarge, kText, 48, 72, 3.0f);
    return true;
  }
  // The same scheme with a prefix of 11 characters. The plain text_combo name is shorter than the
  // prefix and falls through to the next branch.
  if (name.starts_with("text_combo_") && name.size() == 12) {
    out = Digit(name, name.substr(11), fonts.boldHuge, Hex(0xffb53d), 64, 88, 5.0f);
    return true;
  }
  if (name == "text_combo") {
    Canvas c(224, 80);
    c.Text(fonts.boldLarge, "COMBO", {112, 42}, Hex(0xffd05a), 5.0f, kInk);
    out = Done(name, c);
    return true;
  }
  // The HUD's round controls, each with its own icon.
  const glm::vec4 ink = kInk, light = kText;
  if (name == "btn_fire") {
    out = RoundButton(name, kDanger, [&](Canvas& c) {
      // The centre of the disc that RoundButton draws at size 192, 2 px above the canvas middle.
      const glm::vec2 m(96, 94);
      c.Fill(Grow(Ring(m, 40, 9), 3), ink);
      c.Fill(Ring(m, 40, 9), light);
      for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi * 0.5f;
        const glm::vec2 d(std::cos(a), std::sin(a));
        const Sdf line = Capsule(m + d * 22.0f, m + d * 58.0f, 5);
        c.Fill(Grow(line, 3), ink);
        c.Fill(line, light);
      }
      c.Fill(Disc(m, 8), light);
    });
    return true;
  }
  if (name == "btn_punch") {
    out = RoundButton(name, Hex(0xc9762e), [&](Canvas& c) {
      // A fist seen from the front: four knuckles over a palm, the thumb across.
      Sdf fist = RoundBox({56, 70}, {136, 138}, 18);
      // Knuckles are centred on x 66, 86, 106 and 126; the ink lines drawn last, at 76, 96 and
      // 116, fall midway between them.
      for (int k = 0; k < 4; ++k) fist = Union(fist, Disc({66.0f + 20.0f * static_cast<float>(k), 70}, 13));
      const Sdf thumb = Capsule({64, 112}, {112, 104}, 11);
      Glyph(c, fist, Hex(0xf1c9a0), 4);
      c.Fill(Grow(thumb, 3), ink);
      c.Fill(thumb, Hex(0xe3b689));
      for (int k = 1; k < 4; ++k) c.Fill(Capsule({56.0f + 20.0f * static_cast<float>(k), 66}, {56.0f + 20.0f * static_cast<float>(k), 92}, 1.5f), ink);
    });
    return true;
  }
  if (name == "btn_grenade") {
    out = RoundButton(name, Hex(0x4f6a34), [&](Canvas& c) {
      const Sdf body = Disc({92, 108}, 38);
      Glyph(c, body, Hex(0x6f8a40), 4);
      for (int k = -1; k <= 1; ++k) c.Fill(Intersect(body, Capsule({60, 108.0f + 18.0f * static_cast<float>(k)}, {124, 108.0f + 18.0f * static_cast<float>(k)}, 2)), glm::vec4(0, 0, 0, 0.35f));
      // The cap reaches down to y 74 while the body starts at 70, so the overlap leaves no gap
      // between them.
      const Sdf cap = RoundBox({80, 56}, {110, 74}, 4);
      Glyph(c, cap, kSteel, 3);
      c.Fill(Grow(Ring({124, 60}, 12, 4), 2), ink);
      c.Fill(Ring({124, 60}, 12, 4), Hex(0xd9d9d9));
      c.Fill(Capsule({108, 64}, {140, 90}, 5), Hex(0xb0b5bb));
    });
    return true;
  }
  if (name == "btn_reload") {
    out = RoundButton(name, kInfo, [&](Canvas& c) {
      const glm::vec2 m(96, 94);
      // The tall box cuts a gap 20 px wide through the ring at top and bottom, which leaves two
      // arcs for the arrowheads to finish.
      const Sdf arcs = Subtract(Ring(m, 42, 12), Union(RoundBox({86, 30}, {106, 158}, 0), RoundBox({30, 86}, {34, 98}, 0)));
      c.Fill(Grow(arcs, 3), ink);
      c.Fill(arcs, light);
      const Sdf head1 = Poly({{96, 28}, {120, 52}, {92, 62}});
      // This is head1 turned half a circle about m, (x, y) becoming (192 - x, 188 - y): (120, 52)
      // gives (72, 136). Move one head and the other has to follow.
      const Sdf head2 = Poly({{96, 160}, {72, 136}, {100, 126}});
      for (const Sdf& h : {head1, head2}) {
        c.Fill(Grow(h, 3), ink);
        c.Fill(h, light);
      }
    });
    return true;
  }
  if (name == "btn_change_weapon") {
    out = RoundButton(name, Hex(0x5a606b), [&](Canvas& c) {
      for (int k = 0; k < 2; ++k) {
        // The rows lie 18 px above and below the disc centre at y 94, and the left arrow is the
        // right one mirrored about x 96: its tip at 140 becomes 52.
        const float y = k == 0 ? 76.0f : 112.0f;
        const bool right = k == 0;
        const Sdf shaft = Capsule({right ? 56.0f : 76.0f, y}, {right ? 116.0f : 136.0f, y}, 7);
        const Sdf head = right ? Poly({{140, y}, {116, y - 20}, {116, y + 20}}) : Poly({{52, y}, {76, y - 20}, {76, y + 20}});
        const Sdf arrow = Union(shaft, head);
        c.Fill(Grow(arrow, 3), ink);
        c.Fill(arrow, light);
      }
    });
    return true;
  }
  if (name == "btn_item_slot") {
    Canvas c(128, 128);
    const Sdf body = RoundBox({8, 8}, {120, 120}, 24);
    c.Shadow(body, {0, 4}, 5, glm::vec4(0, 0, 0, 0.45f));
    c.Fill(Grow(body, 3), kInk);
    c.FillGradient(body, Hex(0x3a404b, 0.9f), Hex(0x20242a, 0.9f), 8, 120);
    c.Stroke(Grow(body, -4), 3, glm::vec4(kAmber.r, kAmber.g, kAmber.b, 0.7f));
    out = Done(name, c);
    return true;
  }
  if (name == "btn_pause") {
    out = RoundButton(name, Hex(0x3b4250), [&](Canvas& c) {
      // Coordinates here are for the 128 px canvas requested below. The bars cover x 40 to 60 and
      // 68 to 88, which is symmetric about the disc centre at 64.
      for (float x : {40.0f, 68.0f}) Glyph(c, RoundBox({x, 40}, {x + 20, 86}, 4), light, 3);
    }, 128);
    return true;
  }
  return PaintIcon(name, fonts, out);
}

}  // namespace gw::render::art
