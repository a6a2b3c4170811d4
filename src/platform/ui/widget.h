#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/colour.h"
#include "platform/ui/layout_document.h"

namespace gw {

// A rectangle in UI coordinates: the origin is the centre of the screen, y up.
struct UiRect {
  float x = 0.0f;  // centre
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  bool Contains(float px, float py) const;
  UiRect Intersect(const UiRect& other) const;
};

// The screen edges a widget keeps to. Layouts are drawn for a 1280 x 720 screen; on a
// wider or taller one the spare room lies beside or above and below it, and a widget
// anchored to an edge moves by that room toward the edge, with everything on it, for
// drawing and presses alike. Its place in the layout (the rules' positions) stays.
// x: -1 left, +1 right, 0 centred; y: +1 top, -1 bottom, 0 centred. A filling widget
// (a full-screen tint) grows to cover the whole screen instead; a covering one (a
// backdrop picture) does too, and its picture keeps its shape, cut at the long sides.
struct UiAnchor {
  int x = 0;
  int y = 0;
  bool fill = false;
  bool cover = false;
};
// "left", "right", "top", "bottom", "top-left", "top-right", "bottom-left",
// "bottom-right", "center", "fill" or "cover"; nullopt for any other word.
std::optional<UiAnchor> ParseAnchor(std::string_view text);

// The base of every UI element. A widget is a component of a scene object, so it can
// be found by the object's name and dies with its scene. Shown/hidden is the object's
// active flag (children follow); enabled is the component's own switch: a disabled
// label or sprite is not drawn, a disabled button is drawn dimmed and cannot be pressed.
class Widget : public Behaviour {
 public:
  explicit Widget(WidgetKind kind) : m_eKind(kind) {}

  // Widgets change only when told to; hundreds of them (a health bar per zombie) stay
  // out of the frame's Update pass.
  void Update() final {}
  bool WantsUpdate() const final { return false; }

  WidgetKind Kind() const { return m_eKind; }
  const std::string& Name() const;

  void Show(bool visible);
  // Shown itself and by every parent.
  bool IsVisible() const;
  bool IsEnabled() const { return enabled(); }
  void Enable(bool enabled) { SetEnabled(enabled); }

  float Alpha() const { return m_fAlpha; }
  void SetAlpha(float alpha);
  // This widget's alpha multiplied by the alpha of every widget above it.
  float EffectiveAlpha() const;

  const Colour& GetColour() const { return m_Colour; }
  void SetColour(const Colour& colour) { m_Colour = colour; }

  float Width() const { return m_fWidth; }
  float Height() const { return m_fHeight; }
  void SetSize(float width, float height);

  // Drawing order relative to the parent: a widget's place is its own depth plus the
  // depths of every widget above it, so a popup's children stay above the popup.
  int Depth() const { return m_nDepth; }
  void SetDepth(int depth) { m_nDepth = depth; }
  int EffectiveDepth() const;

  void SetLocalPosition(float x, float y, float z = 0.0f);
  float LocalX() const;
  float LocalY() const;
  void SetScale(float scale);

  // Where it is on screen, scale and anchoring included.
  UiRect ScreenRect() const;
  const UiAnchor& Anchor() const { return m_Anchor; }
  void SetAnchor(const UiAnchor& anchor) { m_Anchor = anchor; }

  // The sprite it draws ("" for none).
  const std::string& SpriteName() const { return m_strSprite; }
  void SetSpriteName(std::string name) { m_strSprite = std::move(name); }

  // The text it shows, markup included ("" when it shows none).
  virtual std::string GetText() const { return {}; }
  virtual void SetText(const std::string& text) {}
  virtual bool HasText() const { return false; }

  // Takes pointer presses (buttons, toggles, sliders, input fields).
  virtual bool IsInteractive() const { return false; }

  // Pointer events from the UI dispatcher, in UI coordinates.
  virtual void OnPointerDown(float x, float y) {}
  virtual void OnPointerDrag(float x, float y) {}
  virtual void OnPointerUp(float x, float y, bool inside) {}

  // Applies the attributes every widget shares, then the kind's own.
  virtual void Configure(const LayoutNode& node);

 private:
  WidgetKind m_eKind;
  float m_fAlpha = 1.0f;
  Colour m_Colour;
  float m_fWidth = 100.0f;
  float m_fHeight = 40.0f;
  int m_nDepth = 0;
  std::string m_strSprite;
  UiAnchor m_Anchor;
};

}  // namespace gw
