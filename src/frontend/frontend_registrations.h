#pragma once

namespace gw {

// The start-up screens: company logo, title, version update, loading, and their handlers and components.
// Each program calls this once from its start-up (again is harmless); nothing in this
// layer registers itself.
void RegisterFrontend();

}  // namespace gw
