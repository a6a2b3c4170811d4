#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/markup.h"
#include "platform/ui/widget.h"
#include "platform/ui/widgets.h"

namespace gw {

class World;

// What a renderer needs to draw one widget; the list is in drawing order (back to front).
struct UiDrawItem {
  std::string m_strName;
  WidgetKind m_eKind = WidgetKind::Panel;
  UiRect m_Rect;
  std::optional<UiRect> m_Clip;  // set inside a scroll view
  Colour m_Colour;               // alpha already multiplied down the tree
  std::string m_strSprite;
  float m_fFill = 1.0f;          // sprite fill, progress or slider value
  FillDirection m_eFillDirection = FillDirection::Horizontal;  // sprites
  std::vector<TextRun> m_Runs;   // label, button, toggle or input text, by colour
  float m_fFontSize = 0.0f;
  TextAlign m_eAlign = TextAlign::Center;
  bool m_bEnabled = true;        // false: a disabled control, drawn dimmed
  bool m_bChecked = false;       // toggles
  bool m_bFocus = false;         // input fields
  int m_nDepth = 0;
  float m_fRotation = 0.0f;      // degrees about the axis out of the screen (spinners, light rays)
  bool m_bPressed = false;       // the control the pointer is holding down (drawn pressed)
  float m_fScrollMax = 0.0f;     // scroll views: how far the content reaches past the view
  float m_fScrollOffset = 0.0f;  // scroll views: how far it is scrolled
  bool m_bCover = false;         // a backdrop: its picture covers the screen keeping its shape
};

std::vector<UiDrawItem> BuildUiDrawList(World& world);

}  // namespace gw
