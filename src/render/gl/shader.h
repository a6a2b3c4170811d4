#pragma once
// Shader programs. Sources are written once in the common subset of GLSL 3.30
// core and GLSL ES 3.00; only the header prepended here differs, so a phone
// build switches profile and nothing else.
#include <string>
#include <string_view>
#include <vector>

namespace gw::render {

enum class GlProfile { e_DESKTOP_33, e_ES_30 };

// The first lines of every shader for that profile (version, precision, and
// the GW_GLES define for the rare place that must know).
std::string ShaderHeader(GlProfile profile);

// The profile this build targets.
GlProfile BuildProfile();

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure logs the compiler's message with `name`
  // and returns false (the program stays unusable, draws are skipped).
  bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
  // The same for a given profile (checking the phone shaders on a desktop driver).
  bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, GlProfile profile);
  bool Valid() const { return m_nProgram != 0; }
  unsigned int Id() const { return m_nProgram; }
  int Uniform(const char* name) const;
  void Use() const;
  const std::string& LastError() const { return m_strError; }

 private:
  unsigned int m_nProgram = 0;
  std::string m_strError;
};

// Every shader the desktop draws with (scene, shadow, overlay, UI), so tests can
// compile them for each profile.
struct ShaderSource {
  const char* name;
  const char* vertex;
  const char* fragment;
};
std::vector<ShaderSource> BuiltInShaders();

}  // namespace gw::render
