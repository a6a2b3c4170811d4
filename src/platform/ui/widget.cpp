/*
 * Works out a widget's place, opacity and depth on the screen. A widget stores only its own
 * values; the effective ones are found on each call by walking up its parents, so a change to a
 * parent shows without any update pass. ScreenRect also adds the spare room kept by the UI system,
 * and Configure fills the stored values from a layout node.
 */
#include "platform/ui/widget.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

namespace gw {

bool UiRect::Contains(float px, float py) const {
  // x and y are the centre and the edges count as inside: a width of 100 centred on 50 covers 0 to
  // 100 inclusive.
  return std::abs(px - x) <= w * 0.5f && std::abs(py - y) <= h * 0.5f;
}

UiRect UiRect::Intersect(const UiRect& o) const {
  const float left = std::max(x - w * 0.5f, o.x - o.w * 0.5f);
  const float right = std::min(x + w * 0.5f, o.x + o.w * 0.5f);
  const float bottom = std::max(y - h * 0.5f, o.y - o.h * 0.5f);
  const float top = std::min(y + h * 0.5f, o.y + o.h * 0.5f);
  // Rectangles that are apart or only touch give a zero size, centred between them: spans 0 to 10
  // and 20 to 30 give 15.
  if (right <= left || top <= bottom) return UiRect{(left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f, 0.0f};
  return UiRect{(left + right) * 0.5f, (bottom + top) * 0.5f, right - left, top - bottom};
}

const std::string& Widget::Name() const { return gameObject().name(); }

void Widget::Show(bool visible) { gameObject().SetActive(visible); }

bool Widget::IsVisible() const { return gameObject().activeInHierarchy() && !gameObject().isDestroying(); }

// Clamping alone would let NaN through, and it would then spread to every child's effective alpha.
void Widget::SetAlpha(float alpha) { m_fAlpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f; }

float Widget::EffectiveAlpha() const {
  float alpha = m_fAlpha;
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (const Widget* w = t->gameObject().GetComponent<Widget>()) alpha *= w->m_fAlpha;
  }
  return alpha;
}

int Widget::EffectiveDepth() const {
  // Summed in a wider type, so large depths end at the int limits instead of wrapping round.
  long long depth = m_nDepth;
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (const Widget* w = t->gameObject().GetComponent<Widget>()) depth += w->m_nDepth;
  }
  return static_cast<int>(std::clamp<long long>(depth, INT_MIN, INT_MAX));
}

void Widget::SetSize(float width, float height) {
  // Negative and non-finite sizes become zero.
  m_fWidth = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
  m_fHeight = std::isfinite(height) ? std::max(height, 0.0f) : 0.0f;
}

void Widget::SetLocalPosition(float x, float y, float z) { transform().SetLocalPosition(Vector3(x, y, z)); }
float Widget::LocalX() const { return transform().localPosition().x; }
float Widget::LocalY() const { return transform().localPosition().y; }
void Widget::SetScale(float scale) { transform().SetLocalScale(Vector3(scale, scale, scale)); }

std::optional<UiAnchor> ParseAnchor(std::string_view text) {
  static constexpr struct {
    std::string_view name;
    UiAnchor anchor;
  } kAnchors[] = {
      {"center", {}},           {"left", {-1, 0}},         {"right", {1, 0}},
      {"top", {0, 1}},          {"bottom", {0, -1}},       {"top-left", {-1, 1}},
      {"top-right", {1, 1}},    {"bottom-left", {-1, -1}}, {"bottom-right", {1, -1}},
      {"fill", {0, 0, true}},   {"cover", {0, 0, true, true}},
  };
  for (const auto& a : kAnchors) {
    if (a.name == text) return a.anchor;
  }
  return std::nullopt;
}

UiRect Widget::ScreenRect() const {
  const Vector3 p = transform().position();
  const Vector3 s = transform().lossyScale();
  // The absolute scale keeps the size positive for a mirrored widget.
  UiRect r{p.x, p.y, m_fWidth * std::abs(s.x), m_fHeight * std::abs(s.y)};
  const ui::SpareRoom room = ui::GetSpareRoom(world());
  if (room.x == 0.0f && room.y == 0.0f) return r;
  if (m_Anchor.fill) {
    // The room is per side and the centre stays put: a width of 1280 with a room of 160 becomes
    // 1600.
    r.w += 2.0f * room.x;
    r.h += 2.0f * room.y;
    return r;
  }
  // Each axis follows the nearest anchor that names a side on it: a header anchored to
  // the top keeps its left-anchored face at the top left.
  bool haveX = false, haveY = false;
  // Begins with the widget itself, so its own anchor beats its parents' and shifts do not add up:
  // a left anchor inside a right-anchored parent moves by -160 for a room of 160.
  for (const Transform* t = &transform(); t != nullptr && !(haveX && haveY); t = t->parent()) {
    const Widget* w = t->gameObject().GetComponent<Widget>();
    if (w == nullptr) continue;
    if (!haveX && w->m_Anchor.x != 0) {
      r.x += static_cast<float>(w->m_Anchor.x) * room.x;
      haveX = true;
    }
    if (!haveY && w->m_Anchor.y != 0) {
      r.y += static_cast<float>(w->m_Anchor.y) * room.y;
      haveY = true;
    }
  }
  return r;
}

void Widget::Configure(const LayoutNode& node) {
  SetLocalPosition(node.Number("x", 0), node.Number("y", 0), node.Number("z", 0));
  // The current size is the fallback, so a node without "w" or "h" keeps what the widget had;
  // colour and sprite work likewise. Position, alpha and depth fall back to fixed defaults
  // instead.
  SetSize(node.Number("w", m_fWidth), node.Number("h", m_fHeight));
  if (node.Has("scale")) SetScale(node.Number("scale", 1));
  SetAlpha(node.Number("alpha", 1));
  m_nDepth = node.Integer("depth", 0);
  m_Colour = node.ColourValue("color", m_Colour);
  m_strSprite = node.Text("sprite", m_strSprite);
  // The layout loader has refused any other word.
  if (node.Has("anchor")) m_Anchor = ParseAnchor(node.Text("anchor")).value_or(UiAnchor{});
  Enable(node.Flag("enabled", true));
  // Can only hide: a node that is visible leaves the object's active state as it was.
  if (!node.Flag("visible", true)) Show(false);
}

}  // namespace gw
