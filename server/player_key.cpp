#include "server/player_key.h"

#include <openssl/evp.h>

#include <array>

namespace gw::server {

namespace {

std::string Sha256Hex(std::string_view strPrefix, std::string_view strText, std::size_t nDigits) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  EVP_DigestUpdate(ctx, strPrefix.data(), strPrefix.size());
  EVP_DigestUpdate(ctx, strText.data(), strText.size());
  EVP_DigestFinal_ex(ctx, digest.data(), &length);
  EVP_MD_CTX_free(ctx);
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(nDigits);
  for (unsigned int i = 0; i < length && out.size() < nDigits; ++i) {
    out.push_back(HEX[digest[i] >> 4]);
    out.push_back(HEX[digest[i] & 15]);
  }
  return out;
}

}  // namespace

// Different prefixes keep the log hash from being a piece of the stored key.
std::string PlayerKey(std::string_view strDeviceId) { return Sha256Hex("gravewick-player:", strDeviceId, 64); }
std::string LogHash(std::string_view strDeviceId) { return Sha256Hex("gravewick-log:", strDeviceId, 12); }

}  // namespace gw::server
