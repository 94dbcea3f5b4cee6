/*
 * Reads files whole as raw bytes and cuts them into lines that own their text. Nothing here
 * decodes UTF-8, so broken sequences reach the callers as they are.
 */
#include "data_source.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vorka {

std::optional<SourceFile> ReadSourceFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file sets the fail bit of bytes, not of in, so it comes back as an empty text.
    bytes << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return SourceFile{path, std::move(bytes).str()};
}

std::vector<SourceLine> SplitLines(const std::vector<SourceFile>& sources) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::vector<SourceLine> lines;
    for (std::size_t f = 0; f < sources.size(); ++f) {
        std::string_view text = sources[f].text;
        if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
        int number = 0;
        // "a\n" gives one line, "a\n\nb" three and an empty file none.
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            // A CR at the very end of the file, with no LF after it, stays in the line.
            if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines.push_back({f, ++number, std::string(line)});
        }
    }
    return lines;
}

}  // namespace vorka
