#pragma once

// The bot's hands and eyes: every touch, button and look at the screen goes through the
// driver protocol (session.Handle) exactly as a remote script would send it.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/vector.h"

namespace gw {

class DriverSession;

namespace bot {

struct SeenObject {
  std::string strName;
  Vector3 vecPosition{0.0f};
  bool bActive = true;
};

class BotIo {
 public:
  explicit BotIo(DriverSession& session);

  DriverSession& session() { return m_Session; }

  // One driver command; the reply as it came.
  nlohmann::json Send(const nlohmann::json& command);

  // Frames and time.
  void Step(int frames);
  float Dt() const { return m_fDt; }
  double Time() const { return m_fTime; }
  // Wall-clock seconds spent inside the game's frames (the rest is the bot's own cost).
  double StepSeconds() const { return m_fStepSeconds; }

  // The current scene's name ("" when unknown).
  std::string SceneName();

  // Reads; a missing path gives the fallback.
  nlohmann::json Get(const std::string& path);
  bool GetBool(const std::string& path, bool fallback = false);
  int GetInt(const std::string& path, int fallback = 0);
  float GetFloat(const std::string& path, float fallback = 0.0f);
  std::string GetString(const std::string& path, const std::string& fallback = "");
  bool GetVector(const std::string& path, Vector3& out);
  bool Has(const std::string& path);  // the path can be read now

  // Widgets.
  bool Press(const std::string& button);    // true when the driver accepted it
  bool Release(const std::string& button);  // true when it was held
  bool CanPress(const std::string& button);  // shown and enabled
  // Clicks a widget (toggles) with the pointer at its on-screen position.
  bool Click(const std::string& widget);

  // Touch sticks. x, y in −1 … 1.
  void Stick(const std::string& name, float x, float y);
  void StickOff(const std::string& name);

  // Objects of a tag, inactive ones left out.
  std::vector<SeenObject> Find(const std::string& tag);
  bool FindFirst(const std::string& tag, SeenObject& out);

 private:
  DriverSession& m_Session;
  float m_fDt = 1.0f / 60.0f;
  double m_fTime = 0.0;  // world time after the last step
  double m_fStepSeconds = 0.0;
};

}  // namespace bot
}  // namespace gw
