// The files around a recorded game: what the recorder notes at the start
// (the data files by digest, the player's saves and best score whole), and
// the folder a replay runs in, which holds the same files and is never the
// player's own, so a replay cannot overwrite a save.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "wrappers/recording/record_format.hpp"

namespace vorka::recording {

// The header of a recording made here and now: the data files where the game
// will look for them, and the files that isPlayerFile picks (saves, the best
// score) in the folders the game reads them from, the first folder first (a
// name found in two folders is the game's from the first). A folder that is
// not there holds nothing. An error text when one of them cannot be read or
// is too large to carry. With carryData the data files go into the recording
// whole.
std::variant<Header, std::string> GatherStart(std::string_view game, std::span<const std::string_view> dataNames,
                                              const std::function<bool(std::string_view)>& isPlayerFile,
                                              bool carryData = false,
                                              std::span<const std::filesystem::path> playerFolders = {});

// Reads and checks a whole recording; the error says where it fails.
std::variant<Recording, std::string> LoadRecording(const std::string& path);

// Whether the data files the game would read here are the recorded ones.
// Their paths (empty for a file recorded as missing or carried), or why not.
std::variant<std::vector<std::filesystem::path>, std::string> CheckData(const Recording& recording);

class ReplayFolder {
public:
    // Makes the folder (a fresh temporary one when `wanted` is empty, else
    // `wanted`, which must be empty or not yet exist), puts the data files
    // and the recording's starting files in it and enters it.
    static std::variant<std::unique_ptr<ReplayFolder>, std::string> Enter(
        const Recording& recording, const std::vector<std::filesystem::path>& dataPaths, const std::string& wanted);
    // Goes back to the folder it was entered from; a temporary folder goes.
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    ReplayFolder(std::filesystem::path path, std::filesystem::path from, bool temporary)
        : path_(std::move(path)), from_(std::move(from)), temporary_(temporary) {}
    std::filesystem::path path_;
    std::filesystem::path from_;
    bool temporary_;
};

}  // namespace vorka::recording
