/*
 * Turns GLSL bodies into a linked GL program. Build prepends the profile's header to both bodies,
 * compiles each stage, links them, and swaps the new program in only when all of that worked. A
 * failure is logged, its text is kept for LastError, and the half-made GL objects are deleted.
 */
#include "render/gl/shader.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace gw::render {

std::string ShaderHeader(GlProfile profile) {
  // GLSL wants #version ahead of any other code, so the bodies must not carry their own. ES
  // fragment shaders have no default float precision, hence the precision lines.
  if (profile == GlProfile::e_ES_30) {
    return "#version 300 es\n"
           "#define GW_GLES 1\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2DShadow;\n";
  }
  return "#version 330 core\n";
}

GlProfile BuildProfile() {
#ifdef GW_USE_GLES
  return GlProfile::e_ES_30;
#else
  return GlProfile::e_DESKTOP_33;
#endif
}

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length counts the terminator and is 0 when there is no log; the single zero byte
  // then gives an empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (m_nProgram != 0) glDeleteProgram(m_nProgram);
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody) {
  return Build(name, vertexBody, fragmentBody, BuildProfile());
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                          GlProfile profile) {
  const std::string header = ShaderHeader(profile);
  GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), m_strError);
  if (vs == 0) {
    spdlog::error("shader {}: vertex stage failed: {}", name, m_strError);
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), m_strError);
  if (fs == 0) {
    spdlog::error("shader {}: fragment stage failed: {}", name, m_strError);
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, the shaders are only marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    m_strError = InfoLog(program, true);
    spdlog::error("shader {}: link failed: {}", name, m_strError);
    glDeleteProgram(program);
    return false;
  }
  // Reached only after a good link, so a failed rebuild leaves the earlier program in place and
  // Valid() still true.
  if (m_nProgram != 0) glDeleteProgram(m_nProgram);
  m_nProgram = program;
  m_strError.clear();
  return true;
}

int ShaderProgram::Uniform(const char* name) const {
  // GL also returns -1 for a name that is not an active uniform, and glUniform calls ignore that
  // location.
  return m_nProgram == 0 ? -1 : glGetUniformLocation(m_nProgram, name);
}

void ShaderProgram::Use() const { glUseProgram(m_nProgram); }

}  // namespace gw::render
