/*
 * Turns layout nodes, pointer events and typed text into widget state, and tells the game about
 * changes. Each Configure applies the shared attributes first and then its own. Clicks, presses,
 * changes and submits go to the widget's std::function handler when one is set, otherwise through
 * CallNamed to a handler of the scene controller. Sliders and input fields change silently through
 * their setters and notify only on user input, while a toggle notifies from SetValue too. Grid and
 * ScrollView instead move their children's transforms, so their results depend on what the
 * children are when they are called.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/log.h"
#include "platform/ui/ui_handlers.h"

namespace gw {

namespace {

// NaN would pass straight through std::clamp, so anything not finite becomes 0; that includes
// +infinity, which empties a gauge instead of filling it.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

TextAlign AlignFrom(const std::string& text, TextAlign fallback) {
  if (text == "left") return TextAlign::Left;
  if (text == "right") return TextAlign::Right;
  if (text == "center" || text == "centre") return TextAlign::Center;
  return fallback;
}

// Runs a handler bound by name to the scene controller; a missing one is logged, not fatal.
void CallNamed(Widget& widget, const std::string& name) {
  if (name.empty()) return;
  switch (CallSceneHandler(widget.world(), name, &widget.gameObject())) {
    case HandlerCall::Called: break;
    case HandlerCall::NoController:
      LogWarning("ui: {} has handler {} but the scene has no controller", widget.Name(), name);
      break;
    case HandlerCall::NoHandler:
    case HandlerCall::NeedsSender:
      LogWarning("ui: {}: the scene controller has no handler {}", widget.Name(), name);
      break;
  }
}

}  // namespace

std::vector<TextRun> Label::Runs() const { return ParseColourMarkup(m_strText, GetColour()); }

void Label::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  m_strText = node.Text("text");
  m_fFontSize = node.Number("size", m_fFontSize);
  m_eAlign = AlignFrom(node.Text("align"), m_eAlign);
}

std::optional<FillDirection> ParseFillDirection(std::string_view text) {
  if (text == "horizontal") return FillDirection::Horizontal;
  if (text == "vertical") return FillDirection::Vertical;
  if (text == "radial") return FillDirection::Radial;
  return std::nullopt;
}

void Sprite::SetFillAmount(float fill) { m_fFill = Clamp01(fill); }

void Sprite::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  SetFillAmount(node.Number("fill", 1.0f));
  // The layout loader has refused any other word.
  m_eFillDirection = ParseFillDirection(node.Text("fillDirection")).value_or(FillDirection::Horizontal);
}

bool Button::CanPress() const { return IsVisible() && IsEnabled(); }

namespace {
// A function-local static is built on first use, so feedback can be installed during start-up
// regardless of the order in which source files initialise.
Button::ClickHandler& ClickFeedback() {
  static Button::ClickHandler feedback;
  return feedback;
}
}  // namespace

void Button::SetClickFeedback(ClickHandler feedback) { ClickFeedback() = std::move(feedback); }

// Does not check CanPress itself; the callers do. The feedback runs even when no click handler is
// bound.
void Button::FireClick() {
  if (ClickFeedback()) ClickFeedback()(gameObject());
  if (m_OnClick) {
    m_OnClick(gameObject());
  } else {
    CallNamed(*this, m_strClickName);
  }
}

void Button::FirePress(bool pressed) {
  if (m_OnPress) {
    m_OnPress(gameObject(), pressed);
  } else {
    CallNamed(*this, pressed ? m_strPressName : m_strReleaseName);
  }
}

bool Button::Click() {
  if (!CanPress()) return false;
  FireClick();
  return true;
}

bool Button::PressDown() {
  if (!CanPress()) return false;
  if (m_bHeld) return true;
  // Set before the handler runs, so a handler that calls PressDown again gets true and no second
  // press event.
  m_bHeld = true;
  FirePress(true);
  return true;
}

bool Button::PressUp() {
  if (!m_bHeld) return false;
  // A release always goes through, even when the button was hidden meanwhile: a
  // fire button must never stay held.
  m_bHeld = false;
  FirePress(false);
  // CanPress is asked after the release handler, which may have hidden or disabled the button.
  // Without a click handler FireClick is skipped, so a purely held button gives no click feedback
  // here.
  if (CanPress() && (m_OnClick || !m_strClickName.empty())) FireClick();
  return true;
}

// Only a button with a press or release handler becomes held here. A plain one waits for
// OnPointerUp and goes through Click.
void Button::OnPointerDown(float, float) {
  if (HasPressHandler()) PressDown();
}

void Button::OnPointerUp(float, float, bool inside) {
  // The release event is sent even when the pointer has slid off the button; only the click needs
  // it to end inside.
  if (m_bHeld) {
    m_bHeld = false;
    FirePress(false);
    if (inside && CanPress()) FireClick();
    return;
  }
  if (inside) Click();
}

void Button::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  m_strText = node.Text("text");
  m_fFontSize = node.Number("size", m_fFontSize);
  m_TextColour = node.ColourValue("textColor", m_TextColour);
  m_strClickName = node.Text("onClick");
  m_strPressName = node.Text("onPress");
  m_strReleaseName = node.Text("onRelease");
}

// This toggle is already on when the others of its group are switched off, and its own handler
// runs last. With A on and B being set, the order is B on, A off, A's handler, B's handler.
// SetValue(false) may leave a group with none on.
void Toggle::SetValue(bool value) {
  if (value == m_bValue) return;
  m_bValue = value;
  if (value && m_nGroup > 0) {
    // The search covers the world's objects, not just siblings, so a group number is shared by
    // every layout loaded in that world.
    for (const GameObjectRef& ref : world().AllObjects()) {
      if (!ref) continue;
      for (Toggle* other : ref->GetComponents<Toggle>()) {
        if (other != this && other->m_nGroup == m_nGroup && other->m_bValue) {
          other->m_bValue = false;
          other->Changed();
        }
      }
    }
  }
  Changed();
}

void Toggle::Changed() {
  if (m_OnChange) {
    m_OnChange(gameObject());
  } else {
    CallNamed(*this, m_strChangeName);
  }
}

void Toggle::OnPointerUp(float, float, bool inside) {
  if (!inside || !IsVisible() || !IsEnabled()) return;
  // In a group the one that is on stays on when pressed again.
  if (m_nGroup > 0 && m_bValue) return;
  SetValue(!m_bValue);
}

void Toggle::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  // Written directly instead of through SetValue, so loading a layout runs no change handler and
  // leaves the other toggles of the group as they are.
  m_bValue = node.Number("value", 0.0f) != 0.0f;
  m_nGroup = node.Integer("group", 0);
  m_strText = node.Text("text");
  m_strChangeName = node.Text("onChange");
}

void Slider::SetValue(float value) { m_fValue = Clamp01(value); }

void Slider::DragTo(float x) {
  if (!IsVisible() || !IsEnabled()) return;
  const UiRect r = ScreenRect();
  const float before = m_fValue;
  // Measured from the left edge, as r.x is the centre: with centre 100 and width 200, x = 50 gives
  // 0.25 and x = 250 gives 1.25, clamped to 1. A widget without width gives 0 instead of dividing
  // by zero.
  SetValue(r.w > 0.0f ? (x - (r.x - r.w * 0.5f)) / r.w : 0.0f);
  if (m_fValue == before) return;
  if (m_OnChange) {
    m_OnChange(gameObject());
  } else {
    CallNamed(*this, m_strChangeName);
  }
}

void Slider::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  SetValue(node.Number("value", 0.0f));
  m_strChangeName = node.Text("onChange");
}

void ProgressBar::SetValue(float value) { m_fValue = Clamp01(value); }

void ProgressBar::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  SetValue(node.Number("value", 0.0f));
}

void InputField::SetText(const std::string& text) {
  if (m_nMaxLength <= 0) {
    m_strText = text;
    return;
  }
  // Count characters, not bytes, so a Hangul name is not cut mid-letter.
  int chars = 0;
  size_t end = 0;
  for (; end < text.size(); ++end) {
    // Bytes of the form 10xxxxxx continue a character; any other byte starts one. With a limit of
    // 2 and three 3-byte letters, the loop stops at byte 6, where the third starts, and keeps 6
    // bytes.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
      if (chars == m_nMaxLength) break;
      ++chars;
    }
  }
  m_strText = text.substr(0, end);
}

void InputField::Type(const std::string& text) {
  std::string clean;
  for (char c : text) {
    // Drops control characters such as tab and newline. The unsigned cast matters: UTF-8 bytes
    // from 0x80 up would be negative as signed char and be dropped too.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  }
  const std::string before = m_strText;
  SetText(m_strText + clean);
  Changed(before);
}

void InputField::Changed(const std::string& before) {
  if (m_strText == before) return;
  if (m_OnChange) {
    m_OnChange(gameObject());
  } else {
    CallNamed(*this, m_strChangeName);
  }
}

void InputField::Backspace() {
  if (m_strText.empty()) return;
  const std::string before = m_strText;
  // Walks back to the first byte of the last character: "A가" has 4 bytes, end goes from 3 to 1,
  // and erasing from there leaves "A".
  size_t end = m_strText.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(m_strText[end]) & 0xC0) == 0x80) --end;
  m_strText.erase(end);
  Changed(before);
}

void InputField::Submit() {
  // Focus is given up before the handler runs, so a handler can take it back to keep the field
  // open.
  m_bFocus = false;
  if (m_OnSubmit) {
    m_OnSubmit(gameObject());
  } else {
    CallNamed(*this, m_strSubmitName);
  }
}

void InputField::OnPointerUp(float, float, bool inside) {
  if (inside && IsVisible() && IsEnabled()) m_bFocus = true;
}

void InputField::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  // The limit must be read before SetText, which cuts the initial text to it.
  m_nMaxLength = node.Integer("maxLength", 0);
  SetText(node.Text("text"));
  m_strPlaceholder = node.Text("placeholder");
  m_strSubmitName = node.Text("onSubmit");
  m_strChangeName = node.Text("onChange");
}

void Grid::SetCell(float width, float height) {
  m_fCellWidth = width;
  m_fCellHeight = height;
}

// Hidden children take no cell and later ones close up, so this has to run again after children
// are shown, hidden or added. With 3 columns the fifth shown child has index 4 and lands in column
// 1, row 1. SetColumns keeps the divisor at 1 or more.
void Grid::Reposition() {
  int index = 0;
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeSelf() || o.isDestroying()) continue;
    const float z = child->localPosition().z;
    child->SetLocalPosition(Vector3((index % m_nColumns) * m_fCellWidth, -(index / m_nColumns) * m_fCellHeight, z));
    ++index;
  }
}

void Grid::Configure(const LayoutNode& node) {
  Widget::Configure(node);
  SetColumns(node.Integer("columns", 1));
  SetCell(node.Number("cellWidth", m_fCellWidth), node.Number("cellHeight", m_fCellHeight));
}

namespace {

// The lowest edge of what lies under t, in the coordinates of t's parent; false when
// nothing shown lies there. Rows are often nested (a grid or panel holding them), so
// the whole subtree counts, not only the direct children.
bool LowestEdge(const Transform& t, float& bottom) {
  const GameObject& o = t.gameObject();
  if (!o.activeSelf()) return false;
  const float y = t.localPosition().y;
  bool any = false;
  if (const Widget* w = o.GetComponent<Widget>(); w != nullptr && w->Height() > 0.0f) {
    bottom = y - w->Height() * 0.5f;
    any = true;
  }
  for (const Transform* child : t.children()) {
    float b = 0.0f;
    if (!LowestEdge(*child, b)) continue;
    // The child's edge is relative to t, so adding y brings it into the coordinates of t's parent.
    bottom = any ? std::min(bottom, y + b) : y + b;
    any = true;
  }
  return any;
}

}  // namespace

// With a window height of 200 and content reaching down to -350 unscrolled, the result is -100 +
// 350 = 250. Content that fits gives 0.
float ScrollView::MaxScroll() const {
  bool any = false;
  float bottom = 0.0f;
  for (const Transform* child : transform().children()) {
    float b = 0.0f;
    if (!LowestEdge(*child, b)) continue;
    b -= m_fOffset;  // where it sits unscrolled
    bottom = any ? std::min(bottom, b) : b;
    any = true;
  }
  // Scrolling lifts the content until its lowest edge reaches the window's bottom edge.
  return any ? std::max(0.0f, -Height() * 0.5f - bottom) : 0.0f;
}

// Moves hidden children too, so they are in line when shown later. The caller must update
// m_fOffset to match, as MaxScroll subtracts it to find the unscrolled positions.
void ScrollView::Shift(float dy) {
  for (Transform* child : transform().children()) {
    Vector3 p = child->localPosition();
    p.y += dy;
    child->SetLocalPosition(p);
  }
}

void ScrollView::Scroll(float delta) {
  if (!std::isfinite(delta)) return;
  // The limit is worked out afresh, so after rows were removed even Scroll(0) pulls the content
  // back into range.
  const float target = std::clamp(m_fOffset + delta, 0.0f, MaxScroll());
  Shift(target - m_fOffset);
  m_fOffset = target;
}

void ScrollView::ResetScroll() {
  Shift(-m_fOffset);
  m_fOffset = 0.0f;
}

}  // namespace gw
