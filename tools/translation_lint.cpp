#include "translation_lint.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>

#include "base/cp437.hpp"
#include "core/labels.hpp"
#include "screen/screen_script.hpp"
#include "tool.hpp"

namespace vorka {

namespace {

// One line as the screen shows it: a character per column.
struct ShownLine {
    std::size_t file = 0;
    int number = 0;
    std::u32string cells;
};

// A section of the screen script, or a picture.
struct Block {
    std::string name;
    std::size_t file = 0;
    int number = 0;  // of the label or header line
    std::vector<ShownLine> lines;
};

std::u32string Cells(std::string_view text, bool colourCodes) {
    std::u32string cells;
    for (std::size_t at = 0; at < text.size();) {
        if (colourCodes && text.substr(at, 2) == "@X") {
            // The renderer always steps four characters past a colour code.
            for (int k = 0; k < 4 && at < text.size(); ++k) DecodeUtf8(text, at);
            continue;
        }
        cells.push_back(DecodeUtf8(text, at).value_or(U'?'));
    }
    return cells;
}

// The sections as the renderer finds them: a label line opens one and ends
// the one before, "@EOF" ends a body. Only a label's first section counts.
std::vector<Block> ScriptBlocks(const std::vector<SourceFile>& sources) {
    std::vector<Block> blocks;
    bool open = false;
    for (const SourceLine& line : SplitLines(sources)) {
        std::string_view text = line.text;
        if (text.substr(0, kSectionLabelMark.size()) == kSectionLabelMark) {
            blocks.push_back({std::string(text.substr(kSectionLabelMark.size())), line.file, line.number, {}});
            open = true;
        } else if (text == kSectionEndMark) {
            open = false;
        } else if (open) {
            blocks.back().lines.push_back({line.file, line.number, Cells(text, true)});
        }
    }
    return blocks;
}

// The pictures: "@" and a digit opens one, "@S" ends it; lines in between
// are shown as they stand.
std::vector<Block> PictureBlocks(const std::vector<SourceFile>& sources) {
    std::vector<Block> blocks;
    bool open = false;
    for (const SourceLine& line : SplitLines(sources)) {
        std::string_view text = line.text;
        if (open && text.substr(0, 2) == "@S") {
            open = false;
        } else if (open) {
            blocks.back().lines.push_back({line.file, line.number, Cells(text, false)});
        } else if (text.size() >= 2 && text[0] == '@' && text[1] >= '1' && text[1] <= '9') {
            blocks.push_back({"picture " + std::string(1, text[1]), line.file, line.number, {}});
            open = true;
        }
    }
    return blocks;
}

// The width of the menu frame a section is drawn in; 0 for no frame.
std::size_t FrameWidth(std::string_view name) {
    for (const SectionLabel* l : kAllLabels)
        if (l->name == name) return static_cast<std::size_t>(std::max(0, l->frameWidth));
    return 0;
}

bool IsFrame(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

// Letters and digits: what a translator changes.
bool IsWordCharacter(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool HasWords(const std::u32string& line) { return std::any_of(line.begin(), line.end(), IsWordCharacter); }

std::string Utf8(char32_t c) { return c == 0 ? std::string("nothing") : "'" + EncodeUtf8(c) + "'"; }

class TranslationLinter {
public:
    TranslationLinter(const std::vector<SourceFile>& original, const std::vector<SourceFile>& translation,
                      TranslatedFile kind)
        : original_(original), translation_(translation), kind_(kind) {}

    LintReport Run() {
        const auto blocks = kind_ == TranslatedFile::Pictures ? PictureBlocks : ScriptBlocks;
        const std::vector<Block> originals = blocks(original_);
        // Only a label's first section is ever shown, in either file.
        std::map<std::string, const Block*> translated;
        for (Block& b : blocks(translation_))
            if (std::none_of(keep_.begin(), keep_.end(), [&](const Block& k) { return k.name == b.name; }))
                keep_.push_back(std::move(b));
        for (const Block& b : keep_) translated.emplace(b.name, &b);

        std::map<std::string, const Block*> seen;
        for (const Block& o : originals) {
            if (!seen.emplace(o.name, &o).second) continue;
            const auto t = translated.find(o.name);
            if (t == translated.end()) {
                Add(Severity::Error, TranslationFileOf(o), 0, o.name,
                    "the original has this " + What() + " at " + original_[o.file].path + ":" +
                        std::to_string(o.number) + "; the translation does not");
                continue;
            }
            Compare(o, *t->second);
        }
        for (const Block& t : keep_)
            if (!seen.count(t.name))
                Add(Severity::Warning, translation_[t.file].path, t.number, t.name, "the original has no such " + What());
        return std::move(report_);
    }

private:
    std::string What() const { return kind_ == TranslatedFile::Pictures ? "picture" : "section"; }

    // A missing section is reported in the translated file of the same name
    // as the original's file, or else in the last one.
    std::string TranslationFileOf(const Block& o) const {
        if (translation_.empty()) return "vorka-data";
        const std::filesystem::path name = std::filesystem::path(original_[o.file].path).filename();
        for (const SourceFile& f : translation_)
            if (std::filesystem::path(f.path).filename() == name) return f.path;
        return translation_.back().path;
    }

    void Compare(const Block& o, const Block& t) {
        const std::string& where = translation_[t.file].path;
        if (t.lines.size() > o.lines.size()) {
            Add(Severity::Error, where, t.lines[o.lines.size()].number, t.name,
                std::to_string(t.lines.size()) + " lines; the original has " + std::to_string(o.lines.size()) +
                    " and its screen was laid out for them");
        }
        // A menu may fill its frame; any other text keeps the original's edge.
        std::size_t widest = 0;
        for (const ShownLine& line : o.lines) widest = std::max(widest, line.cells.size());
        const std::size_t frame = kind_ == TranslatedFile::ScreenScript ? FrameWidth(t.name) : 0;
        const bool menu = frame > 0;
        if (menu) widest = frame;
        for (std::size_t i = 0; i < t.lines.size(); ++i) {
            const std::u32string& text = t.lines[i].cells;
            const int number = t.lines[i].number;
            if (text.size() > widest)
                Add(Severity::Error, where, number, t.name,
                    "line is " + std::to_string(text.size()) + " columns wide; " +
                        (menu ? "the frame holds " : "the original's widest is ") +
                        std::to_string(widest));
            if (i >= o.lines.size()) continue;
            // A drawing without words may be drawn anew (a banner in the
            // translation's own letters); a line with words keeps its frame.
            const std::u32string& frame = o.lines[i].cells;
            if (!HasWords(frame)) continue;
            for (std::size_t c = 0; c < frame.size(); ++c) {
                if (!IsFrame(frame[c])) continue;
                const char32_t here = c < text.size() ? text[c] : 0;
                if (here == frame[c]) continue;
                Add(Severity::Error, where, number, t.name,
                    "column " + std::to_string(c + 1) + " holds " + Utf8(here) + " where the original's line " +
                        std::to_string(o.lines[i].number) + " has its frame " + Utf8(frame[c]));
                break;  // one message a line: the rest of a moved frame follows from it
            }
        }
    }

    void Add(Severity severity, std::string file, int line, std::string label, std::string message) {
        (severity == Severity::Error ? report_.errors : report_.warnings) += 1;
        report_.diagnostics.push_back({severity, std::move(file), line, std::move(label), std::move(message)});
    }

    const std::vector<SourceFile>& original_;
    const std::vector<SourceFile>& translation_;
    TranslatedFile kind_;
    std::vector<Block> keep_;
    LintReport report_;
};

}  // namespace

LintReport LintTranslation(const std::vector<SourceFile>& original, const std::vector<SourceFile>& translation,
                           TranslatedFile kind) {
    return TranslationLinter(original, translation, kind).Run();
}

int LintTranslationCommand(std::span<const std::string> args, std::ostream&, std::ostream& messages) {
    TranslatedFile kind = TranslatedFile::ScreenScript;
    std::vector<std::string> originals;
    std::vector<std::string> translations;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyFiles || arg.rfind("--", 0) != 0) {
            translations.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "--of" && i + 1 < args.size()) {
            originals.push_back(args[++i]);
        } else if (arg == "--pictures") {
            kind = TranslatedFile::Pictures;
        } else {
            messages << "vorka-data: unknown option " << arg << '\n';
            return kToolUsage;
        }
    }
    if (originals.empty() || translations.empty()) {
        messages << "vorka-data lint-translation: give the originals with --of and the translated sources\n";
        return kToolUsage;
    }
    std::vector<SourceFile> original;
    std::vector<SourceFile> translation;
    for (auto [paths, into] : {std::pair{&originals, &original}, std::pair{&translations, &translation}}) {
        for (const std::string& path : *paths) {
            std::string error;
            auto file = ReadSourceFile(path, error);
            if (!file) {
                messages << "vorka-data: " << error << '\n';
                return kToolFailed;
            }
            into->push_back(std::move(*file));
        }
    }
    const LintReport report = LintTranslation(original, translation, kind);
    for (const Diagnostic& d : report.diagnostics) messages << FormatDiagnostic(d) << '\n';
    if (!report.Passed())
        messages << "vorka-data: " << report.errors << " error(s), " << report.warnings << " warning(s)\n";
    return report.Passed() ? kToolDone : kToolFailed;
}

}  // namespace vorka
