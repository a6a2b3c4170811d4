/*
 * Turns widget calls into a flat vector of DrawCommand values. AddRect, AddSprite, AddText and
 * AddTextRuns push one command apiece, and the widgets are built from them back to front, so a
 * later piece covers an earlier one. ClipFrom works afterwards on the tail of the vector, so a
 * caller notes Size() before adding the content it wants cut. The free functions at the end keep
 * no state; AddButton uses LookColour to tint its label.
 */
#include "render/ui/draw_list.h"

#include <algorithm>
#include <cmath>

namespace gw::render {

void DrawList::AddRect(const glm::vec2& position, const glm::vec2& size, const glm::vec4& colour) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::e_RECT;
  c.position = position;
  c.size = size;
  c.colour = colour;
  m_Commands.push_back(std::move(c));
}

void DrawList::AddSprite(const std::string& name, const glm::vec2& position, const glm::vec2& size,
                         const glm::vec4& colour, float fill, FillMethod method, Look look) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::e_SPRITE;
  c.name = name;
  c.position = position;
  c.size = size;
  c.colour = colour;
  // Callers may pass a raw share: AddProgress hands its value on unchecked and relies on this
  // clamp.
  c.fill = std::clamp(fill, 0.0f, 1.0f);
  c.fillMethod = method;
  c.look = look;
  m_Commands.push_back(std::move(c));
}

void DrawList::AddText(const std::string& markup, const glm::vec2& position, const glm::vec2& box, float fontSize,
                       const glm::vec4& colour, Align alignX, Align alignY) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::e_TEXT;
  c.name = markup;
  c.position = position;
  c.size = box;
  c.colour = colour;
  c.fontSize = fontSize;
  c.alignX = alignX;
  c.alignY = alignY;
  m_Commands.push_back(std::move(c));
}

void DrawList::AddTextRuns(std::vector<TextRun> runs, const glm::vec2& position, const glm::vec2& box,
                           float fontSize, Align alignX, Align alignY) {
  DrawCommand c;
  // The name stays empty and the command's colour stays white here, since the runs bring their own
  // text and colours.
  c.kind = DrawCommand::Kind::e_TEXT;
  c.runs = std::move(runs);
  c.position = position;
  c.size = box;
  c.fontSize = fontSize;
  c.alignX = alignX;
  c.alignY = alignY;
  m_Commands.push_back(std::move(c));
}

void DrawList::ClipFrom(size_t first, const glm::vec2& position, const glm::vec2& size) {
  for (size_t i = first; i < m_Commands.size(); ++i) {
    DrawCommand& c = m_Commands[i];
    // Nested clips can only shrink. A command clipped to x 0..100 and clipped again to 50..150
    // ends with 50..100.
    glm::vec2 lo = position, hi = position + size;
    if (c.clipped) {
      lo = glm::max(lo, c.clipPosition);
      hi = glm::min(hi, c.clipPosition + c.clipSize);
    }
    c.clipped = true;
    c.clipPosition = lo;
    // Rectangles that don't meet leave hi below lo. The size then becomes zero, so the command
    // stays clipped to nothing instead of getting a negative size.
    c.clipSize = glm::max(hi - lo, glm::vec2(0.0f));
  }
}

void DrawList::AddPanel(const glm::vec2& p, const glm::vec2& s, const glm::vec4& fill, const glm::vec4& border) {
  AddRect(p, s, fill);
  const float t = 2.0f;
  AddRect(p, {s.x, t}, border);
  AddRect({p.x, p.y + s.y - t}, {s.x, t}, border);
  // The side strips start below the top one and are 2 * t shorter, so no corner is covered twice;
  // a translucent border would show a denser spot there.
  AddRect({p.x, p.y + t}, {t, s.y - 2 * t}, border);
  AddRect({p.x + s.x - t, p.y + t}, {t, s.y - 2 * t}, border);
}

void DrawList::AddButton(const std::string& sprite, const std::string& label, const glm::vec2& p,
                         const glm::vec2& s, Look look, float fontSize) {
  // A pressed button sinks a little, like a key going down.
  const glm::vec2 offset = look == Look::e_PRESSED ? glm::vec2(0.0f, 3.0f) : glm::vec2(0.0f);
  AddSprite(sprite, p + offset, s, glm::vec4(1.0f), 1.0f, FillMethod::e_NONE, look);
  if (!label.empty()) {
    // The look is applied to the label's colour here because AddText takes no look, while the
    // sprite stays white and carries the look in its command.
    AddText(label, p + offset, s, fontSize, LookColour(glm::vec4(1.0f), look), Align::e_CENTRE, Align::e_CENTRE);
  }
}

void DrawList::AddToggle(const std::string& label, bool on, const glm::vec2& p, const glm::vec2& s,
                         float fontSize) {
  // The picture is a square as tall as the widget. With s = (200, 30) it takes 30 units, and the
  // label starts at 40 and is 160 wide.
  const float box = s.y;
  AddSprite(on ? "toggle_on" : "toggle_off", p, {box, box});
  AddText(label, {p.x + box + 10.0f, p.y}, {s.x - box - 10.0f, s.y}, fontSize);
}

void DrawList::AddSlider(float value, const glm::vec2& p, const glm::vec2& s, const glm::vec4& colour) {
  value = std::clamp(value, 0.0f, 1.0f);
  const float trackH = std::max(4.0f, s.y * 0.25f);
  const float y = p.y + (s.y - trackH) * 0.5f;
  AddRect({p.x, y}, {s.x, trackH}, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
  AddRect({p.x, y}, {s.x * value, trackH}, colour);
  // The knob is centred on the end of the filled part, so at 0 and 1 it reaches half its width
  // past the track.
  AddSprite("slider_knob", {p.x + s.x * value - s.y * 0.5f, p.y}, {s.y, s.y});
}

void DrawList::AddProgress(float value, const glm::vec2& p, const glm::vec2& s, const glm::vec4& colour) {
  AddRect(p, s, glm::vec4(0.0f, 0.0f, 0.0f, 0.55f));
  AddSprite("bar_fill", p + glm::vec2(2.0f), s - glm::vec2(4.0f), colour, value, FillMethod::e_HORIZONTAL);
}

float BlinkAlpha(float time, float period) {
  if (period <= 0.0f) return 1.0f;
  // A negative time would give a negative phase, hence the max. Time 2.75 with period 2 leaves
  // 0.75, a phase of 0.375, which is on.
  const float phase = std::fmod(std::max(time, 0.0f), period) / period;
  return phase < 0.5f ? 1.0f : 0.0f;
}

float PulseAlpha(float time, float period, float low) {
  if (period <= 0.0f) return 1.0f;
  const float phase = std::fmod(std::max(time, 0.0f), period) / period;
  // The cosine starts each cycle at full alpha and reaches low halfway. With low = 0.4, a quarter
  // of the way through gives wave 0.5 and alpha 0.7.
  const float wave = 0.5f + 0.5f * std::cos(phase * 6.2831853f);
  return low + (1.0f - low) * wave;
}

glm::vec4 LookColour(const glm::vec4& colour, Look look) {
  switch (look) {
    case Look::e_PRESSED:
      return {colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.7f, colour.a};
    case Look::e_DISABLED:
      // Sprites are also drawn without colour; this dims what is left.
      return {colour.r * 0.75f, colour.g * 0.75f, colour.b * 0.75f, colour.a * 0.6f};
    case Look::e_NORMAL:
      break;
  }
  return colour;
}

}  // namespace gw::render
