#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/markup.h"
#include "platform/ui/widget.h"

namespace gw {

class GameObject;

enum class TextAlign { Left, Center, Right };

class Panel : public Widget {
 public:
  Panel() : Widget(WidgetKind::Panel) {}
};

class Label : public Widget {
 public:
  Label() : Widget(WidgetKind::Label) {}
  std::string GetText() const override { return m_strText; }
  void SetText(const std::string& text) override { m_strText = text; }
  bool HasText() const override { return true; }
  // The text split on its colour markup, in the label's colour.
  std::vector<TextRun> Runs() const;
  float FontSize() const { return m_fFontSize; }
  void SetFontSize(float size) { m_fFontSize = size; }
  TextAlign Align() const { return m_eAlign; }
  void SetAlign(TextAlign align) { m_eAlign = align; }
  void Configure(const LayoutNode& node) override;

 private:
  std::string m_strText;
  float m_fFontSize = 20.0f;
  TextAlign m_eAlign = TextAlign::Center;
};

// Which way a partly filled sprite grows: from its left edge, from its bottom edge,
// or clockwise from twelve o'clock (cool-downs).
enum class FillDirection { Horizontal, Vertical, Radial };

// "horizontal", "vertical" or "radial"; none for anything else.
std::optional<FillDirection> ParseFillDirection(std::string_view text);

class Sprite : public Widget {
 public:
  Sprite() : Widget(WidgetKind::Sprite) {}
  // How much of the sprite is drawn, 0 … 1 (gauges, cool-downs).
  float FillAmount() const { return m_fFill; }
  void SetFillAmount(float fill);
  FillDirection Direction() const { return m_eFillDirection; }
  void SetFillDirection(FillDirection direction) { m_eFillDirection = direction; }
  void Configure(const LayoutNode& node) override;

 private:
  float m_fFill = 1.0f;
  FillDirection m_eFillDirection = FillDirection::Horizontal;
};

// A pressable widget. Buttons of one kind share one handler, which receives the
// pressed button's object and tells them apart by its name ("ib_Yes", "ib_Day01").
// A held button (fire, punch) has handlers for press and for release.
class Button : public Widget {
 public:
  using ClickHandler = std::function<void(GameObject& button)>;
  using PressHandler = std::function<void(GameObject& button, bool pressed)>;

  Button() : Widget(WidgetKind::Button) {}
  std::string GetText() const override { return m_strText; }
  void SetText(const std::string& text) override { m_strText = text; }
  bool HasText() const override { return true; }
  bool IsInteractive() const override { return true; }

  void SetOnClick(ClickHandler handler) { m_OnClick = std::move(handler); }
  // Heard on every click of every button, before its handler (the press sound). One for
  // the whole interface; an empty one is silence.
  static void SetClickFeedback(ClickHandler feedback);
  void SetOnPress(PressHandler handler) { m_OnPress = std::move(handler); }
  // Handler names of the scene controller, bound when pressed (layouts use these).
  void SetClickHandlerName(std::string name) { m_strClickName = std::move(name); }
  void SetPressHandlerName(std::string name) { m_strPressName = std::move(name); }
  void SetReleaseHandlerName(std::string name) { m_strReleaseName = std::move(name); }
  const std::string& ClickHandlerName() const { return m_strClickName; }
  const std::string& PressHandlerName() const { return m_strPressName; }
  bool HasPressHandler() const { return m_OnPress || !m_strPressName.empty() || !m_strReleaseName.empty(); }

  // Shown, enabled and not being destroyed: the only state in which it reacts.
  bool CanPress() const;
  // Press and release in one go; false (and nothing happens) when it cannot be pressed.
  bool Click();
  // Held buttons: press now, release later. Release also clicks.
  bool PressDown();
  bool PressUp();
  bool IsHeld() const { return m_bHeld; }

  float FontSize() const { return m_fFontSize; }
  const Colour& TextColour() const { return m_TextColour; }
  void Configure(const LayoutNode& node) override;

  void OnPointerDown(float x, float y) override;
  void OnPointerUp(float x, float y, bool inside) override;

 private:
  void FireClick();
  void FirePress(bool pressed);
  std::string m_strText;
  float m_fFontSize = 20.0f;
  // Off-white, as every caption of the interface; a layout may set its own.
  Colour m_TextColour{0.949f, 0.937f, 0.902f, 1};
  ClickHandler m_OnClick;
  PressHandler m_OnPress;
  std::string m_strClickName;
  std::string m_strPressName;
  std::string m_strReleaseName;
  bool m_bHeld = false;
};

// On/off; toggles sharing a group number (above 0) form a set where one is on.
class Toggle : public Widget {
 public:
  using ChangeHandler = std::function<void(GameObject& toggle)>;
  Toggle() : Widget(WidgetKind::Toggle) {}
  bool Value() const { return m_bValue; }
  // Turning one of a group on turns the others off; change handlers run for real changes.
  void SetValue(bool value);
  int Group() const { return m_nGroup; }
  void SetGroup(int group) { m_nGroup = group; }
  void SetOnChange(ChangeHandler handler) { m_OnChange = std::move(handler); }
  void SetChangeHandlerName(std::string name) { m_strChangeName = std::move(name); }
  std::string GetText() const override { return m_strText; }
  void SetText(const std::string& text) override { m_strText = text; }
  bool HasText() const override { return true; }
  bool IsInteractive() const override { return true; }
  void OnPointerUp(float x, float y, bool inside) override;
  void Configure(const LayoutNode& node) override;

 private:
  void Changed();
  bool m_bValue = false;
  int m_nGroup = 0;
  std::string m_strText;
  ChangeHandler m_OnChange;
  std::string m_strChangeName;
};

class Slider : public Widget {
 public:
  using ChangeHandler = std::function<void(GameObject& slider)>;
  Slider() : Widget(WidgetKind::Slider) {}
  float Value() const { return m_fValue; }
  void SetValue(float value);  // clamped to 0 … 1
  void SetOnChange(ChangeHandler handler) { m_OnChange = std::move(handler); }
  void SetChangeHandlerName(std::string name) { m_strChangeName = std::move(name); }
  bool IsInteractive() const override { return true; }
  void OnPointerDown(float x, float y) override { DragTo(x); }
  void OnPointerDrag(float x, float y) override { DragTo(x); }
  void Configure(const LayoutNode& node) override;

 private:
  void DragTo(float x);
  float m_fValue = 0.0f;
  ChangeHandler m_OnChange;
  std::string m_strChangeName;
};

class ProgressBar : public Widget {
 public:
  ProgressBar() : Widget(WidgetKind::ProgressBar) {}
  float Value() const { return m_fValue; }
  void SetValue(float value);  // clamped to 0 … 1
  void Configure(const LayoutNode& node) override;

 private:
  float m_fValue = 0.0f;
};

// A one-line text entry (the ranking name). Pressing it takes the keyboard focus.
class InputField : public Widget {
 public:
  using TextHandler = std::function<void(GameObject& field)>;
  InputField() : Widget(WidgetKind::InputField) {}
  std::string GetText() const override { return m_strText; }
  // Cut to the maximum length in whole UTF-8 characters.
  void SetText(const std::string& text) override;
  bool HasText() const override { return true; }
  bool IsInteractive() const override { return true; }
  int MaxLength() const { return m_nMaxLength; }
  void SetMaxLength(int length) { m_nMaxLength = length; }
  const std::string& Placeholder() const { return m_strPlaceholder; }
  bool HasFocus() const { return m_bFocus; }
  void SetFocus(bool focus) { m_bFocus = focus; }
  // Typed text (UTF-8) and the editing keys, fed by the desktop back end; a change of
  // the text calls the change handler.
  void Type(const std::string& text);
  void Backspace();
  void Submit();
  void SetOnSubmit(TextHandler handler) { m_OnSubmit = std::move(handler); }
  void SetSubmitHandlerName(std::string name) { m_strSubmitName = std::move(name); }
  void SetOnChange(TextHandler handler) { m_OnChange = std::move(handler); }
  void OnPointerUp(float x, float y, bool inside) override;
  void Configure(const LayoutNode& node) override;

 private:
  std::string m_strText;
  std::string m_strPlaceholder;
  int m_nMaxLength = 0;  // 0: no limit
  bool m_bFocus = false;
  void Changed(const std::string& before);
  TextHandler m_OnSubmit;
  TextHandler m_OnChange;
  std::string m_strSubmitName;
  std::string m_strChangeName;
};

// Lays its shown children out in rows of `columns` cells, left to right, top down,
// starting with the first cell's centre at the grid's own position.
class Grid : public Widget {
 public:
  Grid() : Widget(WidgetKind::Grid) {}
  void Reposition();
  int Columns() const { return m_nColumns; }
  void SetColumns(int columns) { m_nColumns = columns < 1 ? 1 : columns; }
  void SetCell(float width, float height);
  void Configure(const LayoutNode& node) override;

 private:
  int m_nColumns = 1;
  float m_fCellWidth = 100.0f;
  float m_fCellHeight = 100.0f;
};

// A clipped window onto its children, scrolled vertically; children outside the window
// are neither drawn nor pressable.
class ScrollView : public Widget {
 public:
  ScrollView() : Widget(WidgetKind::ScrollView) {}
  float ScrollOffset() const { return m_fOffset; }
  // Scrolls by delta (positive shows content further down), kept within the content.
  void Scroll(float delta);
  void ResetScroll();
  float MaxScroll() const;

 private:
  void Shift(float dy);
  float m_fOffset = 0.0f;
};

}  // namespace gw
