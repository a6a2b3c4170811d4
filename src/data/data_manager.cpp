/*
 * Loads the data tables, keeps the account in play and moves it to and from the save file. A load
 * failure during construction is kept as text instead of thrown, so the object exists either way.
 * Publishing is a separate step: a process-wide list of data managers decides which one the
 * reflection roots and the UI's text lookup reach, and the destructor takes the object off that
 * list.
 */
#include "data/data_manager.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "data/table_loader.h"
#include "platform/build_info.h"
#include "platform/core/world.h"
#include "platform/reflect/access.h"
#include "platform/ui/ui_system.h"

namespace gw {
namespace {

// The data managers published, latest last (see DataManager::Instance): when the latest
// ends, the one published before it is named again.
std::vector<DataManager*>& Published() {
  // The pointers are not owned; each data manager removes its own in its destructor, so none
  // outlives its object.
  static std::vector<DataManager*> published;
  return published;
}

// The lambdas hold a bare pointer, so the names must be moved or removed before the object ends.
// They ask for the account at each call and so follow a later SetAccount.
void NameInRoots(DataManager* data) {
  if (data == nullptr) {
    reflect::UnregisterRoot("DataManager");
    reflect::UnregisterRoot("Account");
    ui::SetTextLookup(nullptr);
    return;
  }
  reflect::RegisterRoot("DataManager", [data] { return reflect::MakeRef(*data); });
  reflect::RegisterRoot("Account", [data] { return reflect::MakeRef(data->GetAccount()); });
  // Captions the layouts give by text id follow the player's language.
  ui::SetTextLookup([data](int nID) { return data->GetText(nID); });
}

}  // namespace

std::string DataManager::DataFolder() {
  // A GW_ASSETS that is set but empty counts as unset.
  if (const char* assets = std::getenv("GW_ASSETS"); assets && *assets) return std::string(assets) + "/data";
  return std::string(ShippedAssetsDir()) + "/data";
}

DataManager& DataManager::Instance() {
  if (Published().empty()) throw std::logic_error("no data manager is published (the program's session does it)");
  return *Published().back();
}

DataManager& DataOf(const World& world) { return world.services().Get<DataManager>(); }

DataManager::DataManager(const std::string& tablesFolder) {
  m_Resolution = Resolution{};
  // Only DataLoadError is kept as text; any other exception leaves the constructor.
  try {
    LoadTables(tablesFolder);
  } catch (const DataLoadError& e) {
    m_strLoadError = e.what();
    spdlog::error("data tables: {}", m_strLoadError);
  }
  // GetAccount and GetText dereference this pointer unchecked, so there must be an account from
  // the start.
  m_Account = std::make_shared<Account>();
  m_SaveData = SaveData();
  m_RankList = {};
  m_RankLength = {0, 0, 0};
  m_nDay = 1;
  m_nItemDropRate = 1;
}

DataManager::~DataManager() {
  std::vector<DataManager*>& published = Published();
  // Must be worked out before the erase, which changes back(). Ending a data manager that is not
  // the latest leaves the names alone.
  const bool bNamed = !published.empty() && published.back() == this;
  std::erase(published, this);
  if (bNamed) NameInRoots(published.empty() ? nullptr : published.back());
}

void DataManager::PublishRoots() {
  // Removing it first keeps one entry per object; publishing again moves it to the end.
  std::erase(Published(), this);
  Published().push_back(this);
  NameInRoots(this);
}

void DataManager::LoadTables(const std::string& folder) {
  // Load into copies first so a failing document leaves every table as it was.
  TextData text;
  PlayerData players;
  WeaponData weapons;
  ItemData items;
  text.Load(folder);
  players.Load(folder);
  weapons.Load(folder);
  items.Load(folder);
  m_TextData = std::move(text);
  m_PlayerData = std::move(players);
  // Monsters have no document to load; a reload puts their values back to the defaults.
  m_MonsterData = MonsterData();
  m_WeaponData = std::move(weapons);
  m_ItemData = std::move(items);
  m_strLoadError.clear();
}

void DataManager::SetAccount(std::shared_ptr<Account> account) {
  // A null pointer is ignored and the current account stays.
  if (account) m_Account = std::move(account);
}

void DataManager::SetAccount(const Account& account) { m_Account = std::make_shared<Account>(account); }

bool DataManager::SaveGame() {
  // Repeated before each write, because SetAccount may have put another account in play since the
  // last one.
  m_SaveData.SetAccount(m_Account);
  return SaveData::SaveGameData(m_SaveData, SAVE::FILE);
}

SaveLoadResult DataManager::LoadGame() {
  SaveLoadResult result = SaveData::LoadOrRecover(SAVE::FILE);
  // In these two cases the account in play is kept; every other outcome, a damaged file included,
  // brings the account to use in the result.
  if (result.eOutcome != SaveLoadOutcome::e_Missing && result.eOutcome != SaveLoadOutcome::e_FolderInUse) {
    SetAccount(result.account);
  }
  return result;
}

std::string DataManager::GetText(int nID) { return m_TextData.GetText(nID, m_Account->m_eLanguageOption); }

// The day, the night flag and the item drop rate keep their values.
void DataManager::ResetGameCounters() {
  m_nScore = 0;
  m_nExp = 0;
  m_nGold = 0;
  m_nFreeCash = 0;
  m_nZombieCount = 0;
  m_nKillZombie = 0;
  m_nHitZombie = 0;
  m_nFireCount = 0;
  m_nCombo = 0;
  m_nMaxCombo = 0;
  m_fComboFalgCount = 0.0f;
  m_bComboFlag = false;
  m_bResult = false;
}

}  // namespace gw
