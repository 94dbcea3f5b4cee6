/*
 * Checks, enciphers and deciphers the two data files made of numbered blocks, and runs the
 * commands for it. In a lint each line is first turned into code page bytes and then given to a
 * small block parser, so marks and widths are judged on those bytes. Enciphering reads the source
 * once, lints it and goes on only when the report passes; deciphering runs no lint. The commands
 * return kToolUsage for a mistake in the options and kToolFailed when a later step fails.
 */
#include "cipher_files.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "build.hpp"
#include "base/cp437.hpp"
#include "core/text_cipher.hpp"
#include "tool.hpp"

namespace vorka {

namespace {

constexpr std::string_view kEndMark = "@S";
constexpr std::string_view kAnswerMark = "@V:";
// The highest byte the shift of the key (at most 9) still keeps inside the
// code page: 255 - 9.
constexpr int kHighestCipherable = 246;

std::string CodePoint(char32_t cp) {
    // "U+", at most eight hex digits and the closing zero take 11 bytes, so 16 are enough.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// The digit of a header ("@3" and anything after it), -1 when the line is
// none: only a digit right after the "@" makes one.
int HeaderDigit(std::string_view line) {
    if (line.size() < 2 || line[0] != '@' || line[1] < '0' || line[1] > '9') return -1;
    // Only one digit is read: "@12" gives 1. "@0" gives 0, a number no block has, so callers test
    // for 1 and up.
    return line[1] - '0';
}

// Good for one run over one source. The parser's state is the open block and what has been counted
// in it; messages gather in found_ and reach the report, sorted, at the end of Run.
class CipherLinter {
public:
    CipherLinter(const SourceFile& source, const CipherFileShape& shape)
        : source_(source), shape_(shape), lines_(SplitLines({source})),
          headerLine_(static_cast<std::size_t>(shape.blocks) + 1, 0) {}

    // Convert has to come before Parse for each line: it adds the entry of label_ that Report
    // reads and Parse may change. The report is moved out at the end, so Run is called once.
    LintReport Run() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string bytes = Convert(i);
            Parse(i, bytes);
        }
        // A block still open here never went through Close, where its height and its missing
        // answer are checked, so this message stands in for both.
        if (open_ > 0) Report(Severity::Error, openAt_, "no @S line ends it before the end of the file");
        for (int b = 1; b <= shape_.blocks; ++b)
            if (headerLine_[static_cast<std::size_t>(b)] == 0) Missing(b);
        // Close and the check for an open block report at the header line after later lines have
        // had their messages, so the list needs sorting. A stable sort keeps messages about one
        // line in the order they were found.
        std::stable_sort(found_.begin(), found_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& f : found_) report_.diagnostics.push_back(std::move(f.second));
        return std::move(report_);
    }

private:
    std::string Name(int block) const { return std::string(shape_.block) + " " + std::to_string(block); }

    void Add(Diagnostic d, std::size_t order) {
        (d.severity == Severity::Error ? report_.errors : report_.warnings) += 1;
        found_.push_back({order, std::move(d)});
    }

    // Reads label_[i], so line i must have been through Convert first. The label is copied: a
    // later change to label_[i] leaves this message as it is.
    void Report(Severity severity, std::size_t i, std::string message) {
        Add({severity, source_.path, lines_[i].number, label_[i], std::move(message)}, i);
    }

    // A missing header has no line of its own. The message gives the last line of the file, or 1
    // when the file is empty, and the largest possible sort key puts it after all messages about
    // lines.
    void Missing(int block) {
        const std::string what = shape_.answers ? "the game would ask it with no text and no answer"
                                                : "the game stops when it draws this picture";
        Add({Severity::Error, source_.path, lines_.empty() ? 1 : lines_.back().number, Name(block),
             "no @" + std::to_string(block) + " header: " + what},
            static_cast<std::size_t>(-1));
    }

    // The line in code page 437, and a message for every character the file
    // cannot carry; '?' stands for those so the widths stay right.
    std::string Convert(std::size_t i) {
        // Exactly one label is added per line, which keeps label_ in step with lines_. It names
        // the block open before this line; a header line gets its own block's name later, in
        // Outside.
        label_.push_back(open_ > 0 ? Name(open_) : std::string());
        const std::string& text = lines_[i].text;
        std::string bytes;
        bool broken = false;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t start = at;
            // Each character read so far has added one byte, so this counts characters, not UTF-8
            // bytes: after "é", two bytes in the source, the next column is 2.
            const std::string where = " at column " + std::to_string(bytes.size() + 1);
            const auto cp = DecodeUtf8(text, at);
            const auto byte = cp ? UnicodeToCp437(*cp) : std::nullopt;
            const int value = byte ? *byte : -1;  // read once: GCC cannot follow the optional here
            bytes.push_back(byte ? static_cast<char>(value) : '?');
            const std::string shown = "'" + text.substr(start, at - start) + "' (" + (cp ? CodePoint(*cp) : "") + ")";
            if (!cp) {
                // One message per line is enough for broken UTF-8, as a file saved in another
                // encoding could fail at many places in a line. Each failure still adds its '?'.
                if (!broken) Report(Severity::Error, i, "broken UTF-8" + where + "; save the file as UTF-8");
                broken = true;
            } else if (*cp == '\r') {
                // SplitLines has already dropped a CR right before an LF, so this one stands
                // inside the line or at the end of a last line without LF.
                Report(Severity::Error, i, "carriage return" + where + "; lines end with a line feed alone");
            } else if (!byte) {
                Report(Severity::Error, i, shown + where + " has no code page 437 form");
            } else if (value < ' ') {
                // For example, byte 1 shifted by 9 would become 10, the line feed, and split the
                // line in the file.
                Report(Severity::Error, i,
                       shown + where + " lies below the blank: enciphered it could become a blank or a line end");
            } else if (value > kHighestCipherable) {
                // 246 + 9 is 255 and still fits in a byte; 247 + 9 is 256 and does not.
                Report(Severity::Error, i,
                       shown + where + " is too near the end of the code page: the cipher would push it past it");
            }
        }
        return bytes;
    }

    // Headers open a block only while none is open. The end mark is tested before Inside, so its
    // line is never counted as a shown row, and anything may follow the mark on that line.
    void Parse(std::size_t i, std::string_view bytes) {
        if (open_ == 0) {
            Outside(i, bytes);
        } else if (bytes.starts_with(kEndMark)) {
            Close(i);
        } else {
            Inside(i, bytes);
        }
    }

    void Outside(std::size_t i, std::string_view bytes) {
        const std::string blocks = "@1 to @" + std::to_string(shape_.blocks);
        const int digit = HeaderDigit(bytes);
        if (digit >= 1 && digit <= shape_.blocks) {
            // A reference into headerLine_, so the assignment below records the header. Index + 1
            // is stored because 0 already means that none was found: a header on the very first
            // line gives 1.
            std::size_t& first = headerLine_[static_cast<std::size_t>(digit)];
            if (first != 0) {
                Report(Severity::Error, i,
                       "second header of " + Name(digit) + "; the game only ever finds the one at line " +
                           std::to_string(lines_[first - 1].number));
            } else {
                first = i + 1;
            }
            // A second header opens its block too. Otherwise the lines under it would each be
            // reported as text outside a block, and its @S as ending nothing.
            open_ = digit;
            openAt_ = i;
            rows_ = 0;
            answered_ = false;
            label_[i] = Name(digit);
        } else if (digit >= 0) {
            // With six blocks, "@0" and "@7" come here. They open nothing, so the lines after them
            // still count as outside.
            Report(Severity::Error, i, "@" + std::to_string(digit) + " is no header; they go from " + blocks);
        } else if (bytes.starts_with(kEndMark)) {
            Report(Severity::Error, i, "@S outside any " + std::string(shape_.block) + " ends nothing");
        } else if (shape_.answers && bytes.starts_with(kAnswerMark)) {
            Report(Severity::Error, i, "an answer outside any question is never asked for");
        } else if (!bytes.empty() && bytes[0] != '#') {
            // Only a line with no bytes at all passes as empty; a single blank already counts as
            // text.
            Report(Severity::Error, i,
                   "text outside any " + std::string(shape_.block) +
                       " is never shown; start comment lines with # (blocks start with " + blocks + ")");
        }
    }

    void Inside(std::size_t i, std::string_view bytes) {
        const int digit = HeaderDigit(bytes);
        // Only a block whose header has not come yet is at risk. Inside question 2, a line "@1" is
        // plain text when question 1 stood earlier, but "@3" is an error if question 3 is still to
        // come. The line is not recorded as a header, so the real one can follow without being
        // called a second.
        if (digit >= 1 && digit <= shape_.blocks && headerLine_[static_cast<std::size_t>(digit)] == 0)
            Report(Severity::Error, i,
                   "starts like a header: the game looking for " + Name(digit) + " would begin here");
        if (bytes.starts_with(kAnswerMark)) {
            if (shape_.answers) {
                // An answer is never drawn, so it returns before the row count and the width
                // check.
                Answer(i, bytes.substr(kAnswerMark.size()));
                return;
            }
            // Unlike an answer in the quiz, this line goes on to be counted and measured as a
            // shown row.
            Report(Severity::Warning, i, "an @V: line in a picture is shown as it stands");
        }
        ++rows_;
        // One byte is one column, including the '?' put in for a character that did not convert.
        const int width = static_cast<int>(bytes.size());
        if (width > shape_.columns) {
            // For a quiz line of 40 bytes the message says that the green edge stands at column
            // 40, so 39 fit.
            const std::string room = shape_.answers ? "; the green edge stands at column " +
                                                          std::to_string(shape_.columns + 1) + ", so " +
                                                          std::to_string(shape_.columns) + " fit"
                                                    : "; the screen holds " + std::to_string(shape_.columns);
            Report(Severity::Error, i, "line is " + std::to_string(width) + " columns wide" + room);
        }
    }

    void Answer(std::size_t i, std::string_view answer) {
        if (answered_)
            Report(Severity::Warning, i, "a second answer; only the last one counts");
        // Set for an empty or faulty answer too, so that Close does not also report the answer as
        // missing.
        answered_ = true;
        if (answer.empty()) {
            Report(Severity::Error, i, "empty answer: only Enter alone would be right");
        } else if (answer.front() == ' ' || answer.back() == ' ') {
            // The front is looked at first: an answer with blanks at both ends, or made of one
            // blank, is reported for its start.
            Report(Severity::Error, i,
                   "the answer has a blank at its " + std::string(answer.front() == ' ' ? "start" : "end") +
                       ", and blanks count: nobody would type it");
        }
    }

    void Close(std::size_t i) {
        label_[i] = Name(open_);
        // A picture of exactly 22 lines passes and one of 23 does not. The message goes to the
        // header line, since no single line is at fault.
        if (rows_ > shape_.rows)
            Report(Severity::Error, openAt_,
                   std::to_string(rows_) + " lines; " + std::to_string(shape_.rows) + " fit on its screen");
        if (shape_.answers && !answered_)
            Report(Severity::Error, openAt_, "no @V: answer; only Enter alone would be right");
        // From here on Parse sends lines to Outside again; the counters are reset there when the
        // next block opens.
        open_ = 0;
    }

    // Source and shape are held by reference, so both must outlive the linter. The lines own their
    // text.
    const SourceFile& source_;
    const CipherFileShape& shape_;
    std::vector<SourceLine> lines_;
    std::vector<std::string> label_;        // the block each line belongs to
    std::vector<std::size_t> headerLine_;   // per block: index + 1 of its first header, 0 for none yet
    int open_ = 0;                          // the block whose lines are running
    // Index of the open block's header line; it means something only while open_ is above 0.
    std::size_t openAt_ = 0;
    int rows_ = 0;
    bool answered_ = false;
    // Each message with its sort key, the index of the line it is about.
    std::vector<std::pair<std::size_t, Diagnostic>> found_;
    LintReport report_;
};

// With warnings off only the errors are listed, but the closing sum still counts the warnings. The
// sum appears only when the report has not passed.
bool ShowReport(const LintReport& report, bool warnings, std::ostream& messages) {
    for (const Diagnostic& d : report.diagnostics)
        if (warnings || d.severity == Severity::Error) messages << FormatDiagnostic(d) << '\n';
    if (!report.Passed())
        messages << "vorka-data: " << report.errors << " error(s), " << report.warnings << " warning(s)\n";
    return report.Passed();
}

struct Options {
    // Stays null until --pictures or --quiz is read, which is how encipher knows that neither was
    // given.
    const CipherFileShape* shape = nullptr;
    std::string out;
    bool warnings = true;
    std::vector<std::string> files;
};

// Accepts the options in `allowed` ("--pictures", "--quiz", "--out",
// "--no-warnings"); anything else starting with "--" is a mistake rather
// than a file name ("--" ends the options). Exactly one file.
bool ParseOptions(std::string_view command, std::span<const std::string> args,
                  std::initializer_list<std::string_view> allowed, Options& options, std::ostream& messages) {
    auto accepts = [&](std::string_view o) { return std::find(allowed.begin(), allowed.end(), o) != allowed.end(); };
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind from position 0 tests the start of the string alone. A single dash is no option
        // mark, so "-x" is taken as a file name.
        if (onlyFiles || arg.rfind("--", 0) != 0) {
            options.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (accepts(arg) && (arg == "--pictures" || arg == "--quiz")) {
            const CipherFileShape* shape = arg == "--pictures" ? &kPictureShape : &kQuizShape;
            // The same flag may come twice. Comparing addresses is enough, since the pointer only
            // ever holds one of the two shape constants.
            if (options.shape && options.shape != shape) {
                messages << "vorka-data " << command << ": --pictures or --quiz, not both\n";
                return false;
            }
            options.shape = shape;
        } else if (accepts(arg) && arg == "--out" && i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, even one that starts with "--". An
            // --out at the very end has nothing to take and falls through to the unknown option
            // message.
            options.out = args[++i];
        } else if (accepts(arg) && arg == "--no-warnings") {
            options.warnings = false;
        } else {
            messages << "vorka-data: unknown option " << arg << '\n';
            return false;
        }
    }
    if (options.files.size() != 1) {
        messages << "vorka-data " << command << ": give exactly one file\n";
        return false;
    }
    return true;
}

int LintCommand(const CipherFileShape& shape, std::string_view command, std::span<const std::string> args,
                std::ostream& messages) {
    Options options;
    // The empty list allows no option, so anything starting with "--", except "--" itself, is
    // refused.
    if (!ParseOptions(command, args, {}, options, messages)) return kToolUsage;
    std::string error;
    const auto source = ReadSourceFile(options.files[0], error);
    if (!source) {
        messages << "vorka-data: " << error << '\n';
        return kToolFailed;
    }
    return ShowReport(LintCipherSource(*source, shape), true, messages) ? kToolDone : kToolFailed;
}

}  // namespace

LintReport LintCipherSource(const SourceFile& source, const CipherFileShape& shape) {
    return CipherLinter(source, shape).Run();
}

std::optional<std::string> EncipherSource(const SourceFile& source) {
    std::string out;
    for (const SourceLine& line : SplitLines({source})) {
        auto bytes = Utf8ToCp437(line.text);
        if (!bytes) return std::nullopt;
        // Each line goes to the cipher on its own, because the key starts afresh there. The CR LF
        // is added afterwards and stays plain, which lets DecipherFile find the line ends before
        // it deciphers.
        TextCipher(*bytes, 1);
        out += *bytes;
        out += "\r\n";
    }
    return out;
}

std::string DecipherFile(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // When no LF is left, end is npos and substr takes the rest, so a last line without one is
        // kept. It gets an LF in the output all the same.
        std::string line(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // The CR was never enciphered, so it has to go before the cipher runs over the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        TextCipher(line, 0);
        out += Cp437ToUtf8(line);
        out += '\n';
    }
    return out;
}

// The lint has no output but its messages, so the first stream goes unused; the parameter keeps
// the signature the same for all commands.
int LintPicturesCommand(std::span<const std::string> args, std::ostream&, std::ostream& messages) {
    return LintCommand(kPictureShape, "lint-pictures", args, messages);
}

int LintQuizCommand(std::span<const std::string> args, std::ostream&, std::ostream& messages) {
    return LintCommand(kQuizShape, "lint-quiz", args, messages);
}

int EncipherCommand(std::span<const std::string> args, std::ostream&, std::ostream& messages) {
    Options options;
    if (!ParseOptions("encipher", args, {"--pictures", "--quiz", "--out", "--no-warnings"}, options, messages))
        return kToolUsage;
    if (!options.shape || options.out.empty()) {
        messages << "vorka-data encipher: --pictures or --quiz, and --out <file>, are required\n";
        return kToolUsage;
    }
    std::string error;
    const auto source = ReadSourceFile(options.files[0], error);
    if (!source) {
        messages << "vorka-data: " << error << '\n';
        return kToolFailed;
    }
    // The lint and EncipherSource work on the same text in memory, so what is written is what was
    // checked, even if the file changes meanwhile.
    if (!ShowReport(LintCipherSource(*source, *options.shape), options.warnings, messages)) return kToolFailed;
    const auto bytes = EncipherSource(*source);
    if (!bytes) {
        messages << "vorka-data: the source does not convert to code page 437\n";
        return kToolFailed;
    }
    // Nothing has touched the old output until here, so a failed lint or conversion leaves it
    // alone.
    if (!WriteFileAtomically(options.out, *bytes, error)) {
        messages << "vorka-data: " << error << '\n';
        return kToolFailed;
    }
    return kToolDone;
}

int DecipherCommand(std::span<const std::string> args, std::ostream& out, std::ostream& messages) {
    Options options;
    if (!ParseOptions("decipher", args, {"--out"}, options, messages)) return kToolUsage;
    std::string error;
    // ReadSourceFile hands over raw bytes without decoding them, so it serves for an enciphered
    // file too.
    const auto file = ReadSourceFile(options.files[0], error);
    if (!file) {
        messages << "vorka-data: " << error << '\n';
        return kToolFailed;
    }
    const std::string text = DecipherFile(file->text);
    if (options.out.empty()) {
        out << text;
        // A stream that failed while taking the text turns the result into kToolFailed.
        return out ? kToolDone : kToolFailed;
    }
    if (!WriteFileAtomically(options.out, text, error)) {
        messages << "vorka-data: " << error << '\n';
        return kToolFailed;
    }
    return kToolDone;
}

}  // namespace vorka
