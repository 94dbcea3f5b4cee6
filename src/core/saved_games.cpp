#include "core/saved_games.hpp"

#include <array>

#include "core/game.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "base/file_places.hpp"
#include "base/game_files.hpp"
#include "base/visible_text.hpp"
#include "screen/notice.hpp"

namespace vorka {

namespace fs = std::filesystem;

namespace {

bool Unsafe(unsigned char c) {
    return c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c < 32 || c == 127;
}

// The small letter of every code page 437 capital whose small letter is in the
// code page too: A-Z, the accented Latin capitals (Ç Ü É Ä Å Æ Ö Ñ) and the
// Greek ones (Σ Φ). Capitals and small letters of both scripts lie 0x20 apart
// in Unicode; a capital without its small letter here (Γ, Θ, Ω) stays.
constexpr std::array<unsigned char, 256> kSmallLetter = [] {
    std::array<unsigned char, 256> small{};
    for (std::size_t b = 0; b < small.size(); ++b) small[b] = static_cast<unsigned char>(b);
    for (std::size_t b = 0; b < small.size(); ++b) {
        const char32_t u = kCp437ToUnicode[b];
        const bool latin = (u >= U'A' && u <= U'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
        const bool greek = u >= 0x391 && u <= 0x3A9 && u != 0x3A2;
        if (!latin && !greek) continue;
        for (std::size_t o = 0; o < small.size(); ++o)
            if (kCp437ToUnicode[o] == u + 0x20) small[b] = static_cast<unsigned char>(o);
    }
    return small;
}();

// Folds a UTF-8 file name for comparing without regard to case: every letter
// of the code page that has a case partner, the rest as they are.
std::string Fold(std::string_view utf8) {
    auto cp = Utf8ToCp437(utf8);
    if (!cp) return std::string(utf8);  // a name the game cannot have written
    for (char& c : *cp) c = static_cast<char>(kSmallLetter[static_cast<unsigned char>(c)]);
    return *cp;
}

std::string ShownName(const fs::path& path) { return ScreenText(ShownPath(path)); }

}  // namespace

bool Impossible(const GameState& state) {
    if (state.lives < kFewestSavedLives) return true;
    bool blank = true;
    for (const char c : state.playerName) {
        if (static_cast<unsigned char>(c) < 32) return true;
        blank = blank && c == ' ';
    }
    return blank;
}

namespace {

// The save folder first, then the folders saves are also found in.
std::optional<fs::path> FindLoadable(const FilePlaces& places, std::string_view fileName) {
    if (!places.saveFolder.empty())
        if (auto found = FindSaveFile(places.saveFolder, fileName)) return found;
    for (const fs::path& folder : places.alsoLoadFrom)
        if (auto found = FindSaveFile(folder, fileName)) return found;
    return std::nullopt;
}

}  // namespace

std::string SaveFileName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe)
        if (Unsafe(static_cast<unsigned char>(c))) c = '_';
    if (!safe.empty() && safe.front() == '.') safe.front() = '_';  // no hidden saves
    return Cp437ToUtf8(safe) + std::string(kSaveExtension);
}

// Whatever stands under the name counts, a link or a folder too: saving
// then refuses to replace it and loading says it cannot be read, instead of
// both passing it by.
std::optional<fs::path> FindSaveFile(const fs::path& folder, std::string_view fileName) {
    std::error_code ec;
    const fs::path exact = folder / std::string(fileName);
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    const std::string wanted = Fold(fileName);
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (Fold(candidate) == wanted && (!found || candidate < found->filename().string()))
            found = it->path();  // several matches: the same one every time
    }
    return found;
}

void SaveGame(Game& game) {
    Console& console = game.console;
    const FilePlaces& places = console.Places();
    const std::string fileName = SaveFileName(TrimmedName(game.state));
    fs::path target = fileName;
    if (!places.saveFolder.empty())
        target = FindSaveFile(places.saveFolder, fileName).value_or(places.SaveFile(fileName));

    // The save that loading would bring back, if the player has one: a
    // failed save leaves it as it was, and says so.
    std::error_code ec;
    const auto loadable = FindLoadable(places, fileName);
    const bool earlier = loadable && fs::is_regular_file(fs::symlink_status(*loadable, ec));

    const auto record = Encode(game.state);
    // An older, longer file keeps its bytes past the record.
    if (places.saveFolder.empty() || !ReplaceFile(target, record, {.keepTailAfter = kStateBytes})) {
        WriteNotice(console, "Peliä ei voitu tallentaa tiedostoon "_t + ShownName(target) + ".");
        if (earlier) WriteNotice(console, "Aiempi tallennus on ennallaan."_t);
        console.WaitKey();
        return;
    }
    console.Write("Peli tallennettu nimelle "_t);
    console.WriteLine(std::string_view(game.state.playerName.data(), game.state.playerName.size()));
    console.WaitKey();
}

void LoadGame(Game& game, std::string_view name) {
    Console& console = game.console;
    std::string typed(name);
    if (typed.empty()) typed = console.ReadText("Anna etu- tai kutsumanimesi:"_t, false);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) return;
    const auto path = FindLoadable(console.Places(), SaveFileName(typed));
    if (!path) return;

    // 64 bytes and no more, from a regular file that is no link.
    InputFile file(*path, Links::Refuse, kStateBytes);
    std::array<std::uint8_t, kStateBytes> record{};
    const std::size_t got = file.IsOpen() ? file.Read(record) : 0;
    if (!file.IsOpen() || file.ReadFailed()) {
        // Told before anything can overwrite it; saving leaves it alone too.
        WriteNotice(console, "Tiedosto "_t + ShownName(*path) + " on olemassa, mutta sitä ei voitu lukea."_t);
        WriteNotice(console, "Peliä ei avattu, eikä tallentaminen korvaa tiedostoa."_t);
        console.WaitKey();
        return;
    }
    const GameState loaded = Decode(record);
    if (got < kStateBytes || Impossible(loaded)) {
        const Notice why = got < kStateBytes ? Notice{} + " (liian lyhyt)"_t : Notice{};
        WriteNotice(console, "Tiedosto "_t + ShownName(*path) + " on vaurioitunut"_t + why + ". Peliä ei avattu."_t);
        console.WaitKey();
        return;
    }
    game.state = loaded;
    console.WriteLine("Peli avattu"_t);
    console.WaitKey();
}

}  // namespace vorka
