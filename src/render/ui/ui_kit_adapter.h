#pragma once
// Draws the UI kit's widgets: turns its draw items (centre-origin, y-up UI
// units) into DrawList commands on the canvas (top-left origin, y down).
#include "render/ui/draw_list.h"
#include "render/ui/ui_canvas.h"

#include <vector>

namespace gw {
struct UiDrawItem;
class World;
}  // namespace gw

namespace gw::render {

// Canvas position of a UI point (UI units: origin at the screen centre, y up).
glm::vec2 UiToCanvas(const UiCanvas& canvas, float x, float y);
// The reverse, for pointer positions going to the UI kit.
glm::vec2 CanvasToUi(const UiCanvas& canvas, const glm::vec2& canvasPoint);

// Appends the commands for the items, in their order.
void AppendUiItems(const std::vector<UiDrawItem>& items, const UiCanvas& canvas, DrawList& out);
// The same for every visible widget of a world.
void AppendWorldUi(World& world, const UiCanvas& canvas, DrawList& out);

}  // namespace gw::render
