#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "account/account.h"
#include "platform/files/data_paths.h"
#include "platform/files/file_io.h"

namespace gw {

// What reading the save file came to.
enum class SaveLoadOutcome {
  e_Loaded,        // the file was read; `account` is its account
  e_Missing,       // no file yet; `account` is a new account
  e_Damaged,       // the file could not be read and was moved aside; `account` is new
  e_DamagedKept,   // could not be read nor moved aside; `account` is new, and the file is
                   // protected: saves to that path are refused so it is never overwritten
  e_FolderInUse,   // another process plays from this data folder: nothing was read, moved
                   // or written; `account` is new and `strError` says who holds the folder
};

struct SaveLoadResult {
  SaveLoadOutcome eOutcome = SaveLoadOutcome::e_Missing;
  std::shared_ptr<Account> account;
  std::string strError;    // why the file could not be read (damaged outcomes, folder in use)
  std::string strMovedTo;  // where the damaged file now is (e_Damaged)

  bool Damaged() const { return eOutcome == SaveLoadOutcome::e_Damaged || eOutcome == SaveLoadOutcome::e_DamagedKept; }
};

// The wrapper whose object graph is the save file. Before every save the caller points it
// at the data manager's account.
class SaveData {
 public:
  SaveData();  // with a fresh account of its own

  std::shared_ptr<Account> m_Account;

  void SetAccount(std::shared_ptr<Account> account);
  Account& GetAccount() { return *m_Account; }
  const Account& GetAccount() const { return *m_Account; }
  std::shared_ptr<Account> GetAccountPtr() const { return m_Account; }

  // Where saves live: the platform's folder rule, on the desktop $XDG_DATA_HOME/gravewick
  // (default ~/.local/share/gravewick) unless --data-dir names another. Setting it also
  // forgets the failed saves below (they were about the old folder).
  static void SetPathInputs(const files::PathInputs& inputs);
  static files::PathInputs GetPathInputs();
  static std::string pathForDocumentsFile(const std::string& filename);
  static bool IsHaveFile(const std::string& filename);

  // One process plays from a data folder at a time: this takes the folder's advisory
  // lock (LOCK_FILE beside the save) for as long as the process uses the folder.
  // Fails, naming the holder, when another process has it; the load and every save
  // claim the folder first, so a second game on the same folder reads and writes
  // nothing. A folder where no lock can be made at all (no locking support) is used
  // unlocked, with a warning, as before locks existed.
  static files::FileStatus ClaimDataFolder();
  static constexpr const char* LOCK_FILE = "gwk.bin.lock";

  // Writes the graph whole and atomically (temporary file, flush, rename): a crash
  // mid-save leaves the previous save intact. False (and the reason logged) on failure.
  static bool SaveGameData(const SaveData& data, const std::string& filename);
  static files::FileStatus SaveGameDataStatus(const SaveData& data, const std::string& filename);

  // True while the last save of the file failed: the account in memory holds changes the
  // file lacks, so it must not be replaced by what the file says. The next save that
  // succeeds clears it.
  static bool IsSavePending(const std::string& filename);
  // True once for each failed save since the last call: whether the player still has to
  // be told that progress was not saved.
  static bool TakeSaveFailedNotice();

  // Reads the graph; the root must be a SaveData. Nothing is moved or changed on disk.
  static std::optional<SaveData> LoadGameData(const std::string& filename, std::string* error = nullptr);

  // Claims the data folder (e_FolderInUse when another process holds it), then reads
  // the save if there is one. A file that cannot be read is moved aside as
  // "<file>.damaged-<timestamp>" (never overwritten or deleted) and a new account is given.
  // Temporary files left by a save that was cut short are removed first.
  static SaveLoadResult LoadOrRecover(const std::string& filename);

  // One line of text; unused by the game, kept for tools.
  static bool writeStringToFile(const std::string& text, const std::string& filename);
  static std::optional<std::string> readStringFromFile(const std::string& filename);
};

template <> struct saved::Record<SaveData> {
  static constexpr const char* kName = "SaveData";
  static constexpr bool kValueType = false;
  static constexpr auto kFields = std::tuple{Field{"m_Account", &SaveData::m_Account, kObject}};
};

const reflect::TypeInfo& ReflectType(const SaveData*);

}  // namespace gw
