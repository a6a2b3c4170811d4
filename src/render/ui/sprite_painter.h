#pragma once
// The stand-in painter: what the renderer draws for a sprite name the interface
// atlas has no picture for (each use is counted; the shipped game has none), so a
// new name still shows something while its art is made. Families by name:
//   text_combo_N, InGame_Timer_N, ..._N    a digit N (segment style)
//   ui_face_NN                               a survivor's face
//   Gun_*                                    a weapon silhouette
//   *star*, *check*, *heart*, *lock*          the named symbol
//   toggle_on, toggle_off, slider_knob, bar_fill, joystick, joystick_knob, white
//   ib_*, btn*, *button*                     a raised button
//   result_text_WORDS                        a banner rimmed in the outcome's colour
//   text_WORD (no digit)                     the word itself, set as text by the renderer
//   anything else                            a tile with a symbol picked by the name
#include "render/image/image.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace gw::render {

inline constexpr int kSpriteSize = 64;

// Paints the sprite for `name` (always kSpriteSize square, never empty).
Image PaintSprite(std::string_view name);

// The digit a digit sprite shows, or -1 when the name is not a digit sprite.
int SpriteDigit(std::string_view name);

// The words a result banner stands for ("result_text_time_over" is "TIME
// OVER"), empty for every other sprite; and the colour of its rim: gold for a
// won day, red for a lost one, white otherwise.
std::string SpriteCaption(std::string_view name);
glm::vec4 CaptionColour(std::string_view caption);
// The word a word sprite stands for ("text_combo" is "COMBO"), empty for every
// other sprite; the renderer sets it as text in the sprite's box and colour.
std::string SpriteWord(std::string_view name);

// A stable colour for a name (the same name always gets the same colour).
glm::vec4 NameColour(std::string_view name);

}  // namespace gw::render
