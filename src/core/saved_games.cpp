#include "core/saved_games.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/atomic_file.hpp"
#include "core/game.hpp"
#include "screen/cp437.hpp"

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

// The name shown to the player in a message, as the game's own text.
std::string ShownName(const std::string& fileName) {
    auto cp = Utf8ToCp437(fileName);
    return cp ? *cp : std::string("?");
}

bool ReadAll(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::string SaveFileName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe)
        if (Unsafe(static_cast<unsigned char>(c))) c = '_';
    return Cp437ToUtf8(safe) + std::string(kSaveExtension);
}

std::optional<fs::path> FindSaveFile(const fs::path& folder, std::string_view fileName) {
    std::error_code ec;
    const fs::path exact = folder / std::string(fileName);
    if (fs::is_regular_file(exact, ec)) return exact;
    const std::string wanted = Fold(fileName);
    std::optional<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string candidate = it->path().filename().string();
        if (Fold(candidate) == wanted && (!found || candidate < found->filename().string()))
            found = it->path();  // several matches: the same one every time
    }
    return found;
}

void SaveGame(Game& game) {
    Console& console = game.console;
    const std::string fileName = SaveFileName(TrimmedName(game.state));
    const fs::path target = FindSaveFile(".", fileName).value_or(fs::path(".") / fileName);

    const auto record = Encode(game.state);
    std::vector<std::uint8_t> bytes(record.begin(), record.end());
    std::vector<std::uint8_t> old;
    std::error_code ec;
    if (fs::exists(target, ec) && ReadAll(target, old) && old.size() > kStateBytes)
        bytes.insert(bytes.end(), old.begin() + kStateBytes, old.end());  // an older, longer file keeps its tail

    if (!WriteFileAtomically(target, bytes)) {
        console.WriteLine("Peliä ei voitu tallentaa tiedostoon "_cp + ShownName(target.filename().string()) + "."_cp);
        console.WriteLine("Aiempi tallennus on ennallaan."_cp);
        console.WaitKey();
        return;
    }
    console.Write("Peli tallennettu nimelle "_cp);
    console.WriteLine(std::string_view(game.state.playerName.data(), game.state.playerName.size()));
    console.WaitKey();
}

void LoadGame(Game& game, std::string_view name) {
    Console& console = game.console;
    std::string typed(name);
    if (typed.empty()) typed = console.ReadText("Anna etu- tai kutsumanimesi:"_cp, false);
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) return;
    const auto path = FindSaveFile(".", SaveFileName(typed));
    if (!path || !Console::FileExists(path->string())) return;

    std::vector<std::uint8_t> bytes;
    if (!ReadAll(*path, bytes)) {
        console.WriteLine("Tiedostoa "_cp + ShownName(path->filename().string()) +
                          " ei voitu lukea, peliä ei avattu."_cp);
        console.WaitKey();
        return;
    }
    if (bytes.size() < kStateBytes) {
        console.WriteLine("Tiedosto "_cp + ShownName(path->filename().string()) +
                          " on vaurioitunut (liian lyhyt), peliä ei avattu."_cp);
        console.WaitKey();
        return;
    }
    std::array<std::uint8_t, kStateBytes> record{};
    std::copy_n(bytes.begin(), kStateBytes, record.begin());
    game.state = Decode(record);
    console.WriteLine("Peli avattu");
    console.WaitKey();
}

}  // namespace vorka
