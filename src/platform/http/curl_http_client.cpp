/*
 * Runs HTTP GETs on one libcurl multi handle, driven entirely by the caller's polling. Get pairs
 * an easy handle with a heap-allocated Transfer and registers both in m_Transfers; Poll advances
 * the transfers, while WriteBody gathers reply bytes into the Transfer. When libcurl reports a
 * transfer finished, Poll turns the outcome into a status, body and error on the shared request,
 * then frees the pair. Requests that could not start wait in m_Failed for the next Poll.
 */
#include "platform/http/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>

namespace gw {

struct CurlHttpClient::Transfer {
  HttpRequestPtr request;
  std::string strBody;
  std::size_t nMaxBytes = 0;
  bool bTooLarge = false;
  char szError[CURL_ERROR_SIZE] = {};
};

namespace {

std::size_t WriteBody(char* pData, std::size_t nSize, std::size_t nCount, void* pUser) {
  auto* transfer = static_cast<CurlHttpClient::Transfer*>(pUser);
  const std::size_t nBytes = nSize * nCount;
  // Counts the bytes actually delivered, so a reply that announces no length is bounded too. With
  // a limit of 65536, 60000 held plus 6000 new aborts, while a total of exactly 65536 passes.
  if (transfer->strBody.size() + nBytes > transfer->nMaxBytes) {
    transfer->bTooLarge = true;
    return 0;  // makes libcurl abort the transfer with a write error
  }
  transfer->strBody.append(pData, nBytes);
  return nBytes;
}

void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : m_Options(std::move(options)) {
  GlobalInitOnce();
  m_pMulti = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Easy handles must leave the multi handle before either is cleaned up. Requests still in flight
  // are dropped without Complete, so their handles stay pending.
  for (auto& [easy, transfer] : m_Transfers) {
    curl_multi_remove_handle(m_pMulti, easy);
    curl_easy_cleanup(easy);
    delete transfer;
  }
  if (m_pMulti != nullptr) curl_multi_cleanup(m_pMulti);
}

HttpRequestPtr CurlHttpClient::Get(const std::string& strUrl) {
  auto request = std::make_shared<HttpRequest>(m_nNextID++, strUrl);
  CURL* easy = m_pMulti != nullptr ? curl_easy_init() : nullptr;
  if (easy == nullptr) {
    m_Failed.emplace_back(request, "could not start the transfer");
    return request;
  }
  auto* transfer = new Transfer;
  transfer->request = request;
  transfer->nMaxBytes = m_Options.nMaxReplyBytes;

  curl_easy_setopt(easy, CURLOPT_URL, strUrl.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, m_Options.nConnectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, m_Options.nTotalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(m_Options.nMaxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, m_Options.strUserAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
  // libcurl keeps the raw pointers to the Transfer and its error buffer, so it must stay at one
  // address until the easy handle is cleaned up.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->szError);

  if (curl_multi_add_handle(m_pMulti, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    delete transfer;
    m_Failed.emplace_back(request, "could not start the transfer");
    return request;
  }
  m_Transfers.emplace(easy, transfer);
  return request;
}

void CurlHttpClient::Poll() {
  for (auto& [request, strError] : m_Failed) request->Complete(0, {}, strError);
  m_Failed.clear();
  if (m_pMulti == nullptr || m_Transfers.empty()) return;

  int nRunning = 0;
  curl_multi_perform(m_pMulti, &nRunning);

  int nQueued = 0;
  while (CURLMsg* msg = curl_multi_info_read(m_pMulti, &nQueued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    // Copied out now because the message is no longer valid once its handle is removed from the
    // multi handle.
    const CURLcode result = msg->data.result;
    auto it = m_Transfers.find(easy);
    if (it == m_Transfers.end()) continue;
    Transfer* transfer = it->second;

    long nStatus = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &nStatus);
    std::string strError;
    // Tested first because an abort by WriteBody surfaces as a generic write error, which would
    // hide the real reason.
    if (transfer->bTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      strError = "reply larger than " + std::to_string(m_Options.nMaxReplyBytes) + " bytes";
    } else if (result != CURLE_OK) {
      strError = transfer->szError[0] != '\0' ? transfer->szError : curl_easy_strerror(result);
    } else if (nStatus < 200 || nStatus > 299) {
      strError = "HTTP " + std::to_string(nStatus);
    }
    transfer->request->Complete(static_cast<int>(nStatus), std::move(transfer->strBody),
                                std::move(strError));

    curl_multi_remove_handle(m_pMulti, easy);
    curl_easy_cleanup(easy);
    delete transfer;
    m_Transfers.erase(it);
  }
}

}  // namespace gw
