#include "base/file_places.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "base/game_files.hpp"
#include "base/phrase.hpp"
#include "base/visible_text.hpp"

namespace vorka {

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A home folder is an absolute path: a relative HOME would put the saves
// wherever the game happens to be started, so it counts as none, as the XDG
// rules say of a relative XDG_DATA_HOME.
std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (fs::path(home).is_absolute()) return home;
    // No HOME (a service, a cron job): the password file knows it.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

Words Said(OpenFailure failure) {
    switch (failure) {
    case OpenFailure::None: return "löytyi"_cl;
    case OpenFailure::Missing: return "puuttuu"_cl;
    case OpenFailure::NotRegular: return "ei tavallinen tiedosto"_cl;
    case OpenFailure::Unreadable: return "ei voi lukea"_cl;
    }
    return {};
}

}  // namespace

FileSearch FileSearchOfThisProcess() {
    FileSearch search;
    std::error_code ec;
    search.currentFolder = fs::current_path(ec);
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) search.binary = exe;
    search.home = HomeFolder();
    search.xdgDataHome = Environment("XDG_DATA_HOME");
    return search;
}

fs::path UserSaveFolder(const FileSearch& search) {
    const fs::path xdg = search.xdgDataHome;
    if (xdg.is_absolute()) return xdg / kSaveFolderName;  // a relative one is to be ignored
    if (!fs::path(search.home).is_absolute()) return {};
    return fs::path(search.home) / ".local/share" / kSaveFolderName;
}

namespace {

// The data of one language: the first candidate folder with its MAIN.DAT,
// and the saves beside it (or in the user's folder for an installed game).
FileLookup LocateLanguage(const FileSearch& search, Language language) {
    struct Candidate {
        fs::path folder;  // as the game will open it
        fs::path shown;   // as the player reads it
        bool installed;
    };
    std::vector<Candidate> candidates{{".", search.currentFolder, false}};
    if (!search.binary.empty()) {
        const fs::path own = search.binary.parent_path();
        if (own != search.currentFolder) candidates.push_back({own, own, false});
        const fs::path installed = (own.parent_path() / kInstalledDataFolder).lexically_normal();
        candidates.push_back({installed, installed, true});
    }

    // MAIN.DAT decides: without it nothing can be played, while the picture
    // viewer and the quiz each say so themselves when their file is missing.
    FileLookup lookup;
    const fs::path below(LanguageFolder(language));
    for (const Candidate& candidate : candidates) {
        const fs::path data = below.empty() ? candidate.folder : candidate.folder / below;
        const fs::path script = data / std::string(kScreenScriptFile);
        const OpenFailure failure = InputFile(script, Links::Follow, 0).Failure();
        const fs::path shown = below.empty() ? candidate.shown : candidate.shown / below;
        lookup.tried.push_back({(shown / std::string(kScreenScriptFile)).string(), failure});
        if (failure != OpenFailure::None) continue;
        lookup.found = true;
        lookup.places.dataFolder = data;
        if (!candidate.installed) {
            lookup.places.saveFolder = candidate.folder;  // saves stay beside the data
        } else {
            lookup.places.saveFolder = UserSaveFolder(search);
            if (lookup.places.saveFolder != search.currentFolder) lookup.places.alsoLoadFrom.push_back(".");
        }
        return lookup;
    }
    return lookup;
}

}  // namespace

FileLookup LocateGameFiles(const FileSearch& search, Language language) {
    FileLookup lookup = LocateLanguage(search, language);
    if (!lookup.found || LanguageFolder(language).empty()) return lookup;
    // One player, one set of saves: whichever folder a language's data
    // comes from, the saves go where the Finnish game keeps them, and the
    // ones beside this language's data are found too.
    const FileLookup finnish = LocateLanguage(search, kOriginalLanguage);
    if (!finnish.found || finnish.places.saveFolder == lookup.places.saveFolder) return lookup;
    std::vector<fs::path> also = finnish.places.alsoLoadFrom;
    const auto add = [&](const fs::path& folder) {
        if (!folder.empty() && folder != finnish.places.saveFolder &&
            std::find(also.begin(), also.end(), folder) == also.end())
            also.push_back(folder);
    };
    add(lookup.places.saveFolder);
    for (const fs::path& folder : lookup.places.alsoLoadFrom) add(folder);
    lookup.places.saveFolder = finnish.places.saveFolder;
    lookup.places.alsoLoadFrom = std::move(also);
    return lookup;
}

fs::path DataFilePath(std::string_view name, Language language) {
    const FileLookup lookup = LocateGameFiles(FileSearchOfThisProcess(), language);
    return lookup.found ? lookup.places.DataFile(name) : fs::path(std::string(name));
}

std::string FileLookup::Report(std::optional<Language> told) const {
    std::string text = ToldInTurn("vorka: " + Phrase("pelin tiedostoa MAIN.DAT ei löytynyt."_cl), told, "\n") + "\n" +
                       ToldInTurn("Etsitty"_cl, told, " / ") + ":\n";
    for (const auto& [path, failure] : tried)
        text += "  " + VisibleText(path + ": " + ToldInTurn(Said(failure), told, " / ")) + "\n";
    if (!text.empty()) text.pop_back();
    return text;
}

fs::path FullPath(const fs::path& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal();
}

std::string ShownPath(const fs::path& path) {
    const bool here = path.parent_path().empty() || path.parent_path() == ".";
    return here ? path.filename().string() : FullPath(path).string();
}

bool IsPlayerFile(std::string_view name) {
    if (name == kBestScoreFile) return true;
    const std::string_view extension = kSaveExtension;
    // The game never names a save with a dot first (SaveFileName), so it
    // never loads a hidden file either.
    if (name.size() <= extension.size() || name.front() == '.') return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if ((tail[i] >= 'a' && tail[i] <= 'z' ? static_cast<char>(tail[i] - 'a' + 'A') : tail[i]) != extension[i])
            return false;  // ASCII by hand: the locale's case rules are not the file name's
    return true;
}

}  // namespace vorka
