#pragma once
// The desktop's input scripts (tests, screenshots and benchmarks): events at
// given frames, read from a text file.
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace gw::render {

// One event a line: "FRAME key NAME down|up", "FRAME pointer X Y down|up",
// "FRAME mouse X Y [left|right] down|up", "FRAME move X Y", "FRAME wheel N",
// "FRAME quit", "FRAME shot NAME"; blank lines and lines starting with # are
// skipped. Game scenes also take "FRAME combo N" (a combo of N kills is on) and
// "FRAME result [HITS FIRES KILLS ZOMBIES MAXCOMBO]" (the game ends here, with
// those figures), so screenshots can show what a long game leads to.
enum class ScriptedKind { e_KEY, e_TOUCH, e_MOUSE, e_MOUSE_RIGHT, e_MOVE, e_WHEEL, e_QUIT, e_SHOT, e_COMMAND };

struct ScriptedEvent {
  int frame = 0;
  ScriptedKind kind = ScriptedKind::e_KEY;
  int wheel = 0;
  std::string name;  // of a shot
  int scancode = 0;
  glm::vec2 at{0.0f};
  bool down = false;
  std::vector<std::string> command;  // a game command instead of input
};

// Reads a script; false with `error` naming the file and line of the first bad line.
bool LoadScript(const std::string& path, std::vector<ScriptedEvent>& out, std::string& error);

}  // namespace gw::render
