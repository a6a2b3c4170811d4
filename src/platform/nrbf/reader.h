#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/nrbf/graph.h"

namespace gw::nrbf {

// Bounds for reading untrusted input. The defaults are far above what a save file
// needs (a full account is about ten kilobytes) and far below what could hurt.
// With the defaults the graph of the worst stream stays well under 100 MB.
struct ReadLimits {
  std::size_t nMaxBytes = 8u << 20;        // whole stream
  std::size_t nMaxDepth = 64;              // inline nesting (value types inside values)
  std::size_t nMaxRecords = 1u << 18;      // object records of every kind
  std::size_t nMaxElements = 1u << 18;     // array elements over all arrays (null runs count)
  std::size_t nMaxMembers = 1u << 12;      // members of one class
  std::size_t nMaxStringBytes = 1u << 20;  // one length-prefixed string
};

// The stream is malformed; Offset() is the byte where the fault was found.
class ParseError : public std::runtime_error {
 public:
  ParseError(std::size_t nOffset, const std::string& strWhat);
  std::size_t Offset() const { return m_nOffset; }

 private:
  std::size_t m_nOffset;
};

// Reads a whole stream into a graph whose root is the header's root object. Throws
// ParseError for anything it cannot vouch for: never crashes, loops or allocates
// beyond the limits.
Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

struct ReadResult {
  std::optional<Graph> graph;
  std::string strError;  // "offset N: what", empty on success
  std::size_t nErrorOffset = 0;
};

// The same without exceptions.
ReadResult TryRead(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace gw::nrbf
