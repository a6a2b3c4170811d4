/*
 * Carries out the driver's commands: a handler reads its fields from the JSON object, acts on the
 * session's world and game or on process-wide services such as input and the clock, and answers
 * with an ok or error reply. The field readers throw FieldError, which Guard turns into an error
 * reply; other exceptions pass through to DriverSession::Handle. Of the handlers here, only scene
 * and step call Step, so input set by stick, key or pointer needs a later step command before
 * frames run on it.
 */
#include <cmath>
#include <limits>

#include "platform/ads/ad_providers.h"
#include "platform/ads/advertising.h"
#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/driver/driver_session.h"
#include "platform/http/http_service.h"
#include "platform/http/recording_http_client.h"
#include "platform/input/input.h"
#include "platform/reflect/access.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/ui_handlers.h"
#include "platform/ui/ui_system.h"
#include "session/game_session.h"

namespace gw {

using Json = nlohmann::json;

namespace {

// Field readers: a missing or mistyped field is a clear error, never a crash.
struct FieldError {
  // The type does not derive from std::exception, so the catch in DriverSession::Handle would not
  // stop it: call the throwing readers only inside Guard.
  std::string message;
};

// The pointer leads into c and is good only as long as c is. Null means the field is absent; a
// field holding JSON null gives a real pointer and then fails the readers' type checks.
const Json* Field(const Json& c, const char* name) {
  auto it = c.find(name);
  return it == c.end() ? nullptr : &*it;
}

std::string NeedString(const Json& c, const char* name) {
  const Json* v = Field(c, name);
  if (v == nullptr) throw FieldError{std::string("\"") + name + "\" is missing"};
  if (!v->is_string()) throw FieldError{std::string("\"") + name + "\" must be a string"};
  return v->get<std::string>();
}

// Only an absent field gives nullopt. A field of the wrong type still throws, through NeedString,
// so a typing slip is not mistaken for a default.
std::optional<std::string> OptString(const Json& c, const char* name) {
  if (Field(c, name) == nullptr) return std::nullopt;
  return NeedString(c, name);
}

std::optional<double> OptNumber(const Json& c, const char* name) {
  const Json* v = Field(c, name);
  if (v == nullptr) return std::nullopt;
  if (!v->is_number()) throw FieldError{std::string("\"") + name + "\" must be a number"};
  const double d = v->get<double>();
  // Json built in code and passed to Handle can hold NaN or infinity; stopping them here keeps
  // them out of the handlers' casts to int and float.
  if (!std::isfinite(d)) throw FieldError{std::string("\"") + name + "\" must be a finite number"};
  return d;
}

std::optional<bool> OptBool(const Json& c, const char* name) {
  const Json* v = Field(c, name);
  if (v == nullptr) return std::nullopt;
  if (!v->is_boolean()) throw FieldError{std::string("\"") + name + "\" must be true or false"};
  return v->get<bool>();
}

template <class F>
Json Guard(F&& f) {
  try {
    return f();
  } catch (const FieldError& e) {
    return DriverError(e.message);
  }
}

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

Json DriverSession::CmdScene(const Json& c) {
  return Guard([&] {
    const std::string name = NeedString(c, "name");
    if (!SceneRegistry::Instance().Contains(name)) return DriverError("unknown scene \"" + name + "\"");
    std::string error;
    if (!m_pWorld->LoadSceneNow(name, &error)) return DriverError(error);
    Step(1, m_fDt);  // the scene's set-up runs in its first frame
    return DriverOk({{"scene", m_pWorld->sceneName()}, {"frame", m_pWorld->time().frameCount()}});
  });
}

Json DriverSession::CmdStep(const Json& c) {
  return Guard([&] {
    const double frames = OptNumber(c, "frames").value_or(1);
    // The count is read as a double so that a fraction can be seen: 2.5 differs from its floor, 2,
    // and is refused. The upper bound also keeps the cast to int in range. Zero passes and just
    // reports the present frame and time.
    if (frames < 0 || frames > 10'000'000 || frames != std::floor(frames)) {
      return DriverError("\"frames\" must be a whole number from 0 to 10000000");
    }
    // This dt holds for the one command; m_fDt is left alone, so the next step without "dt" uses
    // the session's own value again.
    const double dt = OptNumber(c, "dt").value_or(m_fDt);
    if (!(dt >= 0.0) || dt > 10.0) return DriverError("\"dt\" must be from 0 to 10 seconds");
    Step(static_cast<int>(frames), static_cast<float>(dt));
    return DriverOk({{"frame", m_pWorld->time().frameCount()}, {"time", m_pWorld->time().time()}});
  });
}

Json DriverSession::CmdPress(const Json& c) {
  return Guard([&] {
    const std::string name = NeedString(c, "button");
    Button* button = ui::FindPressableButton(*m_pWorld, name);
    if (button == nullptr) {
      // The second lookup only chooses the message, telling a name that fits no button from a
      // button that exists but cannot be pressed now.
      Widget* any = ui::FindWidget(*m_pWorld, name);
      if (dynamic_cast<Button*>(any) == nullptr) return DriverError("no button named \"" + name + "\"");
      return DriverError("button \"" + name + "\" is hidden or disabled");
    }
    // A button with a press handler stays down until a release command names it, which "held"
    // tells the script. Any other button gets a whole click and needs no release.
    if (button->HasPressHandler()) {
      button->PressDown();
      return DriverOk({{"held", true}});
    }
    button->Click();
    return DriverOk();
  });
}

Json DriverSession::CmdRelease(const Json& c) {
  return Guard([&] {
    const std::string name = NeedString(c, "button");
    // Walks the widgets rather than asking FindPressableButton, so a button that stopped being
    // pressable while held is not ruled out. If several share the name, the first held one is let
    // go, one per command.
    for (Widget* w : ui::AllWidgets(*m_pWorld)) {
      auto* button = dynamic_cast<Button*>(w);
      if (button != nullptr && w->Name() == name && button->IsHeld()) {
        button->PressUp();
        return DriverOk();
      }
    }
    return DriverError("button \"" + name + "\" is not held");
  });
}

Json DriverSession::CmdCall(const Json& c) {
  return Guard([&] {
    const std::string handler = NeedString(c, "handler");
    const std::optional<std::string> buttonName = OptString(c, "button");
    Behaviour* controller = m_pWorld->sceneController();
    if (controller == nullptr) return DriverError("the scene has no controller");
    const UiHandlers::Entry* entry = UiHandlers::Find(*controller, handler);
    if (entry == nullptr) return DriverError("the scene controller has no handler \"" + handler + "\"");
    GameObject* sender = nullptr;
    // A handler that takes no sender is called with null, and a "button" given for it is ignored.
    if (entry->takesSender) {
      if (!buttonName) return DriverError("handler \"" + handler + "\" takes a button: give \"button\"");
      Widget* widget = ui::FindPressableButton(*m_pWorld, *buttonName);
      // A pressable button wins when names clash. Otherwise any widget of that name will do,
      // because only its game object is passed on and nothing is pressed.
      if (widget == nullptr) widget = ui::FindWidget(*m_pWorld, *buttonName);
      if (widget == nullptr) return DriverError("no widget named \"" + *buttonName + "\"");
      sender = &widget->gameObject();
    }
    entry->fn(*controller, sender);
    return DriverOk();
  });
}

Json DriverSession::CmdStick(const Json& c) {
  return Guard([&] {
    const std::string name = NeedString(c, "name");
    const std::string phaseName = OptString(c, "phase").value_or("moved");
    const auto phase = TouchPhaseFromName(phaseName);
    if (!phase) return DriverError("\"phase\" must be began, moved, stationary, ended or none");
    // A command with just a name therefore sends position 0, 0 in phase "moved"; letting go of the
    // stick takes an explicit "ended".
    const double x = OptNumber(c, "x").value_or(0), y = OptNumber(c, "y").value_or(0);
    Input::SetStick(name, static_cast<float>(x), static_cast<float>(y), *phase);
    return DriverOk();
  });
}

Json DriverSession::CmdKey(const Json& c) {
  return Guard([&] {
    const std::string key = NeedString(c, "key");
    const std::optional<bool> down = OptBool(c, "down");
    if (!down) return DriverError("\"down\" is missing");
    Input::SetKey(key, *down);
    return DriverOk();
  });
}

Json DriverSession::CmdPointer(const Json& c) {
  return Guard([&] {
    // Fields left out keep their present state: {"pressed": true} presses where the pointer
    // already is, and {"x": 5} moves it without changing y or the press.
    const double x = OptNumber(c, "x").value_or(Input::PointerX());
    const double y = OptNumber(c, "y").value_or(Input::PointerY());
    const bool pressed = OptBool(c, "pressed").value_or(Input::PointerPressed());
    Input::SetPointer(static_cast<float>(x), static_cast<float>(y), pressed);
    return DriverOk();
  });
}

Json DriverSession::CmdGet(const Json& c) {
  return Guard([&] {
    const std::string path = NeedString(c, "path");
    // rfind with position 0 can match only at the start, so this is a prefix test: "ui.A.b" goes
    // on as "A.b". The view points into path, which outlives the call.
    if (path.rfind("ui.", 0) == 0) return GetUiPath(std::string_view(path).substr(3));
    reflect::Result r = reflect::Get(path);
    if (!r.ok) return DriverError(r.error);
    return DriverOk({{"value", r.value}});
  });
}

Json DriverSession::CmdSet(const Json& c) {
  return Guard([&] {
    const std::string path = NeedString(c, "path");
    const Json* value = Field(c, "value");
    // Only an absent field is refused; JSON null counts as a value and is passed on.
    if (value == nullptr) return DriverError("\"value\" is missing");
    if (path.rfind("ui.", 0) == 0) return SetUiPath(std::string_view(path).substr(3), *value);
    reflect::Result r = reflect::Set(path, *value);
    if (!r.ok) return DriverError(r.error);
    return DriverOk();
  });
}

Json DriverSession::CmdClock(const Json& c) {
  return Guard([&] {
    // "set" is applied before "advance", so a command with both lands at their sum: 10:00:00
    // advanced by 90 gives 10:01:30. With neither, the command only reports the time.
    if (const auto set = OptString(c, "set")) {
      auto t = ParseIsoDateTime(*set, DateTimeKind::Local);
      if (!t) return DriverError("\"set\" is not an ISO-8601 date-time: " + *set);
      Clock::Set(*t);
    }
    if (const auto advance = OptNumber(c, "advance")) Clock::Advance(*advance);
    return DriverOk({{"now", ToIsoString(Clock::Now())}, {"ticks", Clock::Now().Ticks}});
  });
}

Json DriverSession::CmdNet(const Json& c) {
  return Guard([&] {
    RecordingHttpClient* net = GetRecordingHttpClient();
    if (net == nullptr) return DriverError("no network service: start with --server fake to script the server");
    // A command with "reply" only scripts the server and returns from this branch, so "clear" has
    // no effect in it.
    if (const Json* reply = Field(c, "reply")) {
      if (!reply->is_object()) return DriverError("\"reply\" must be an object with \"match\" and \"body\"");
      const std::string match = NeedString(*reply, "match");
      // "error" takes precedence: the request is set to fail, and "body" and "status" are not
      // looked at.
      if (const auto error = OptString(*reply, "error")) {
        net->QueueFailure(match, *error);
        return DriverOk();
      }
      const std::string body = NeedString(*reply, "body");
      const double status = OptNumber(*reply, "status").value_or(200);
      // A standing reply takes no status, so "status" counts only for a queued one.
      if (OptBool(*reply, "always").value_or(false)) {
        net->SetStandingReply(match, body);
      } else {
        net->QueueReply(match, body, static_cast<int>(status));
      }
      return DriverOk();
    }
    Json requests = Json::array();
    for (const std::string& url : net->SentUrls()) requests.push_back(url);
    // Clearing comes after the copy, so the reply still lists the requests being dropped.
    if (OptBool(c, "clear").value_or(false)) net->ClearSent();
    return DriverOk({{"requests", requests}});
  });
}

Json DriverSession::CmdAds(const Json& c) {
  return Guard([&] {
    const std::string mode = NeedString(c, "mode");
    Advertising& ads = m_pGame->Ads();
    if (mode == "house") {
      ads.SetProvider(MakeAdProvider("house"));
      return DriverOk({{"mode", mode}});
    }
    const auto scripted = ScriptedAdModeFromName(mode);
    if (!scripted) return DriverError("\"mode\" must be fill, none, fail, close or house");
    // A scripted provider already in place is kept and only its mode changes; after "house" a new
    // one has to be installed.
    if (auto* p = dynamic_cast<ScriptedAdProvider*>(&ads.Provider())) {
      p->SetMode(*scripted);
    } else {
      ads.SetProvider(std::make_unique<ScriptedAdProvider>(*scripted));
    }
    return DriverOk({{"mode", mode}});
  });
}

Json DriverSession::CmdFind(const Json& c) {
  return Guard([&] {
    const std::optional<std::string> tag = OptString(c, "tag");
    const std::optional<std::string> name = OptString(c, "name");
    if (!tag && !name) return DriverError("give \"tag\" or \"name\"");
    Json objects = Json::array();
    for (const GameObjectRef& ref : m_pWorld->AllObjects()) {
      // Empty references and objects on their way out are skipped, but inactive ones are not
      // filtered: "active" tells them apart. With both "tag" and "name" given, an object must
      // match both.
      if (!ref || ref->isDestroying()) continue;
      if (tag && ref->tag() != *tag) continue;
      if (name && ref->name() != *name) continue;
      objects.push_back({{"name", ref->name()},
                         {"tag", ref->tag()},
                         {"position", Vec(ref->transform().position())},
                         {"active", ref->activeInHierarchy()}});
    }
    return DriverOk({{"objects", objects}});
  });
}

Json DriverSession::CmdQuit(const Json&) {
  // Only the flag is set here: Handle then refuses further commands and RunDriverScript stops
  // before its next line, while teardown waits for the destructor.
  m_bQuit = true;
  return DriverOk();
}

}  // namespace gw
