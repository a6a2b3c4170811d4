/*
 * Flattens a world's object tree into a widget list and uses it to find widgets, route the pointer
 * and build the draw list. Tree order matters throughout: among equal depths the later widget is
 * on top, both for presses and for drawing. The press in progress and the spare screen room are
 * kept in static maps keyed by the world's address. Install ties this to the frame:
 * DispatchPointer runs before Update, and the input edges are cleared only at the frame's end.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ads/advertising.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/ui/house_ad_panel.h"
#include "platform/ui/ui_draw_list.h"

namespace gw::ui {

namespace {

// Lists an object's own widgets before those of its children, so at equal depth a child is drawn
// over its parent. An object being destroyed takes its whole subtree out of the list.
void Collect(Transform& t, std::vector<Widget*>& out) {
  GameObject& o = t.gameObject();
  if (o.isDestroying()) return;
  for (Widget* w : o.GetComponents<Widget>()) out.push_back(w);
  for (Transform* child : t.children()) Collect(*child, out);
}

// What DispatchPointer remembers from one frame to the next. The widgets are held as Refs and
// tested for null at each use, because they may be gone by the next frame.
struct PointerState {
  Ref<Widget> pressed;
  Ref<InputField> focused;
  // A press inside a scroll view: moved far enough, it drags the content instead of
  // pressing what it started on.
  Ref<ScrollView> scroll;
  float fStartY = 0.0f;
  float fLastY = 0.0f;
  bool bDragging = false;
};

// How far a press may wander before it becomes a drag of the list under it.
constexpr float kDragThreshold = 12.0f;

std::map<const World*, PointerState>& PointerStates() {
  static std::map<const World*, PointerState> states;
  return states;
}

std::map<const World*, SpareRoom>& SpareRooms() {
  static std::map<const World*, SpareRoom> rooms;
  return rooms;
}

// A scroll view clips what lies inside it, for presses as for drawing.
bool InsideClips(const Widget& w, float x, float y) {
  // Starts at the parent, so a scroll view does not clip itself. With nested views the point must
  // lie inside all of them.
  for (const Transform* t = w.transform().parent(); t != nullptr; t = t->parent()) {
    if (const auto* scroll = t->gameObject().GetComponent<ScrollView>()) {
      if (!scroll->ScreenRect().Contains(x, y)) return false;
    }
  }
  return true;
}

// A disabled control still swallows a press: nothing hidden behind a greyed-out
// button should fire instead.
bool BlocksPointer(const Widget& w) {
  if (w.IsInteractive()) return true;
  // A panel without a sprite lets the press through to what lies behind it, and so does a disabled
  // panel.
  return w.Kind() == WidgetKind::Panel && !w.SpriteName().empty() && w.IsEnabled();
}

ScrollView* EnclosingScrollView(const Widget& w) {
  for (const Transform* t = w.transform().parent(); t != nullptr; t = t->parent()) {
    if (auto* scroll = t->gameObject().GetComponent<ScrollView>()) return scroll;
  }
  return nullptr;
}

}  // namespace

void ReportMissingWidget(std::string_view reportAs, const std::type_info& type, std::string_view name) {
  LogWarning("{}: the layout has no {} \"{}\"", reportAs, type.name(), name);
}

std::string RowName(std::string_view pattern, std::span<const std::string_view> names, size_t i) {
  std::string index;
  if (i < names.size()) {
    index = names[i];
  } else {
    // Counts from one and pads to two digits: i = 2 gives "03", i = 9 gives "10".
    index = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
  }
  std::string out(pattern);
  // Only the first "{}" is replaced. A pattern without one comes back unchanged, so each row would
  // look for the same name.
  if (const size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, index);
  return out;
}

std::vector<Widget*> AllWidgets(World& world) {
  std::vector<Widget*> out;
  for (const GameObjectRef& ref : world.AllObjects()) {
    // Starts from the roots only, since Collect reaches the children; starting from each object
    // would list nested widgets several times.
    if (ref && ref->transform().parent() == nullptr) Collect(ref->transform(), out);
  }
  return out;
}

Widget* FindWidget(World& world, std::string_view name) {
  for (Widget* w : AllWidgets(world)) {
    if (w->Name() == name) return w;
  }
  return nullptr;
}

Button* FindPressableButton(World& world, std::string_view name) {
  for (Widget* w : AllWidgets(world)) {
    auto* b = dynamic_cast<Button*>(w);
    // A namesake that cannot be pressed is passed over and the search goes on, whereas FindWidget
    // stops at the first match.
    if (b != nullptr && w->Name() == name && b->CanPress()) return b;
  }
  return nullptr;
}

Widget* HitTest(World& world, float x, float y) {
  Widget* w = TopWidgetAt(world, x, y);
  // Judges only the topmost widget: when that is a panel or a disabled control the answer is null,
  // not the next widget below.
  return w != nullptr && w->IsInteractive() && w->IsEnabled() ? w : nullptr;
}

Widget* TopWidgetAt(World& world, float x, float y) {
  std::vector<Widget*> widgets = AllWidgets(world);
  // Later in drawing order is on top.
  std::stable_sort(widgets.begin(), widgets.end(),
                   [](Widget* a, Widget* b) { return a->EffectiveDepth() < b->EffectiveDepth(); });
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    Widget* w = *it;
    if (!w->IsVisible() || !BlocksPointer(*w)) continue;
    if (!w->ScreenRect().Contains(x, y) || !InsideClips(*w, x, y)) continue;
    return w;
  }
  return nullptr;
}

namespace {
std::function<std::string(int)>& TextLookup() {
  static std::function<std::string(int)> lookup;
  return lookup;
}
}  // namespace

void SetTextLookup(std::function<std::string(int)> lookup) { TextLookup() = std::move(lookup); }

std::string ResolveText(const std::string& text) {
  // An optional leading colour tag, then "@" and the id, and nothing after it.
  size_t at = 0;
  // For "[ffcc00]@12" this gives at = 8, the index of the "@". Only the brackets are checked here,
  // not the six characters between them.
  if (text.size() > 8 && text[0] == '[' && text[7] == ']') at = 8;
  if (at >= text.size() || text[at] != '@' || at + 1 == text.size() || !TextLookup()) return text;
  int id = 0;
  for (size_t i = at + 1; i < text.size(); ++i) {
    // One character that is not a digit leaves the whole text as written, so "@12a" is shown
    // literally. The limit is tested before multiplying: the largest id let through, 100000000,
    // becomes at most 1000000009, which fits a 32-bit int.
    if (text[i] < '0' || text[i] > '9' || id > 100000000) return text;
    id = id * 10 + (text[i] - '0');
  }
  // The leading tag is kept so that the markup parser can still colour the looked-up text.
  return text.substr(0, at) + TextLookup()(id);
}

Widget* PressedWidget(World& world) {
  // Uses find, so asking about a world that has had no pointer input does not create an entry for
  // it.
  auto it = PointerStates().find(&world);
  return it == PointerStates().end() ? nullptr : it->second.pressed.get();
}

void DispatchPointer(World& world) {
  PointerState& state = PointerStates()[&world];
  const float x = Input::PointerX(), y = Input::PointerY();
  if (Input::PointerDown()) {
    Widget* hit = HitTest(world, x, y);
    state.pressed = hit != nullptr ? hit->gameObject().ref(hit) : Ref<Widget>();
    if (hit != nullptr) hit->OnPointerDown(x, y);
    // A pressed control scrolls only the view it lies in. Where no enabled control was hit, the
    // view under the pointer is taken, so the empty space of a list can be dragged too.
    ScrollView* scroll = hit != nullptr ? EnclosingScrollView(*hit) : ScrollViewAt(world, x, y);
    state.scroll = scroll != nullptr ? scroll->gameObject().ref(scroll) : Ref<ScrollView>();
    state.fStartY = state.fLastY = y;
    state.bDragging = false;
  } else if (Input::PointerPressed()) {
    ScrollView* scroll = state.scroll.get();
    // Measured from where the press began, so slow movement adds up over several frames.
    if (scroll != nullptr && !state.bDragging && std::abs(y - state.fStartY) > kDragThreshold) {
      // Now a drag of the list: what the press started on lets go without acting.
      state.bDragging = true;
      // Released as "not inside", and then forgotten, so that letting go of the pointer later does
      // not reach this widget.
      if (Widget* w = state.pressed.get()) w->OnPointerUp(x, y, false);
      state.pressed.reset();
    }
    if (scroll != nullptr && state.bDragging) {
      // fLastY still holds the starting point on the first drag frame, so no travel is lost: a
      // press at 100 that reaches 115 scrolls by 15 at once.
      scroll->Scroll(y - state.fLastY);  // dragging up shows what lies further down
      state.fLastY = y;
    } else if (Widget* w = state.pressed.get()) {
      w->OnPointerDrag(x, y);
    }
  }
  // Not part of the chain above, so a press and release reported in the same frame are both
  // delivered.
  if (Input::PointerUp()) {
    if (Widget* w = state.pressed.get()) {
      const bool inside = w->ScreenRect().Contains(x, y) && InsideClips(*w, x, y);
      w->OnPointerUp(x, y, inside);
      // Asked after OnPointerUp, when the field's focus is settled. The field focused before then
      // gives it up, so two do not hold it at once.
      if (auto* field = dynamic_cast<InputField*>(w); field != nullptr && field->HasFocus()) {
        if (InputField* old = state.focused.get(); old != nullptr && old != field) old->SetFocus(false);
        state.focused = field->gameObject().ref(field);
      }
    }
    state.pressed.reset();
    state.scroll.reset();
    state.bDragging = false;
  }
}

ScrollView* ScrollViewAt(World& world, float x, float y) {
  ScrollView* top = nullptr;
  int depth = 0;
  for (Widget* w : AllWidgets(world)) {
    auto* scroll = dynamic_cast<ScrollView*>(w);
    if (scroll == nullptr || !scroll->IsVisible() || !scroll->ScreenRect().Contains(x, y)) continue;
    if (!InsideClips(*scroll, x, y)) continue;
    // On a tie the later view in tree order wins, so a view nested in another at equal depth is
    // the one that scrolls.
    if (top == nullptr || scroll->EffectiveDepth() >= depth) {
      top = scroll;
      depth = scroll->EffectiveDepth();
    }
  }
  return top;
}

void SetSpareRoom(World& world, float x, float y) {
  // Negative and non-finite values count as no room. When both sides come to zero the entry is
  // removed, which GetSpareRoom reports as zeros all the same.
  const auto room = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
  if (room(x) == 0.0f && room(y) == 0.0f) {
    SpareRooms().erase(&world);
  } else {
    SpareRooms()[&world] = SpareRoom{room(x), room(y)};
  }
}

SpareRoom GetSpareRoom(const World& world) {
  auto it = SpareRooms().find(&world);
  return it == SpareRooms().end() ? SpareRoom{} : it->second;
}

void Install(World& world) {
  // A world made where an old one lived starts with the reference screen.
  SpareRooms().erase(&world);
  world.AddFrameHook(FramePhase::FrameBegin, "ads", [](World& w) {
    if (Advertising* ads = w.services().Find<Advertising>()) ads->Pump(w.time().unscaledDeltaTime());
    SyncHouseAdPanel(w);
  });
  world.AddFrameHook(FramePhase::BeforeUpdate, "ui-pointer", [](World& w) { DispatchPointer(w); });
  // Cleared last, so the pointer hook and Update see the same edges within a frame.
  world.AddFrameHook(FramePhase::FrameEnd, "input-edges", [](World&) { Input::EndFrame(); });
}

}  // namespace gw::ui

namespace gw {

std::vector<UiDrawItem> BuildUiDrawList(World& world) {
  std::vector<UiDrawItem> items;
  const Widget* pressed = ui::PressedWidget(world);
  for (Widget* w : ui::AllWidgets(world)) {
    if (!w->IsVisible()) continue;
    // A disabled widget that is not a control is left out, while a disabled control stays in the
    // list with m_bEnabled false.
    if (!w->IsEnabled() && !w->IsInteractive()) continue;
    UiDrawItem item;
    item.m_strName = w->Name();
    item.m_eKind = w->Kind();
    item.m_Rect = w->ScreenRect();
    for (const Transform* t = w->transform().parent(); t != nullptr; t = t->parent()) {
      if (const auto* scroll = t->gameObject().GetComponent<ScrollView>()) {
        // Nested views narrow the clip step by step. Views with no common area leave a clip of
        // zero size, which is not the same as having no clip.
        item.m_Clip = item.m_Clip ? item.m_Clip->Intersect(scroll->ScreenRect()) : scroll->ScreenRect();
      }
    }
    item.m_Colour = w->GetColour();
    item.m_Colour.a *= w->EffectiveAlpha();
    item.m_strSprite = w->SpriteName();
    item.m_bEnabled = w->IsEnabled();
    item.m_nDepth = w->EffectiveDepth();
    item.m_fRotation = w->transform().eulerAngles().z;
    item.m_bPressed = w == pressed && w->IsEnabled();
    item.m_bCover = w->Anchor().cover;
    // Text takes the widget's colour, alpha included. A button has a text colour of its own, so
    // the inherited alpha has to be applied to that separately.
    Colour textColour = item.m_Colour;
    if (auto* label = dynamic_cast<Label*>(w)) {
      item.m_fFontSize = label->FontSize();
      item.m_eAlign = label->Align();
    } else if (auto* button = dynamic_cast<Button*>(w)) {
      item.m_fFontSize = button->FontSize();
      textColour = button->TextColour();
      textColour.a *= w->EffectiveAlpha();
    } else if (auto* sprite = dynamic_cast<Sprite*>(w)) {
      item.m_fFill = sprite->FillAmount();
      item.m_eFillDirection = sprite->Direction();
    } else if (auto* bar = dynamic_cast<ProgressBar*>(w)) {
      item.m_fFill = bar->Value();
    } else if (auto* slider = dynamic_cast<Slider*>(w)) {
      item.m_fFill = slider->Value();
    } else if (auto* toggle = dynamic_cast<Toggle*>(w)) {
      item.m_bChecked = toggle->Value();
    } else if (auto* field = dynamic_cast<InputField*>(w)) {
      item.m_bFocus = field->HasFocus();
    } else if (auto* scroll = dynamic_cast<ScrollView*>(w)) {
      item.m_fScrollMax = scroll->MaxScroll();
      item.m_fScrollOffset = scroll->ScrollOffset();
    }
    // The text id is resolved first, so colour tags inside the looked-up text are parsed as well.
    if (w->HasText()) item.m_Runs = ParseColourMarkup(ui::ResolveText(w->GetText()), textColour);
    items.push_back(std::move(item));
  }
  // The items are already in tree order, and the stable sort keeps that order within each depth.
  std::stable_sort(items.begin(), items.end(),
                   [](const UiDrawItem& a, const UiDrawItem& b) { return a.m_nDepth < b.m_nDepth; });
  return items;
}

}  // namespace gw
