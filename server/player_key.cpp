#include "server/player_key.h"

#include <openssl/evp.h>

#include <array>

namespace gw::server {

namespace {

std::string Sha256Hex(std::string_view strPrefix, std::string_view strText, std::size_t nDigits) {
  // Fetching the digest once and keeping one context per thread avoids OpenSSL's
  // global lookups on every request.
  static EVP_MD* s_sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  struct Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
  };
  thread_local Context t_context;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestInit_ex(t_context.ctx, s_sha256, nullptr);
  EVP_DigestUpdate(t_context.ctx, strPrefix.data(), strPrefix.size());
  EVP_DigestUpdate(t_context.ctx, strText.data(), strText.size());
  EVP_DigestFinal_ex(t_context.ctx, digest.data(), &length);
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
