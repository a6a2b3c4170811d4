/*
 * Builds the request prefix, so that "base", "base/" and "base//" all give "base/gravewick/".
 */
#include "data/constants.h"

namespace gw::Protocol {

std::string URL(std::string_view baseUrl) {
  std::string out(baseUrl);
  while (!out.empty() && out.back() == '/') out.pop_back();
  out += '/';
  out += URL_SEGMENT;
  return out;
}

}  // namespace gw::Protocol
