/*
 * Runs the vorka-data command line: RunDataTool looks the first word up in a table of commands and
 * hands the remaining words to the function found there. Lint and Build live here and share their
 * steps: ParseOptions fills an Options, ReadSources loads the files it lists, and ShowLint prints
 * the findings and decides whether to go on. Build then converts the sources to bytes and writes
 * them. Each step reports its own failure to messages, so the caller only has to turn a false
 * result into an exit status.
 */
#include "tool.hpp"

#include <string_view>
#include <vector>

#include "build.hpp"
#include "cipher_files.hpp"
#include "lint.hpp"
#include "save_tool.hpp"
#include "translation_lint.hpp"

namespace vorka {

namespace {

// Filled by ParseOptions for both lint and build; under lint, out and warnings keep their
// defaults.
struct Options {
    // Empty means that --out was not given, which ParseOptions refuses for build.
    std::string out;
    bool warnings = true;
    std::vector<std::string> sources;
};

// Only the options a command accepts; anything else starting with "--" is a
// mistake rather than a file name ("--" ends the options).
bool ParseOptions(std::span<const std::string> args, bool isBuild, Options& options, std::ostream& messages) {
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // rfind with position 0 tests only the start of the word, so "-x" counts as a file, and so
        // does "--x" once "--" has gone by.
        if (onlyFiles || arg.rfind("--", 0) != 0) {
            options.sources.push_back(arg);
        } else if (arg == "--") {
            // The "--" itself is dropped; a second one would be taken as a file name.
            onlyFiles = true;
        } else if (isBuild && arg == "--out" && i + 1 < args.size()) {
            // The next word is taken whatever it looks like, and a repeated --out replaces the
            // earlier one. As the last word, --out has no value to take and ends up as an unknown
            // option.
            options.out = args[++i];
        } else if (isBuild && arg == "--no-warnings") {
            options.warnings = false;
        } else {
            messages << "vorka-data: unknown option " << arg << '\n';
            return false;
        }
    }
    // Checked after the loop because --out may stand anywhere among the sources.
    if (isBuild && options.out.empty()) {
        messages << "vorka-data build: --out <file> is required\n";
        return false;
    }
    return true;
}

bool ReadSources(const Options& options, std::vector<SourceFile>& sources, std::ostream& messages) {
    // Keeps the order of the command line and stops at the first file that cannot be read.
    for (const std::string& path : options.sources) {
        std::string error;
        auto file = ReadSourceFile(path, error);
        if (!file) {
            messages << "vorka-data: " << error << '\n';
            return false;
        }
        sources.push_back(std::move(*file));
    }
    return true;
}

// Prints the report and says whether the data may be built.
bool ShowLint(const std::vector<SourceFile>& sources, bool warnings, std::ostream& messages) {
    const LintReport report = LintScreenScript(sources);
    for (const Diagnostic& d : report.diagnostics)
        if (warnings || d.severity == Severity::Error) messages << FormatDiagnostic(d) << '\n';
    // The totals come from the report, so they still count warnings that were not printed. A
    // report that passes gets no summary line.
    if (!report.Passed())
        messages << "vorka-data: " << report.errors << " error(s), " << report.warnings << " warning(s)\n";
    return report.Passed();
}

int Lint(std::span<const std::string> args, std::ostream& messages) {
    Options options;
    // With isBuild false, --out and --no-warnings are refused as unknown options.
    if (!ParseOptions(args, false, options, messages)) return kToolUsage;
    std::vector<SourceFile> sources;
    if (!ReadSources(options, sources, messages)) return kToolFailed;
    return ShowLint(sources, true, messages) ? kToolDone : kToolFailed;
}

int Build(std::span<const std::string> args, std::ostream& messages) {
    Options options;
    if (!ParseOptions(args, true, options, messages)) return kToolUsage;
    std::vector<SourceFile> sources;
    if (!ReadSources(options, sources, messages)) return kToolFailed;
    // Linting and conversion both come before the write, so data with errors never reaches the
    // output file.
    if (!ShowLint(sources, options.warnings, messages)) return kToolFailed;
    const auto bytes = BuildScreenScript(sources);
    if (!bytes) {
        messages << "vorka-data: the sources do not convert to code page 437\n";
        return kToolFailed;
    }
    std::string error;
    if (!WriteFileAtomically(options.out, *bytes, error)) {
        messages << "vorka-data: " << error << '\n';
        return kToolFailed;
    }
    return kToolDone;
}

struct Command {
    std::string_view name;
    std::string_view usage;
    // out is standard output, for a command that prints its result there.
    int (*run)(std::span<const std::string> args, std::ostream& out, std::ostream& messages);
};

// Help lists the commands in this order. The lambdas drop the out stream that Lint and Build do
// not take; they must capture nothing to convert to the plain function pointer.
constexpr Command kCommands[] = {
    {"lint", "lint <sources...>\n      check the screen-script sources against the sections the program draws",
     [](std::span<const std::string> args, std::ostream&, std::ostream& messages) { return Lint(args, messages); }},
    {"build", "build --out <MAIN.DAT> [--no-warnings] <sources...>\n      check, then write the screen-script file",
     [](std::span<const std::string> args, std::ostream&, std::ostream& messages) { return Build(args, messages); }},
    {"lint-pictures", "lint-pictures <source>\n      check the source of the picture file VSTRA-1.DAT",
     LintPicturesCommand},
    {"lint-quiz", "lint-quiz <source>\n      check the source of the quiz file VSTRA-1.TAB", LintQuizCommand},
    {"encipher", "encipher --pictures|--quiz --out <file> [--no-warnings] <source>\n"
                 "      check, then write the enciphered picture or quiz file",
     EncipherCommand},
    {"lint-translation",
     "lint-translation [--pictures] --of <original> [--of ...] <translated sources...>\n"
     "      check that a translation keeps every section, line count, frame and right edge of its original",
     LintTranslationCommand},
    {"decipher", "decipher [--out <file>] <file>\n      an enciphered file back as its UTF-8 source (standard output)",
     DecipherCommand},
    {"save", "save show <file>\n      a saved game's fields, one field=value a line, the keypad code deciphered\n"
             "  vorka-data save make [--dir <folder>] [--] <name> [field=value ...] [code=<code>]\n"
             "      a new player's save with the fields given (see save show for their names)",
     SaveCommand},
};

void Usage(std::ostream& to) {
    to << "usage: vorka-data <command> [arguments]\n";
    for (const Command& c : kCommands) to << "  vorka-data " << c.usage << '\n';
}

}  // namespace

int RunDataTool(std::span<const std::string> args, std::ostream& out, std::ostream& messages) {
    if (args.empty()) {
        Usage(messages);
        return kToolUsage;
    }
    const std::string& name = args[0];
    // Help that was asked for goes to out with status 0; after a mistake the same text goes to
    // messages with status 2.
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(out);
        return kToolDone;
    }
    // The name must match exactly. For "save show f", SaveCommand receives "show" and "f".
    for (const Command& c : kCommands)
        if (c.name == name) return c.run(args.subspan(1), out, messages);
    messages << "vorka-data: unknown command " << name << '\n';
    Usage(messages);
    return kToolUsage;
}

}  // namespace vorka
