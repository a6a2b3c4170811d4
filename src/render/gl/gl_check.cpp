/*
 * Drains up to 16 pending OpenGL errors per call, logs them under the caller's label and adds them
 * to a process-wide count that can be read and reset.
 */
#include "render/gl/gl_check.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <atomic>

namespace gw::render {
namespace {
std::atomic<std::uint64_t> g_errors{0};
}

const char* GlErrorName(unsigned int code) {
  switch (code) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

bool GlCheck(const char* where) {
  bool clean = true;
  // A lost context keeps returning errors; cap the loop so we never spin.
  for (int i = 0; i < 16; ++i) {
    // Three queued errors mean four calls here, three log lines, a count raised by 3 and a false
    // result.
    GLenum code = glGetError();
    if (code == GL_NO_ERROR) break;
    clean = false;
    g_errors.fetch_add(1);
    spdlog::error("GL error {} (0x{:04x}) at {}", GlErrorName(code), code, where);
  }
  return clean;
}

std::uint64_t GlErrorCount() { return g_errors.load(); }
void ResetGlErrorCount() { g_errors.store(0); }

}  // namespace gw::render
