/*
 * Answers the driver's questions about the user interface in JSON: it lists the visible widgets,
 * and reads or writes one property named by a "widget.property" path. Reading and writing start
 * alike, by splitting the path and finding the widget in the session's world, and then choose by
 * property name. Bad paths, missing widgets and unsuitable values come back as error replies that
 * say what was expected. The meaning of "value" and "fill" depends on the widget's dynamic type.
 */
#include <cmath>

#include "platform/core/world.h"
#include "platform/driver/driver_session.h"
#include "platform/ui/ui_system.h"

namespace gw {

using Json = nlohmann::json;

namespace {

// The "value" and "fill" keys are added only for widget types that have them. GetUiPath relies on
// a missing key to report that a widget lacks the property.
Json Describe(Widget& w) {
  Json j = {{"name", w.Name()},
            {"kind", WidgetKindName(w.Kind())},
            {"text", w.GetText()},
            {"enabled", w.IsEnabled()},
            {"sprite", w.SpriteName()},
            {"alpha", w.Alpha()}};
  const UiRect r = w.ScreenRect();
  j["x"] = r.x;
  j["y"] = r.y;
  if (auto* t = dynamic_cast<Toggle*>(&w)) j["value"] = t->Value();
  if (auto* s = dynamic_cast<Slider*>(&w)) j["value"] = s->Value();
  if (auto* p = dynamic_cast<ProgressBar*>(&w)) j["value"] = p->Value();
  if (auto* s = dynamic_cast<Sprite*>(&w)) j["fill"] = s->FillAmount();
  return j;
}

// "ib_Yes.enabled" -> widget "ib_Yes", property "enabled".
bool SplitUiPath(std::string_view path, std::string& widget, std::string& property) {
  // The last dot separates the two, so a widget name may itself contain dots: "a.b.text" gives
  // "a.b" and "text".
  const size_t dot = path.rfind('.');
  // Refuses a path with no dot or with an empty side, such as ".text" or "ib_Yes.".
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == path.size()) return false;
  widget = std::string(path.substr(0, dot));
  property = std::string(path.substr(dot + 1));
  return true;
}

// Shown in the errors of both GetUiPath and SetUiPath, so it has to change together with their
// property chains.
constexpr const char* kUiProperties = "text, visible, enabled, sprite, alpha, value or fill";

}  // namespace

Json DriverSession::CmdUi(const Json&) {
  Json widgets = Json::array();
  for (Widget* w : ui::AllWidgets(*m_pWorld)) {
    if (w->IsVisible()) widgets.push_back(Describe(*w));
  }
  return DriverOk({{"widgets", widgets}});
}

Json DriverSession::GetUiPath(std::string_view path) {
  std::string name, property;
  if (!SplitUiPath(path, name, property)) return DriverError("a ui path is ui.<widget>.<property>");
  Widget* w = ui::FindWidget(*m_pWorld, name);
  if (w == nullptr) return DriverError("no widget named \"" + name + "\"");
  Json value;
  if (property == "text") {
    value = w->GetText();
  } else if (property == "visible") {
    value = w->IsVisible();
  } else if (property == "enabled") {
    value = w->IsEnabled();
  } else if (property == "sprite") {
    value = w->SpriteName();
  } else if (property == "alpha") {
    value = w->Alpha();
  } else if (property == "value" || property == "fill") {
    // Picking the key out of the full description keeps the rules about widget types in one place.
    const Json d = Describe(*w);
    if (!d.contains(property)) return DriverError("widget \"" + name + "\" has no " + property);
    value = d[property];
  } else {
    return DriverError("unknown ui property \"" + property + "\"; use " + kUiProperties);
  }
  return DriverOk({{"value", value}});
}

Json DriverSession::SetUiPath(std::string_view path, const Json& value) {
  std::string name, property;
  if (!SplitUiPath(path, name, property)) return DriverError("a ui path is ui.<widget>.<property>");
  Widget* w = ui::FindWidget(*m_pWorld, name);
  if (w == nullptr) return DriverError("no widget named \"" + name + "\"");
  // Builds messages such as "ui.ib_Yes.enabled takes true or false".
  auto wrong = [&](const char* type) { return DriverError("ui." + name + "." + property + " takes " + type); };
  if (property == "text" || property == "sprite") {
    if (!value.is_string()) return wrong("a string");
    if (property == "text") {
      if (!w->HasText()) return DriverError("widget \"" + name + "\" shows no text");
      w->SetText(value.get<std::string>());
    } else {
      w->SetSpriteName(value.get<std::string>());
    }
  } else if (property == "visible" || property == "enabled") {
    if (!value.is_boolean()) return wrong("true or false");
    if (property == "visible") {
      w->Show(value.get<bool>());
    } else {
      w->Enable(value.get<bool>());
    }
  } else if (property == "alpha" || property == "fill" || property == "value") {
    // Toggles come first because their value is a boolean, which the number check below would
    // reject.
    if (auto* t = dynamic_cast<Toggle*>(w); t != nullptr && property == "value") {
      if (!value.is_boolean()) return wrong("true or false");
      t->SetValue(value.get<bool>());
      return DriverOk();
    }
    // This runs before the widget type is looked at, so a string sent as "fill" gets the type
    // error even on a widget that has no fill.
    if (!value.is_number() || !std::isfinite(value.get<double>())) return wrong("a number");
    const float v = value.get<float>();
    // Alpha applies to every widget, while the other two need a matching type. The number is
    // handed on as it is, with no clamping here.
    if (property == "alpha") {
      w->SetAlpha(v);
    } else if (auto* s = dynamic_cast<Sprite*>(w); s != nullptr && property == "fill") {
      s->SetFillAmount(v);
    } else if (auto* sl = dynamic_cast<Slider*>(w); sl != nullptr && property == "value") {
      sl->SetValue(v);
    } else if (auto* p = dynamic_cast<ProgressBar*>(w); p != nullptr && property == "value") {
      p->SetValue(v);
    } else {
      return DriverError("widget \"" + name + "\" has no " + property);
    }
  } else {
    return DriverError("unknown ui property \"" + property + "\"; use " + kUiProperties);
  }
  return DriverOk();
}

}  // namespace gw
