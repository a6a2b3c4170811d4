#pragma once

// Null-safe one-liners for the lobby's widgets: a layout without some widget must not
// stop the lobby (the missing name is logged once when the widgets are found).

#include <string>

#include "platform/ui/widget.h"

namespace gw::lobby {

inline void ShowW(Widget* w, bool b) { if (w != nullptr) w->Show(b); }
inline void EnableW(Widget* w, bool b) { if (w != nullptr) w->Enable(b); }
inline void TextW(Widget* w, const std::string& s) { if (w != nullptr) w->SetText(s); }
inline void SpriteW(Widget* w, const std::string& s) { if (w != nullptr) w->SetSpriteName(s); }

}  // namespace gw::lobby
