// Every file the game reads or writes goes through here: the data files, the
// saved games and the best score. The folder they lie in may hold anything a
// user or an accident put there (links, named pipes, devices, folders, files
// of any size), so the rules are the same for all of them:
//
// - Opening never blocks: a named pipe or a device is refused at once, and
//   only a regular file is read. Nothing stays open across an exec.
// - Reading is bounded: a reader stops at a byte limit, and a line longer
//   than its limit is cut, so /dev/zero or a file of gigabytes costs a few
//   kilobytes of memory.
// - Writing replaces a file whole or leaves it as it was: a fresh file in the
//   same folder, flushed, then renamed over the old one. Only a regular file
//   (or nothing) is ever replaced; a link, a folder or a pipe in its place is
//   a failure the caller reports. The new file gets the user's umask and never
//   more permissions than the file it replaces.
//
// The reader is base/input_file.hpp, the writer of a whole file
// base/replace_file.hpp, and the writer of a file that grows as the program
// runs (a transcript, a recording) base/output_file.hpp.
#pragma once

#include "base/input_file.hpp"
#include "base/output_file.hpp"
#include "base/replace_file.hpp"
