/*
 * Turns the bot's reads, presses, touches and frame steps into JSON commands for one driver
 * session, all passing through Send. The typed getters sit on Get and swap a failed read or a
 * wrong type for the caller's fallback, so callers can poll paths that come and go with the scene.
 * Step alone sends the step command and updates the clock; Click calls it too, so a click also
 * advances the game.
 */
#include "bot/bot_io.h"

#include <chrono>

#include "platform/driver/driver_session.h"

namespace gw::bot {

using Json = nlohmann::json;

// Keeps a reference, so the session must outlive this object.
BotIo::BotIo(DriverSession& session) : m_Session(session) {}

Json BotIo::Send(const Json& command) { return m_Session.Handle(command); }

void BotIo::Step(int frames) {
  if (frames <= 0) return;
  const auto before = std::chrono::steady_clock::now();
  const Json reply = Send({{"cmd", "step"}, {"frames", frames}});
  m_fStepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  // A reply without a time repeats the old one, which leaves both the clock and the frame length
  // as they were.
  const double now = reply.value("time", m_fTime);
  // Average over the batch: 12 frames that advance time by 0.2 s give about 0.0167. If time stands
  // still or jumps back, the last good length stays, so it never becomes zero or negative.
  if (now > m_fTime) m_fDt = static_cast<float>((now - m_fTime) / frames);
  m_fTime = now;
}

std::string BotIo::SceneName() {
  // Every scene of the flow has a controller; its class name tells the scene apart.
  static const char* const kControllers[][2] = {
      {"GameControl", "Game"},       {"LobbyScene", "Lobby"},      {"GameEnding", "Ending_Airport"},
      {"LoadingScene", "Loading"},   {"TitleScene", "Title"},      {"CompanyLogo", "CompanyLogo"},
      {"VersionUpdate", "VersionUpdate"},
  };
  for (const auto& entry : kControllers) {
    const Json reply = Send({{"cmd", "get"}, {"path", std::string(entry[0]) + ".m_bBotProbe"}});
    // An unknown root and an unknown field give different errors: the root exists when
    // the error is about the field.
    const std::string error = reply.value("error", "");
    if (reply.value("ok", false) || error.find("unknown root") == std::string::npos) return entry[1];
  }
  return "";
}

Json BotIo::Get(const std::string& path) {
  const Json reply = Send({{"cmd", "get"}, {"path", path}});
  // A failed read and a stored null both come back as null; Has tells them apart by looking at ok
  // alone.
  if (!reply.value("ok", false)) return nullptr;
  auto it = reply.find("value");
  return it == reply.end() ? Json(nullptr) : *it;
}

bool BotIo::GetBool(const std::string& path, bool fallback) {
  const Json v = Get(path);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

int BotIo::GetInt(const std::string& path, int fallback) {
  const Json v = Get(path);
  // Fractional numbers pass the check and are truncated, so 2.7 reads as 2; a boolean gives the
  // fallback.
  return v.is_number() ? v.get<int>() : fallback;
}

float BotIo::GetFloat(const std::string& path, float fallback) {
  const Json v = Get(path);
  return v.is_number() ? v.get<float>() : fallback;
}

std::string BotIo::GetString(const std::string& path, const std::string& fallback) {
  const Json v = Get(path);
  return v.is_string() ? v.get<std::string>() : fallback;
}

bool BotIo::GetVector(const std::string& path, Vector3& out) {
  const Json v = Get(path);
  // Everything is checked before the write, so out keeps its old value on failure.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) return false;
  out = Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  return true;
}

bool BotIo::Has(const std::string& path) { return Send({{"cmd", "get"}, {"path", path}}).value("ok", false); }

bool BotIo::Press(const std::string& button) {
  return Send({{"cmd", "press"}, {"button", button}}).value("ok", false);
}

bool BotIo::Release(const std::string& button) {
  return Send({{"cmd", "release"}, {"button", button}}).value("ok", false);
}

bool BotIo::CanPress(const std::string& button) {
  return GetBool("ui." + button + ".visible") && GetBool("ui." + button + ".enabled");
}

bool BotIo::Click(const std::string& widget) {
  const Json widgets = Send({{"cmd", "ui"}}).value("widgets", Json::array());
  for (const Json& w : widgets) {
    if (w.value("name", "") != widget) continue;
    const double x = w.value("x", 0.0), y = w.value("y", 0.0);
    Send({{"cmd", "pointer"}, {"x", x}, {"y", y}, {"pressed", true}});
    // The frame between the two pointer commands lets the game run once with the pointer down
    // before it is lifted.
    Step(1);
    Send({{"cmd", "pointer"}, {"x", x}, {"y", y}, {"pressed", false}});
    Step(1);
    // Park the pointer off screen so no later frame presses anything by accident.
    Send({{"cmd", "pointer"}, {"x", -100000.0}, {"y", -100000.0}, {"pressed", false}});
    // True means the widget was listed, not that it reacted: the pointer replies are not looked
    // at.
    return true;
  }
  return false;
}

void BotIo::Stick(const std::string& name, float x, float y) {
  // Zero x and y here still count as a touch in the moved phase, which Pilot::Aim uses to hold the
  // character in place; StickOff ends the touch.
  Send({{"cmd", "stick"}, {"name", name}, {"x", x}, {"y", y}, {"phase", "moved"}});
}

void BotIo::StickOff(const std::string& name) {
  Send({{"cmd", "stick"}, {"name", name}, {"x", 0}, {"y", 0}, {"phase", "none"}});
}

std::vector<SeenObject> BotIo::Find(const std::string& tag) {
  std::vector<SeenObject> out;
  const Json reply = Send({{"cmd", "find"}, {"tag", tag}});
  for (const Json& o : reply.value("objects", Json::array())) {
    SeenObject seen;
    seen.bActive = o.value("active", true);
    if (!seen.bActive) continue;
    seen.strName = o.value("name", "");
    const Json& p = o["position"];
    // Without a three-element array the position stays at the origin.
    if (p.is_array() && p.size() == 3) seen.vecPosition = Vector3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    out.push_back(std::move(seen));
  }
  return out;
}

bool BotIo::FindFirst(const std::string& tag, SeenObject& out) {
  std::vector<SeenObject> all = Find(tag);
  if (all.empty()) return false;
  // First in the driver's order, not the nearest; out is untouched when nothing active is found.
  out = all.front();
  return true;
}

}  // namespace gw::bot
