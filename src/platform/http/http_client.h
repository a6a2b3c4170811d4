#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gw {

// One GET in flight or finished. The client fills it in during Poll(); the caller only
// reads it. Dropping the last caller handle does not abort the transfer: a report that
// has been handed to the client still reaches the server, its reply is simply unread.
class HttpRequest {
 public:
  enum class State { e_PENDING, e_DONE };

  explicit HttpRequest(std::uint64_t nID, std::string strUrl)
      : m_nID(nID), m_strUrl(std::move(strUrl)) {}

  std::uint64_t ID() const { return m_nID; }
  const std::string& Url() const { return m_strUrl; }
  bool IsDone() const { return m_eState == State::e_DONE; }
  // Transport succeeded and the server answered with a 2xx status.
  bool Succeeded() const { return IsDone() && m_strError.empty(); }
  // HTTP status code, 0 when no response was received.
  int Status() const { return m_nStatus; }
  const std::string& Body() const { return m_strBody; }
  // Empty on success; otherwise a short description ("connection refused", "HTTP 500").
  const std::string& Error() const { return m_strError; }

  // Used by client implementations to finish the request.
  void Complete(int nStatus, std::string strBody, std::string strError);

 private:
  std::uint64_t m_nID;
  std::string m_strUrl;
  State m_eState = State::e_PENDING;
  int m_nStatus = 0;
  std::string m_strBody;
  std::string m_strError;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// Non-blocking HTTP GET with a text reply. Get() only queues the request; Poll(), called
// once per frame from the main thread, moves transfers forward and completes requests.
// Nothing here blocks and nothing calls back: callers look at their handles.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpRequestPtr Get(const std::string& strUrl) = 0;
  virtual void Poll() = 0;
  // Requests handed over and not yet completed.
  virtual std::size_t PendingCount() const = 0;
};

// A client for a build whose server link is switched off: every request fails at the
// next poll with the error "server link is off", so the game behaves as if offline.
class OfflineHttpClient : public HttpClient {
 public:
  HttpRequestPtr Get(const std::string& strUrl) override;
  void Poll() override;
  std::size_t PendingCount() const override { return m_Pending.size(); }

 private:
  std::uint64_t m_nNextID = 1;
  std::vector<HttpRequestPtr> m_Pending;
};

}  // namespace gw
