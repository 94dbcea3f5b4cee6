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
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorka {

// How a path's last step may be a symbolic link. The read-only data may be
// linked into place by an installation; the files the game writes itself
// (saves, the best score) never are, so a link there is not followed.
enum class Links { Follow, Refuse };

// Why a file could not be opened.
enum class OpenFailure {
    None,
    Missing,      // nothing of that name
    NotRegular,   // a folder, a named pipe, a device, or a link where none may be
    Unreadable,   // there, but no permission or an error while opening
};

// A file opened for reading under the rules above. Lines end at LF; a CR
// before it is dropped.
class InputFile {
public:
    static constexpr std::size_t kDefaultLimit = std::size_t{16} << 20;  // 16 MiB
    static constexpr std::size_t kDefaultLineLimit = 4096;

    explicit InputFile(const std::filesystem::path& path, Links links = Links::Follow,
                       std::size_t byteLimit = kDefaultLimit);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    OpenFailure Failure() const { return failure_; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }

    // The next line without its line end; false at the end (or the byte
    // limit, or a read error). A line longer than lineLimit is cut there and
    // the rest of it skipped.
    bool ReadLine(std::string& line, std::size_t lineLimit = kDefaultLineLimit);
    // Up to into.size() bytes; fewer only at the end. Returns how many.
    std::size_t Read(std::span<std::uint8_t> into);
    // A read failed (as opposed to the file ending).
    bool ReadFailed() const { return readFailed_; }

    // Back to the first byte, the byte limit afresh: a second reading of the
    // same open file (not of whatever stands under its name by then).
    bool Rewind();

    void Close();

private:
    bool Fill();
    std::size_t limit_ = 0;
    int fd_ = -1;
    OpenFailure failure_ = OpenFailure::None;
    std::uint64_t size_ = 0;
    std::size_t left_ = 0;  // bytes still allowed by the limit
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool readFailed_ = false;
};

// What stands at a path, looked at without following a link.
OpenFailure ProbeRegular(const std::filesystem::path& path, Links links);

// What stands at a path that is not a regular file, as a message names it
// ("a folder", "a named pipe", "a device", "a socket", "a symbolic link");
// empty for a regular file or for nothing at all.
std::string_view WhatStandsAt(const std::filesystem::path& path, Links links);

// True when the name opens for reading as a regular file (never blocks).
bool RegularFileReadable(const std::filesystem::path& path, Links links = Links::Follow);

// Writes the bytes as the whole new contents of target, or changes nothing
// and returns false. Only a regular file that opens for reading (or nothing)
// is replaced. With keepTailAfter set, the bytes the old file had past that
// offset are kept after the new ones (at most kKeptTailLimit of them).
// Missing folders on the way are made with mode 0700. Temporary files that a
// killed earlier run left behind under this file's temporary name are
// removed.
inline constexpr std::size_t kKeptTailLimit = std::size_t{64} << 10;  // 64 KiB
struct ReplaceOptions {
    std::size_t keepTailAfter = 0;  // 0: keep nothing of the old file
};
bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 ReplaceOptions options = {});

// The temporary name a replacement of target is written under by process pid.
std::filesystem::path TemporaryName(const std::filesystem::path& target, long pid);

// A file the program writes as it goes (a transcript, a recording), under
// the rules above: opening never blocks and opens only a regular file (or
// makes one), never through a link; every write and the close are checked,
// and the first failure is kept, so that the end can say the file is not
// whole. Writes are buffered; Flush() hands them to the system.
class OutputFile {
public:
    enum class Mode {
        Append,  // at the end of what is there (made when missing)
        Keep,    // what is there stays until Truncate() (made when missing)
        New,     // made now; anything under the name is a failure
    };
    OutputFile(const std::filesystem::path& path, Mode mode, unsigned permissions = 0666);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    OpenFailure Failure() const { return failure_; }
    // The first bytes of the file (Keep), for a look at what it holds.
    std::string Start(std::size_t bytes);
    bool Truncate();

    bool Write(std::string_view bytes);
    bool Flush();
    // Flushes and closes; true when every byte since the opening was written.
    bool Close();
    bool Failed() const { return error_ != 0; }
    // The system's words for the first failure ("No space left on device").
    std::string Error() const;

private:
    bool Note(int error);
    int fd_ = -1;
    OpenFailure failure_ = OpenFailure::None;
    int error_ = 0;
    std::string buffer_;
};

// Makes a folder and its missing parents with mode 0700; true when it is
// there (made now or before) as a folder.
bool MakeFolders(const std::filesystem::path& folder);

// A UTF-8 path or name for the game's own screen, in code page 437; a
// character the code page lacks becomes "?".
std::string ScreenText(std::string_view utf8);

}  // namespace vorka
