// The editable data sources: UTF-8 text files with LF line ends, read whole
// and split into numbered lines so every message can point at a file and a
// line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorka {

struct SourceFile {
    std::string path;  // as given on the command line; messages show it unchanged
    std::string text;  // the file's bytes
};

struct SourceLine {
    std::size_t file = 0;  // index into the sources
    int number = 0;        // counted from 1
    std::string text;      // UTF-8, without its line end
};

// Reads a whole file; nullopt (and a message in error) when it cannot be read.
std::optional<SourceFile> ReadSourceFile(const std::string& path, std::string& error);

// The lines of every source in order. A line ends at LF; a CR right before
// the LF goes with the line end, a byte order mark at the start of a file is
// dropped, and a last line without LF is still a line. Each file starts on a
// line of its own even when the one before it lacks a final LF.
std::vector<SourceLine> SplitLines(const std::vector<SourceFile>& sources);

}  // namespace vorka
