// vorka-data build: the UTF-8 sources turned into the file the game reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_source.hpp"

namespace vorka {

// The bytes of MAIN.DAT: every line of every source, in the order given, in
// code page 437 and ended with CR LF. nullopt when a line has a character
// with no code page 437 form (the lint names it).
std::optional<std::string> BuildScreenScript(const std::vector<SourceFile>& sources);

// Writes the whole file or nothing: a temporary file in the same folder,
// flushed to disk and renamed over the old one, so a game started during a
// build never reads half a file. False (and a message) on failure, with any
// old file left as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vorka
