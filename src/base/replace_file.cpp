#include "base/replace_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_calls.hpp"
#include "base/input_file.hpp"

namespace vorka {

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// A process that is gone: its temporary file can only be a leftover.
bool ProcessGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Removes ".<name>.tmp<pid>" files of this name whose writer is gone (or is
// this very process, from a write that failed half-way).
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
    const std::string prefix = "." + name + ".tmp";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view found = entry->d_name;
        if (!found.starts_with(prefix) || found.size() == prefix.size() || found.size() > prefix.size() + 10) continue;
        const std::string_view digits = found.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const long pid = std::stol(std::string(digits));
        if (pid != self && !ProcessGone(pid)) continue;
        struct stat st {};
        const fs::path path = folder / std::string(found);
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Opens the old file (which proves it is there to be read, and no link) and
// takes its bytes past the offset, at most kKeptTailLimit of them; offset 0
// keeps nothing.
bool ReadTail(const fs::path& target, std::size_t offset, std::vector<std::uint8_t>& tail) {
    InputFile old(target, Links::Refuse, offset == 0 ? 0 : offset + kKeptTailLimit);
    if (!old.IsOpen()) return false;
    if (offset == 0 || old.Size() <= offset) return true;
    std::vector<std::uint8_t> skipped(offset);
    if (old.Read(skipped) < offset) return !old.ReadFailed();
    tail.resize(kKeptTailLimit);
    tail.resize(old.Read(tail));
    return !old.ReadFailed();
}

// Writes the new contents under the temporary name, flushed, with the mode
// narrowed to the old file's. Unnamed first when the file system offers it
// (a kill then leaves nothing behind); a named file otherwise.
bool WriteTemporary(const fs::path& folder, const fs::path& temp, std::span<const std::uint8_t> bytes,
                    std::span<const std::uint8_t> tail, const struct stat* old, bool unnamed) {
    int fd = -1;
#ifdef O_TMPFILE
    if (unnamed) fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        if (unnamed) return false;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return false;
    }
    bool ok = WriteAll(fd, bytes) && WriteAll(fd, tail);
    struct stat made {};
    if (ok && old && ::fstat(fd, &made) == 0) {
        const mode_t narrowed = made.st_mode & old->st_mode & 07777;
        if (narrowed != (made.st_mode & 07777) && ::fchmod(fd, narrowed) != 0) ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
    if (ok && unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path TemporaryName(const fs::path& target, long pid) {
    return FolderOf(target) / ("." + target.filename().string() + ".tmp" + std::to_string(pid));
}

void RemoveLeftTemporaries(const fs::path& target) {
    RemoveStaleTemporaries(FolderOf(target), target.filename().string());
}

bool MakeFolders(const fs::path& folder) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        struct stat st {};
        if (::stat(made.c_str(), &st) == 0) {  // there already ("." too, which mkdir may refuse outright)
            if (!S_ISDIR(st.st_mode)) return false;
            continue;
        }
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes, ReplaceOptions options) {
    const fs::path folder = FolderOf(target);
    if (!MakeFolders(folder)) return false;

    // Only a regular file of the player's, or nothing, is ever replaced.
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return false;
    if (!replacing && errno != ENOENT) return false;
    // A file the game cannot read is not the game's to replace: it stays.
    std::vector<std::uint8_t> tail;
    if (replacing && !ReadTail(target, options.keepTailAfter, tail)) return false;

    RemoveStaleTemporaries(folder, target.filename().string());
    const fs::path temp = TemporaryName(target, static_cast<long>(::getpid()));
    const struct stat* replaced = replacing ? &old : nullptr;
    if (!WriteTemporary(folder, temp, bytes, tail, replaced, true) &&
        !WriteTemporary(folder, temp, bytes, tail, replaced, false))
        return false;
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace vorka
