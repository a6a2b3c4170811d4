/*
 * Turns a text script into ScriptedEvent values, one for each line that is neither empty nor a #
 * line. LoadScript reads the frame and the kind, then the kind's branch reads the rest. Shots,
 * moves, wheel turns, quits and game commands are checked and stored in their own branches, while
 * keys, pointer and mouse share the down/up check at the foot of the loop. Events keep the order
 * of the file.
 */
#include "render/app/input_script.h"

#include "render/input/key_bindings.h"

#include <fstream>
#include <sstream>

namespace gw::render {
namespace {

// Collects the kind and the words after it into e.command, then checks their count and form:
// "combo 50" becomes {"combo", "50"}. It reads the stream until it fails, so the caller tests the
// stream beforehand.
bool ParseCommand(const std::string& kind, std::istringstream& words, ScriptedEvent& e) {
  e.command = {kind};
  std::string w;
  while (words >> w) e.command.push_back(w);
  const auto numbers = [&](size_t from) {
    for (size_t i = from; i < e.command.size(); ++i) {
      const std::string& n = e.command[i];
      // Digits only, so signs are refused, and at most nine of them: 999999999 still fits a 32-bit
      // int.
      if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return false;
    }
    return true;
  };
  if (kind == "combo") return e.command.size() == 2 && numbers(1);
  return (e.command.size() == 1 || e.command.size() == 6) && numbers(1);
}

}  // namespace

// Appends to out without clearing it; after a bad line the events read before it stay there.
bool LoadScript(const std::string& path, std::vector<ScriptedEvent>& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the input script";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ScriptedEvent e;
    std::string kind, state;
    // A frame that is not a number fails the stream and leaves kind empty, so such a line ends in
    // the unknown-kind error below.
    words >> e.frame >> kind;
    if (kind == "key") {
      std::string name;
      words >> name >> state;
      e.scancode = ScancodeFromName(name);
      if (e.scancode == 0) {
        error = path + ":" + std::to_string(number) + ": unknown key '" + name + "'";
        return false;
      }
    } else if (kind == "pointer") {
      e.kind = ScriptedKind::e_TOUCH;
      words >> e.at.x >> e.at.y >> state;
    } else if (kind == "mouse") {
      // FRAME mouse X Y [right] down|up
      e.kind = ScriptedKind::e_MOUSE;
      words >> e.at.x >> e.at.y >> state;
      if (state == "right" || state == "left") {
        if (state == "right") e.kind = ScriptedKind::e_MOUSE_RIGHT;
        words >> state;
      }
    } else if (kind == "shot") {
      // FRAME shot NAME: a PNG of that frame beside the screenshot, and the game's state.
      e.kind = ScriptedKind::e_SHOT;
      words >> e.name;
      if (e.name.empty() || e.frame < 0 || e.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
        error = path + ":" + std::to_string(number) + ": expected FRAME shot NAME (letters, digits, - and _)";
        return false;
      }
      out.push_back(e);
      continue;
    } else if (kind == "move" || kind == "wheel" || kind == "quit") {
      if (kind == "move") words >> e.at.x >> e.at.y;
      if (kind == "wheel") words >> e.wheel;
      e.kind = kind == "move" ? ScriptedKind::e_MOVE : kind == "wheel" ? ScriptedKind::e_WHEEL : ScriptedKind::e_QUIT;
      std::string extra;
      // The stream is tested before extra is read, because on a good line that last read is the
      // one that fails.
      if (!words || e.frame < 0 || (words >> extra)) {
        error = path + ":" + std::to_string(number) + ": expected FRAME move X Y, FRAME wheel N or FRAME quit";
        return false;
      }
      out.push_back(e);
      continue;
    } else if (kind == "combo" || kind == "result") {
      e.kind = ScriptedKind::e_COMMAND;
      if (!words || e.frame < 0 || !ParseCommand(kind, words, e)) {
        error = path + ":" + std::to_string(number) + ": expected FRAME combo N or FRAME result [HITS FIRES KILLS ZOMBIES MAXCOMBO]";
        return false;
      }
      out.push_back(e);
      continue;
    } else {
      error = path + ":" + std::to_string(number) +
              ": expected 'key', 'pointer', 'mouse', 'move', 'wheel', 'quit', 'shot', 'combo' or 'result'";
      return false;
    }
    if (!words || (state != "down" && state != "up") || e.frame < 0) {
      error = path + ":" + std::to_string(number) +
              ": expected FRAME key NAME down|up, FRAME pointer X Y down|up or FRAME mouse X Y [right] down|up";
      return false;
    }
    e.down = state == "down";
    out.push_back(e);
  }
  return true;
}

}  // namespace gw::render
