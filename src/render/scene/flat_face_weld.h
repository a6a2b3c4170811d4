#pragma once
// Flat-shaded meshes give every face corners of its own, so a box is 24 vertices
// and the vertex stage runs three times per corner. The lit program takes
// everything that is flat across a face (light, colour, normal) from the face's
// last vertex, and everything it interpolates from positions alone; so faces may
// share their other corners with any face that meets them there. A box then needs
// about 8 vertices, and a software renderer's vertex stage, which runs on the
// game's own thread, does a third of the work. Each face keeps what it shows.
#include "content/mesh/mesh_data.h"

namespace gw::render {

// The same triangles, each with its last vertex carrying what its face showed
// (the original last vertex's normal, colour and joint at one of its corners) and
// its other corners shared with other faces of the same joint at the same place.
// Winding is kept (a triangle's corners may start at another corner).
content::RigMesh WeldFlatFaces(const content::RigMesh& mesh);

}  // namespace gw::render
