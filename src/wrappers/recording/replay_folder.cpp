#include "wrappers/recording/replay_folder.hpp"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "base/file_places.hpp"

namespace vorka::recording {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxRecordingBytes = 64u << 20;
constexpr std::uintmax_t kMaxDataBytes = 64u << 20;

// The whole file, or nothing when it cannot be read or is larger than limit.
std::optional<std::string> ReadWhole(const fs::path& path, std::uintmax_t limit) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() > limit) return std::nullopt;
    return bytes;
}

bool WriteWhole(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

std::variant<Header, std::string> GatherStart(std::string_view game, std::span<const std::string_view> dataNames,
                                              const std::function<bool(std::string_view)>& isPlayerFile,
                                              bool carryData, std::span<const fs::path> playerFolders) {
    Header header;
    header.game = std::string(game);
    for (std::string_view name : dataNames) {
        DataFile data;
        data.name = std::string(name);
        const fs::path path = DataFilePath(name);
        std::error_code ec;
        if (fs::exists(path, ec)) {
            const auto bytes = ReadWhole(path, kMaxDataBytes);
            if (!bytes || (carryData && bytes->size() > kMaxCarriedDataBytes))
                return "cannot read the data file " + path.string();
            data.present = true;
            data.size = bytes->size();
            data.hash = Fnv1a64(*bytes);
            if (carryData) data.bytes = *bytes;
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
            if (isPlayerFile(name) && it->is_regular_file(ec)) kept.emplace(name, it->path());
        }
        if (ec) return "cannot list the folder " + folder.string() + ": " + ec.message();
    }
    for (const auto& [name, path] : kept) {
        const auto bytes = ReadWhole(path, kMaxKeptFileBytes);
        if (!bytes) return "cannot keep " + path.string() + " in the recording (unreadable, or larger than 1 MiB)";
        header.files.push_back(KeptFile{name, *bytes});
    }
    return header;
}

std::variant<Recording, std::string> LoadRecording(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return path + ": no such recording";
    if (fs::file_size(path, ec) > kMaxRecordingBytes) return path + ": larger than any recording (64 MiB)";
    const auto text = ReadWhole(path, kMaxRecordingBytes);
    if (!text) return path + ": cannot be read";
    auto parsed = Parse(*text);
    if (auto* error = std::get_if<ParseError>(&parsed))
        return path + ", line " + std::to_string(error->line) + ": " + error->what + "; not replayed";
    return std::get<Recording>(std::move(parsed));
}

std::variant<std::vector<fs::path>, std::string> CheckData(const Recording& recording) {
    std::vector<fs::path> paths;
    for (const DataFile& data : recording.header.data) {
        if (data.bytes) {
            paths.emplace_back();
            continue;
        }
        // A file the game played without stays out of the replay's folder,
        // and the game looks for it nowhere else: the replay's folder holds
        // MAIN.DAT, so it is the data folder.
        if (!data.present) {
            if (data.name == kScreenScriptFile)
                return "the recording was made without " + data.name + ", which no game starts without; not replayed";
            paths.emplace_back();
            continue;
        }
        const fs::path found = DataFilePath(data.name);
        std::error_code ec;
        const bool here = fs::exists(found, ec);
        if (!here) return "the recording needs the data file " + data.name + ", which is not here; not replayed";
        const auto bytes = ReadWhole(found, kMaxDataBytes);
        if (!bytes) return "cannot read the data file " + found.string();
        if (bytes->size() != data.size || Fnv1a64(*bytes) != data.hash)
            return "the data file " + fs::absolute(found, ec).string() + " is not the one the game was recorded with (" +
                   std::to_string(bytes->size()) + " bytes, digest " + Hex16(Fnv1a64(*bytes)) + "; recorded: " +
                   std::to_string(data.size) + " bytes, digest " + Hex16(data.hash) +
                   "). The same inputs would not show the same game; not replayed";
        paths.push_back(fs::absolute(found, ec));
    }
    return paths;
}

std::variant<std::unique_ptr<ReplayFolder>, std::string> ReplayFolder::Enter(const Recording& recording,
                                                                             const std::vector<fs::path>& dataPaths,
                                                                             const std::string& wanted) {
    std::error_code ec;
    const fs::path from = fs::current_path(ec);
    if (ec) return "cannot tell the current folder: " + ec.message();
    for (const KeptFile& file : recording.header.files)
        for (const DataFile& data : recording.header.data)
            if (file.name == data.name) return "the recording carries a file named like the data file " + data.name;

    fs::path folder;
    const bool temporary = wanted.empty();
    if (temporary) {
        std::string pattern = (fs::temp_directory_path(ec) / "vorka-replay-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return "cannot make a temporary folder for the replay";
        folder = pattern;
    } else {
        folder = fs::absolute(wanted, ec);
        if (fs::exists(folder, ec)) {
            if (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec))
                return wanted + " is not an empty folder; a replay plays in a folder of its own";
        } else if (!fs::create_directories(folder, ec)) {
            return "cannot make the folder " + wanted + ": " + ec.message();
        }
    }
    std::unique_ptr<ReplayFolder> entered(new ReplayFolder(folder, from, temporary));
    for (std::size_t i = 0; i < dataPaths.size() && i < recording.header.data.size(); ++i) {
        const DataFile& data = recording.header.data[i];
        if (data.bytes && !WriteWhole(folder / data.name, *data.bytes))
            return "cannot write " + data.name + " into the replay's folder";
        if (dataPaths[i].empty()) continue;
        if (!fs::copy_file(dataPaths[i], folder / recording.header.data[i].name, ec))
            return "cannot copy " + dataPaths[i].string() + " into the replay's folder";
    }
    for (const KeptFile& file : recording.header.files)
        if (!WriteWhole(folder / file.name, file.bytes)) return "cannot write " + file.name + " into the replay's folder";
    fs::current_path(folder, ec);
    if (ec) return "cannot enter the replay's folder " + folder.string();
    return entered;
}

ReplayFolder::~ReplayFolder() {
    std::error_code ec;
    fs::current_path(from_, ec);
    if (temporary_) fs::remove_all(path_, ec);
}

}  // namespace vorka::recording
