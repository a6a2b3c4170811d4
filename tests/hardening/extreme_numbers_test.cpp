// A save is outside input: a hand-edited or corrupted file may hold any 32-bit number in
// any integer field. Each field in turn (every element of an array at once) is written at
// the minimum, -1 and the maximum; the save still loads, and the lobby, a story game and
// an infinity game run on it to the result and back without undefined behaviour (run
// under `scripts/test --sanitize` to see that), and what they save reads back.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/account.h"
#include "account/save_data.h"
#include "account/save_format.h"
#include "data/constants.h"
#include "data/data_manager.h"
#include "game/game_control.h"
#include "platform/core/world.h"
#include "platform/driver/driver_session.h"
#include "platform/files/file_io.h"
#include "platform/reflect/type_info.h"
#include "session/game_session.h"

namespace gw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using reflect::Kind;
using reflect::TypeInfo;

// Calls the function on every object a field path reaches from the account.
using Reach = std::function<void(void*, const std::function<void(void*)>&)>;

struct IntField {
  std::string strPath;  // "m_Player[*].m_nLevel"
  const TypeInfo* type;
  Reach reach;
};

void PrintTo(const IntField& field, std::ostream* os) { *os << field.strPath; }

void Collect(const TypeInfo& type, const std::string& strPath, const Reach& reach, std::vector<IntField>& out) {
  switch (type.kind) {
    case Kind::Int32:
    case Kind::Enum:  // saved as its 32-bit value
      out.push_back({strPath, &type, reach});
      break;
    case Kind::Record:
      for (const reflect::FieldInfo& f : type.fields) {
        if (f.IsProperty()) continue;
        auto address = f.address;
        Collect(*f.type, strPath.empty() ? f.name : strPath + "." + f.name,
                [reach, address](void* root, const std::function<void(void*)>& fn) {
                  reach(root, [&](void* p) { fn(address(p)); });
                },
                out);
      }
      break;
    case Kind::Array: {
      const TypeInfo* array = &type;
      Collect(*type.element, strPath + "[*]",
              [reach, array](void* root, const std::function<void(void*)>& fn) {
                reach(root, [&](void* p) {
                  for (size_t i = 0; i < array->count(p); ++i) fn(array->at(p, i));
                });
              },
              out);
      break;
    }
    default:
      break;
  }
}

std::vector<IntField> AccountIntegerFields() {
  std::vector<IntField> fields;
  Collect(reflect::TypeOf<Account>(), "", [](void* root, const std::function<void(void*)>& fn) { fn(root); }, fields);
  return fields;
}

std::string CaseName(std::string strPath) {
  std::string out;
  for (const char c : strPath) {
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(c);
    else if (c == '.') out.push_back('_');
  }
  return out;
}

// An account that has played for a while: every character open, weapons and items owned
// and equipped, so the extremes land on entries the lobby and the game really use.
Account PlayedAccount() {
  Account a;
  a.m_bOpenCharacter.fill(true);
  a.SetGold(50000);
  a.SetCash(300);
  a.m_nDay = 6;
  a.m_nNight = 5;
  for (int nId : {1301, 1301, 1302, 1201, 1401}) a.AddInvenItem(nId);
  for (size_t i = 0; i < a.m_Player.size(); ++i) {
    Player& p = a.m_Player[i];
    p.m_EquipWeapon[0] = EquipedWeapons{1901, 1, 30};
    p.m_EquipWeapon[1] = EquipedWeapons{1951, 1, 40};
    p.m_EquipedItems[0] = EquipedItems{1301, 2};
    p.m_EquipedItems[1] = EquipedItems{1201, 1};
  }
  return a;
}

class ExtremeNumbers : public ::testing::TestWithParam<IntField> {
 protected:
  void SetUp() override {
    m_Dir = fs::temp_directory_path() / ("gw-extremes-" + CaseName(GetParam().strPath) + "-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    m_pSession.reset();
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

  Json Cmd(const Json& command) { return m_pSession->Handle(command); }
  void Step(int frames) { ASSERT_TRUE(Cmd({{"cmd", "step"}, {"frames", frames}}).value("ok", false)); }
  std::string Scene() { return m_pSession->world().sceneName(); }

  // Plays one game of the mode to its result and back to the lobby.
  void PlayToTheResult(int nMode, const char* szScene) {
    DataManager& dm = m_pSession->game().Data();
    dm.m_nGameMode = nMode;
    dm.m_nDay = 1;
    dm.m_bNight = false;
    ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", szScene}}).value("ok", false)) << szScene;
    Step(90);
    auto* game = dynamic_cast<GameControl*>(m_pSession->world().sceneController());
    ASSERT_NE(game, nullptr);
    dm.m_nExp = 900;
    dm.m_nGold = 40;
    dm.m_nScore = 700;
    dm.m_nKillZombie = 12;
    game->SetResult(true);
    Step(8 * 60);  // the popup opens and counts up
    ASSERT_TRUE(Cmd({{"cmd", "press"}, {"button", "ib_ResultOK"}}).value("ok", false)) << szScene;
    Step(5);
    EXPECT_EQ(Scene(), "Lobby") << szScene;
    Step(30);
  }

  void Run(int32_t nValue) {
    SCOPED_TRACE(GetParam().strPath + " = " + std::to_string(nValue));
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    SaveData::SetPathInputs(files::PathInputs::FromEnvironment(m_Dir.string()));

    Account account = PlayedAccount();
    GetParam().reach(&account, [&](void* p) {
      ASSERT_EQ(GetParam().type->fromJson(p, Json(nValue)), "");
    });
    const std::vector<std::uint8_t> bytes = EncodeSave(account);
    ASSERT_TRUE(files::ReplaceAtomically(m_Dir / SAVE::FILE, bytes));
    const DecodedSave decoded = DecodeSave(bytes);
    ASSERT_TRUE(decoded) << decoded.strError;
    EXPECT_EQ(*decoded.account, account) << "a save with any number in it reads back as written";

    DriverOptions options;
    options.strClock = "2026-12-24T08:00:00";
    options.strDataDir = m_Dir.string();
    m_pSession = std::make_unique<DriverSession>(options);
    ASSERT_TRUE(Cmd({{"cmd", "scene"}, {"name", "Lobby"}}).value("ok", false));
    Step(30);
    for (const char* szTab : {"ib_OverviewBtn", "ib_InventoryBtn", "ib_CharacterBtn", "ib_StoreBtn", "ib_WorldBtn"}) {
      Cmd({{"cmd", "press"}, {"button", szTab}});
      Step(5);
    }
    Cmd({{"cmd", "press"}, {"button", "ib_Stage01"}});
    Cmd({{"cmd", "call"}, {"handler", "OnPressStartButton"}});
    Step(5);
    PlayToTheResult(GameMode::STORY, "Day01");
    PlayToTheResult(GameMode::UNLIMIT, "Infinity");

    std::string error;
    EXPECT_TRUE(SaveData::LoadGameData(SAVE::FILE, &error).has_value()) << "what the game saved: " << error;
    m_pSession.reset();
  }

  fs::path m_Dir;
  std::unique_ptr<DriverSession> m_pSession;
};

TEST_P(ExtremeNumbers, TheLobbyAndAGameRunOnTheSave) {
  for (const int32_t nValue : {std::numeric_limits<int32_t>::min(), int32_t{-1}, std::numeric_limits<int32_t>::max()}) {
    Run(nValue);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryIntegerField, ExtremeNumbers, ::testing::ValuesIn(AccountIntegerFields()),
                         [](const auto& info) { return CaseName(info.param.strPath); });

}  // namespace
}  // namespace gw
