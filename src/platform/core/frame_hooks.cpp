#include "platform/core/frame_hooks.h"

#include <algorithm>

namespace gw {

FrameHookId FrameHooks::Add(FramePhase phase, std::string name, FrameHook hook) {
  const FrameHookId id = m_nextId++;
  m_entries.push_back(Entry{id, phase, std::move(name), std::move(hook), false});
  return id;
}

bool FrameHooks::Remove(FrameHookId id) {
  for (auto& e : m_entries) {
    if (e.id == id && !e.removed) {
      e.removed = true;
      return true;
    }
  }
  return false;
}

void FrameHooks::Run(FramePhase phase, World& world) {
  ++m_running;
  // Index loop: a hook may add hooks (they run from the next frame on: the size is fixed
  // here) or remove them (skipped through the flag).
  const std::size_t count = m_entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (m_entries[i].removed || m_entries[i].phase != phase) continue;
    FrameHook hook = m_entries[i].hook;  // a copy: the vector may grow during the call
    hook(world);
  }
  --m_running;
  if (m_running == 0) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.removed; }),
                    m_entries.end());
  }
}

std::size_t FrameHooks::size() const {
  return static_cast<std::size_t>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

}  // namespace gw
