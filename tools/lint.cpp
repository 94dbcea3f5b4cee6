/*
 * Checks the screen script sources against the labels the program draws, and formats the messages.
 * The lines are first parsed into sections, then turned into code page bytes, then measured, and
 * only after that are frames, heights and missing labels checked. Each step fills vectors that
 * share the line index, and later steps read them, so the order is fixed. Messages are collected
 * as they are found and sorted by line at the end.
 */
#include "lint.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <optional>
#include <string_view>

#include "base/cp437.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

namespace {

int HexValue(char c) { return HexDigitValue(c); }

std::string CodePoint(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Changes ASCII letters only, so the bytes of a longer UTF-8 character pass through untouched.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    // A string of nothing but blanks and tabs ends here; substr would throw if given npos as its
    // start.
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// The column of a byte of UTF-8 text, counted in characters from 1.
std::size_t CharacterColumn(std::string_view text, std::size_t byteAt) {
    std::size_t column = 1;
    // Bytes of the form 10xxxxxx continue a character and are not counted. With "é" before the
    // byte asked for, byteAt is 2 and the column is 2.
    for (std::size_t k = 0; k < byteAt; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) ++column;
    return column;
}

// The label is what follows the mark, and the body leaves out both the label line and the @EOF
// line.
struct Section {
    std::string label;
    std::size_t labelLine = 0;       // index into the lines
    std::vector<std::size_t> body;   // indices into the lines
};

// A body line as the renderer draws it.
struct Drawn {
    int width = 0;  // visible columns: a colour code is four characters that take none
    // Rounds up, and an empty line still takes a row. On 80 columns, widths 0 and 80 give 1 row
    // and width 81 gives 2.
    int Rows() const { return std::max(1, (width + kScreenColumns - 1) / kScreenColumns); }
};

// Good for one run. The sources and labels are only referred to and must outlive it.
class Linter {
public:
    Linter(const std::vector<SourceFile>& sources, std::span<const SectionLabel* const> labels)
        : sources_(sources), labels_(labels), lines_(SplitLines(sources)) {}

    LintReport Run() {
        Parse();
        // Runs over visible_, not lines_: lines after a Ctrl-Z have no entry in the other vectors.
        // Measure needs the bytes made here, and CheckLabels the widths it returns.
        for (std::size_t i = 0; i < visible_.size(); ++i) Convert(i);
        for (const Section& s : sections_)
            for (std::size_t i : s.body) drawn_[i] = Measure(i, s.label);
        CheckLabels();
        Sort();
        return std::move(report_);
    }

private:
    void Report(Severity severity, std::size_t lineIndex, std::string_view label, std::string message) {
        const SourceLine& line = lines_[lineIndex];
        Add({severity, sources_[line.file].path, line.number, std::string(label), std::move(message)}, lineIndex);
    }

    // Messages come out in the order of the lines they are about; those about
    // no line (a missing label) last.
    void Add(Diagnostic d, std::size_t order = static_cast<std::size_t>(-1)) {
        (d.severity == Severity::Error ? report_.errors : report_.warnings) += 1;
        found_.push_back({order, std::move(d)});
    }

    void Sort() {
        // Frame and height messages are found last but may belong to early lines. The stable sort
        // leaves messages about one line in the order they were found.
        std::stable_sort(found_.begin(), found_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& f : found_) report_.diagnostics.push_back(std::move(f.second));
    }

    std::string Where(std::size_t lineIndex) const {
        const SourceLine& line = lines_[lineIndex];
        return sources_[line.file].path + ":" + std::to_string(line.number);
    }

    // Splits the lines into sections exactly as the renderer searches them:
    // a label line starts a section and ends the one before, "@EOF" ends a
    // body, and a Ctrl-Z ends the file.
    void Parse() {
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t open = kNone;  // the section whose body is running
        // One warning per file is enough, however many of its lines run on from the section
        // before.
        std::vector<bool> fileWarned(sources_.size(), false);
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            std::string_view text = lines_[i].text;
            const std::size_t z = text.find(kFileEndByte);
            if (z != std::string_view::npos) {
                Report(Severity::Error, i, open != kNone ? sections_[open].label : "",
                       "Ctrl-Z (U+001A) at column " + std::to_string(CharacterColumn(text, z)) +
                           " ends MAIN.DAT for the game: nothing after it would be read");
                text = text.substr(0, z);
                // With the Ctrl-Z in the first column nothing of the line is left, so it gets no
                // entry at all.
                if (text.empty()) break;
            }
            // Every line that gets this far adds one entry here and one to lineLabel_. That keeps
            // both in step with lines_, so i means the same line in all three.
            visible_.push_back(std::string(text));
            lineLabel_.emplace_back();
            if (text.substr(0, kSectionLabelMark.size()) == kSectionLabelMark) {
                // Everything after the mark is the label, trailing blanks included. No @EOF is
                // needed before it: setting open to the new section ends the old one.
                sections_.push_back({std::string(text.substr(kSectionLabelMark.size())), i, {}});
                open = sections_.size() - 1;
                lineLabel_[i] = sections_.back().label;
            } else if (text == kSectionEndMark) {
                if (open != kNone) lineLabel_[i] = sections_[open].label;
                // Only a line that is exactly the end mark closes a section; with a blank after
                // it, the line would be body text. Lines from here to the next label belong to no
                // section and keep an empty label.
                open = kNone;
            } else if (open != kNone) {
                Section& s = sections_[open];
                const std::size_t file = lines_[i].file;
                // True when the section was opened in an earlier file and no label or end mark has
                // come since, so this file's text would be drawn as part of it.
                if (file != lines_[s.labelLine].file && !fileWarned[file]) {
                    fileWarned[file] = true;
                    Report(Severity::Warning, i, s.label,
                           "the lines before this file's first label go on with the section at " +
                               Where(s.labelLine) + "; end it there with @EOF");
                }
                s.body.push_back(i);
                lineLabel_[i] = s.label;
            }
            // The part before the Ctrl-Z has been handled like any other line; now the reading
            // stops for good, later files included.
            if (z != std::string_view::npos) break;
        }
        // Only body lines are measured; the others keep a width of 0.
        drawn_.resize(visible_.size());
        bytes_.resize(visible_.size());
    }

    // Every line must turn into code page 437, whether it is ever shown or not.
    // The bytes are kept for measuring: the renderer counts in them.
    void Convert(std::size_t i) {
        const std::string& text = visible_[i];
        const std::string& label = lineLabel_[i];
        std::string& bytes = bytes_[i];
        bool broken = false;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t start = at;
            // Each character has added one byte so far, so the column counts characters and not
            // UTF-8 bytes.
            const std::string where = " at column " + std::to_string(bytes.size() + 1);
            const auto cp = DecodeUtf8(text, at);
            const auto byte = cp ? UnicodeToCp437(*cp) : std::nullopt;
            const int value = byte ? *byte : -1;
            // The '?' keeps the place of a character that has no byte, so later columns and the
            // measured width stay right.
            bytes.push_back(byte ? static_cast<char>(value) : '?');
            if (!cp) {
                if (!broken) Report(Severity::Error, i, label, "broken UTF-8" + where + "; save the file as UTF-8");
                broken = true;
            } else if (*cp == '\r') {
                // Has to come before the test of the byte values below, which would catch a CR too
                // and describe it as a glyph.
                Report(Severity::Error, i, label, "carriage return" + where + "; lines end with a line feed alone");
            } else if (!byte) {
                Report(Severity::Error, i, label,
                       "'" + text.substr(start, at - start) + "' (" + CodePoint(*cp) + ")" + where +
                           " has no code page 437 form");
            } else if (value == '\n' || value == '\r' || value == kFileEndByte) {
                // These glyphs are the very bytes that end a line or the file:
                // in MAIN.DAT they would split the line or cut the file short.
                Report(Severity::Error, i, label,
                       "'" + text.substr(start, at - start) + "' (" + CodePoint(*cp) + ")" + where +
                           " is the byte of a line end or of the file's end in MAIN.DAT; use another character");
            } else if (*cp < 0x20 || *cp == 0x7F) {
                // The branch for a missing byte came earlier, so value is a real byte here and can
                // index the table.
                Report(Severity::Warning, i, label,
                       "control character " + CodePoint(*cp) + where + " is shown as '" +
                           EncodeUtf8(kCp437ToUnicode[static_cast<std::size_t>(value)]) + "'; type that character if it is meant");
            }
        }
    }

    // Walks a body line the way the renderer does and checks its colour codes.
    Drawn Measure(std::size_t i, std::string_view label) {
        const std::string& bytes = bytes_[i];
        Drawn drawn;
        // "@X1Fab" has a width of 2. A code cut short by the line end moves at past the end, which
        // the loop condition allows for. An '@' without an X after it is an ordinary column.
        for (std::size_t at = 0; at < bytes.size();) {
            if (bytes[at] == '@' && at + 1 < bytes.size() && bytes[at + 1] == 'X') {
                CheckColourCode(i, label, bytes, at);
                at += 4;  // digits or not, the code takes four characters
                continue;
            }
            ++drawn.width;
            ++at;
        }
        return drawn;
    }

    void CheckColourCode(std::size_t i, std::string_view label, std::string_view bytes, std::size_t at) {
        const ColourCode read = ReadColourCode(bytes, at);
        // end is just past the last digit. What lies between it and the fourth character of the
        // code is text that the code swallows: in "@X5 Hi" that is the blank.
        const std::size_t end = at + 2 + read.digits;
        const int value = read.value;
        const std::string code(bytes.substr(at, end - at));
        const std::string column = " at column " + std::to_string(at + 1);
        // The minimum keeps the range inside the line when the code stands at its end; eaten is
        // then shorter or empty.
        const std::string_view eaten = bytes.substr(end, std::min(bytes.size(), at + 4) - end);
        if (value > kHighestColour) {
            std::string hint;
            // A single digit gives at most 15, so a value above 31 has two and at + 3 lies inside
            // the line. "@X5e" is 94, and the hint offers @X05 for colour 5. "@X45" gets no hint,
            // as its second digit is no letter.
            if (HexValue(bytes[at + 3]) > 9)  // "@X5ei": the 'e' of the word counts as a digit
                hint = "; the '" + std::string(1, bytes[at + 3]) + "' is read as a digit, write @X0" +
                       std::string(1, bytes[at + 2]) + " for colour " + std::to_string(HexValue(bytes[at + 2]));
            Report(Severity::Error, i, label,
                   "colour code " + code + column + " is " + std::to_string(value) +
                       "; the colours go up to 31 (@X1F)" + hint);
        } else if (!eaten.empty()) {
            Report(Severity::Warning, i, label,
                   "colour code " + code + column + " takes the '" + Cp437ToUtf8(eaten) +
                       "' after it along (a code is always four characters); write it with two digits");
        } else if (end == at + 2) {
            // Reached only when the line ends right after "@X"; with any text behind it, eaten
            // would not be empty.
            Report(Severity::Warning, i, label, "colour code @X" + column + " without digits sets colour 0 (black)");
        }
    }

    // Counts screen rows, so a line wider than the screen adds more than one.
    int Rows(const Section& s) const {
        int rows = 0;
        for (std::size_t i : s.body) rows += drawn_[i].Rows();
        return rows;
    }

    // The first match is the one the game shows. The pointer stays good because sections_ no
    // longer grows after Parse.
    const Section* FirstWith(std::string_view label) const {
        for (const Section& s : sections_)
            if (s.label == label) return &s;
        return nullptr;
    }

    void CheckFrame(const Section& s, const SectionLabel& l) {
        const int lines = static_cast<int>(s.body.size());
        if (lines > l.frameRows) {
            // Index frameRows is the first line too many: in a frame of 10 rows, body[10] is the
            // eleventh line. It exists because lines is larger than frameRows.
            Report(Severity::Error, s.body[l.frameRows], s.label,
                   "section has " + std::to_string(lines) + " lines; the frame holds " + std::to_string(l.frameRows));
        } else if (lines < l.frameRows) {
            Report(Severity::Warning, s.labelLine, s.label,
                   "section has " + std::to_string(lines) + " lines in a frame of " + std::to_string(l.frameRows) +
                       "; the prompt under it will be written over the frame's bottom bar");
        }
        for (std::size_t i : s.body)
            if (drawn_[i].width > l.frameWidth)
                Report(Severity::Error, i, s.label,
                       "line is " + std::to_string(drawn_[i].width) + " columns wide; the frame holds " +
                           std::to_string(l.frameWidth));
    }

    void CheckHeight(const Section& s, const SectionLabel& l) {
        const int own = Rows(s);
        int above = 0;
        std::string aboveText;
        if (l.drawnUnder) {
            // If the section above is missing it counts as 0 rows here; CheckLabels reports the
            // missing label by itself.
            if (const Section* u = FirstWith(l.drawnUnder->name)) {
                above = Rows(*u);
                aboveText = ", " + std::string(l.drawnUnder->name) + " above it " + std::to_string(above);
            }
        }
        // For example, 15 own rows, 8 above and 3 below make 26, one more than the screen holds.
        const int total = own + above + l.rowsBelow;
        if (total > kScreenRows)
            Report(Severity::Error, s.labelLine, s.label,
                   "section takes " + std::to_string(own) + " rows" + aboveText + " and the rest of its screen " +
                       std::to_string(l.rowsBelow) + ": " + std::to_string(total) + " of 25, so its top scrolls away");
    }

    void CheckLabels() {
        std::map<std::string, const SectionLabel*> known;
        for (const SectionLabel* l : labels_) known.emplace(std::string(l->name), l);
        std::map<std::string, const Section*> first;
        for (const Section& s : sections_) {
            // emplace leaves an existing entry alone, so for a duplicate it->second is still the
            // first section with that label.
            auto [it, fresh] = first.emplace(s.label, &s);
            if (!fresh) {
                Report(Severity::Warning, s.labelLine, s.label,
                       "duplicate label; only the first, at " + Where(it->second->labelLine) + ", is ever shown");
                // A duplicate is never shown, so its frame and height are not checked.
                continue;
            }
            const auto k = known.find(s.label);
            if (k == known.end()) {
                std::string message = "no code draws this section";
                const std::string guess = Upper(Trim(s.label));
                // A label "menu " gives the guess "MENU". It is offered only if it differs from
                // what was written and is a label the program knows.
                if (guess != s.label && known.count(guess))
                    message += "; labels match exactly: did you mean " + guess + "?";
                Report(Severity::Warning, s.labelLine, s.label, message);
                continue;
            }
            const SectionLabel& l = *k->second;
            // A 0 in either field turns that check off for the label.
            if (l.frameRows > 0) CheckFrame(s, l);
            if (l.rowsBelow > 0) CheckHeight(s, l);
        }
        // Needs the full map of labels, so it waits until all sections have been seen.
        for (const SectionLabel* l : labels_) {
            if (first.count(std::string(l->name))) continue;
            Diagnostic d{Severity::Error, {}, 0, std::string(l->name),
                         "no section has this label, and the program draws it"};
            if (!sources_.empty()) {
                // Reported where the input ends, the way a compiler reports what never came.
                d.file = sources_.back().path;
                d.line = 1;
                // Lines are in file order, so the last match leaves the number of the last file's
                // final line; a file without lines keeps 1.
                for (const SourceLine& line : lines_)
                    if (line.file == sources_.size() - 1) d.line = line.number;
            }
            // Without an order the message gets the largest key and sorts behind those about
            // lines.
            Add(std::move(d));
        }
    }

    const std::vector<SourceFile>& sources_;
    std::span<const SectionLabel* const> labels_;
    std::vector<SourceLine> lines_;
    std::vector<std::string> visible_;    // each line up to a Ctrl-Z; the lines after one are not here
    // Empty for lines outside any section.
    std::vector<std::string> lineLabel_;  // the section each line belongs to
    std::vector<std::string> bytes_;      // each line in code page 437, '?' for what has no byte
    std::vector<Drawn> drawn_;
    std::vector<Section> sections_;
    std::vector<std::pair<std::size_t, Diagnostic>> found_;
    LintReport report_;
};

}  // namespace

// Gives "file:12: warning: LABEL: text". An error has no word for its severity, a line of 0 and an
// empty label are left out, and the tool's name stands in for an empty file name.
std::string FormatDiagnostic(const Diagnostic& d) {
    std::string out = d.file.empty() ? "vorka-data" : d.file;
    if (d.line > 0) out += ":" + std::to_string(d.line);
    out += ": ";
    if (d.severity == Severity::Warning) out += "warning: ";
    if (!d.label.empty()) out += d.label + ": ";
    return out + d.message;
}

LintReport LintScreenScript(const std::vector<SourceFile>& sources, std::span<const SectionLabel* const> labels) {
    return Linter(sources, labels).Run();
}

}  // namespace vorka
