/*
 * Reads the command line into Options, or into a Refusal that says why it was turned down, and
 * writes the text of refusals and of --help. ParseOptions hands the words to Parse, which builds
 * an OptionTable from the fixed options and the frontends' rows, lets getopt_long split the words
 * and fills in the Options code by code. What concerns one option is checked as it is read, and
 * most rules between options wait for Mismatch; the first refusal met is the one told. getopt_long
 * keeps its place in global variables, so two parses must not run at the same time.
 */
#include "app/options.hpp"

#include <getopt.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "app/frontends.hpp"
#include "base/messages.hpp"
#include "base/phrase.hpp"

namespace vorka::app {

const std::string_view kVersion = VORKA_VERSION;

namespace {

// The options but the frontends'. Codes above any character, so that a code
// is never taken for the short option it would spell; the frontends' rows
// follow from kFrontendCode.
enum Code : int {
    // The one code here that is a character: the short -h returns it too, so both spellings take
    // the same path in Parse.
    kHelp = 'h',
    kVersionCode = 256,
    kMute,
    kTranscript,
    kRecord,
    kRecordData,
    kReplay,
    kReplaySpeed,
    kReplayDir,
    kCheck,
    kLang,
    kAsciicast,
    // Row r of the frontends' table gets 512 + r, so the row at index 1 comes back as 513 and
    // Parse subtracts to find it again. The codes above must stay below this one, as Parse takes
    // anything from here up for a frontend.
    kFrontendCode = 512,
};

struct Named {
    const char* name;
    bool takesValue;
    int code;
};
// The order here is the order in which an ambiguous abbreviation lists its candidates. An option
// added here also needs its case in Parse's switch, whose default takes the code for a frontend's
// row.
constexpr Named kNamed[] = {
    {"help", false, kHelp},
    {"version", false, kVersionCode},
    {"mute", false, kMute},
    {"transcript", true, kTranscript},
    {"record", true, kRecord},
    {"record-data", false, kRecordData},
    {"replay", true, kReplay},
    {"replay-speed", true, kReplaySpeed},
    {"replay-dir", true, kReplayDir},
    {"check", false, kCheck},
    {"lang", true, kLang},
    {"asciicast", true, kAsciicast},
};

// The language stays empty here; ParseOptions fills it in once it knows whether --lang was read.
// withHelp makes RefusalText add the line that points to --help.
Refusal Refuse(Phrase said, bool withHelp = false) { return Refusal{std::move(said), withHelp, std::nullopt}; }

Refusal Unknown(std::string_view arg) { return Refuse(Fill("tuntematon valitsin: {1}"_cl, {arg}), true); }

// "--re is ambiguous: --record, --record-data, ..."
Refusal Ambiguous(std::string_view given, const std::vector<std::string>& candidates) {
    std::string listed;
    for (const std::string& candidate : candidates) listed += (listed.empty() ? "" : ", ") + candidate;
    return Refuse(Fill("{1} on monitulkintainen: {2}"_cl, {given, listed}), true);
}

Refusal NeedsValue(const std::string& option) { return Refuse(Fill("{1} tarvitsee arvon"_cl, {option}), true); }

Refusal NotTogether(std::string_view one, std::string_view other) {
    return Refuse(Fill("{1} ja {2} eivät käy yhdessä"_cl, {one, other}));
}

// "--lang: fi (suomi) tai en (englanti)", each language naming them all in its own words.
Phrase LanguageChoice() {
    Phrase said;
    for (Language in : AllLanguages()) {
        std::string& text = said.text[Index(in)];
        text = "--lang: ";
        for (Language named : AllLanguages()) {
            // The last language gets the word for "or" before it and those between get a comma:
            // with two languages index 1 meets 1 + 1 == 2 and the comma is not used, with three
            // the list would read "a, b or c".
            if (Index(named) > 0)
                text += Index(named) + 1 == kLanguageCount ? " " + std::string("tai"_cl.In(in)) + " " : ", ";
            text += std::string(LanguageCode(named)) + " (" + std::string(NameOfLanguage(named, in)) + ")";
        }
    }
    return said;
}

// The pace of --replay-speed, read the same whatever the locale says a
// decimal point is: digits with a point and an exponent as C writes them,
// turned into the number by strtod once the point is the locale's. (No
// stream: a string stream brings the whole of the locales' machinery into
// the web page's program.)
std::optional<double> ReplaySpeed(const std::string& text) {
    // Moves at past a run of digits and returns how many there were, so the caller can tell a
    // missing number from a present one.
    const auto digits = [&](std::size_t& at) {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - from;
    };
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // Digits on both sides of the point count together, so "5." and ".5" pass with one digit each,
    // while "." and "+" have none and are refused.
    std::size_t mantissa = digits(at);
    std::size_t point = std::string::npos;
    if (at < text.size() && text[at] == '.') {
        point = at++;
        mantissa += digits(at);
    }
    if (mantissa == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digits(at) == 0) return std::nullopt;
    }
    // Anything left over refuses the whole text: "2x", "1,5" even where the locale writes a comma,
    // and the "inf", "nan" and hexadecimal forms that strtod alone would take.
    if (at != text.size()) return std::nullopt;
    std::string local = text;
    // strtod expects the locale's own point, which may be longer than one byte; without the swap
    // "0.5" would stop at the point and read as 0 under a comma locale. The string was checked
    // before this, so the player's spelling does not depend on the locale.
    if (point != std::string::npos) local.replace(point, 1, std::localeconv()->decimal_point);
    const double speed = std::strtod(local.c_str(), nullptr);
    // Zero lies outside the range but is let through, as it stands for full speed. A negative pace
    // such as "-1" is well formed and falls here, and so does "1e999", which strtod turns into
    // infinity.
    if (speed == 0 || (speed >= kSlowestReplay && speed <= kFastestReplay)) return speed;
    return std::nullopt;
}

// The options as getopt_long wants them, with the names they are shown by.
struct OptionTable {
    // names[i] and longs[i] describe the same option; longs has one entry more, the end mark.
    std::vector<std::string> names;  // without the "--"
    std::vector<option> longs;

    explicit OptionTable(std::span<const Frontend> frontends) {
        for (const Named& named : kNamed) {
            names.emplace_back(named.name);
            longs.push_back(option{nullptr, named.takesValue ? required_argument : no_argument, nullptr, named.code});
        }
        for (std::size_t row = 0; row < frontends.size(); ++row) {
            // The default row has an empty option and gets no entry. Rows the build left out do
            // get one, so that Parse can answer with their reason instead of calling the option
            // unknown.
            if (!frontends[row].option.starts_with("--")) continue;
            names.emplace_back(frontends[row].option.substr(2));
            longs.push_back(option{nullptr, no_argument, nullptr, kFrontendCode + static_cast<int>(row)});
        }
        // The pointers are taken only when names is complete: a growing vector moves its strings,
        // and a short string keeps its characters inside itself, so earlier pointers would dangle.
        // For the same reason names must not change afterwards.
        for (std::size_t i = 0; i < names.size(); ++i) longs[i].name = names[i].c_str();
        // getopt_long finds the end of the table by this all-zero entry.
        longs.push_back(option{nullptr, 0, nullptr, 0});
    }

    // The long options a word starting with "--" abbreviates ("--re":
    // --record, --record-data, --replay ...), in the table's order; none
    // for a word that names one exactly.
    std::vector<std::string> Abbreviated(std::string_view word) const {
        std::vector<std::string> found;
        if (!word.starts_with("--") || word.size() == 2) return found;
        std::string_view start = word.substr(2);
        // A value written after "=" is no part of the name: "--re=5" is looked up as "re".
        start = start.substr(0, start.find('='));
        for (const std::string& name : names) {
            // An exact name wins even when longer ones start with it, as "record" does with
            // "record-data"; what was found so far is dropped.
            if (name == start) return {};
            if (name.starts_with(start)) found.push_back("--" + name);
        }
        return found;
    }

    // "--record" for the code of --record.
    std::string Shown(int code) const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (longs[i].val == code) return "--" + names[i];
        // Reached for a character that has no long name, such as the unknown "-x". Parse tells
        // such an option from a long one by the single dash.
        return "-" + std::string(1, static_cast<char>(code));
    }
};

// Which options go together, once all are read.
std::optional<Refusal> Mismatch(const Options& options, std::span<const Frontend> frontends) {
    // The order decides which message a player gets when several rules are broken: "--check
    // --plain" with no --replay hears first that --check needs a replay. An empty string can stand
    // for "not given", because Parse refuses empty values.
    if (!options.record.empty() && !options.replay.empty()) return NotTogether("--record", "--replay");
    if (options.record.empty() && options.recordData)
        return Refuse("--record-data käy vain valitsimen --record FILE kanssa"_cl);
    // replaySpeed is tested for being set, not for its value, so a pace of 0 counts as given.
    if (options.replay.empty() && (options.check || options.replaySpeed || !options.replayDir.empty()))
        return Refuse("--check, --replay-speed ja --replay-dir käyvät vain valitsimen --replay FILE kanssa"_cl);
    if (!options.asciicast.empty() && options.replay.empty())
        return Refuse("--asciicast käy vain valitsimen --replay FILE kanssa"_cl);
    // Here frontend 0 means that none was asked for, since the default row has no option to pick
    // it. With both --check and a frontend given, --check is the one named.
    if (!options.asciicast.empty() && (options.check || options.frontend != 0))
        return Refuse(Fill("--asciicast ja {1} eivät käy yhdessä: --asciicast toistaa ilman näyttöä"_cl,
                           {options.check ? std::string_view("--check") : frontends[options.frontend].option}));
    if (options.check && options.frontend != 0)
        return Refuse(Fill("--check ja {1} eivät käy yhdessä: --check toistaa ilman näyttöä"_cl,
                           {frontends[options.frontend].option}));
    if (options.check && options.replaySpeed)
        return Refuse("--check ja --replay-speed eivät käy yhdessä: --check toistaa täydellä vauhdilla"_cl);
    if (options.language && !options.replay.empty())
        return Refuse("--lang ei käy valitsimen --replay kanssa: toisto puhuu tallenteen kieltä"_cl);
    return std::nullopt;
}

}  // namespace

namespace {

// Fills the caller's options as it goes and returns a copy on success, so that what was read
// before a refusal is still there for ParseOptions. args come without the program's name.
std::variant<Options, Refusal> Parse(std::span<const std::string> args, std::span<const Frontend> frontends,
                                     Options& options) {
    const OptionTable table(frontends);
    // getopt_long wants writable strings and a program name before them.
    std::vector<std::string> words{"vorka"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, so words must be complete before this and live until the last
    // getopt_long call.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    std::vector<int> seen;
    optind = 0;  // start afresh, whatever an earlier call left
    opterr = 0;  // every word to the player is ours
    for (;;) {
        // Taken before the call, which moves optind on: after an unknown first word optind is 2,
        // while the word to name is words[1]. The lower bound covers the first round, where optind
        // is still 0.
        const int at = std::max(optind, 1);  // the word getopt_long is about to read
        // "+": the options end at the first word that is none; ":": a missing
        // value is told apart from an unknown option.
        const int code = getopt_long(argc, argv.data(), "+:h", table.longs.data(), nullptr);
        if (code == -1) break;
        if (code == ':') return NeedsValue(table.Shown(optopt));
        if (code == '?') {
            // getopt_long leaves the option's code in optopt when a value was given to one that
            // takes none, as in "--mute=1". For an unknown or ambiguous long option optopt is 0,
            // and for an unknown short one it is the character; those go on to the lines below.
            if (optopt != 0 && table.Shown(optopt).starts_with("--"))
                return Refuse(Fill("{1} ei hyväksy arvoa"_cl, {table.Shown(optopt)}), true);
            const std::string& word = words[static_cast<std::size_t>(at)];
            // A single candidate would have been accepted as an abbreviation by getopt_long
            // itself, so only two or more make the word ambiguous.
            if (const auto candidates = table.Abbreviated(word); candidates.size() > 1)
                return Ambiguous(word.substr(0, word.find('=')), candidates);
            return Unknown(word);
        }
        // Help and version end the parse at once: later words are not read and Mismatch is not
        // asked, so "--record a --replay b --help" still gives the help. A fault in an earlier
        // word has already been refused.
        if (code == kHelp) {
            options.ask = Options::Ask::Help;
            return options;
        }
        if (code == kVersionCode) {
            options.ask = Options::Ask::Version;
            return options;
        }
        if (code >= kFrontendCode) {
            const std::size_t row = static_cast<std::size_t>(code - kFrontendCode);
            const Frontend& frontend = frontends[row];
            if (!frontend.Built()) return Refuse(frontend.missing);
            // Checked before the repeat below, so that two different frontends are named as a
            // pair; the same one twice passes here and is refused as given twice.
            if (options.frontend != 0 && options.frontend != row)
                return NotTogether(frontends[options.frontend].option, frontend.option);
        }
        // Codes are compared, not words, so an abbreviation and the full name ("--mut --mute")
        // count as the same option.
        if (std::find(seen.begin(), seen.end(), code) != seen.end())
            return Refuse(Fill("{1} on annettu kahdesti"_cl, {table.Shown(code)}));
        seen.push_back(code);

        const std::string value = optarg ? optarg : "";
        // "--record=" has a value that is empty. It is refused, as Mismatch would otherwise take
        // the option for one that was not given.
        if (optarg && value.empty()) return NeedsValue(table.Shown(code));
        switch (code) {
            case kMute: options.mute = true; break;
            case kTranscript: options.transcript = value; break;
            case kRecord: options.record = value; break;
            case kRecordData: options.recordData = true; break;
            case kReplay: options.replay = value; break;
            case kReplayDir: options.replayDir = value; break;
            case kCheck: options.check = true; break;
            case kAsciicast: options.asciicast = value; break;
            case kLang:
                // A code that is not known leaves the language empty, so the refusal is not told
                // in a language the player failed to name.
                options.language = LanguageFromCode(value);
                if (!options.language)
                    return Refuse(LanguageChoice(), true);
                break;
            case kReplaySpeed:
                options.replaySpeed = ReplaySpeed(value);
                if (!options.replaySpeed)
                    return Refuse("--replay-speed tarvitsee luvun väliltä 0.01-1000 tai 0 (täysi vauhti); 1 on pelattu vauhti"_cl);
                break;
            // Only the frontends' codes come here: help and version have returned above and the
            // other fixed options have their cases. A code below 512 would become a huge index
            // once cast to the unsigned type.
            default: options.frontend = static_cast<std::size_t>(code - kFrontendCode); break;
        }
    }
    // Parsing stops at the first word that is no option, or after "--"; whatever remains is
    // refused by its first word.
    if (optind < argc) return Unknown(words[static_cast<std::size_t>(optind)]);  // the game takes no arguments
    if (auto mismatch = Mismatch(options, frontends)) return *mismatch;
    return options;
}

}  // namespace

std::variant<Options, Refusal> ParseOptions(std::span<const std::string> args, std::span<const Frontend> frontends) {
    // Lives outside Parse so that --lang outlasts a refusal: "--lang en --bogus" is refused in
    // English, while in "--bogus --lang en" the language was never read and TellingLanguage has to
    // find one.
    Options options;
    auto parsed = Parse(args, frontends, options);
    // A refusal is told in the language --lang asked for, when it came first.
    if (auto* refusal = std::get_if<Refusal>(&parsed)) refusal->language = options.language;
    return parsed;
}

// The result may still be empty, when neither --lang nor the process names a language; callers
// have to cope with that.
std::optional<Language> TellingLanguage(std::optional<Language> asked) {
    return asked ? asked : LanguageNamedByThisProcess();
}

std::string RefusalText(const Refusal& refusal) {
    const std::optional<Language> language = TellingLanguage(refusal.language);
    std::string text = "vorka: " + Told(refusal.message, language);
    if (refusal.withHelp) text += "\n" + Told("Ohje: vorka --help"_cl, language);
    return text;
}

namespace {

// The options every frontend has, each with its lines in --help and how the
// languages' lines stand together before a language is known: one under
// the other, or on one line with a slash.
struct OptionHelp {
    std::string_view option;  // "--mute"; "--lang" is followed by the codes
    Words help;
    std::string_view together = "\n";
};
constexpr OptionHelp kOptionHelp[] = {
    {"--transcript FILE",
     "lisää pelatessa tiedostoon FILE teksti, jonka\n"
     "plain-tila näyttäisi, ja kaikki, mitä kirjoitat, millä tahansa\n"
     "käyttöliittymällä"_cl},
    {"--lang",
     "pelin kieli: fi suomi, en englanti; ilman valitsinta\n"
     "kieli on englanti, kun LANGUAGE, LC_ALL, LC_MESSAGES tai LANG\n"
     "(ensimmäinen asetettu) alkaa en:llä, muuten suomi"_cl},
    {"--mute", "ei ääniä (ei kaiuttimen ääniä eikä päätteen kelloa)"_cl},
    {"--record FILE",
     "pelaa tavalliseen tapaan ja kirjoita tiedostoon FILE\n"
     "kaikki, mitä saman pelin toistaminen tarvitsee"_cl},
    {"--record-data",
     "myös datatiedostot tallenteeseen, jotta sen voi toistaa\n"
     "millä tahansa datalla (testit käyttävät tätä)"_cl},
    {"--replay FILE",
     "toista tallenne niin nopeasti kuin mahdollista; toiston\n"
     "tallennukset menevät väliaikaiseen kansioon, ei omiesi päälle"_cl},
    {"--replay-speed N", "toista N-kertaisella vauhdilla (1: kuten pelattiin)"_cl},
    {"--replay-dir DIR",
     "toista kansiossa DIR (tyhjä tai uusi) ja säilytä sen\n"
     "tiedostot"_cl},
    {"--check",
     "toistossa: ei näyttöä; vertaa jokaista ruutua tallenteen\n"
     "ruutuun ja kerro ensimmäinen eroava (paluuarvo 1)"_cl},
    {"--asciicast FILE",
     "toistossa: kirjoita toisto tiedostoon FILE asciicast-\n"
     "muodossa (asciinema ja muut soittimet), ilman näyttöä,\n"
     "tallennetuin ajoin (--replay-speed N: N-kertaisella vauhdilla)"_cl},
    {"-h, --help", "tämä ohje"_cl, " / "},
    {"--version", "versio"_cl, " / "},
};

// "fi|en".
std::string CodesForHelp() {
    std::string codes;
    for (Language language : AllLanguages()) codes += (codes.empty() ? "" : "|") + std::string(LanguageCode(language));
    return codes;
}

// The option column of the descriptions.
constexpr std::size_t kDescriptionColumn = 14;

// "  --window    play in a window ...", the later lines under the first; an
// option too long for the column keeps two blanks before its description.
std::string Described(std::string_view option, std::string_view help) {
    std::string text = "  " + std::string(option);
    // "--window" takes 10 columns with its indent and is padded with 4 blanks to column 14;
    // "--transcript FILE" takes 19, so its description starts after 2 blanks, at column 21. "-h,
    // --help" at 12 is the longest that still lines up.
    text.append(text.size() + 2 <= kDescriptionColumn ? kDescriptionColumn - text.size() : 2, ' ');
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = std::min(help.find('\n', start), help.size());
        if (start > 0) text.append(kDescriptionColumn, ' ');
        text.append(help.substr(start, end - start)).push_back('\n');
        // Steps over the line break. On the last line end is the text's size, so start passes it
        // and the loop ends, with a line break written after each line whether or not the text
        // ended in one.
        start = end + 1;
    }
    return text;
}

}  // namespace

std::string HelpText(std::span<const Frontend> frontends, std::optional<Language> language) {
    std::string choice;  // "[--window | --plain] "
    std::string described;
    for (const Frontend& frontend : frontends) {
        // The default frontend has nothing to type and is left out. Rows the build lacks stay in
        // the help, and a table with no options leaves choice empty, without brackets.
        if (frontend.option.empty()) continue;
        choice += (choice.empty() ? "[" : " | ") + std::string(frontend.option);
        described += Described(frontend.option, ToldInTurn(frontend.help, language, "\n"));
    }
    if (!choice.empty()) choice += "] ";
    const std::string codes = CodesForHelp();
    std::string usage;
    const auto usageIn = [&](Language in) {
        const std::string lead(Words("Käyttö: "_cl).In(in));
        const std::string indent(8, ' ');  // under "vorka", as every lead is 8 columns wide
        usage += lead + "vorka " + choice + "[--lang " + codes + "] [--mute] [--transcript FILE]\n" + indent +
                 "vorka " + choice + "[--mute] --record FILE [--record-data]\n" + indent +
                 "vorka --replay FILE [--replay-speed N] [--replay-dir DIR] [--check | --asciicast FILE]\n" + indent +
                 "vorka [-h | --help] [--version]\n";
    };
    // With no language known the whole usage block is printed twice, one language after the other,
    // where the other texts are joined phrase by phrase by ToldInTurn.
    if (language) {
        usageIn(*language);
    } else {
        usageIn(kOriginalLanguage);
        usageIn(kFallbackLanguage);
    }
    const auto paragraph = [&](Phrase said) { return ToldInTurn(said, language, "\n") + "\n"; };
    std::string options;
    for (const OptionHelp& row : kOptionHelp) {
        // The codes are put in from AllLanguages, so a new language shows up in this row and in
        // the usage lines without an edit here.
        const std::string option = row.option == "--lang" ? "--lang " + codes : std::string(row.option);
        options += Described(option, ToldInTurn(Fill(row.help, {VORKA_DOC_DIR}), language, row.together));
    }
    return usage + "\n" + paragraph("VORKA, tekstiseikkailu 80×25 merkin väripäätteelle (käytä UTF-8-merkistöä)."_cl) +
           "\n" + described + options + "\n" +
           paragraph(
               "Paluuarvo: 0 peli päättyi jollakin omista tavoistaan; 1 kuvankatselin\n"
               "pysähtyi (STOP) tai toisto erosi tallenteesta; 2 MAIN.DAT puuttuu,\n"
               "tallenne hylättiin tai valitsin on tuntematon; 3 MAIN.DAT menetti osan pelin\n"
               "aikana (peli tallennetaan ensin); 70 peli ei voi toimia tässä (ei\n"
               "käyttökelpoista päätettä tai ikkunaa, tai sisäinen virhe); 74 tekstilokia\n"
               "tai tallennetta ei voitu kirjoittaa kokonaan (levy täynnä); 128+N signaali\n"
               "N lopetti pelin (130 myös Ctrl-C:llä, 129 kun pääte suljettiin)."_cl) +
           "\n" + ToldInTurn("Esimerkki"_cl, language, " / ") + ": printf 'Matti\\n\\n\\n9\\n3\\n' | vorka --plain\n" +
           "\n" +
           paragraph(
               "Tiedostot: peli lukee datansa (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB)\n"
               "ensimmäisestä näistä kansioista, jossa MAIN.DAT on: nykyinen kansio,\n"
               "ohjelman kansio, share/games/vorka ohjelman kansion vieressä (asennettu\n"
               "peli). Tallennetut pelit (<Nimi>.VSF) ja ovipelin ennätys (TOPONE.DAT)\n"
               "menevät datan viereen, asennetulla pelillä kansioon $XDG_DATA_HOME/vorka\n"
               "(~/.local/share/vorka); nykyisen kansion tallennukset voi yhä avata."_cl);
}

}  // namespace vorka::app
