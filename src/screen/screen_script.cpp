#include "screen/screen_script.hpp"

#include "screen/console.hpp"
#include "screen/notice.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "base/file_places.hpp"
#include "base/game_files.hpp"
#include "base/visible_text.hpp"

namespace vorka {

namespace {

// Lines of the file, CR LF or LF, up to a Ctrl-Z.
class ScriptReader {
public:
    explicit ScriptReader(InputFile& file) : file_(file) {}
    bool Next(std::string& line) {
        if (ended_ || !file_.ReadLine(line)) return false;
        if (auto z = line.find(kFileEndByte); z != std::string::npos) {
            line.erase(z);
            ended_ = true;
            if (line.empty()) return false;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }

private:
    InputFile& file_;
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

// The one fatal error: a label the file lacks, or a file that is gone or no
// longer readable in the middle of the game (then every label is missing).
// The two fixed lines, the line that names the file and the label, the save,
// and the end with its own exit status.
[[noreturn]] void MissingLabel(Console& console, const std::filesystem::path& path, std::string_view label,
                               bool unreadable) {
    const std::string shown = FullPath(path).string();
    console.SetColour(31);
    console.WriteLine("Vakava virhe tiedostossa, ohjelman suoritus lopetetaan"_t);
    console.WriteLine("Pelisi on tallennettu"_t);
    const std::string cpPath = ScreenText(shown);
    const std::string cpLabel(label);
    WriteNotice(console, unreadable ? "Tiedostoa "_t + cpPath + " ei voi lukea (nimiö "_t + cpLabel + ")"
                                    : "Tiedostosta "_t + cpPath + " puuttuu nimiö "_t + cpLabel);
    if (console.FatalSave()) console.FatalSave()();
    console.SetColour(7);
    console.Present();
    const std::string where = VisibleText(shown);
    console.End(ProgramEnd{kExitDamagedData, "vorka: " + where + ": ",
                           Fill(unreadable ? "tiedostoa ei voi lukea (nimiö {1})"_cl : "nimiö {1} puuttuu"_cl, {label})});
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

void ShowSection(Console& console, std::string_view label) {
    const std::filesystem::path path = console.Places().DataFile(kScreenScriptFile);
    InputFile file(path);
    if (!file.IsOpen()) MissingLabel(console, path, label, true);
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
        const bool unreadable = file.ReadFailed();
        file.Close();
        MissingLabel(console, path, label, unreadable);
    }
    while (reader.Next(line)) {
        if (line.compare(0, kSectionLabelMark.size(), kSectionLabelMark) == 0 || line == kSectionEndMark) break;
        DrawLine(console, line);
    }
}

}  // namespace vorka
