/*
 * Moves the desktop settings between memory and a TOML file. Load parses the text once, then lays
 * each valid value over what the object already holds, so an absent or rejected entry keeps its
 * current value. Save goes the other way: it parses the file already there, replaces its own
 * tables in that document and swaps the result in through a temporary file. Both report problems
 * through strings and leave the logging to the caller.
 */
#include "render/app/desktop_settings.h"

#include <SDL.h>
#include <toml++/toml.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace gw::render {
namespace {

// False when the file cannot be opened, which both callers treat as there being no file yet.
// `text` is then left alone.
bool ReadText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Gives "file:line", the prefix of each warning about a bad value, so the player can find the
// entry.
std::string Where(const std::filesystem::path& file, const toml::node& node) {
  return file.string() + ":" + std::to_string(node.source().begin.line);
}

}  // namespace

std::filesystem::path DesktopSettingsFile(const std::string& dataDir) {
  return std::filesystem::path(dataDir) / "settings.toml";
}

bool DesktopSettings::Load(const std::filesystem::path& file, std::vector<std::string>& warnings, std::string& error) {
  std::string text;
  if (!ReadText(file, text)) return true;  // no settings yet: the defaults apply
  toml::table doc;
  try {
    doc = toml::parse(text, file.string());
  } catch (const toml::parse_error& e) {
    error = file.string() + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
    return false;
  }
  // The keys are read into a copy, so a failure inside LoadToml leaves the present bindings whole.
  KeyBindings keys = bindings;
  if (!keys.LoadToml(text, file.string(), warnings, error)) return false;
  bindings = std::move(keys);
  const auto volume = [&](const char* name, float& out) {
    const toml::node* node = doc["audio"][name].node();
    if (node == nullptr) return;
    // A whole number converts too, so `music_volume = 1` is accepted as 1.0.
    const std::optional<double> v = node->value<double>();
    if (!v || *v < 0.0 || *v > 1.0) {
      warnings.push_back(Where(file, *node) + ": '" + name + "' must be a number from 0 to 1");
      return;
    }
    out = static_cast<float>(*v);
  };
  volume("music_volume", musicVolume);
  volume("effects_volume", effectsVolume);
  const auto size = [&](const char* name, int& out) {
    const toml::node* node = doc["window"][name].node();
    if (node == nullptr) return;
    const std::optional<std::int64_t> v = node->value<std::int64_t>();
    // The check runs on the 64-bit value, before the cast to int could cut a huge number down to
    // one that looks valid.
    if (!v || *v < 64 || *v > 16384) {
      warnings.push_back(Where(file, *node) + ": '" + name + "' must be a whole number from 64 to 16384");
      return;
    }
    out = static_cast<int>(*v);
  };
  size("width", windowWidth);
  size("height", windowHeight);
  if (const toml::node* node = doc["mouse"]["sensitivity"].node()) {
    const std::optional<double> v = node->value<double>();
    if (!v || *v < kMinSensitivity || *v > kMaxSensitivity) {
      // The limits are spelled out in this text, so it has to change along with kMinSensitivity
      // and kMaxSensitivity.
      warnings.push_back(Where(file, *node) + ": 'sensitivity' must be a number from 0.25 to 4");
    } else {
      mouseSensitivity = static_cast<float>(*v);
    }
  }
  if (const toml::node* node = doc["window"]["fullscreen"].node()) {
    if (const auto v = node->value<bool>()) {
      fullscreen = *v;
    } else {
      warnings.push_back(Where(file, *node) + ": 'fullscreen' must be true or false");
    }
  }
  return true;
}

bool DesktopSettings::Save(const std::filesystem::path& file, std::string& error) const {
  toml::table doc;
  std::string text;
  // Starting from the parsed file is what carries foreign tables over. Comments in the file are
  // lost, as the document holds values only.
  if (ReadText(file, text)) {
    try {
      doc = toml::parse(text, file.string());
    } catch (const toml::parse_error& e) {
      error = file.string() + ": not saved, the file there cannot be read (" + std::string(e.description()) + ")";
      return false;
    }
  }
  // The table is built afresh from the bindings, so a name in the file that is no action
  // disappears. An action without keys is written as an empty array.
  toml::table keys;
  for (int a = 0; a < kActionCount; ++a) {
    const auto action = static_cast<GameAction>(a);
    toml::array names;
    for (int code : bindings.KeysFor(action)) names.push_back(std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(code))));
    keys.insert_or_assign(std::string(ActionName(action)), std::move(names));
  }
  doc.insert_or_assign("keys", std::move(keys));
  toml::table audio;
  // Widening shows the float's exact value, so 0.8 may appear as 0.800000011920929; Load's cast
  // brings back the same float.
  audio.insert_or_assign("music_volume", static_cast<double>(musicVolume));
  audio.insert_or_assign("effects_volume", static_cast<double>(effectsVolume));
  doc.insert_or_assign("audio", std::move(audio));
  toml::table window;
  window.insert_or_assign("width", windowWidth);
  window.insert_or_assign("height", windowHeight);
  window.insert_or_assign("fullscreen", fullscreen);
  doc.insert_or_assign("window", std::move(window));
  toml::table mouse;
  mouse.insert_or_assign("sensitivity", static_cast<double>(mouseSensitivity));
  doc.insert_or_assign("mouse", std::move(mouse));

  std::error_code ec;
  // A failure here is not reported by itself: opening the temporary file then fails and gives the
  // error below.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, so the buffered text is written out and
    // Windows does not refuse to move an open file.
    std::ofstream out(tmp, std::ios::trunc);
    out << doc << "\n";
    if (!out) {
      error = tmp.string() + ": cannot be written";
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    error = file.string() + ": cannot be replaced (" + ec.message() + ")";
    return false;
  }
  return true;
}

}  // namespace gw::render
