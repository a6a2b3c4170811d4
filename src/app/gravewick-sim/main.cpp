// gravewick-sim: the game without a window. --drive runs the automation protocol:
// one JSON command per line on standard input, one JSON reply per line on standard
// output, and nothing else there (the engine log goes to standard error or --log).

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "account/save_data.h"
#include "bot/autoplay_cli.h"
#include "bot/campaign_cli.h"
#include "platform/driver/driver_script.h"
#include "platform/driver/driver_session.h"
#include "platform/files/data_paths.h"
#include "platform/log.h"

namespace {

// Exit code of a start refused because another game plays from the data folder.
constexpr int kExitFolderInUse = 3;

// Keeps standard output for replies alone: whatever else any code prints to it from
// now on lands on standard error instead.
FILE* TakeStdoutForReplies() {
  std::fflush(stdout);
  std::cout.flush();
  const int replyFd = ::dup(STDOUT_FILENO);
  if (replyFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return nullptr;
  return ::fdopen(replyFd, "w");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Gravewick without a window: scripted driving of the game"};
  gw::DriverOptions options;
  bool drive = false;
  std::string script;
  std::string logFile;
  app.add_flag("--drive", drive, "read JSON commands on stdin, answer JSON lines on stdout");
  app.add_option("--script", script, "run a driver script with expected replies (implies --drive)");
  app.add_option("--seed", options.nSeed, "seed of the random service")->capture_default_str();
  app.add_option("--dt", options.fDt, "seconds per frame")->capture_default_str();
  app.add_option("--data-dir", options.strDataDir, "save folder (default: a fresh temporary folder)");
  app.add_option("--server", options.strServer, "server address, none, or fake (answers from the script)")
      ->capture_default_str();
  app.add_option("--clock", options.strClock, "local start time, ISO-8601 (default: now)");
  app.add_option("--ads", options.strAds, "adverts: none, house, fill, fail or close")->capture_default_str();
  app.add_option("--log", logFile, "also write the engine log to this file");

  gw::bot::AutoplayCli autoplay;
  gw::bot::AddAutoplayOptions(app, autoplay);
  gw::bot::CampaignCli campaign;
  gw::bot::AddCampaignOptions(app, campaign);
  CLI11_PARSE(app, argc, argv);

  if (!logFile.empty() && !gw::log::AddFile(logFile)) return 2;
  if ((drive || !script.empty()) && autoplay.bAutoplay) {
    std::cerr << "gravewick-sim: --autoplay plays by itself; it does not take --drive or --script\n";
    return 2;
  }
  if (!drive && script.empty() && !autoplay.bAutoplay && !campaign.Wanted()) {
    std::cerr << "gravewick-sim: nothing to do; use --drive, --script FILE or --autoplay (see --help)\n";
    return 2;
  }

  FILE* replies = TakeStdoutForReplies();
  if (replies == nullptr) {
    std::cerr << "gravewick-sim: cannot set up standard output\n";
    return 2;
  }
  // One game per data folder: the folder stays this process's until it ends, across every
  // session a campaign or soak runs on it. A refused start has written nothing.
  if (!options.strDataDir.empty()) {
    gw::SaveData::SetPathInputs(gw::files::PathInputs::FromEnvironment(options.strDataDir));
    if (const gw::files::FileStatus claim = gw::SaveData::ClaimDataFolder(); !claim) {
      std::cerr << "gravewick-sim: " << claim.strError << '\n';
      if (drive && script.empty()) {
        std::fputs((gw::DriverError(claim.strError).dump() + "\n").c_str(), replies);
        std::fflush(replies);
      }
      return kExitFolderInUse;
    }
  }
  try {
    if (campaign.Wanted()) return gw::bot::RunCampaignCli(campaign, options, replies);
    if (autoplay.bAutoplay) return gw::bot::RunAutoplayCli(autoplay, options, replies);
    gw::DriverSession session(options);
    if (!script.empty()) {
      std::ifstream in(script);
      if (!in) {
        std::cerr << script << ": cannot open the script\n";
        return 2;
      }
      std::ostringstream out;
      const int failures = gw::RunDriverScript(session, in, script, out, std::cerr);
      std::fputs(out.str().c_str(), replies);
      std::fflush(replies);
      if (failures > 0) std::cerr << script << ": " << failures << " line(s) failed\n";
      return failures > 0 ? 1 : 0;
    }
    std::string line;
    while (!session.Finished() && std::getline(std::cin, line)) {
      const std::string reply = session.HandleLine(line);
      if (reply.empty()) continue;
      std::fputs(reply.c_str(), replies);
      std::fputc('\n', replies);
      std::fflush(replies);
    }
  } catch (const gw::DataFolderInUse& e) {
    std::cerr << "gravewick-sim: " << e.what() << '\n';
    return kExitFolderInUse;
  } catch (const std::exception& e) {
    std::cerr << "gravewick-sim: " << e.what() << '\n';
    return 2;
  }
  return 0;
}
