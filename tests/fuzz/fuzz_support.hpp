// Shared by the fuzz targets: a fresh scratch folder to work in.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vorka::fuzz {

// Every target works in one scratch folder of its own, made on first use.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "vorka-fuzz-XXXXXX").string();
        std::filesystem::path made = mkdtemp(templ.data());
        std::filesystem::current_path(made);
        return made;
    }();
    return folder;
}

}  // namespace vorka::fuzz
