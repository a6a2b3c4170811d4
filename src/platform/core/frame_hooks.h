#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gw {

class World;

// Fixed points of every frame where services (UI and input dispatch, the HTTP poll,
// adverts, the automation driver) run without the core knowing them.
enum class FramePhase {
  FrameBegin,    // after the clock has advanced, before any Start
  BeforeUpdate,  // after Start, right before the behaviours' Update (input/UI dispatch)
  AfterUpdate,   // after every Update and the animators, before physics
  AfterPhysics,  // after the contact and trigger callbacks, before destruction
  FrameEnd,      // after destruction and a scene change: the frame is complete
};

using FrameHookId = std::uint64_t;
using FrameHook = std::function<void(World&)>;

// The hooks of one world, run in the order they were added within each phase.
class FrameHooks {
 public:
  FrameHookId Add(FramePhase phase, std::string name, FrameHook hook);
  // Removing a hook while hooks run is safe; it does not run again.
  bool Remove(FrameHookId id);
  void Run(FramePhase phase, World& world);
  std::size_t size() const;

 private:
  struct Entry {
    FrameHookId id;
    FramePhase phase;
    std::string name;
    FrameHook hook;
    bool removed;
  };
  std::vector<Entry> m_entries;
  FrameHookId m_nextId = 1;
  int m_running = 0;
};

}  // namespace gw
