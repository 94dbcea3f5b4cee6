// The files around a recorded game: what the recorder notes at the start
// (the data files by digest, the player's saves and best score whole), the
// recording file a replay reads, and the folder a replay runs in.
//
// A replay's files are decided here and nowhere else. It reads the data
// files (read only) and the recording; it writes only inside its own folder,
// which holds copies of the data and the recording's starting files and is
// the game's data folder and save folder both. The player's folders are
// never the replay's, whatever the recording says: a recording that does
// not name the game's data is refused, since the game would go looking for
// it elsewhere.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/file_places.hpp"
#include "base/phrase.hpp"
#include "wrappers/recording/record_format.hpp"
#include "wrappers/recording/replay_device.hpp"

namespace vorka::recording {

// The header of a recording made here and now: the data files where the game
// will look for them, and the files that isPlayerFile picks (saves, the best
// score) in the folders the game reads them from, the first folder first (a
// name found in two folders is the game's from the first), opened as the
// game opens them (a save through a link is none). A folder that is not
// there holds nothing. A player's file that cannot be read or is too large
// to carry is left out, with a line in leftOut; the reason, in every
// language, when a data file cannot be read, a folder cannot be listed, or
// the header would pass kMaxHeaderBytes (a recording no replay reads). With
// carryData the data files go into the recording whole.
std::variant<Header, Phrase> GatherStart(std::string_view game, std::span<const std::string_view> dataNames,
                                              const std::function<bool(std::string_view)>& isPlayerFile,
                                              bool carryData = false,
                                              std::span<const std::filesystem::path> playerFolders = {},
                                              std::vector<Phrase>* leftOut = nullptr,
                                              Language language = kOriginalLanguage);

// A recording opened for a replay. Opening reads it through once, every line
// checked to its end line, keeping nothing but the header (without the
// carried bytes): a recording that is cut or changed is refused before
// anything is played. The replay then reads it again as it goes.
class RecordingFile {
public:
    static std::variant<std::unique_ptr<RecordingFile>, Phrase> Open(const std::string& path);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;
    const Header& Start() const { return header_; }
    ReplayStart Replay() const { return {header_.startClock, exitStatus_, hasScreens_}; }
    long TotalWaits() const { return totalWaits_; }

    // The second reading: the header again, each carried file's bytes to
    // `carried`; the reader then stands at the first wait.
    std::optional<Phrase> Reread(const Reader::Carried& carried);
    Reader& Waits() { return *reader_; }

private:
    explicit RecordingFile(std::string path);
    std::string path_;
    std::unique_ptr<InputFile> file_;
    std::unique_ptr<Reader> reader_;
    Header header_;
    int exitStatus_ = 0;
    long totalWaits_ = 0;
    bool hasScreens_ = false;
};

// Whether the data files the game would read here are the recorded ones.
// Their paths (empty for a file recorded as missing or carried), or why not.
std::variant<std::vector<std::filesystem::path>, Phrase> CheckData(const Header& header);

class ReplayFolder {
public:
    // Makes the folder (a fresh temporary one when `wanted` is empty, else
    // `wanted`, which must be empty or not yet exist), puts the data files
    // and the recording's starting files in it and enters it. A failure
    // leaves `wanted` as it was found.
    static std::variant<std::unique_ptr<ReplayFolder>, Phrase> Enter(
        RecordingFile& recording, const std::vector<std::filesystem::path>& dataPaths, const std::string& wanted);
    // Goes back to the folder it was entered from; a temporary folder goes.
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Where the replayed game finds its data and keeps its saves: here only.
    FilePlaces Places() const;

    // Temporary replay folders of this program's (the name it gives them)
    // whose process is gone: a replay ended by SIGKILL or a crash.
    static void RemoveStale(const std::filesystem::path& temporaryFolder);

private:
    ReplayFolder(std::filesystem::path path, std::filesystem::path from, bool temporary)
        : path_(std::move(path)), from_(std::move(from)), temporary_(temporary) {}
    std::filesystem::path path_;
    std::filesystem::path from_;
    bool temporary_;
};

}  // namespace vorka::recording
