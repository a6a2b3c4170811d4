#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/nrbf/graph.h"

namespace gw::nrbf {

// The graph cannot be written: a value that does not fit its declared member type, a
// dangling node id, a value type referenced as a top-level object, and the like.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Serializes the graph from its root the way a .NET BinaryFormatter does: header,
// libraries before first use, the root first, then referenced objects in
// first-reference order (a breadth-first queue), strings inline on first use and
// referenced afterwards, value types inline with negative ids (full metadata the first
// time, class-with-id later), null runs inside arrays merged, message end.
std::vector<std::uint8_t> Write(const Graph& graph);

}  // namespace gw::nrbf
