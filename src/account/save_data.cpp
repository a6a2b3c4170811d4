/*
 * Keeps one process-wide record of where saves live and which files are in trouble, and stands
 * between the account in memory and its file. LoadOrRecover claims the folder, clears leftovers
 * and reads through LoadGameData; a file it cannot read is moved aside or, failing that,
 * protected. SaveGameDataStatus claims the folder, refuses protected paths, encodes in memory and
 * only then replaces the file. NoteOutcome records how a write went, for IsSavePending and
 * TakeSaveFailedNotice to report. The shared mutex is not recursive, so helpers that lock it are
 * called before a method takes it, not while it is held.
 */
#include "account/save_data.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>
#include <utility>

#include "account/save_format.h"
#include "platform/files/file_lock.h"
#include "platform/nrbf/reader.h"

namespace gw {
namespace {

struct SaveLocation {
  std::mutex mutex;
  // Empty until SetPathInputs sets it or GetPathInputs first needs it.
  std::optional<files::PathInputs> inputs;
  // Files that could be neither read nor moved aside: never written over.
  std::set<std::string> protectedPaths;
  // Files whose last save failed.
  std::set<std::string> pendingPaths;
  // Cleared by TakeSaveFailedNotice or a change of path inputs, not by a later save that succeeds.
  bool bFailureUntold = false;
  // The data folder this process owns, and whether its lock could not be tried at all.
  files::FileLock folderLock;
  // The last folder a warning was logged for. Without a lock, each claim tries again, and each
  // save would log the same warning.
  std::string strUnlockableFolder;
};

// Built on first use, which C++ makes thread-safe, so there is no dependence on the order in which
// static objects are initialised.
SaveLocation& Location() {
  static SaveLocation location;
  return location;
}

// The key is the full path, not the bare file name, so protection does not carry over to a file of
// the same name in another folder.
bool IsProtected(const std::string& path) {
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  return l.protectedPaths.count(path) != 0;
}

void Protect(const std::string& path) {
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  l.protectedPaths.insert(path);
}

void Unprotect(const std::string& path) {
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  l.protectedPaths.erase(path);
}

// Hands the status back unchanged, so callers can return the result directly. Example: a failed
// save and then a good one for the same path leave pendingPaths without that path, but
// bFailureUntold stays true until someone takes the notice.
files::FileStatus NoteOutcome(const std::string& path, files::FileStatus status) {
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  if (status) {
    l.pendingPaths.erase(path);
  } else {
    l.pendingPaths.insert(path);
    l.bFailureUntold = true;
  }
  return status;
}

}  // namespace

SaveData::SaveData() : m_Account(std::make_shared<Account>()) {}

// Null is ignored and the old account stays, because GetAccount dereferences m_Account without a
// check.
void SaveData::SetAccount(std::shared_ptr<Account> account) {
  if (account) m_Account = std::move(account);
}

// Compares the resulting folders rather than the inputs, so different inputs that lead to the same
// folder keep the lock. protectedPaths is left alone: its entries are full paths and still
// describe the old files.
void SaveData::SetPathInputs(const files::PathInputs& inputs) {
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  // A process that moves to another folder no longer plays from the old one.
  if (!l.inputs || files::DataDirectory(*l.inputs) != files::DataDirectory(inputs)) l.folderLock.Release();
  l.inputs = inputs;
  l.pendingPaths.clear();
  l.bFailureUntold = false;
}

// Returns a copy, so callers work out paths without holding the mutex. The environment is
// consulted once, and the result is kept until SetPathInputs replaces it.
files::PathInputs SaveData::GetPathInputs() {
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  if (!l.inputs) l.inputs = files::PathInputs::FromEnvironment();
  return *l.inputs;
}

// Cheap to repeat: once the lock is held and still covers the lock file, later calls return early.
// Only a lock held by another process is a failure; a lock that cannot be made at all still gives
// Ok.
files::FileStatus SaveData::ClaimDataFolder() {
  // Must come before the mutex is taken below, since GetPathInputs locks the same mutex and would
  // deadlock.
  const std::filesystem::path folder = files::DataDirectory(GetPathInputs());
  if (folder.empty()) return files::FileStatus::Ok();  // no folder: nothing is read or written
  const std::filesystem::path lockPath = folder / LOCK_FILE;
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  if (l.folderLock.Covers(lockPath)) return files::FileStatus::Ok();
  l.folderLock.Release();  // a lock of another folder, or of a lock file since removed
  std::error_code ec;
  // The lock file needs its folder to exist. The error code keeps this from throwing; the outcome
  // of TryTake decides what happens next.
  std::filesystem::create_directories(folder, ec);
  files::FileLock taken = files::FileLock::TryTake(lockPath);
  switch (taken.GetOutcome()) {
    case files::FileLock::Outcome::e_Taken:
      // The lock has to move into the shared state, or it would end with the local variable when
      // this function returns.
      l.folderLock = std::move(taken);
      return files::FileStatus::Ok();
    case files::FileLock::Outcome::e_HeldElsewhere: {
      const std::string strWho =
          taken.HolderPid() > 0 ? " (process " + std::to_string(taken.HolderPid()) + ")" : std::string();
      return files::FileStatus::Fail("the game is already running with the data folder " + folder.string() + strWho +
                                     "; close it first, or give another folder with --data-dir");
    }
    case files::FileLock::Outcome::e_Failed:
      break;
  }
  if (l.strUnlockableFolder != folder.string()) {
    l.strUnlockableFolder = folder.string();
    spdlog::warn("{}; playing without the folder lock", taken.Error());
  }
  return files::FileStatus::Ok();
}

std::string SaveData::pathForDocumentsFile(const std::string& filename) {
  return files::pathForDocumentsFile(GetPathInputs(), filename).string();
}

bool SaveData::IsHaveFile(const std::string& filename) {
  const std::string path = pathForDocumentsFile(filename);
  return !path.empty() && files::Exists(path);
}

files::FileStatus SaveData::SaveGameDataStatus(const SaveData& data, const std::string& filename) {
  const std::string path = pathForDocumentsFile(filename);
  // With no path there is nothing else to file the failure under, so the bare file name is the
  // key. IsSavePending falls back to it in the same way.
  if (path.empty()) return NoteOutcome(filename, files::FileStatus::Fail("no folder for save files on this device"));
  // Another game owns the folder: writing would put this account over its progress.
  if (files::FileStatus claim = ClaimDataFolder(); !claim) return claim;
  if (IsProtected(path)) {
    return NoteOutcome(path, files::FileStatus::Fail(path + " was not overwritten: it could not be read and could "
                                                            "not be set aside"));
  }
  // The whole file is encoded before the disk is touched, so an exception here leaves the previous
  // save as it was.
  std::vector<uint8_t> bytes;
  try {
    bytes = EncodeSave(data);
  } catch (const std::exception& e) {
    return NoteOutcome(path, files::FileStatus::Fail(std::string("cannot encode the account: ") + e.what()));
  }
  return NoteOutcome(path, files::ReplaceAtomically(path, bytes));
}

bool SaveData::IsSavePending(const std::string& filename) {
  const std::string path = pathForDocumentsFile(filename);
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  return l.pendingPaths.count(path.empty() ? filename : path) != 0;
}

// Reads and clears the flag under one lock. Three failed saves before a call give one true, and
// the next call gives false.
bool SaveData::TakeSaveFailedNotice() {
  SaveLocation& l = Location();
  std::lock_guard lock(l.mutex);
  return std::exchange(l.bFailureUntold, false);
}

bool SaveData::SaveGameData(const SaveData& data, const std::string& filename) {
  const files::FileStatus status = SaveGameDataStatus(data, filename);
  if (!status) spdlog::error("save failed: {}", status.strError);
  return status.bOk;
}

// Does not claim the folder and does not change which files are protected; LoadOrRecover does both
// around it.
std::optional<SaveData> SaveData::LoadGameData(const std::string& filename, std::string* error) {
  const std::string path = pathForDocumentsFile(filename);
  std::vector<uint8_t> bytes;
  // A save is about ten kilobytes; anything past the reader's own cap is not ours.
  const files::FileStatus read = files::ReadAll(path, bytes, nrbf::ReadLimits{}.nMaxBytes);
  if (!read) {
    if (error) *error = read.strError;
    return std::nullopt;
  }
  DecodedSave decoded = DecodeSave(bytes);
  if (!decoded) {
    if (error) *error = path + ": " + decoded.strError;
    return std::nullopt;
  }
  SaveData data;
  data.m_Account = std::move(decoded.account);
  return data;
}

SaveLoadResult SaveData::LoadOrRecover(const std::string& filename) {
  SaveLoadResult result;
  // Before anything in the folder is touched: the temporaries below may be another
  // running game's save in progress.
  if (files::FileStatus claim = ClaimDataFolder(); !claim) {
    result.eOutcome = SaveLoadOutcome::e_FolderInUse;
    result.account = std::make_shared<Account>();
    result.strError = claim.strError;
    spdlog::error("{}", claim.strError);
    return result;
  }
  const std::string path = pathForDocumentsFile(filename);
  if (!path.empty()) {
    if (const int nRemoved = files::RemoveStaleTemporaries(path); nRemoved > 0) {
      spdlog::info("removed {} temporary file(s) left by an interrupted save beside {}", nRemoved, path);
    }
  }
  // A missing file must be told apart here. Sent on to the load, it would look damaged, and a
  // failed move would then protect the path and block the first save.
  if (path.empty() || !files::Exists(path)) {
    result.eOutcome = SaveLoadOutcome::e_Missing;
    result.account = std::make_shared<Account>();
    return result;
  }
  std::string error;
  if (auto data = LoadGameData(filename, &error)) {
    // A path protected by an earlier attempt can be read now, so saving to it is allowed again.
    Unprotect(path);
    result.eOutcome = SaveLoadOutcome::e_Loaded;
    result.account = data->GetAccountPtr();
    return result;
  }
  result.strError = error;
  result.account = std::make_shared<Account>();
  std::filesystem::path movedTo;
  const files::FileStatus moved = files::MoveAside(path, movedTo);
  if (moved) {
    // The damaged file no longer sits at this path, so a new save there destroys nothing.
    Unprotect(path);
    result.eOutcome = SaveLoadOutcome::e_Damaged;
    result.strMovedTo = movedTo.string();
    spdlog::warn("save file could not be read ({}); kept as {}", error, result.strMovedTo);
  } else {
    Protect(path);
    result.eOutcome = SaveLoadOutcome::e_DamagedKept;
    spdlog::error("save file could not be read ({}) nor set aside ({}); it will not be overwritten", error,
                  moved.strError);
  }
  return result;
}

// Follows the same protection and claim rules as a save, but does not go through NoteOutcome, so a
// failure here leaves no pending save and no notice.
bool SaveData::writeStringToFile(const std::string& text, const std::string& filename) {
  const std::string path = pathForDocumentsFile(filename);
  if (path.empty() || IsProtected(path) || !ClaimDataFolder()) return false;
  const std::string line = text + "\n";
  const files::FileStatus status =
      files::ReplaceAtomically(path, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
  if (!status) spdlog::error("{}", status.strError);
  return status.bOk;
}

// Returns the first line only, without its line ending: "abc\r\ndef" gives "abc". An empty file
// gives an empty string, while nullopt means the read failed.
std::optional<std::string> SaveData::readStringFromFile(const std::string& filename) {
  std::vector<uint8_t> bytes;
  if (!files::ReadAll(pathForDocumentsFile(filename), bytes)) return std::nullopt;
  std::string text(bytes.begin(), bytes.end());
  const size_t nl = text.find('\n');
  if (nl != std::string::npos) text.resize(nl);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace gw
