#pragma once
// Hands items from many threads to one consumer without a lock on the way in: a
// push is one compare-and-swap on a list head, and the consumer takes the whole list
// at once. A lock guarded queue made every request thread queue behind the others,
// and behind one preempted while holding it. Only a consumer that found nothing and
// went to sleep costs its producers a lock and a wake.
#include <atomic>
#include <chrono>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace gw::server {

// Node must have a `Node* pNext` member, left to the hand-over.
template <class Node>
class HandOver {
 public:
  HandOver() = default;
  HandOver(const HandOver&) = delete;
  HandOver& operator=(const HandOver&) = delete;
  ~HandOver() {
    std::vector<std::unique_ptr<Node>> left;
    TakeAll(left);
  }

  void Push(std::unique_ptr<Node> node) {
    Node* n = node.release();
    n->pNext = m_head.load(std::memory_order_relaxed);
    while (!m_head.compare_exchange_weak(n->pNext, n, std::memory_order_seq_cst, std::memory_order_relaxed)) {
    }
    // Read after the push (both sequentially consistent), so either the consumer saw the
    // item before it slept or this sees it asleep; of the producers that see it asleep,
    // one wakes it.
    if (m_bSleeping.load(std::memory_order_seq_cst) && m_bSleeping.exchange(false, std::memory_order_seq_cst)) Wake();
  }

  // Appends everything pushed so far to out, oldest first; returns how many.
  std::size_t TakeAll(std::vector<std::unique_ptr<Node>>& out) {
    Node* n = m_head.exchange(nullptr, std::memory_order_acquire);
    const std::size_t first = out.size();
    for (; n != nullptr; n = n->pNext) out.emplace_back(n);
    // The list is newest first.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    for (std::size_t i = first; i < out.size(); ++i) out[i]->pNext = nullptr;
    return out.size() - first;
  }

  bool Empty() const { return m_head.load(std::memory_order_seq_cst) == nullptr; }

  // Sleeps until something is pushed, Wake() is called with stop() true, or the time
  // passes; returns whether something waits.
  template <class Stop>
  bool WaitFor(std::chrono::steady_clock::duration timeout, Stop stop) {
    if (!Empty()) return true;
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(m_mutex);
    for (;;) {
      // Set again after every wake: the producer that woke this one cleared it.
      m_bSleeping.store(true, std::memory_order_seq_cst);
      if (!Empty() || stop()) break;
      if (m_cv.wait_until(lock, until) == std::cv_status::timeout) break;
    }
    m_bSleeping.store(false, std::memory_order_relaxed);
    return !Empty();
  }

  // Wakes a sleeping consumer, so it looks at its stop condition again.
  void Wake() {
    std::lock_guard lock(m_mutex);
    m_cv.notify_one();
  }

 private:
  std::atomic<Node*> m_head{nullptr};
  std::atomic<bool> m_bSleeping{false};
  std::mutex m_mutex;
  std::condition_variable m_cv;
};

}  // namespace gw::server
