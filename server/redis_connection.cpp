/*
 * Sends commands to Redis over one hiredis connection and hands back owned replies. Command and
 * LoadScript go through Pipeline, which reconnects first if the link is missing or broken. Connect
 * in turn logs in and selects the database through Command. Errors surface as std::runtime_error.
 * Nothing here locks, so threads must not share a connection without their own locking.
 */
#include "server/redis_connection.h"

#include <hiredis/hiredis.h>

#include <stdexcept>

#include "server/query.h"

namespace gw::server {

void RedisReplyFree::operator()(redisReply* r) const { freeReplyObject(r); }

// Peels parts off in a fixed order: login, database, port, and what remains is the host. The login
// goes first, split at the last '@', so a password may itself hold '/', ':' or '@'. From
// HOST:6380/2 the database 2 is cut off, then port 6380.
RedisAddress::RedisAddress(const std::string& strUrl) {
  const std::string prefix = "redis://";
  if (strUrl.rfind(prefix, 0) != 0) throw std::runtime_error("--redis: expected redis://HOST:PORT[/DB]");
  std::string rest = strUrl.substr(prefix.size());
  if (auto at = rest.rfind('@'); at != std::string::npos) {
    std::string auth = rest.substr(0, at);
    // Text before the first colon is dropped; without a colon the whole login part is the
    // password.
    strPassword = auth.substr(auth.find(':') == std::string::npos ? 0 : auth.find(':') + 1);
    rest = rest.substr(at + 1);
  }
  if (auto slash = rest.find('/'); slash != std::string::npos) {
    auto db = ParseInteger(rest.substr(slash + 1), 0, 1000);
    if (!db) throw std::runtime_error("--redis: bad database number");
    nDb = static_cast<int>(*db);
    rest = rest.substr(0, slash);
  }
  if (auto colon = rest.rfind(':'); colon != std::string::npos) {
    auto port = ParseInteger(rest.substr(colon + 1), 1, 65535);
    if (!port) throw std::runtime_error("--redis: bad port");
    nPort = static_cast<int>(*port);
    rest = rest.substr(0, colon);
  }
  strHost = rest.empty() ? "127.0.0.1" : rest;
}

RedisConnection::RedisConnection(const std::string& strUrl) : m_address(strUrl) { Connect(); }

RedisConnection::~RedisConnection() {
  if (m_ctx) redisFree(m_ctx);
}

void RedisConnection::Connect() {
  if (m_ctx) redisFree(m_ctx);
  timeval timeout{2, 0};
  m_ctx = redisConnectWithTimeout(m_address.strHost.c_str(), m_address.nPort, timeout);
  if (!m_ctx || m_ctx->err) {
    std::string message = m_ctx ? m_ctx->errstr : "out of memory";
    if (m_ctx) redisFree(m_ctx);
    m_ctx = nullptr;
    throw std::runtime_error("cannot connect to Redis: " + message);
  }
  redisSetTimeout(m_ctx, timeval{5, 0});
  // This calls back into Pipeline, which does not connect again because m_ctx is already set and
  // free of errors. AUTH must come before SELECT, which a server that requires a password would
  // refuse.
  if (!m_address.strPassword.empty()) Command({"AUTH", m_address.strPassword});
  if (m_address.nDb != 0) Command({"SELECT", std::to_string(m_address.nDb)});
}

std::vector<RedisReply> RedisConnection::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  if (!m_ctx || m_ctx->err) Connect();  // a broken link is replaced before the next use
  for (const auto& args : commands) {
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lens.push_back(a.size());
    }
    // Only queues the command in hiredis's output buffer, copying the arguments; the first
    // redisGetReply below sends the batch.
    redisAppendCommandArgv(m_ctx, static_cast<int>(argv.size()), argv.data(), lens.data());
  }
  std::vector<RedisReply> replies;
  replies.reserve(commands.size());
  std::string firstError;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    if (redisGetReply(m_ctx, &raw) != REDIS_OK || raw == nullptr) {
      // The link is out of step now; the next call starts a fresh one.
      std::string message = m_ctx->errstr;
      redisFree(m_ctx);
      m_ctx = nullptr;
      throw std::runtime_error("Redis: " + message);
    }
    RedisReply reply(static_cast<redisReply*>(raw));
    // An error reply does not stop the loop: the remaining replies must still be read, or the next
    // call would receive them as its own. The first error is thrown after the loop, and the other
    // commands have still run.
    if (reply->type == REDIS_REPLY_ERROR && firstError.empty()) firstError.assign(reply->str, reply->len);
    replies.push_back(std::move(reply));
  }
  if (!firstError.empty()) throw std::runtime_error("Redis: " + firstError);
  return replies;
}

RedisReply RedisConnection::Command(const std::vector<std::string>& args) {
  auto replies = Pipeline({args});
  return std::move(replies.front());
}

std::string RedisConnection::LoadScript(const std::string& strScript) {
  RedisReply r = Command({"SCRIPT", "LOAD", strScript});
  return std::string(r->str, r->len);
}

}  // namespace gw::server
