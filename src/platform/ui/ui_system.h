#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/widgets.h"

namespace gw {

class World;

namespace ui {

// Hooks the UI and the services it leans on into a world's frame: advert callbacks
// are delivered as the frame begins, pointer presses reach widgets right before
// Update, and input edges are cleared when the frame is complete.
void Install(World& world);

// Every widget of the world in tree order (which is also drawing order at equal depth),
// shown or not.
std::vector<Widget*> AllWidgets(World& world);
// The first widget with that object name (hidden ones too), or nullptr.
Widget* FindWidget(World& world, std::string_view name);
template <class T>
T* Find(World& world, std::string_view name) {
  return dynamic_cast<T*>(FindWidget(world, name));
}
// A controller's widget fields of one kind as a table of object names and members, bound
// in one call: static constexpr ui::WidgetField<Hud, Label> kLabels[] = {{"lb_Name", &Hud::m_lbName}};
// A name the scene lacks leaves its field null.
template <class Owner, class W>
struct WidgetField {
  const char* name;
  W* Owner::*member;
};
template <class Owner, class W, size_t N>
void BindWidgets(World& world, Owner& owner, const WidgetField<Owner, W> (&fields)[N]) {
  for (const WidgetField<Owner, W>& f : fields) owner.*(f.member) = Find<W>(world, f.name);
}
// Layout texts written "@N" (or "[rrggbb]@N") are text N of the game's text table in the
// player's language, looked up each time they are drawn, so a change of language shows
// at once. The game's data layer installs the lookup; without one the text stays as it is.
void SetTextLookup(std::function<std::string(int)> lookup);
std::string ResolveText(const std::string& text);

// The room the screen has beyond the 1280 x 720 layout on each side, in UI units (half
// the extra width, half the extra height). The renderer sets it as it draws; widgets
// anchored to an edge move by it (Widget::ScreenRect), so a press hits what is drawn.
// A world that is never drawn keeps none.
struct SpareRoom {
  float x = 0.0f;
  float y = 0.0f;
};
void SetSpareRoom(World& world, float x, float y);
SpareRoom GetSpareRoom(const World& world);

// The control a press started on and is still holding, or nullptr.
Widget* PressedWidget(World& world);
// The first shown, enabled button with that object name, or nullptr.
Button* FindPressableButton(World& world, std::string_view name);

// The widget that takes a press at that point: the topmost shown control if it is
// enabled; nothing when a disabled control or a panel with a background is on top.
Widget* HitTest(World& world, float x, float y);
// The topmost widget that catches a press at that point (a control, enabled or not, or a
// panel with a background), or nullptr when the press would reach the world behind the UI.
Widget* TopWidgetAt(World& world, float x, float y);
// The topmost shown scroll view under that point, or nullptr.
ScrollView* ScrollViewAt(World& world, float x, float y);
// Sends the pointer's press, drag and release (from Input) to the widgets. A press in
// a scroll view that moves more than a few pixels up or down scrolls it instead.
void DispatchPointer(World& world);

}  // namespace ui
}  // namespace gw
