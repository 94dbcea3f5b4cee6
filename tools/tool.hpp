// The commands of vorka-data, callable without a process:
//
//   vorka-data lint <sources...>
//   vorka-data build --out <MAIN.DAT> [--no-warnings] <sources...>
//   vorka-data save show|make ...   (save_tool.hpp)
//
// Messages are written one per line in the form editors already understand
// ("file:line: ..."). The returned exit status: 0 done, 1 the data has errors
// or a file could not be read or written, 2 the command line is wrong.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace vorka {

inline constexpr int kToolDone = 0;
inline constexpr int kToolFailed = 1;
inline constexpr int kToolUsage = 2;

// args are the words after the program's name; usage goes to out on --help.
int RunDataTool(std::span<const std::string> args, std::ostream& out, std::ostream& messages);

}  // namespace vorka
