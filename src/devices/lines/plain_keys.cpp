/*
 * Turns typed text into the game's key strings and back, with one table serving both directions.
 * KeyOfName lowers the line and looks it up under the names of every language, while NameOfKey
 * picks the name by the language's index. Function keys are not in the table; both compute them
 * from kScanF1. TypedToCp437 handles ordinary text, whose bytes the plain device then queues one
 * by one as keys.
 */
#include "devices/lines/plain_keys.hpp"

#include <array>
#include <cstdint>

#include "base/cp437.hpp"
#include "devices/lines/reader_words.hpp"
#include "screen/device.hpp"

namespace vorka {

namespace {

struct KeyName {
    std::string_view key;
    // The names a key is written with, in the order of the languages' list;
    // any of them is read in every language.
    std::array<std::string_view, kLanguageCount> names;
};

// Names must be written here in lower case, since KeyOfName lowers the typed line before it
// compares; a capital here would never match.
constexpr KeyName kKeyNames[] = {
    {kKeyUp, {"<ylös>", "<up>"}},
    {kKeyDown, {"<alas>", "<down>"}},
    {kKeyLeft, {"<vasen>", "<left>"}},
    {kKeyRight, {"<oikea>", "<right>"}},
    {kKeyEscape, {"<esc>", "<esc>"}},
    {kKeyBackspace, {"<askelpalautin>", "<backspace>"}},
    {kKeyHome, {"<home>", "<home>"}},
    {kKeyEnd, {"<end>", "<end>"}},
    {kKeyPageUp, {"<pgup>", "<pgup>"}},
    {kKeyPageDown, {"<pgdn>", "<pgdn>"}},
    {kKeyInsert, {"<ins>", "<ins>"}},
    {kKeyDelete, {"<del>", "<del>"}},
    {kKeyTab, {"<tab>", "<tab>"}},
    {" ", {"<välilyönti>", "<space>"}},
};

// A row with too few names still compiles, its missing ones empty, so a language added to the list
// would leave keys unnamed without this check.
consteval bool EveryKeyIsNamedInEveryLanguage() {
    for (const KeyName& k : kKeyNames)
        for (std::string_view name : k.names)
            if (name.empty()) return false;
    return true;
}
static_assert(EveryKeyIsNamedInEveryLanguage(), "a key without its name in some language");

// Lower case for every letter a key name may hold: a to z and the
// two-byte letters from U+00C0 to U+00DE (Ä Ö Å and the rest of Latin-1),
// but the multiplication sign.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char& c = lower[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Ö is C3 96 and becomes C3 B6, which is ö. The second byte is then skipped, as it belongs
        // to this letter.
        if (c == '\xC3' && i + 1 < lower.size()) {
            const auto next = static_cast<unsigned char>(lower[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) lower[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return lower;
}

}  // namespace

std::optional<std::string> KeyOfName(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // Without its brackets a name is plain text: "up" is two letters to type, "<up>" is the arrow.
    if (line.size() < 3 || line.front() != '<' || line.back() != '>') return std::nullopt;
    const std::string lower = Lower(line);
    for (const KeyName& k : kKeyNames)
        for (std::string_view name : k.names)
            if (lower == name) return std::string(k.key);
    // Four or five characters leave one or two digits, so stoi gets neither an empty string nor a
    // number too large. "<f10>" gives 10; "<f11>" passes here but fails the range below.
    if (lower.size() >= 4 && lower.size() <= 5 && lower[1] == 'f') {
        const std::string digits = lower.substr(2, lower.size() - 3);
        if (digits.find_first_not_of("0123456789") == std::string::npos) {
            const int n = std::stoi(digits);
            // Built from a list of characters because a string literal would end at its leading
            // NUL.
            if (n >= 1 && n <= 10) return std::string{'\0', static_cast<char>(kScanF1 + n - 1)};
        }
    }
    return std::nullopt;
}

std::string NameOfKey(std::string_view key, Language language) {
    if (key == "\r" || key == "\n") return {};
    // The table goes first so that the space bar gets its name and not the bare character of the
    // one-byte case below.
    for (const KeyName& k : kKeyNames)
        if (key == k.key) return std::string(k.names[Index(language)]);
    if (key.size() == 2 && key[0] == '\0') {
        const int scan = static_cast<unsigned char>(key[1]);
        if (scan >= kScanF1 && scan < kScanF1 + 10) return "<f" + std::to_string(scan - kScanF1 + 1) + ">";
        return std::string(ReaderWordsOf(language).keyNumber) + std::to_string(scan) + ">";
    }
    if (key.size() == 1) {
        const auto ch = static_cast<unsigned char>(key[0]);
        // Byte 3 reads as "<ctrl-c>".
        if (ch < 32) return "<ctrl-" + std::string(1, static_cast<char>('a' + ch - 1)) + ">";
        return EncodeUtf8(kCp437ToUnicode[ch]);
    }
    return "<?>";
}

std::string TypedToCp437(std::string_view utf8) {
    std::string bytes;
    std::size_t i = 0;
    // The loop has no step of its own and relies on DecodeUtf8 to move i on.
    while (i < utf8.size()) {
        const auto cp = DecodeUtf8(utf8, i);
        if (!cp) {
            bytes.push_back('?');
            continue;
        }
        if (*cp == '\t') {
            bytes.push_back(' ');
            continue;
        }
        // A line of nothing but control characters comes out empty, which the plain device takes
        // as Enter at a key wait.
        if (*cp < 0x20 || *cp == 0x7F) continue;
        const auto byte = TypedByte(*cp);
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return bytes;
}

}  // namespace vorka
