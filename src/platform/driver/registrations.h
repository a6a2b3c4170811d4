#pragma once

#include <string>
#include <vector>

namespace gw {

// Content that registers itself (controllers and their handlers, scenes, prefabs,
// reflection roots) when a program starts, so the driver and the game know every scene
// without a central list. A source file adds one with
//
//   namespace { const bool kRegistered = gw::Registrations::Add("LobbyScene", [] {
//     gw::ControllerRegistry::Instance().Register<LobbyScene>("LobbyScene");
//     gw::UiHandlers::Register<LobbyScene>("OnPressWorldButton", &LobbyScene::OnPressWorldButton);
//   }); }
//
// and the program runs them all once with RunAll(). Programs link the core library
// whole (gravewick-sim does), so files nobody calls into are still linked.
class Registrations {
 public:
  using Fn = void (*)();
  static bool Add(const char* name, Fn fn);
  // Runs every registration not run yet, in name order (so the order never depends on
  // the link order).
  static void RunAll();
  static std::vector<std::string> Names();
};

}  // namespace gw
