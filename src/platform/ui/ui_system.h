#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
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
// Binding widget members from tables of object names, so a widget is named once, next to
// the member it fills. A table of one kind of widget:
//   static constexpr ui::WidgetField<Hud, Label> kLabels[] = {{"lb_Name", &Hud::m_lbName}};
// or of several kinds and of rows of them into std::array members (WidgetField<Owner>):
//   static const ui::WidgetField<Store> kWidgets[] = {ui::One<&Store::m_lbName>("lb_Name"),
//                                                     ui::Row<&Store::m_ibDay>("ib_Day{}")};
// bound with ui::BindWidgets(world, owner, table). A name the scene lacks leaves its field
// null; given `reportAs`, it is also logged under that name ("Lobby: the layout has no ...").

void ReportMissingWidget(std::string_view reportAs, const std::type_info& type, std::string_view name);
// The widget of that name and type, or nullptr, logged under `reportAs` unless that is empty.
template <class T>
T* FindReported(World& world, std::string_view name, std::string_view reportAs) {
  T* w = Find<T>(world, name);
  if (w == nullptr && !reportAs.empty()) ReportMissingWidget(reportAs, typeid(T), name);
  return w;
}

// Row i of a pattern with "{}": the i-th of `names` where given ("lb_Inven{}Lv" ->
// "lb_InvenPistolLv"), else numbered from 01 ("ib_Stage{}" -> "ib_Stage03").
std::string RowName(std::string_view pattern, std::span<const std::string_view> names, size_t i);

template <class Owner, class W = void>
struct WidgetField {
  const char* name;
  W* Owner::*member;

  void Bind(Owner& owner, World& world, std::string_view reportAs) const {
    owner.*member = FindReported<W>(world, name, reportAs);
  }
};

// An entry of a mixed table, made by One or Row.
template <class Owner>
struct WidgetField<Owner, void> {
  std::string_view name;  // the widget's name, or a row's pattern with "{}"
  std::span<const std::string_view> rowNames{};
  void (*bind)(Owner& owner, World& world, const WidgetField& field, std::string_view reportAs) = nullptr;

  void Bind(Owner& owner, World& world, std::string_view reportAs) const { bind(owner, world, *this, reportAs); }
};

namespace detail {
template <class M>
struct MemberTraits;
template <class P, class T>
struct MemberTraits<T P::*> {
  using Owner = P;
  using Type = T;
};
template <auto Member>
using OwnerOf = typename MemberTraits<decltype(Member)>::Owner;
template <auto Member>
using TypeOf = typename MemberTraits<decltype(Member)>::Type;
}  // namespace detail

// One widget: One<&Store::m_lbStoreWeaponName>("lb_StoreWeaponName").
template <auto Member>
constexpr WidgetField<detail::OwnerOf<Member>> One(std::string_view name) {
  using P = detail::OwnerOf<Member>;
  using W = std::remove_pointer_t<detail::TypeOf<Member>>;
  return {name, {}, [](P& p, World& w, const WidgetField<P>& f, std::string_view reportAs) {
            p.*Member = FindReported<W>(w, f.name, reportAs);
          }};
}

// A row of widgets into a std::array member, numbered or named by `names`:
// Row<&WorldMap::m_ibDay>("ib_Day{}").
template <auto Member>
constexpr WidgetField<detail::OwnerOf<Member>> Row(std::string_view pattern,
                                                   std::span<const std::string_view> names = {}) {
  using P = detail::OwnerOf<Member>;
  using A = detail::TypeOf<Member>;
  using W = std::remove_pointer_t<typename A::value_type>;
  return {pattern, names, [](P& p, World& w, const WidgetField<P>& f, std::string_view reportAs) {
            A& row = p.*Member;
            for (size_t i = 0; i < row.size(); ++i) row[i] = FindReported<W>(w, RowName(f.name, f.rowNames, i), reportAs);
          }};
}

template <class Owner, class W, size_t N>
void BindWidgets(World& world, Owner& owner, const WidgetField<Owner, W> (&fields)[N], std::string_view reportAs = {}) {
  for (const WidgetField<Owner, W>& f : fields) f.Bind(owner, world, reportAs);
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
