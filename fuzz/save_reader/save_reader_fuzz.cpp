// Feeds arbitrary bytes to the save reader. Anything it accepts must also be writable
// and read back to the same bytes once normalised: a graph the reader lets through
// is one the rest of the game may rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gw::nrbf;
  ReadResult r = TryRead(std::span(data, size));
  if (!r.graph) return 0;
  std::vector<std::uint8_t> once;
  try {
    once = Write(*r.graph);
  } catch (const WriteError&) {
    // Streams a formatter never writes (a value type shared by reference, a class whose
    // metadata differs between records) need not be writable.
    return 0;
  }
  ReadResult again = TryRead(once);
  if (!again.graph) std::abort();  // we wrote something we cannot read
  if (Write(*again.graph) != once) std::abort();  // writing is not stable
  return 0;
}
