#include "platform/driver/driver_session.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "account/account.h"
#include "account/save_data.h"
#include "actors/actors_registration.h"
#include "content/content_registration.h"
#include "frontend/frontend_registrations.h"
#include "game/game_registration.h"
#include "lobby/lobby_registration.h"
#include "net/server_link.h"
#include "platform/ads/ad_providers.h"
#include "platform/ads/advertising.h"
#include "platform/build_info.h"
#include "platform/clock/clock.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/driver/driver_test_scene.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/random/random.h"
#include "platform/scene/scene_registry.h"
#include "platform/settings/build_settings.h"
#include "platform/ui/ui_library.h"
#include "platform/ui/ui_system.h"
#include "session/game_session.h"

namespace gw {

using Json = nlohmann::json;

Json DriverOk(Json fields) {
  Json reply = Json::object();
  reply["ok"] = true;
  for (auto& [key, value] : fields.items()) reply[key] = value;
  return reply;
}

Json DriverError(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

namespace {

std::filesystem::path AssetsDir() {
  const char* env = std::getenv("GW_ASSETS");
  return env != nullptr && *env != '\0' ? std::filesystem::path(env) : std::filesystem::path(ShippedAssetsDir());
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gravewick-sim-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary data folder");
  return pattern;
}

}  // namespace

DriverSession::DriverSession(DriverOptions options) : m_Options(std::move(options)), m_fDt(m_Options.fDt) {
  // Every option is checked before anything is made, so a refused start leaves nothing behind.
  if (!(m_fDt > 0.0f) || m_fDt > 10.0f) throw std::runtime_error("--dt must be above 0 and at most 10 seconds");
  std::optional<DateTime> start;
  if (!m_Options.strClock.empty()) {
    start = ParseIsoDateTime(m_Options.strClock, DateTimeKind::Local);
    if (!start) throw std::runtime_error("--clock: not an ISO-8601 date-time: " + m_Options.strClock);
  }
  auto provider = MakeAdProvider(m_Options.strAds);
  if (!provider) throw std::runtime_error("--ads must be none, house, fill, fail or close, not " + m_Options.strAds);
  BuildSettings settings;
  const std::filesystem::path settingsFile = DefaultSettingsFile();
  if (std::filesystem::exists(settingsFile)) settings = LoadBuildSettings(settingsFile);
  ApplyServerOverride(settings, m_Options.strServer, nullptr);

  if (m_Options.strDataDir.empty()) {
    m_DataDir = MakeTempDir();
    m_bOwnDataDir = true;
  } else {
    m_DataDir = m_Options.strDataDir;
    std::error_code ec;
    std::filesystem::create_directories(m_DataDir, ec);
    if (ec) throw std::runtime_error("--data-dir " + m_DataDir.string() + ": " + ec.message());
  }
  try {
    Start(settings, start, std::move(provider));
  } catch (...) {
    if (m_bOwnDataDir) {
      std::error_code ec;
      std::filesystem::remove_all(m_DataDir, ec);
    }
    throw;
  }
}

void DriverSession::Start(const BuildSettings& settings, const std::optional<DateTime>& start,
                          std::unique_ptr<AdProvider> provider) {
  Random::Seed(m_Options.nSeed);
  Device::Reset();
  Device::SetDataFolder(m_DataDir);
  // Saves go to the session's folder, never to the player's real one.
  m_PreviousPathInputs = SaveData::GetPathInputs();
  SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_DataDir.string()));
  // The folder is this session's for as long as the process uses it; a second game on
  // it would save over the first one's progress.
  if (files::FileStatus claim = SaveData::ClaimDataFolder(); !claim) {
    SaveData::SetPathInputs(*m_PreviousPathInputs);
    throw DataFolderInUse(claim.strError);
  }
  Account::SetDeviceLanguage(static_cast<SystemLanguage>(Device::GetSystemLanguage()));
  Clock::Set(start ? *start : Clock::Now());
  Input::Reset();

  const std::filesystem::path uiDir = AssetsDir() / "ui";
  if (std::filesystem::is_directory(uiDir)) {
    if (std::string error = UiLibrary::Instance().LoadDirectory(uiDir); !error.empty()) {
      throw std::runtime_error("UI layouts: " + error);
    }
  }
  RegisterDriverTestScene();
  // Everything the game's scenes are made of, once per process: a test's stand-in
  // registered before a later session stays.
  static const bool kRegistered = [] {
    RegisterActors();
    RegisterContent();
    RegisterFrontend();
    RegisterGame();
    RegisterLobby();
    return true;
  }();
  (void)kRegistered;
  // The session's own tables, account, adverts and server link, made before its world, so
  // "Account." and "DataManager." paths work before any scene has run.
  m_pGame = std::make_unique<GameSession>();
  m_pGame->LinkServer(settings);
  m_pGame->UseAdProvider(std::move(provider));

  m_pWorld = std::make_unique<World>();
  m_pGame->Lend(*m_pWorld);
  ui::Install(*m_pWorld);
  // Reports sent just before a scene change still go out while no channel is alive.
  InstallHttpFrameHook(*m_pWorld);
  // Local time moves with simulated time, so timed rules replay exactly.
  m_pWorld->AddFrameHook(FramePhase::FrameBegin, "driver-clock",
                         [](World& w) { Clock::Advance(w.time().unscaledDeltaTime()); });
  LogInfo("driver: seed {}, dt {}, data {}, server {}, ads {}", m_Options.nSeed, m_fDt, m_DataDir.string(),
          m_Options.strServer, m_Options.strAds);
}

DriverSession::~DriverSession() {
  m_pWorld.reset();
  m_pGame.reset();
  // Leave the process as it was found: these services are process-wide.
  Input::Reset();
  Clock::UseSystemTime();
  Device::Reset();
  if (m_PreviousPathInputs) SaveData::SetPathInputs(*m_PreviousPathInputs);
  if (m_bOwnDataDir) {
    std::error_code ec;
    std::filesystem::remove_all(m_DataDir, ec);
  }
}

const std::map<std::string, DriverSession::Command, std::less<>>& DriverSession::Commands() {
  static const std::map<std::string, Command, std::less<>> commands = {
      {"scene", &DriverSession::CmdScene},     {"step", &DriverSession::CmdStep},
      {"press", &DriverSession::CmdPress},     {"release", &DriverSession::CmdRelease},
      {"call", &DriverSession::CmdCall},       {"stick", &DriverSession::CmdStick},
      {"key", &DriverSession::CmdKey},         {"pointer", &DriverSession::CmdPointer},
      {"get", &DriverSession::CmdGet},         {"set", &DriverSession::CmdSet},
      {"ui", &DriverSession::CmdUi},           {"clock", &DriverSession::CmdClock},
      {"net", &DriverSession::CmdNet},         {"ads", &DriverSession::CmdAds},
      {"find", &DriverSession::CmdFind},       {"quit", &DriverSession::CmdQuit},
  };
  return commands;
}

std::string DriverSession::HandleLine(std::string_view line) {
  if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
  Json reply;
  Json command = Json::parse(line.begin(), line.end(), nullptr, false);
  if (command.is_discarded()) {
    reply = DriverError("not valid JSON");
  } else {
    reply = Handle(command);
  }
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json DriverSession::Handle(const Json& command) {
  if (!command.is_object()) return DriverError("a command is a JSON object");
  auto cmd = command.find("cmd");
  if (cmd == command.end() || !cmd->is_string()) return DriverError("a command needs \"cmd\" (a string)");
  const std::string verb = cmd->get<std::string>();
  auto it = Commands().find(verb);
  if (it == Commands().end()) return DriverError("unknown command \"" + verb + "\"");
  if (m_bQuit) return DriverError("the session has ended");
  try {
    return it->second(*this, command);
  } catch (const std::exception& e) {
    // A fault in one command must not end the session: report it and go on.
    LogError("driver: {} failed: {}", verb, e.what());
    return DriverError(verb + " failed: " + e.what());
  }
}

void DriverSession::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) m_pWorld->Step(dt);
}

}  // namespace gw
