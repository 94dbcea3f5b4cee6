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

}  // namespace vorka
