#pragma once
// OpenGL error checking. Every pass of the renderer calls GlCheck at its end so a
// bad call shows up in the log with the place it happened, and tests can ask
// whether a frame was clean.
#include <cstdint>

namespace gw::render {

// Drains the GL error queue; logs each error with `where`. Returns true when
// there was no error.
bool GlCheck(const char* where);

// Errors seen by GlCheck since the process started (or since the last reset).
std::uint64_t GlErrorCount();
void ResetGlErrorCount();

// Name of a GL error code ("GL_INVALID_ENUM"), or "unknown GL error".
const char* GlErrorName(unsigned int code);

}  // namespace gw::render
