// Feeds arbitrary bytes to the save decoder (MS-NRBF reader plus the account mapping).
// Whatever is accepted must encode, decode again and encode to the same bytes (bytes, not
// field equality, so a NaN float read from the input is no false alarm).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "account/save_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gw::DecodedSave first = gw::DecodeSave(std::span(data, size));
  if (!first) return 0;
  const auto bytes = gw::EncodeSave(*first.account);
  const gw::DecodedSave second = gw::DecodeSave(bytes);
  if (!second || gw::EncodeSave(*second.account) != bytes) std::abort();
  return 0;
}
