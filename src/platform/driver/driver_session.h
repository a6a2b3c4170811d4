#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/encoding/date_time.h"
#include "platform/files/data_paths.h"

namespace gw {

class AdProvider;
class GameSession;
class World;
struct BuildSettings;

struct DriverOptions {
  std::uint64_t nSeed = 1;
  float fDt = 1.0f / 60.0f;
  // Save folder; empty: a fresh temporary folder, removed when the session ends.
  std::string strDataDir;
  // "fake" (answers from the script), "none" (no link) or a server address.
  std::string strServer = "fake";
  // Local start time, ISO-8601; empty: the system's time when the session starts.
  std::string strClock;
  // none, house, fill, fail or close.
  std::string strAds = "none";
};

// A session refused because another game plays from its data folder.
class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One automation session: takes one JSON command at a time and answers with one
// JSON object. It owns the game session (tables, account, adverts, server link) and the
// world the game runs in. The clock is fixed at the start
// and moves only with simulated frames and "clock" commands, so a script replays.
class DriverSession {
 public:
  // Throws std::runtime_error with a readable message when an option is unusable, and
  // DataFolderInUse when another process plays from the data folder.
  explicit DriverSession(DriverOptions options);
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  // Handles one line; returns the reply (a single line of JSON, no newline). Blank
  // lines give an empty string: they are not commands.
  std::string HandleLine(std::string_view line);
  nlohmann::json Handle(const nlohmann::json& command);
  bool Finished() const { return m_bQuit; }

  World& world() { return *m_pWorld; }
  // What the session owns beyond its world: the tables and account in play, the adverts.
  GameSession& game() { return *m_pGame; }
  const std::filesystem::path& DataDir() const { return m_DataDir; }

 private:
  using Json = nlohmann::json;
  using Command = std::function<Json(DriverSession&, const Json&)>;
  static const std::map<std::string, Command, std::less<>>& Commands();

  void Start(const BuildSettings& settings, const std::optional<DateTime>& start,
             std::unique_ptr<AdProvider> provider);
  void Step(int frames, float dt);

  // The commands, one per verb of the protocol.
  Json CmdScene(const Json& c);
  Json CmdStep(const Json& c);
  Json CmdPress(const Json& c);
  Json CmdRelease(const Json& c);
  Json CmdCall(const Json& c);
  Json CmdStick(const Json& c);
  Json CmdKey(const Json& c);
  Json CmdPointer(const Json& c);
  Json CmdGet(const Json& c);
  Json CmdSet(const Json& c);
  Json CmdUi(const Json& c);
  Json CmdClock(const Json& c);
  Json CmdNet(const Json& c);
  Json CmdAds(const Json& c);
  Json CmdFind(const Json& c);
  Json CmdQuit(const Json& c);

  Json GetUiPath(std::string_view path);
  Json SetUiPath(std::string_view path, const Json& value);

  DriverOptions m_Options;
  std::unique_ptr<GameSession> m_pGame;
  std::unique_ptr<World> m_pWorld;
  std::filesystem::path m_DataDir;
  bool m_bOwnDataDir = false;
  std::optional<files::PathInputs> m_PreviousPathInputs;  // restored when the session ends
  bool m_bQuit = false;
  float m_fDt;
};

// Reply helpers: {"ok":true,...} and {"ok":false,"error":...}.
nlohmann::json DriverOk(nlohmann::json fields = nlohmann::json::object());
nlohmann::json DriverError(const std::string& message);

}  // namespace gw
