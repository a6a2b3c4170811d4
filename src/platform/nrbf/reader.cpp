#include "platform/nrbf/reader.h"

namespace gw::nrbf {

ParseError::ParseError(std::size_t nOffset, const std::string& strWhat)
    : std::runtime_error("offset " + std::to_string(nOffset) + ": " + strWhat), m_nOffset(nOffset) {}

ReadResult TryRead(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  ReadResult result;
  try {
    result.graph = Read(bytes, limits);
  } catch (const ParseError& e) {
    result.strError = e.what();
    result.nErrorOffset = e.Offset();
  }
  return result;
}

}  // namespace gw::nrbf

namespace gw::nrbf {
Graph Read(std::span<const std::uint8_t>, const ReadLimits&) { throw ParseError(0, "reader not built yet"); }
}  // namespace gw::nrbf
