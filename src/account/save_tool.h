#pragma once

#include <iosfwd>

namespace gw {

// gravewick-save: inspect, check, convert and create save files, and check data folders.
//   new FILE [--language N]   write a new account
//   dump FILE                 JSON of every field by name
//   check FILE                exit 0, or 1 with a one-line reason
//   from-json JSON FILE       write a save from a dump
//   check-data DIR            load the four data documents of a folder
// Exit codes: 0 success, 1 the file or data is bad, 2 wrong usage.
int SaveToolMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace gw
