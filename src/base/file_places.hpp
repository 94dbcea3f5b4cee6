// Where the game's files are. The data folder is looked for once, before
// the first question, in this order:
//
//   1. the current folder (a folder the player unpacked the game into);
//   2. the folder of the binary itself (the portable build/game/);
//   3. the installed data folder: share/games/vorka in the folder above the
//      binary's, so /usr/games/vorka and /usr/bin/vorka both find
//      /usr/share/games/vorka, and /usr/local/games/vorka finds
//      /usr/local/share/games/vorka.
//
// The first folder that holds MAIN.DAT is the data folder, and the picture
// and quiz files are read from there too: the game plays without them, and
// the picture viewer and the quiz say so when the player gets there. A
// folder that holds the data keeps the saves and TOPONE.DAT beside them; an
// installed game keeps them where Linux keeps a user's data,
// $XDG_DATA_HOME/vorka (by default ~/.local/share/vorka), and still finds
// saves in the current folder without moving or deleting them.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input_file.hpp"
#include "base/language.hpp"

namespace vorka {

inline constexpr std::string_view kScreenScriptFile = "MAIN.DAT";
inline constexpr std::string_view kPictureFile = "VSTRA-1.DAT";
inline constexpr std::string_view kQuizFile = "VSTRA-1.TAB";
inline constexpr std::array<std::string_view, 3> kDataFiles = {kScreenScriptFile, kPictureFile, kQuizFile};

// The player's files, in the save folder: one saved game a player,
// <Name>.VSF, and the door game's best score and its holder.
inline constexpr std::string_view kSaveExtension = ".VSF";
inline constexpr std::string_view kBestScoreFile = "TOPONE.DAT";

// Whether a file of a folder is one of the player's: the best score, or a
// save (its extension in any case, as the game finds saves; never a hidden
// file, which the game neither writes nor loads).
bool IsPlayerFile(std::string_view name);

// The read-only data of an installed game, relative to the folder above the
// one holding the binary.
inline constexpr std::string_view kInstalledDataFolder = "share/games/vorka";
// The saves of an installed game, inside $XDG_DATA_HOME (or ~/.local/share).
inline constexpr std::string_view kSaveFolderName = "vorka";

struct FilePlaces {
    std::filesystem::path dataFolder{"."};
    std::filesystem::path saveFolder{"."};  // empty: there is nowhere to save
    // Folders a save is also looked for in when the save folder lacks it.
    std::vector<std::filesystem::path> alsoLoadFrom;

    std::filesystem::path DataFile(std::string_view name) const { return dataFolder / std::string(name); }
    std::filesystem::path SaveFile(std::string_view name) const { return saveFolder / std::string(name); }
};

// What the look-up goes by; FileSearchOfThisProcess fills it in.
struct FileSearch {
    std::filesystem::path currentFolder;  // absolute
    std::filesystem::path binary;         // absolute; empty when unknown
    std::string home;                     // $HOME (or the password file's home)
    std::string xdgDataHome;              // $XDG_DATA_HOME, empty when unset
};
FileSearch FileSearchOfThisProcess();

struct FileLookup {
    bool found = false;
    FilePlaces places;
    // Every path tried and what was there, for the message when nothing was found.
    std::vector<std::pair<std::string, OpenFailure>> tried;
    // The message for the player when found is false (UTF-8, in the language
    // told, or in every language; control characters made visible).
    std::string Report(std::optional<Language> told) const;
};
// The English data files sit in en/ below each of these folders, under the
// same names; the saves and the best score stay where the Finnish game keeps
// them, so that both languages play the same saved games, also when the
// English data comes from another folder than the Finnish (the saves beside
// the English data are then found as well).
FileLookup LocateGameFiles(const FileSearch& search, Language language = kOriginalLanguage);

// Where this process finds a data file: in the data folder LocateGameFiles
// picks from here; the name alone when no folder holds MAIN.DAT.
std::filesystem::path DataFilePath(std::string_view name, Language language = kOriginalLanguage);

// Where an installed game keeps saves: $XDG_DATA_HOME/vorka when that is an
// absolute path, else ~/.local/share/vorka; empty without a home.
std::filesystem::path UserSaveFolder(const FileSearch& search);

// A path made absolute and plain, for a message.
std::filesystem::path FullPath(const std::filesystem::path& path);
// A file the game writes, as its messages name it: the name alone in the
// current folder, the whole path anywhere else.
std::string ShownPath(const std::filesystem::path& path);

}  // namespace vorka
