#pragma once
// Draws the UI kit's widgets: turns its draw items (centre-origin, y-up UI
// units) into DrawList commands on the canvas (top-left origin, y down).
#include "render/ui/draw_list.h"
#include "render/ui/ui_canvas.h"

#include <vector>

namespace gw {
struct UiAnchor;
struct UiDrawItem;
class World;
}  // namespace gw

namespace gw::render {

// Canvas position of a UI point (UI units: origin at the screen centre, y up).
glm::vec2 UiToCanvas(const UiCanvas& canvas, float x, float y);
// The reverse, for pointer positions going to the UI kit.
glm::vec2 CanvasToUi(const UiCanvas& canvas, const glm::vec2& canvasPoint);

// A camera's view (normalised x, y from the bottom, width, height) placed for the
// reference screen, moved by the spare room on each side (UI units) the way a widget
// with that anchor is, keeping its size in UI units: a view shown in an anchored frame
// stays in it.
glm::vec4 AnchoredViewport(const glm::vec4& viewport, const UiAnchor& anchor, glm::vec2 room,
                           glm::vec2 reference = glm::vec2(1280.0f, 720.0f));

// Appends the commands for the items, in their order.
void AppendUiItems(const std::vector<UiDrawItem>& items, const UiCanvas& canvas, DrawList& out);
// The same for every visible widget of a world.
void AppendWorldUi(World& world, const UiCanvas& canvas, DrawList& out);

}  // namespace gw::render
