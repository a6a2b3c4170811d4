/*
 * Finds a world's game by casting its scene controller; null when the cast fails.
 */
#include "actors/game_reports.h"

#include "platform/core/world.h"

namespace gw {

GameReports* GameReportsOf(const World& world) { return dynamic_cast<GameReports*>(world.sceneController()); }

}  // namespace gw
