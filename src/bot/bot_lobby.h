#pragma once

// The bot outside a game: the screens before the lobby, the world map's buttons that
// start a game, and waiting for the scene flow to arrive where it should.

#include <string>

#include "bot/autoplay.h"
#include "bot/bot_io.h"

namespace gw::bot {

// Steps frames until the named controller's scene is current; false after fSeconds.
bool WaitForScene(BotIo& io, const std::string& controller, float fSeconds);

// Company logo → title → lobby, as a player touches through them. False when the
// lobby did not open.
bool EnterLobbyFromStart(BotIo& io);

// In the lobby: picks mode, stage, day and day/night on the world map and presses
// start until the game scene opens. Empty on success, else why the lobby refused.
std::string LaunchGame(BotIo& io, const GameRequest& request);

// The lobby's options: switches to the requested control scheme (nothing for Account).
void ChooseControls(BotIo& io, Controls controls);

// Set-up before a game: opens the account's progress up to the requested day (a new
// account can play only day 1). Writes Account fields; not part of playing.
void UnlockProgress(BotIo& io, const GameRequest& request);

}  // namespace gw::bot
