/*
 * Implements a command line tool with one function per subcommand, each taking its output streams
 * as arguments and returning an exit code. SaveToolMain parses the arguments and passes them to
 * the chosen command. Reading commands go through ReadSave and, when decoding fails, Reason;
 * writing commands end in WriteAccount. Exit codes are 0 for success, 1 for a command that failed
 * and 2 for a command line that could not be understood.
 */
#include "account/save_tool.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "account/save_data.h"
#include "account/save_format.h"
#include "data/item_data.h"
#include "data/player_data.h"
#include "data/table_loader.h"
#include "data/text_data.h"
#include "data/weapon_data.h"
#include "platform/files/file_io.h"
#include "platform/reflect/access.h"

namespace gw {
namespace {

// 16 shifted left by 20 is 16,777,216 bytes, or 16 MiB.
constexpr size_t kMaxSaveBytes = 16u << 20;

// True means only that the bytes were read. Decoding may still have failed, so callers test
// decoded as well and print Reason, which needs the offset and the field flag kept there.
bool ReadSave(const std::string& path, DecodedSave& decoded, std::ostream& err) {
  std::vector<uint8_t> bytes;
  const files::FileStatus read = files::ReadAll(path, bytes, kMaxSaveBytes);
  if (!read) {
    err << path << ": " << read.strError << "\n";
    return false;
  }
  decoded = DecodeSave(bytes);
  return true;
}

// One line: where the fault is (byte offset for stream faults, field path for the rest).
std::string Reason(const std::string& path, const DecodedSave& d) {
  std::string line = path + ": ";
  if (!d.bFieldError) line += "byte " + std::to_string(d.nErrorOffset) + ": ";
  std::string what = d.strError;
  // The reader's message starts with its own "offset N: "; the line already says where.
  if (what.rfind("offset ", 0) == 0) {
    const size_t colon = what.find(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
  }
  // Line breaks inside the message become spaces, one for each character, so the report stays on
  // one line for scripts.
  for (char& c : what) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line + what;
}

int WriteAccount(const Account& account, const std::string& path, std::ostream& err) {
  std::vector<uint8_t> bytes;
  try {
    // Encoding finishes before the file is replaced, so an account that cannot be encoded leaves
    // FILE untouched.
    bytes = EncodeSave(account);
  } catch (const std::exception& e) {
    err << path << ": cannot encode: " << e.what() << "\n";
    return 1;
  }
  const files::FileStatus status = files::ReplaceAtomically(path, bytes);
  if (!status) {
    err << status.strError << "\n";
    return 1;
  }
  return 0;
}

int CmdNew(const std::string& path, int language, std::ostream& out, std::ostream& err) {
  Account account;
  // The number is cast as given, with no check that it names a known language.
  account.m_eLanguageOption = static_cast<SystemLanguage>(language);
  const int rc = WriteAccount(account, path, err);
  if (rc == 0) out << "wrote a new account to " << path << "\n";
  return rc;
}

int CmdDump(const std::string& path, std::ostream& out, std::ostream& err) {
  DecodedSave d;
  if (!ReadSave(path, d, err)) return 1;
  if (!d) {
    err << Reason(path, d) << "\n";
    return 1;
  }
  SaveData data;
  // The account is wrapped in a SaveData so that the output has the "m_Account" level, the shape
  // CmdFromJson recognises as a dump.
  data.SetAccount(d.account);
  out << reflect::ToOrderedJson(reflect::MakeRef(data)).dump(2) << "\n";
  return 0;
}

// Decodes the whole file and drops the result, so "ok" means that every field we read was present
// and of the right type.
int CmdCheck(const std::string& path, std::ostream& out, std::ostream& err) {
  DecodedSave d;
  if (!ReadSave(path, d, err)) return 1;
  if (!d) {
    err << Reason(path, d) << "\n";
    return 1;
  }
  out << path << ": ok\n";
  return 0;
}

int CmdFromJson(const std::string& jsonPath, const std::string& path, std::ostream& out, std::ostream& err) {
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) {
    err << jsonPath << ": cannot open\n";
    return 1;
  }
  reflect::Json json;
  try {
    json = reflect::Json::parse(in);
  } catch (const std::exception& e) {
    err << jsonPath << ": not JSON: " << e.what() << "\n";
    return 1;
  }
  // A dump is {"m_Account": {...}}; a bare account object is taken as well. Fields left
  // out keep the values of a new account.
  SaveData data;
  // Exactly one key is required. An object with "m_Account" and a second key is treated as a bare
  // account instead.
  const bool wrapped = json.is_object() && json.size() == 1 && json.contains("m_Account");
  const std::string error = wrapped ? reflect::FromJson(reflect::MakeRef(data), json, "SaveData")
                                    : reflect::FromJson(reflect::MakeRef(data.GetAccount()), json, "m_Account");
  if (!error.empty()) {
    err << jsonPath << ": " << error << "\n";
    return 1;
  }
  // Applies the same test as the save reader, so an amount that would make the written file
  // unreadable is caught here, before FILE is touched. The pairs hold pointers to the strings, so
  // no text is copied.
  for (const auto& [name, text] : {std::pair<const char*, const std::string*>{"m_strGold", &data.GetAccount().m_strGold},
                                   {"m_strCash", &data.GetAccount().m_strCash},
                                   {"m_strFreeCash", &data.GetAccount().m_strFreeCash}}) {
    if (!Account::DecodeAmount(*text)) {
      err << jsonPath << ": m_Account." << name << ": not an encoded amount (Base64 of a decimal number)\n";
      return 1;
    }
  }
  const int rc = WriteAccount(data.GetAccount(), path, err);
  if (rc == 0) out << "wrote " << path << "\n";
  return rc;
}

int CmdCheckData(const std::string& dir, std::ostream& out, std::ostream& err) {
  int failures = 0;
  // Loads one table and counts a DataLoadError instead of stopping, so one run reports faults in
  // all four documents. Other exceptions pass through to SaveToolMain. The parameters are auto
  // because each table is a different type.
  const auto attempt = [&](const char* doc, auto& table, auto count) {
    try {
      table.Load(dir);
      out << doc << ".xml: " << count(table) << " rows\n";
    } catch (const DataLoadError& e) {
      err << e.what() << "\n";
      ++failures;
    }
  };
  TextData text;
  PlayerData players;
  WeaponData weapons;
  ItemData items;
  attempt(TextData::DOCUMENT, text, [](const TextData& t) { return t.Rows().size(); });
  attempt(PlayerData::DOCUMENT, players, [](const PlayerData& t) { return t.Rows().size(); });
  attempt(WeaponData::DOCUMENT, weapons, [](const WeaponData& t) { return t.Rows().size(); });
  attempt(ItemData::DOCUMENT, items, [](const ItemData& t) { return t.Rows().size(); });
  return failures == 0 ? 0 : 1;
}

}  // namespace

int SaveToolMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"gravewick-save: inspect, check, convert and create Gravewick save files"};
  // Exactly one subcommand must be given; none at all is a parse error and ends in exit code 2.
  app.require_subcommand(1);
  // The subcommands share these variables, which works because only one of them is parsed per run.
  // CLI11 keeps references to them, so they must outlive the call to parse.
  std::string file, json, dir;
  int language = static_cast<int>(SystemLanguage::Unknown);

  CLI::App* cmdNew = app.add_subcommand("new", "write a new account to FILE");
  cmdNew->add_option("FILE", file, "save file to write")->required();
  cmdNew->add_option("--language", language, "language number of the new account (default 40)");
  CLI::App* cmdDump = app.add_subcommand("dump", "print every field of FILE as JSON");
  cmdDump->add_option("FILE", file, "save file")->required();
  CLI::App* cmdCheck = app.add_subcommand("check", "exit 0 if FILE is a readable save, else 1 with the reason");
  cmdCheck->add_option("FILE", file, "save file")->required();
  CLI::App* cmdFromJson = app.add_subcommand("from-json", "write FILE from a JSON dump");
  cmdFromJson->add_option("JSON", json, "JSON dump")->required();
  cmdFromJson->add_option("FILE", file, "save file to write")->required();
  CLI::App* cmdCheckData = app.add_subcommand("check-data", "load the four data documents of DIR");
  cmdCheckData->add_option("DIR", dir, "folder with weapon_data.xml, item_data.xml, ...")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream o, x;
    // CLI11 reports a request for help as a ParseError too, with exit code 0. Its other codes are
    // folded into 2, which keeps 1 free for commands that ran and failed.
    const int rc = app.exit(e, o, x);
    out << o.str();
    err << x.str();
    return rc == 0 ? 0 : 2;
  }
  try {
    if (cmdNew->parsed()) return CmdNew(file, language, out, err);
    if (cmdDump->parsed()) return CmdDump(file, out, err);
    if (cmdCheck->parsed()) return CmdCheck(file, out, err);
    if (cmdFromJson->parsed()) return CmdFromJson(json, file, out, err);
    // Catches what a command did not handle itself, so that it ends as a message and exit code 1
    // and does not leave this function as an exception.
    if (cmdCheckData->parsed()) return CmdCheckData(dir, out, err);
  } catch (const std::exception& e) {
    err << "gravewick-save: " << e.what() << "\n";
    return 1;
  }
  return 2;
}

}  // namespace gw
