#pragma once
// The 2D drawing data of one frame, in UI canvas units (origin top-left, y
// down). The UI kit fills it from its widget tree in draw order; the desktop's
// own screens (benchmark counters, test scenes) use it directly. Commands draw
// in the order they were added.
#include "render/ui/markup.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace gw::render {

enum class FillMethod { e_NONE, e_HORIZONTAL, e_VERTICAL, e_RADIAL };
enum class Look { e_NORMAL, e_PRESSED, e_DISABLED };
enum class Align { e_START, e_CENTRE, e_END };

struct DrawCommand {
  enum class Kind { e_RECT, e_SPRITE, e_TEXT };
  Kind kind = Kind::e_RECT;
  glm::vec2 position{0.0f};  // top-left
  glm::vec2 size{0.0f};
  glm::vec4 colour{1.0f};    // alpha included
  std::string name;          // sprite name, or the (marked-up) text
  float fill = 1.0f;         // 0..1 share shown
  FillMethod fillMethod = FillMethod::e_NONE;
  Look look = Look::e_NORMAL;
  float fontSize = 24.0f;    // canvas units
  Align alignX = Align::e_START;
  Align alignY = Align::e_CENTRE;
  std::vector<TextRun> runs;  // already split text; when set, `name` is not parsed
  // Inside a scroll view only the part within this rectangle (canvas units) is drawn.
  bool clipped = false;
  glm::vec2 clipPosition{0.0f};
  glm::vec2 clipSize{0.0f};
  float rotation = 0.0f;      // degrees, counter-clockwise on screen (sprites)
  bool outline = false;       // text: a dark rim so it reads over pictures
};

class DrawList {
 public:
  void Clear() { m_Commands.clear(); }
  const std::vector<DrawCommand>& Commands() const { return m_Commands; }
  bool Empty() const { return m_Commands.empty(); }

  void AddRect(const glm::vec2& position, const glm::vec2& size, const glm::vec4& colour);
  void AddSprite(const std::string& name, const glm::vec2& position, const glm::vec2& size,
                 const glm::vec4& colour = glm::vec4(1.0f), float fill = 1.0f,
                 FillMethod method = FillMethod::e_NONE, Look look = Look::e_NORMAL);
  void AddText(const std::string& markup, const glm::vec2& position, const glm::vec2& box, float fontSize,
               const glm::vec4& colour = glm::vec4(1.0f), Align alignX = Align::e_START,
               Align alignY = Align::e_CENTRE);

  // Text already split into coloured runs (the UI kit parses its own markup).
  void AddTextRuns(std::vector<TextRun> runs, const glm::vec2& position, const glm::vec2& box, float fontSize,
                   Align alignX = Align::e_START, Align alignY = Align::e_CENTRE);

  // Widgets made of the primitives above.
  void AddPanel(const glm::vec2& position, const glm::vec2& size, const glm::vec4& fill,
                const glm::vec4& border = glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
  void AddButton(const std::string& sprite, const std::string& label, const glm::vec2& position,
                 const glm::vec2& size, Look look, float fontSize = 26.0f);
  void AddToggle(const std::string& label, bool on, const glm::vec2& position, const glm::vec2& size,
                 float fontSize = 24.0f);
  void AddSlider(float value, const glm::vec2& position, const glm::vec2& size,
                 const glm::vec4& colour = glm::vec4(0.35f, 0.75f, 1.0f, 1.0f));
  void AddProgress(float value, const glm::vec2& position, const glm::vec2& size, const glm::vec4& colour);

  // Clips the commands from index `first` on to a rectangle (intersected with
  // any clip they already have): what a scroll view holds is cut at its edges.
  void ClipFrom(size_t first, const glm::vec2& position, const glm::vec2& size);
  size_t Size() const { return m_Commands.size(); }
  void Rotate(size_t index, float degrees) { m_Commands[index].rotation = degrees; }

 private:
  std::vector<DrawCommand> m_Commands;
};

// Alpha of a marker that blinks on and off `period` seconds a cycle (on for the
// first half), and of one that pulses smoothly between `low` and 1.
float BlinkAlpha(float time, float period);
float PulseAlpha(float time, float period, float low);

// How a look changes a sprite's colour (pressed darkens, disabled greys out).
glm::vec4 LookColour(const glm::vec4& colour, Look look);

}  // namespace gw::render
