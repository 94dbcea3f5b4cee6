/*
 * Builds the game's script bytes in memory and, separately, puts any byte string on disk. Neither
 * half calls the other: the caller checks the optional from the first before handing its bytes to
 * the second. Once the temporary file exists, a failed step runs on to the shared close and unlink
 * at the end.
 */
#include "build.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/cp437.hpp"

namespace vorka {

std::optional<std::string> BuildScreenScript(const std::vector<SourceFile>& sources) {
    std::string out;
    for (const SourceLine& line : SplitLines(sources)) {
        auto bytes = Utf8ToCp437(line.text);
        if (!bytes) return std::nullopt;
        out += *bytes;
        out += "\r\n";
    }
    return out;
}

namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// write may take fewer bytes than asked, so the view shrinks by what was taken; an interrupted
// call is tried again with the same bytes.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // mkstemp fills in the six X's in place, so temp then holds the real name.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = ErrnoText("cannot create a temporary file in " + folder.string());
        return false;
    }
    // mkstemp makes the file private; a data file is for everyone to read.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    if (ok && !WriteAll(fd, bytes)) {
        ok = false;
        error = ErrnoText("cannot write " + temp);
    } else if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = ErrnoText("cannot flush " + temp);
    } else if (!ok) {
        error = ErrnoText("cannot set the permissions of " + temp);
    }
    // Testing ok keeps the message of an earlier failure.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText("cannot close " + temp);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = ErrnoText("cannot rename " + temp + " to " + path);
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace vorka
