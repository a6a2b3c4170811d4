#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace gw {

// A list of callbacks that can be subscribed and unsubscribed by the token that
// Subscribe returned (the game subscribes at set-up and unsubscribes at scene end).
template <typename... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  int Subscribe(Handler handler) {
    m_Handlers.emplace_back(++m_nNextId, std::move(handler));
    return m_nNextId;
  }
  void Unsubscribe(int token) { std::erase_if(m_Handlers, [token](const auto& h) { return h.first == token; }); }
  void Clear() { m_Handlers.clear(); }
  std::size_t Count() const { return m_Handlers.size(); }
  void Invoke(Args... args) const {
    // A copy, so a handler may unsubscribe (itself or others) while being called.
    const auto handlers = m_Handlers;
    for (const auto& h : handlers) h.second(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> m_Handlers;
  int m_nNextId = 0;
};

}  // namespace gw
