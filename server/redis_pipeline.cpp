/*
 * Queues Redis commands from many callers on one shared connection and matches replies to them
 * purely by position. CallAll appends the commands to the link's outgoing buffer and a waiter to
 * its queue, then posts a flush; StartWrite sends the buffer and repeats while more has gathered,
 * and StartRead's handler fills the front waiter and runs its callback. A link that breaks, falls
 * out of step or stays silent goes to Fail, which answers every waiter left, and the next call
 * opens a new one. Callbacks run with m_mutex released, since they may call in again.
 */
#include "server/redis_pipeline.h"

#include <hiredis/hiredis.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>

#include <stdexcept>

namespace gw::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// Pending reads, writes and timer waits hold the link by shared_ptr, so its buffers outlive them.
// bFailed is never cleared: a failed link is replaced, not reopened.
struct RedisPipeline::Link {
  explicit Link(net::io_context& ioc) : socket(ioc), timer(ioc), reader(redisReaderCreate()) {}
  ~Link() { redisReaderFree(reader); }
  tcp::socket socket;
  net::steady_timer timer;  // armed while replies are awaited
  bool bWatching = false;
  std::chrono::steady_clock::time_point tLastReply;  // or when the wait began
  redisReader* reader;
  std::string outgoing;  // gathered while a write is under way
  std::string writing;   // the buffer of the write under way
  bool bWriting = false;
  bool bFlushPosted = false;  // a write is due once the threads are done with what they run now
  bool bFailed = false;
  struct Waiter {
    // Must equal the number of commands appended for the call; one off, and every later reply goes
    // to the wrong caller.
    std::size_t nReplies = 1;
    std::vector<RedisReply> replies;  // gathered until all nReplies came
    DoneAll done;
  };
  std::deque<Waiter> waiting;  // one per call sent or gathered, in order
  char incoming[16384];
};

namespace {

// A command in Redis's protocol: arguments are counted bytes, never parsed.
void AppendCommand(std::string& out, const std::vector<std::string>& args) {
  // {"SELECT", "2"} becomes *2\r\n$6\r\nSELECT\r\n$1\r\n2\r\n; the sizes count bytes, so an
  // argument may itself hold line breaks.
  out += '*';
  out += std::to_string(args.size());
  out += "\r\n";
  for (const std::string& a : args) {
    out += '$';
    out += std::to_string(a.size());
    out += "\r\n";
    out += a;
    out += "\r\n";
  }
}

}  // namespace

RedisPipeline::RedisPipeline(net::io_context& ioc, const std::string& strUrl) : m_ioc(ioc), m_address(strUrl) {}

// The io_context must no longer run handlers by now, since they reach m_mutex through this. Calls
// still waiting are not answered here.
RedisPipeline::~RedisPipeline() {
  std::lock_guard lock(m_mutex);
  if (m_link) {
    boost::system::error_code ignored;
    m_link->socket.close(ignored);
    m_link->timer.cancel();
  }
}

void RedisPipeline::Connect() {
  auto link = std::make_shared<Link>(m_ioc);
  if (!link->reader) throw std::runtime_error("Redis: out of memory");
  tcp::resolver resolver(m_ioc);
  boost::system::error_code ec;
  auto endpoints = resolver.resolve(m_address.strHost, std::to_string(m_address.nPort), ec);
  if (!ec) net::connect(link->socket, endpoints, ec);
  if (ec) throw std::runtime_error("cannot connect to Redis: " + ec.message());
  link->socket.set_option(tcp::no_delay(true), ec);
  // The log-in goes first on the link; a refusal shows in the replies that follow it.
  auto ignore = [](std::vector<RedisReply>, const std::string&) {};
  if (!m_address.strPassword.empty()) {
    AppendCommand(link->outgoing, {"AUTH", m_address.strPassword});
    link->waiting.push_back({1, {}, ignore});
  }
  if (m_address.nDb != 0) {
    AppendCommand(link->outgoing, {"SELECT", std::to_string(m_address.nDb)});
    link->waiting.push_back({1, {}, ignore});
  }
  // Set only once connected: after a throw above, m_link is still empty or failed, so the next
  // call tries again.
  m_link = link;
  StartRead(link);
}

void RedisPipeline::Call(const std::vector<std::string>& args, Done done) {
  CallAll({args}, [done = std::move(done)](std::vector<RedisReply> replies, const std::string& strError) {
    if (replies.empty()) return done(nullptr, strError);
    // An error reply counts as a failure here, with Redis's own text as the reason; CallAll hands
    // such replies on, because the rest of the batch may have succeeded.
    if (replies.front()->type == REDIS_REPLY_ERROR) {
      return done(nullptr, "Redis: " + std::string(replies.front()->str, replies.front()->len));
    }
    done(std::move(replies.front()), {});
  });
}

void RedisPipeline::CallAll(const std::vector<std::vector<std::string>>& commands, DoneAll done) {
  if (commands.empty()) return done({}, {});
  std::unique_lock lock(m_mutex);
  if (!m_link || m_link->bFailed) {
    try {
      Connect();
    } catch (const std::exception& e) {
      lock.unlock();
      done({}, e.what());
      return;
    }
  }
  for (const auto& args : commands) AppendCommand(m_link->outgoing, args);
  if (m_link->waiting.empty()) m_link->tLastReply = std::chrono::steady_clock::now();
  m_link->waiting.push_back({commands.size(), {}, std::move(done)});
  m_link->waiting.back().replies.reserve(commands.size());
  if (!m_link->bWatching) WatchReplies(m_link);
  // Nothing more to start: the write under way looks at outgoing again when it ends, and a posted
  // flush takes whatever is there when it runs.
  if (m_link->bWriting || m_link->bFlushPosted) return;
  // Not written at once: the commands other requests add meanwhile (the replies of one
  // read from Redis send the next commands of many requests) leave in the same write,
  // so Redis and this instance spend one system call on all of them.
  m_link->bFlushPosted = true;
  net::post(m_ioc, [this, link = m_link] {
    std::lock_guard lock(m_mutex);
    link->bFlushPosted = false;
    // The link may have failed and been replaced since the post; StartWrite works on m_link, so it
    // must not run on behalf of an old one.
    if (link == m_link && !link->bFailed && !link->bWriting && !link->outgoing.empty()) StartWrite();
  });
}

void RedisPipeline::StartWrite() {
  auto link = m_link;
  link->bWriting = true;
  link->writing.clear();
  // The buffer being sent must not change until the write ends, so new commands go into the other
  // string. The swap also hands the old capacity back to outgoing.
  link->writing.swap(link->outgoing);
  net::async_write(link->socket, net::buffer(link->writing), [this, link](boost::system::error_code ec, std::size_t) {
    if (ec) return Fail(link, "Redis: " + ec.message());
    std::lock_guard lock(m_mutex);
    if (link->bFailed) return;
    if (link->outgoing.empty()) {
      link->bWriting = false;
    } else {
      StartWrite();
    }
  });
}

void RedisPipeline::StartRead(const std::shared_ptr<Link>& link) {
  link->socket.async_read_some(net::buffer(link->incoming), [this, link](boost::system::error_code ec, std::size_t n) {
    if (ec) return Fail(link, "Redis: " + ec.message());
    std::vector<Link::Waiter> ready;
    {
      std::lock_guard lock(m_mutex);
      if (link->bFailed) return;
      if (redisReaderFeed(link->reader, link->incoming, n) != REDIS_OK) {
        link->bFailed = true;
      } else {
        for (;;) {
          void* raw = nullptr;
          if (redisReaderGetReply(link->reader, &raw) != REDIS_OK) {
            link->bFailed = true;
            break;
          }
          if (raw == nullptr) break;
          RedisReply reply(static_cast<redisReply*>(raw));
          if (link->waiting.empty()) {  // a reply nobody asked for: out of step
            link->bFailed = true;
            break;
          }
          Link::Waiter& front = link->waiting.front();
          front.replies.push_back(std::move(reply));
          if (front.replies.size() == front.nReplies) {
            ready.push_back(std::move(front));
            link->waiting.pop_front();
          }
        }
        // Only a completed call restarts the timeout; a batch that has part of its replies does
        // not.
        if (!ready.empty()) link->tLastReply = std::chrono::steady_clock::now();
      }
      // Reading resumes before the callbacks below run, so with several threads on the io_context
      // those of a later read may overlap them.
      if (!link->bFailed) StartRead(link);
    }
    for (Link::Waiter& w : ready) w.done(std::move(w.replies), {});
    if (link->bFailed) Fail(link, "Redis: unreadable reply");
  });
}

// Looks once a second instead of resetting a timer per command, so silence is noticed between 5
// and about 6 seconds after tLastReply. The watch ends when nothing is waiting, and CallAll starts
// it again.
void RedisPipeline::WatchReplies(const std::shared_ptr<Link>& link) {
  link->bWatching = true;
  link->timer.expires_after(std::chrono::seconds(1));
  link->timer.async_wait([this, link](boost::system::error_code ec) {
    std::unique_lock lock(m_mutex);
    if (ec || link->bFailed || link->waiting.empty()) {
      link->bWatching = false;
      return;
    }
    if (std::chrono::steady_clock::now() - link->tLastReply < REPLY_TIMEOUT) return WatchReplies(link);
    link->bWatching = false;
    lock.unlock();
    Fail(link, "Redis: no reply in " + std::to_string(REPLY_TIMEOUT.count()) + " s");
  });
}

void RedisPipeline::Fail(const std::shared_ptr<Link>& link, const std::string& strError) {
  std::deque<Link::Waiter> waiting;
  {
    std::lock_guard lock(m_mutex);
    link->bFailed = true;
    boost::system::error_code ignored;
    // Closing ends the pending read and write with an error, and their handlers may call Fail
    // again. The swap below leaves them an empty queue, so no callback runs twice.
    link->socket.close(ignored);
    link->timer.cancel();
    waiting.swap(link->waiting);
  }
  for (Link::Waiter& w : waiting) w.done({}, strError);
}

}  // namespace gw::server
