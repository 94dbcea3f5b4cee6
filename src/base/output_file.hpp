// The careful writer of a file that grows as the program runs (a transcript,
// a recording). base/game_files.hpp has the rules all the game's files keep.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/input_file.hpp"

namespace vorka {

// Opening never blocks and opens only a regular file (or makes one), never
// through a link; every write and the close are checked, and the first
// failure is kept, so that the end can say the file is not whole. Writes are
// buffered; Flush() hands them to the system.
class OutputFile {
public:
    enum class Mode {
        Append,  // at the end of what is there (made when missing)
        Keep,    // what is there stays until Truncate() (made when missing)
        New,     // made now; anything under the name is a failure
        // Written under a temporary name beside the file and renamed over
        // it by Close() when every byte was written, so that the file, or
        // another name of it (a hard link), changes only then and only
        // whole. The name is locked meanwhile: a second writer is refused
        // (Busy()). Without Close(), and when a write failed, nothing is
        // left: the temporary goes, and so does the empty file the opening
        // made under the name.
        Replace,
    };
    OutputFile(const std::filesystem::path& path, Mode mode, unsigned permissions = 0666);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    OpenFailure Failure() const { return failure_; }
    // Replace: another writer holds the name (the opening failed).
    bool Busy() const { return busy_; }
    // The first bytes of the file (Keep; Replace: of the file being
    // replaced), for a look at what it holds.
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
    void OpenReplacement(const std::filesystem::path& path, unsigned permissions);
    void Abandon();
    int fd_ = -1;
    // Replace: the file under the name (held open for its lock), the
    // temporary written instead, and whether the opening made the file.
    int nameFd_ = -1;
    std::filesystem::path name_;
    std::filesystem::path temporary_;
    bool madeName_ = false;
    bool busy_ = false;
    OpenFailure failure_ = OpenFailure::None;
    int error_ = 0;
    std::string buffer_;
};

}  // namespace vorka
