#include "wrappers/recording/replay_folder.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "base/game_files.hpp"
#include "base/messages.hpp"
#include "base/phrase.hpp"

namespace vorka::recording {

namespace fs = std::filesystem;

namespace {

// 64 * 1,048,576 = 67,108,864 bytes, the bound for a data file that is only compared or copied;
// one carried inside the recording has its own bound, kMaxCarriedDataBytes.
constexpr std::size_t kMaxDataBytes = std::size_t{64} << 20;
// A temporary replay folder is named for the process that plays in it.
constexpr std::string_view kTemporaryPrefix = "vorka-replay-";
// The copies in a replay's folder: the data read only, the player's files
// (copies of saves) for the player alone.
constexpr unsigned kDataPermissions = 0444;
constexpr unsigned kPlayerPermissions = 0600;

// The whole file, opened as the game opens it, or nothing when it cannot be
// read or is larger than limit.
std::optional<std::string> ReadWhole(const fs::path& path, Links links, std::size_t limit) {
    InputFile in(path, links, limit + 1);
    if (!in.IsOpen() || in.Size() > limit) return std::nullopt;
    std::string bytes;
    char chunk[8192];
    for (std::size_t n; (n = in.Read(std::span(reinterpret_cast<std::uint8_t*>(chunk), sizeof chunk))) > 0;)
        bytes.append(chunk, n);
    // The length is tested again after the read because the file may have grown since Size() was
    // asked. A read that fails halfway gives nothing, so no caller ever hashes or copies a part of
    // a file.
    if (in.ReadFailed() || bytes.size() > limit) return std::nullopt;
    return bytes;
}

// The bytes a carried file takes in the header: its line, and its bytes in
// hex, kBytesPerHexLine to an `x` line.
std::uint64_t CarriedBytes(std::string_view name, std::uint64_t size) {
    const std::uint64_t lines = (size + kBytesPerHexLine - 1) / kBytesPerHexLine;
    return name.size() + 48 + 2 * size + 3 * lines;
}

std::string MiB(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20); }

// The player's files would make a recording no replay reads: said for the
// player, with what to do about it.
Phrase TooLarge(std::uint64_t bytes, const fs::path& where) {
    fs::path folder = FullPath(where);
    if (folder.filename().empty() && folder.has_parent_path()) folder = folder.parent_path();
    return Fill("kansion {1} tallennukset ja ennätys tekisivät tallenteesta {2} MiB:n jo ennen ensimmäistä "
                     "näppäintä, ja toisto lukee enintään {3} MiB:n tallenteen (pelille jätetään {4} MiB); siirrä osa "
                     "tallennuksista muualle"_cl,
                {folder.string(), MiB(bytes), MiB(kMaxRecordingBytes), MiB(kMaxRecordingBytes - kMaxHeaderBytes)});
}

Phrase Said(const std::string& path, OpenFailure failure, Links links) {
    if (failure == OpenFailure::Missing) return Fill("{1}: tallennetta ei ole"_cl, {path});
    if (const auto what = WhatStandsAt(path, links)) return Fill("{1} on {2} eikä siis tallenne"_cl, {path, Phrase(*what)});
    return Fill("{1}: tiedostoa ei voi lukea"_cl, {path});
}

}  // namespace

std::variant<Header, Phrase> GatherStart(std::string_view game, std::span<const std::string_view> dataNames,
                                              const std::function<bool(std::string_view)>& isPlayerFile,
                                              bool carryData, std::span<const fs::path> playerFolders,
                                              std::vector<Phrase>* leftOut, Language language) {
    Header header;
    header.game = std::string(game);
    header.language = language;
    // What the header takes, held to the reader's bound before any bytes
    // are read: a recording no replay reads is never written.
    std::uint64_t headerBytes = HeaderLines(header).size();
    for (std::string_view name : dataNames) {
        DataFile data;
        data.name = std::string(name);
        const fs::path path = DataFilePath(name, language);
        // The data as the game reads it: a link installed in its place is followed.
        if (ProbeRegular(path, Links::Follow) != OpenFailure::Missing) {
            const auto bytes = ReadWhole(path, Links::Follow, carryData ? kMaxCarriedDataBytes : kMaxDataBytes);
            if (!bytes) return Fill("datatiedostoa {1} ei voi lukea"_cl, {path.string()});
            data.present = true;
            data.size = bytes->size();
            data.hash = Fnv1a64(*bytes);
            if (carryData) data.bytes = *bytes;
            headerBytes += carryData ? CarriedBytes(name, data.size) : name.size() + 48;
        }
        header.data.push_back(std::move(data));
    }
    const fs::path here[] = {"."};
    if (playerFolders.empty()) playerFolders = here;
    std::map<std::string, fs::path> kept;  // by name, so in the same order every time
    for (const fs::path& folder : playerFolders) {
        std::error_code ec;
        if (!fs::exists(folder, ec)) continue;  // an installed game's save folder before its first save
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (isPlayerFile(name)) kept.emplace(name, it->path());
        }
        // The system's words the same in every language, as it gives them.
        if (ec) return Fill("kansion {1} sisältöä ei voi lukea"_cl, {folder.string()}) + ": " + ec.message();
    }
    for (const auto& [name, path] : kept) {
        // What the game would load, opened as it opens a save: a link, a
        // folder or a pipe under the name is no save of the player's.
        const OpenFailure failure = ProbeRegular(path, Links::Refuse);
        std::error_code sizing;
        const std::uintmax_t size = fs::file_size(path, sizing);
        if (failure == OpenFailure::None && !sizing && size <= kMaxKeptFileBytes &&
            headerBytes + CarriedBytes(name, size) > kMaxHeaderBytes)
            return TooLarge(headerBytes + CarriedBytes(name, size), path.parent_path());
        const auto bytes = failure == OpenFailure::None ? ReadWhole(path, Links::Refuse, kMaxKeptFileBytes) : std::nullopt;
        if (!bytes) {
            if (leftOut) {
                const auto what = WhatStandsAt(path, Links::Refuse);
                leftOut->push_back(
                    what ? Fill("{1} on {2} eikä tavallinen tiedosto"_cl, {path.string(), Phrase(*what)})
                         : Fill("tiedostoa {1} ei voi lukea tai se on suurempi kuin 1 MiB"_cl, {path.string()}));
            }
            continue;
        }
        headerBytes += CarriedBytes(name, bytes->size());
        if (headerBytes > kMaxHeaderBytes) return TooLarge(headerBytes, path.parent_path());
        header.files.push_back(KeptFile{name, *bytes});
    }
    return header;
}

std::variant<std::unique_ptr<RecordingFile>, Phrase> RecordingFile::Open(const std::string& path) {
    std::unique_ptr<RecordingFile> opened(new RecordingFile(path));
    // A recording named on the command line is read through a link, as any
    // file a user names, but only when a regular file is at its end.
    opened->file_ = std::make_unique<InputFile>(path, Links::Follow, kMaxRecordingBytes + 1);
    if (!opened->file_->IsOpen()) return Said(path, opened->file_->Failure(), Links::Follow);
    if (opened->file_->Size() > kMaxRecordingBytes)
        return Fill("{1}: suurempi kuin yksikään tallenne (64 MiB)"_cl, {path});

    Reader first(*opened->file_);
    // What is wrong with a line is told in the file format's own terms.
    const auto refused = [&path](const ParseError& error) {
        return Fill("{1}, rivi {2}: {3}; ei toisteta"_cl, {path, std::to_string(error.line), error.what});
    };
    if (auto error = first.ReadHeader(opened->header_, [](const std::string&, bool, std::string) {}))
        return refused(*error);
    for (Wait wait; first.NextWait(wait);) {
    }
    if (first.Failure()) return refused(*first.Failure());
    opened->exitStatus_ = first.ExitStatus();
    opened->totalWaits_ = first.TotalWaits();
    opened->hasScreens_ = first.HasScreens();
    return opened;
}

RecordingFile::RecordingFile(std::string path) : path_(std::move(path)) {}
RecordingFile::~RecordingFile() = default;

std::optional<Phrase> RecordingFile::Reread(const Reader::Carried& carried) {
    if (!file_->Rewind()) return Fill("{1}: tiedostoa ei voi lukea uudelleen"_cl, {path_});
    reader_ = std::make_unique<Reader>(*file_);
    Header again;
    if (auto error = reader_->ReadHeader(again, carried))
        return Fill("{1}, rivi {2}: {3} (tallenne muuttui lukemisen aikana); ei toisteta"_cl,
                    {path_, std::to_string(error->line), error->what});
    return std::nullopt;
}

std::variant<std::vector<fs::path>, Phrase> CheckData(const Header& header) {
    // The game reads every one of its data files from the replay's folder
    // and nowhere else: a recording that does not say what each one was
    // would have it play on data that nobody checked.
    for (std::string_view name : kDataFiles) {
        const bool named = std::any_of(header.data.begin(), header.data.end(),
                                       [name](const DataFile& data) { return data.name == name; });
        if (!named)
            return Fill("tallenteesta ei käy ilmi, millä tiedostolla {1} se tallennettiin, joten sitä ei voi tarkistaa; "
                        "ei toisteta"_cl,
                        {name});
    }
    std::vector<fs::path> paths;
    for (const DataFile& data : header.data) {
        if (data.bytes) {
            paths.emplace_back();
            continue;
        }
        // A file the game played without stays out of the replay's folder.
        if (!data.present) {
            if (data.name == kScreenScriptFile)
                return Fill("tallenne tehtiin ilman tiedostoa {1}, jota ilman yksikään peli ei ala; ei toisteta"_cl,
                            {data.name});
            paths.emplace_back();
            continue;
        }
        const fs::path found = DataFilePath(data.name, header.language);
        if (ProbeRegular(found, Links::Follow) == OpenFailure::Missing)
            return Fill("tallenne tarvitsee datatiedoston {1}, jota ei ole täällä; ei toisteta"_cl, {data.name});
        const auto bytes = ReadWhole(found, Links::Follow, kMaxDataBytes);
        if (!bytes) return Fill("datatiedostoa {1} ei voi lukea"_cl, {found.string()});
        if (bytes->size() != data.size || Fnv1a64(*bytes) != data.hash)
            return Fill("datatiedosto {1} ei ole se, jolla peli tallennettiin ({2} tavua, tiiviste {3}; tallennettu: {4} "
                        "tavua, tiiviste {5}). Samat syötteet eivät näyttäisi samaa peliä; ei toisteta"_cl,
                        {FullPath(found).string(), std::to_string(bytes->size()), Hex16(Fnv1a64(*bytes)),
                         std::to_string(data.size), Hex16(data.hash)});
        paths.push_back(FullPath(found));
    }
    return paths;
}

std::variant<std::unique_ptr<ReplayFolder>, Phrase> ReplayFolder::Enter(RecordingFile& recording,
                                                                             const std::vector<fs::path>& dataPaths,
                                                                             const std::string& wanted) {
    std::error_code ec;
    const fs::path from = fs::current_path(ec);
    if (ec) return Fill("nykyistä kansiota ei saada selville: {1}"_cl, {ec.message()});

    fs::path folder;
    const bool temporary = wanted.empty();
    bool made = temporary;
    if (temporary) {
        // Made whole: the replay enters the folder, and a relative TMPDIR
        // would then name another one.
        const fs::path temp = FullPath(fs::temp_directory_path(ec));
        if (ec) return Phrase("väliaikaisten tiedostojen kansiota ei löydy"_cl);
        RemoveStale(temp);
        std::string pattern =
            (temp / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return Phrase("toistolle ei voi tehdä väliaikaista kansiota"_cl);
        folder = pattern;
    } else {
        folder = FullPath(wanted);
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode) || !fs::is_empty(folder, ec) || ec)
                return Fill("{1} ei ole tyhjä kansio; toisto pelataan omassa kansiossaan"_cl, {wanted});
        } else if (errno != ENOENT || ::mkdir(folder.c_str(), 0700) != 0) {
            return Fill("kansiota {1} ei voi tehdä: {2}"_cl, {wanted, std::strerror(errno)});
        } else {
            made = true;
        }
    }

    // Everything written goes again when anything fails: the folder is left
    // as it was found.
    std::vector<fs::path> written;
    std::optional<Phrase> failure;
    const auto put = [&](const std::string& name, std::string_view bytes, unsigned permissions) {
        if (failure) return;
        const fs::path target = folder / name;
        OutputFile out(target, OutputFile::Mode::New, permissions);
        if (out.IsOpen()) written.push_back(target);
        if (!out.IsOpen() || !out.Write(bytes) || !out.Close())
            failure = Fill("tiedostoa {1} ei voi kirjoittaa toiston kansioon"_cl, {name}) +
                      (out.Failed() ? ": " + out.Error() : "");
    };
    const auto undo = [&] {
        for (const fs::path& path : written) ::unlink(path.c_str());
        if (made) ::rmdir(folder.c_str());
        return *failure;
    };

    const auto reread = recording.Reread([&](const std::string& name, bool data, std::string bytes) {
        put(name, bytes, data ? kDataPermissions : kPlayerPermissions);
    });
    if (reread) {
        failure = *reread;
        return undo();
    }
    const auto& data = recording.Start().data;
    for (std::size_t i = 0; i < dataPaths.size() && i < data.size(); ++i) {
        if (dataPaths[i].empty()) continue;
        // Read once more and checked again: the copy is what was checked.
        const auto bytes = ReadWhole(dataPaths[i], Links::Follow, kMaxDataBytes);
        if (!bytes || bytes->size() != data[i].size || Fnv1a64(*bytes) != data[i].hash) {
            failure = Fill("datatiedosto {1} muuttui, kun toistoa valmisteltiin"_cl, {dataPaths[i].string()});
            return undo();
        }
        put(data[i].name, *bytes, kDataPermissions);
    }
    if (failure) return undo();
    if (::chdir(folder.c_str()) != 0) {
        failure = Fill("toiston kansioon {1} ei voi siirtyä"_cl, {folder.string()});
        return undo();
    }
    return std::unique_ptr<ReplayFolder>(new ReplayFolder(folder, from, temporary));
}

FilePlaces ReplayFolder::Places() const {
    FilePlaces places;
    places.dataFolder = path_;
    places.saveFolder = path_;
    return places;
}

// The process leaves the folder before it is removed. A folder the user named stays, with whatever
// the replayed game saved in it, and errors are ignored.
ReplayFolder::~ReplayFolder() {
    std::error_code ec;
    fs::current_path(from_, ec);
    if (temporary_) fs::remove_all(path_, ec);
}

void ReplayFolder::RemoveStale(const fs::path& temporaryFolder) {
    std::error_code ec;
    for (fs::directory_iterator it(temporaryFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kTemporaryPrefix)) continue;
        // vorka-replay-<pid>-XXXXXX, a folder of this user's, no link.
        const std::string_view rest = std::string_view(name).substr(kTemporaryPrefix.size());
        const std::size_t dash = rest.find('-');
        // For "1234-AbCdEf" the dash is at 4 and the length is 4 + 7 = 11: one to ten characters,
        // the dash and mkdtemp's six. Any other shape is passed over.
        if (dash == std::string_view::npos || dash == 0 || dash > 10 || rest.size() != dash + 7) continue;
        const std::string_view digits = rest.substr(0, dash);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        const long pid = std::stol(std::string(digits));
        // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH counts as
        // gone: EPERM means it runs under another user, and its folder stays. Zero is excluded
        // because kill would take it as the caller's own process group.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        // A separate error code, because the loop stops on ec: one folder that cannot be removed
        // does not keep the others from being tried.
        std::error_code removing;
        fs::remove_all(it->path(), removing);  // removes links, never follows them
    }
}

}  // namespace vorka::recording
