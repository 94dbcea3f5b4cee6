#include "screen/screen_script.hpp"

#include <filesystem>
#include <fstream>

#include "screen/console.hpp"
#include "screen/cp437.hpp"

namespace vorka {

namespace {

// Lines of the file, CR LF or LF, up to a Ctrl-Z.
class ScriptReader {
public:
    explicit ScriptReader(std::ifstream& file) : file_(file) {}
    bool Next(std::string& line) {
        if (ended_ || !std::getline(file_, line)) return false;
        if (auto z = line.find(kFileEndByte); z != std::string::npos) {
            line.erase(z);
            ended_ = true;
            if (line.empty()) return false;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    std::ifstream& file_;
    bool ended_ = false;
};

// Writes one body line; "@X" with up to two hex digits sets the foreground.
// A value above 31 is not a colour of the console: the code is dropped and
// the colour stays as it was.
void DrawLine(Console& console, std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '@' && i + 1 < line.size() && line[i + 1] == 'X') {
            console.Write(text);
            text.clear();
            const ColourCode code = ReadColourCode(line, i);
            if (code.value <= kHighestColourCode) console.SetColour(code.value);
            i += 4;  // the code takes four characters, digits or not
            continue;
        }
        text.push_back(line[i++]);
    }
    console.WriteLine(text);
}

[[noreturn]] void MissingLabel(Console& console) {
    console.SetColour(31);
    console.WriteLine("Vakava virhe tiedostossa, ohjelman suoritus lopetetaan");
    console.WriteLine("Pelisi on tallennettu");
    if (console.FatalSave()) console.FatalSave()();
    console.SetColour(7);
    console.EndProgram();
}

}  // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

ColourCode ReadColourCode(std::string_view line, std::size_t at) {
    ColourCode code;
    for (std::size_t j = at + 2; j < line.size() && j < at + 4 && HexDigitValue(line[j]) >= 0; ++j) {
        code.value = code.value * 16 + HexDigitValue(line[j]);
        ++code.digits;
    }
    return code;
}

std::string DataFilePath(std::string_view name) {
    // The current folder first, as the game always looked there; then the
    // data folder of an installed game, found from where the binary lives so
    // that an installation can be moved as a whole.
    const std::string local(name);
    if (Console::FileExists(local)) return local;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path().parent_path() / kInstalledDataFolder / local;
        if (Console::FileExists(installed.string())) return installed.string();
    }
    return local;
}

void ShowSection(Console& console, std::string_view label) {
    const std::string path = DataFilePath(kScreenScriptFile);
    std::ifstream file;
    if (Console::FileExists(path)) file.open(path, std::ios::binary);
    if (!file.is_open()) {
        std::error_code ec;
        const std::string folder = std::filesystem::current_path(ec).string();
        const std::string file = std::string(kScreenScriptFile);
        throw ProgramEnd{2, "vorka: tiedostoa " + file + " ei löytynyt kansiosta " + folder +
                                " eikä pelin asennuskansiosta (" + std::string(kInstalledDataFolder) +
                                "). The data file " + file + " was not found in " + folder +
                                " nor in the installed data folder."};
    }
    ScriptReader reader(file);
    std::string line;
    const std::string wanted = std::string(kSectionLabelMark) + std::string(label);
    bool found = false;
    while (reader.Next(line))
        if (line == wanted) {
            found = true;
            break;
        }
    if (!found) {
        file.close();
        MissingLabel(console);
    }
    while (reader.Next(line)) {
        if (line.compare(0, kSectionLabelMark.size(), kSectionLabelMark) == 0 || line == kSectionEndMark) break;
        DrawLine(console, line);
    }
}

}  // namespace vorka
