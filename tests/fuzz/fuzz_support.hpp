// Shared by the fuzz targets: a fresh scratch folder to work in.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_places.hpp"

namespace vorka::fuzz {

// A scratch folder for one input, made whole (also under a relative TMPDIR)
// and removed with everything in it once the input is done: libFuzzer ends
// its runs without the program's exit handlers, so a folder kept for the
// whole run would stay behind. The current folder stays where libFuzzer was
// started: its corpus and artifact folders may be relative to it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string templ =
            (std::filesystem::absolute(std::filesystem::temp_directory_path()) / "vorka-fuzz-XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        folder_ = templ;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // A file of the folder.
    std::filesystem::path File(std::string_view name) const { return folder_ / std::string(name); }
    // The game's files (data and saves) in the folder.
    FilePlaces Places() const {
        FilePlaces places;
        places.dataFolder = folder_;
        places.saveFolder = folder_;
        return places;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace vorka::fuzz
