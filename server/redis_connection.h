#pragma once
// A thin owner of one hiredis connection. Commands are sent as argument vectors,
// so no value is ever parsed as part of a command.
#include <memory>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace gw::server {

struct RedisReplyFree {
  void operator()(redisReply* r) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyFree>;

// Where a Redis is and how to log in: redis://[:PASSWORD@]HOST:PORT[/DB]. Throws
// std::runtime_error on a malformed address.
struct RedisAddress {
  explicit RedisAddress(const std::string& strUrl);
  std::string strHost;
  int nPort = 6379;
  std::string strPassword;
  int nDb = 0;
};

class RedisConnection {
 public:
  // strUrl: redis://[:PASSWORD@]HOST:PORT[/DB]. Throws std::runtime_error on failure.
  explicit RedisConnection(const std::string& strUrl);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // One command; throws on a transport error or an error reply.
  RedisReply Command(const std::vector<std::string>& args);
  // Several commands in one round trip; replies in order.
  std::vector<RedisReply> Pipeline(const std::vector<std::vector<std::string>>& commands);
  // Loads a Lua script and returns its SHA1 for EVALSHA.
  std::string LoadScript(const std::string& strScript);

 private:
  void Connect();
  RedisAddress m_address;
  redisContext* m_ctx = nullptr;
};

}  // namespace gw::server
