/*
 * Registers the command line switches for the two long bot runs and starts the one asked for.
 * RunCampaignCli rejects contradictory or negative options before any session exists, wraps the C
 * output file in a stream, copies the shared settings over, and passes on the run's own exit code.
 * An exception derived from std::exception becomes exit code 2.
 */
#include "bot/campaign_cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <streambuf>

#include "bot/campaign.h"
#include "bot/soak.h"
#include "platform/driver/driver_session.h"

namespace gw::bot {

namespace {

// Each line reaches the reader as soon as it is written: a campaign takes a while.
class FileBuf : public std::streambuf {
 public:
  // The file is borrowed, not closed here. No put area is set, so single characters go through
  // overflow and strings through xsputn, straight to the C file.
  explicit FileBuf(std::FILE* file) : m_File(file) {}

 protected:
  int_type overflow(int_type c) override {
    // Called with eof there is nothing to write, and not_eof reports success.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    return std::fputc(c, m_File) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), m_File));
  }
  int sync() override { return std::fflush(m_File) == 0 ? 0 : -1; }

 private:
  std::FILE* m_File;
};

}  // namespace

void AddCampaignOptions(CLI::App& app, CampaignCli& cli) {
  app.add_flag("--campaign", cli.bCampaign, "the bot plays the whole story from a new account");
  app.add_option("--soak", cli.nSoak, "the bot plays N games across every mode and day, checking invariants");
  app.add_option("--games", cli.nMaxGames, "campaign: stop after N games");
  app.add_option("--game-seconds", cli.fGameSeconds, "campaign, soak: simulated seconds before a game is given up");
  // The leading "!" makes the flag store false, turning bFrameChecks off.
  app.add_flag("!--no-frame-checks", cli.bFrameChecks, "campaign, soak: check the invariants after every game only");
}

int RunCampaignCli(const CampaignCli& cli, const DriverOptions& options, std::FILE* out) {
  if (cli.bCampaign && cli.nSoak > 0) {
    std::cerr << "gravewick-sim: --campaign and --soak are two different runs; give one\n";
    return 2;
  }
  if (cli.nSoak < 0 || cli.nMaxGames < 0 || cli.fGameSeconds < 0) {
    std::cerr << "gravewick-sim: --soak, --games and --game-seconds take numbers of 0 or more\n";
    return 2;
  }
  FileBuf buf(out);
  std::ostream lines(&buf);
  try {
    // What both runs take from the command line.
    auto common = [&](BotRunOptions& o, float& fGameSeconds) {
      o.nSeed = options.nSeed;
      // An empty clock keeps the default start time of BotRunOptions.
      if (!options.strClock.empty()) o.strClock = options.strClock;
      o.strServer = options.strServer;
      o.strAds = options.strAds;
      o.strDataDir = options.strDataDir;
      o.bEveryFrame = cli.bFrameChecks;
      // 0 keeps the limit the chosen run already has.
      if (cli.fGameSeconds > 0) fGameSeconds = cli.fGameSeconds;
    };
    if (cli.bCampaign) {
      CampaignOptions c;
      common(c, c.fGameSeconds);
      c.nMaxGames = cli.nMaxGames;
      return RunCampaign(c, lines);
    }
    SoakOptions s;
    common(s, s.fGameSeconds);
    s.nGames = cli.nSoak;
    return RunSoak(s, lines);
  } catch (const std::exception& e) {
    // Pushes out the lines written so far before the error message appears.
    lines.flush();
    std::cerr << "gravewick-sim: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace gw::bot
