#pragma once
// One Redis connection shared by every thread of an io_context, without a thread of
// its own: a caller's command goes into the outgoing buffer, and whatever gathered
// while the previous write was under way leaves in one write, so commands of many
// requests share Redis's system calls. Replies are read by whichever thread runs the
// read handler and handed to each caller in the order the commands were sent.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/redis_connection.h"

struct redisReader;

namespace gw::server {

class RedisPipeline {
 public:
  // The reply, or none with the reason (a lost link, an error reply).
  using Done = std::function<void(RedisReply reply, const std::string& strError)>;
  // Every reply of a batch in order (error replies among them), or none with the reason
  // the link failed.
  using DoneAll = std::function<void(std::vector<RedisReply> replies, const std::string& strError)>;
  RedisPipeline(boost::asio::io_context& ioc, const std::string& strUrl);
  ~RedisPipeline();
  RedisPipeline(const RedisPipeline&) = delete;
  RedisPipeline& operator=(const RedisPipeline&) = delete;

  // Sends args; done runs on one of the io_context's threads (or at once, on a
  // failed connect). A lost link, or one Redis leaves without a reply for REPLY_TIMEOUT,
  // fails what was sent on it; the next call connects again.
  void Call(const std::vector<std::string>& args, Done done);
  // Several commands sent together, answered by one call of done: a caller that needs
  // them all pays for one hand-over instead of one per command.
  void CallAll(const std::vector<std::vector<std::string>>& commands, DoneAll done);
  static constexpr std::chrono::seconds REPLY_TIMEOUT{5};

 private:
  struct Link;  // one TCP connection and what waits on it
  void Connect();  // under m_mutex
  void StartWrite();  // under m_mutex
  void StartRead(const std::shared_ptr<Link>& link);  // under m_mutex
  void WatchReplies(const std::shared_ptr<Link>& link);  // under m_mutex
  void Fail(const std::shared_ptr<Link>& link, const std::string& strError);

  boost::asio::io_context& m_ioc;
  RedisAddress m_address;
  std::mutex m_mutex;
  std::shared_ptr<Link> m_link;
};

}  // namespace gw::server
