/*
 * Turns the words of the command line into an Options or, at the first thing wrong, a Refusal that
 * holds the message, and builds the text of --help. Both jobs take the table of frontends as an
 * argument, so the options they know and describe follow that table. ParseOptions joins the fixed
 * options and the frontends' in an OptionTable, lets getopt_long walk the words, and checks which
 * options go together only after the last one is read. An option's numeric code ties the steps
 * together: it picks the case, finds the name to show and reveals a repeat. Nothing is printed
 * here.
 */
#include "app/options.hpp"

#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <locale>
#include <sstream>

#include "app/frontends.hpp"

namespace vorka::app {

const std::string_view kVersion = VORKA_VERSION;

namespace {

// The options but the frontends'. Codes above any character, so that a code
// is never taken for the short option it would spell; the frontends' rows
// follow from kFrontendCode.
enum Code : int {
    // The letter itself, so that -h and --help come back from getopt_long as the same code.
    kHelp = 'h',
    // The first value no single character can have; the names below count on from it, up to kLang
    // at 265.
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
    // Row r of the frontends gets 512 + r, so row 1 is 513. It has to stay above the codes before
    // it, because ParseOptions takes everything from here up for a frontend.
    kFrontendCode = 512,
};

// One fixed option: its name without the dashes, whether a value must follow, and the code
// getopt_long returns for it.
struct Named {
    const char* name;
    bool takesValue;
    int code;
};
// A new row here also needs its own case in the switch of ParseOptions; without one it falls to
// the default there, which subtracts kFrontendCode and would store a nonsense row.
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
};

// Every word to the player in Finnish first, then in English in brackets.
Refusal Refuse(const std::string& finnish, const std::string& english, bool withHelp = false) {
    return Refusal{"vorka: " + finnish + " (" + english + ")", withHelp};
}

// Shows the word just as the player typed it, dashes included.
Refusal Unknown(std::string_view arg) {
    return Refuse("tuntematon valitsin: " + std::string(arg), "unknown option: " + std::string(arg), true);
}

// Serves both a value left out at the end of the line and one given as an empty string.
Refusal NeedsValue(const std::string& option) {
    return Refuse(option + " tarvitsee arvon", option + " needs a value", true);
}

// The pace of --replay-speed, read the same whatever the locale says a
// decimal point is.
std::optional<double> ReplaySpeed(const std::string& text) {
    // The whole text must be one number: with noskipws a leading space fails, and anything left
    // over, as in "2x" or "2 ", keeps the stream from reaching its end.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double speed = 0;
    in >> std::noskipws >> speed;
    if (in.fail() || !in.eof()) return std::nullopt;
    // Zero lies outside the range and is let in by itself, as it stands for full speed. A negative
    // number meets neither test.
    if (speed == 0 || (speed >= kSlowestReplay && speed <= kFastestReplay)) return speed;
    return std::nullopt;  // NaN too
}

// The options as getopt_long wants them, with the names they are shown by.
struct OptionTable {
    // Entry i here belongs to entry i of longs, and longs points into these strings, so they must
    // live as long as getopt_long is in use. A copy of the table would still point into the
    // strings of the first.
    std::vector<std::string> names;  // without the "--"
    std::vector<option> longs;

    explicit OptionTable(std::span<const Frontend> frontends) {
        for (const Named& named : kNamed) {
            names.emplace_back(named.name);
            // With a null flag, getopt_long returns the code instead of storing it somewhere.
            longs.push_back(option{nullptr, named.takesValue ? required_argument : no_argument, nullptr, named.code});
        }
        for (std::size_t row = 0; row < frontends.size(); ++row) {
            // The default row has no option and is passed over, but it still counts as a row, so a
            // code minus kFrontendCode remains an index into the caller's table.
            if (!frontends[row].option.starts_with("--")) continue;
            names.emplace_back(frontends[row].option.substr(2));
            longs.push_back(option{nullptr, no_argument, nullptr, kFrontendCode + static_cast<int>(row)});
        }
        // The pointers are set only when all names are in: a growing vector moves its strings, and
        // short ones carry their characters along with them.
        for (std::size_t i = 0; i < names.size(); ++i) longs[i].name = names[i].c_str();
        // getopt_long finds the end of the table by this row of zeros. It makes longs one longer
        // than names.
        longs.push_back(option{nullptr, 0, nullptr, 0});
    }

    // "--record" for the code of --record.
    std::string Shown(int code) const {
        // Bounded by names, not longs, so that the closing row is never matched.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (longs[i].val == code) return "--" + names[i];
        // A code not in the table is an unknown short option: 'x' is shown as "-x".
        return "-" + std::string(1, static_cast<char>(code));
    }
};

// Which options go together, once all are read.
std::optional<Refusal> Mismatch(const Options& options, std::span<const Frontend> frontends) {
    // The tests run in order and the first that fails is the one reported, so the later ones may
    // rely on the earlier: past the next two, --check is known to come with --replay.
    if (!options.record.empty() && !options.replay.empty())
        return Refuse("--record ja --replay eivät käy yhdessä", "--record and --replay cannot be used together");
    if (options.record.empty() && options.recordData)
        return Refuse("--record-data käy vain valitsimen --record FILE kanssa", "--record-data goes with --record FILE");
    // replaySpeed is tested for being given, not for its value, so --replay-speed 0 without
    // --replay is refused too.
    if (options.replay.empty() && (options.check || options.replaySpeed || !options.replayDir.empty()))
        return Refuse("--check, --replay-speed ja --replay-dir käyvät vain valitsimen --replay FILE kanssa",
                      "--check, --replay-speed and --replay-dir go with --replay FILE");
    // Row 0 is the default, so any other row was picked by an option and has a name to show.
    if (options.check && options.frontend != 0) {
        const std::string frontend(frontends[options.frontend].option);
        return Refuse("--check ja " + frontend + " eivät käy yhdessä: --check toistaa ilman näyttöä",
                      "--check and " + frontend + " cannot be used together: --check replays without a screen");
    }
    if (options.check && options.replaySpeed)
        return Refuse("--check ja --replay-speed eivät käy yhdessä: --check toistaa täydellä vauhdilla",
                      "--check and --replay-speed cannot be used together: --check replays at full speed");
    if (options.language && !options.replay.empty())
        return Refuse("--lang ei käy valitsimen --replay kanssa: toisto puhuu tallenteen kieltä",
                      "--lang does not go with --replay: a replay speaks the recording's language");
    return std::nullopt;
}

}  // namespace

// Reads args, which hold no program name, against the given table. The first fault ends the
// reading, and --help or --version does the same: "--check --help" gives the help although --check
// alone would be refused, while an unknown word before --help is refused.
std::variant<Options, Refusal> ParseOptions(std::span<const std::string> args, std::span<const Frontend> frontends) {
    const OptionTable table(frontends);
    // getopt_long wants writable strings and a program name before them.
    std::vector<std::string> words{"vorka"};
    // The program name takes place 0, so the indexes of getopt_long fit words directly.
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These point into words, which must not grow or change from here on.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    Options options;
    std::vector<int> seen;
    optind = 0;  // start afresh, whatever an earlier call left
    opterr = 0;  // every word to the player is ours
    for (;;) {
        // Kept before the call because getopt_long may already have moved optind past a word it
        // rejects. In "--record a --foo" it is 3 on the second round, which is "--foo". On the
        // first round optind is still 0, hence the max.
        const int at = std::max(optind, 1);  // the word getopt_long is about to read
        // "+": the options end at the first word that is none; ":": a missing
        // value is told apart from an unknown option.
        const int code = getopt_long(argc, argv.data(), "+:h", table.longs.data(), nullptr);
        // The end of the words, a "--", or the first word that is no option; what is left is
        // looked at after the loop.
        if (code == -1) break;
        if (code == ':') return NeedsValue(table.Shown(optopt));
        if (code == '?') {
            // For --mute=1 getopt_long leaves the code of --mute in optopt; for an unknown or
            // ambiguous long option it leaves 0, and for an unknown letter the letter, which Shown
            // gives a single dash.
            if (optopt != 0 && table.Shown(optopt).starts_with("--"))
                return Refuse(table.Shown(optopt) + " ei ota arvoa", table.Shown(optopt) + " takes no value", true);
            return Unknown(words[static_cast<std::size_t>(at)]);
        }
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
            // Refused as soon as it is read, in the row's own words, so a row without a run
            // function is never stored in the options.
            if (!frontend.Built()) return Refusal{std::string(frontend.missing), false};
            // Frontend 0 means none picked yet. The same one twice passes here and is caught by
            // the test for repeats below, so the message fits the mistake.
            if (options.frontend != 0 && options.frontend != row)
                return Refuse(std::string(frontends[options.frontend].option) + " ja " +
                                  std::string(frontend.option) + " eivät käy yhdessä",
                              std::string(frontends[options.frontend].option) + " and " +
                                  std::string(frontend.option) + " cannot be used together");
        }
        // The codes are compared, not the words, so an abbreviation that getopt_long accepts, such
        // as --tran, counts as a repeat of --transcript.
        if (std::find(seen.begin(), seen.end(), code) != seen.end())
            return Refuse(table.Shown(code) + " on annettu kahdesti", table.Shown(code) + " is given twice");
        seen.push_back(code);

        const std::string value = optarg ? optarg : "";
        // "--record=" ends here. As no empty value gets through, an empty string in the options
        // can mean "not given", which Mismatch relies on.
        if (optarg && value.empty()) return NeedsValue(table.Shown(code));
        switch (code) {
            case kMute: options.mute = true; break;
            case kTranscript: options.transcript = value; break;
            case kRecord: options.record = value; break;
            case kRecordData: options.recordData = true; break;
            case kReplay: options.replay = value; break;
            case kReplayDir: options.replayDir = value; break;
            case kCheck: options.check = true; break;
            case kLang:
                options.language = LanguageFromCode(value);
                // Whatever LanguageFromCode does not recognise leaves the option empty.
                if (!options.language)
                    return Refuse("--lang: fi (suomi) tai en (englanti)", "--lang: fi (Finnish) or en (English)", true);
                break;
            case kReplaySpeed:
                options.replaySpeed = ReplaySpeed(value);
                if (!options.replaySpeed)
                    return Refuse("--replay-speed: 0 on täysi vauhti, 1 pelattu ja muut 0.01-1000",
                                  "--replay-speed: 0 is full speed, 1 as played, others 0.01 to 1000");
                break;
            // Only the frontends' codes are left for this: 514 stores row 2.
            default: options.frontend = static_cast<std::size_t>(code - kFrontendCode); break;
        }
    }
    // In "--mute foo --plain" the reading stopped at "foo", so that is the word reported and
    // --plain is never reached.
    if (optind < argc) return Unknown(words[static_cast<std::size_t>(optind)]);  // the game takes no arguments
    if (auto mismatch = Mismatch(options, frontends)) return *mismatch;
    return options;
}

namespace {

constexpr std::string_view kAbout =
    "\n"
    "VORKA, tekstiseikkailu 80×25 merkin väripäätteelle (käytä UTF-8-merkistöä).\n"
    "VORKA, a Finnish text adventure for an 80x25 colour terminal (use a UTF-8\n"
    "locale).\n"
    "\n";

// The options every frontend has, each described in Finnish and then in
// English; {doc} is where the documents are installed.
constexpr std::string_view kOtherOptions =
    "  --transcript FILE  lisää pelatessa tiedostoon FILE teksti, jonka\n"
    "              plain-tila näyttäisi, ja se, mitä kirjoitit, missä tahansa\n"
    "              append to FILE the text --plain would show and\n"
    "              what you typed, as you play, with any of the frontends\n"
    "  --lang fi|en  pelin kieli: fi suomi, en englanti; ilman valitsinta\n"
    "              kieli on englanti, kun LANGUAGE, LC_ALL, LC_MESSAGES tai LANG\n"
    "              (ensimmäinen asetettu) alkaa en, muuten suomi\n"
    "              the game's language: fi Finnish, en English; without it\n"
    "              the game is in English when the first of LANGUAGE, LC_ALL,\n"
    "              LC_MESSAGES and LANG that is set starts with en, else Finnish\n"
    "  --mute      ei ääniä (ei kaiuttimen ääniä eikä päätteen kelloa)\n"
    "              no sound (no speaker tones, no terminal bell)\n"
    "  --record FILE  pelaa tavalliseen tapaan ja kirjoita tiedostoon FILE\n"
    "              kaikki, mitä saman pelin toistaminen tarvitsee\n"
    "              play as usual and write everything needed to play the\n"
    "              game again exactly into FILE (a text file, described in\n"
    "              {doc}/recording-format.md,\n"
    "              in the sources doc/recording-format.md)\n"
    "  --record-data  myös datatiedostot tallenteeseen, jotta se toistuu\n"
    "              millä tahansa datalla (testit käyttävät tätä)\n"
    "              with --record: keep the data files in the recording too,\n"
    "              so that it replays on any data (tests use this)\n"
    "  --replay FILE  toista tallenne niin nopeasti kuin se kulkee; toiston\n"
    "              tallennukset menevät väliaikaiseen kansioon, ei omiesi päälle\n"
    "              play a recording back, as fast as it goes; the replay's\n"
    "              saves go to a temporary folder, never over yours\n"
    "  --replay-speed N  toista N-kertaisella vauhdilla (1: kuten pelattiin)\n"
    "              replay at N times the recorded pace (1: as played)\n"
    "  --replay-dir DIR  toista kansiossa DIR (tyhjä tai uusi) ja säilytä sen\n"
    "              tiedostot\n"
    "              replay in DIR (empty or new) and keep its files\n"
    "  --check     toistossa: ei näyttöä; vertaa jokaista ruutua tallenteen\n"
    "              ruutuun ja kerro ensimmäinen eroava (paluuarvo 1)\n"
    "              with --replay: no screen; compare every screen with the\n"
    "              recording's, report the first that differs (exit status 1)\n"
    "  -h, --help  tämä ohje / this text\n"
    "  --version   versio / the version\n"
    "\n"
    "Paluuarvo: 0 peli päättyi jollakin omista tavoistaan; 1 kuvankatselin\n"
    "pysähtyi (STOP) tai toisto erosi tallenteesta; 2 MAIN.DAT puuttuu,\n"
    "tallenne hylättiin tai valitsin on tuntematon; 3 MAIN.DAT menetti osan pelin\n"
    "aikana (peli tallennetaan ensin); 70 peli ei voi toimia tässä (ei\n"
    "käyttökelpoista päätettä tai ikkunaa, tai sisäinen virhe); 74 pöytäkirjaa\n"
    "tai tallennetta ei voitu kirjoittaa kokonaan (levy täynnä); 128+N signaali\n"
    "N lopetti pelin (130 myös Ctrl-C:llä, 129 kun pääte suljettiin).\n"
    "Exit status: 0 the game ended in one of its own ways; 1 the picture viewer\n"
    "stopped (STOP), or --check found the replay differs; 2 MAIN.DAT is\n"
    "missing, a recording is refused, or an unknown option; 3 MAIN.DAT lost a\n"
    "section during the game (the game is saved first); 70 the game cannot run\n"
    "here (no usable terminal or window, or an internal error); 74 the\n"
    "transcript or the recording could not be written whole (a full disk);\n"
    "128+N ended by signal N (130 also for Ctrl-C, 129 when the terminal closed).\n"
    "\n"
    "Esimerkki / Example: printf 'Matti\\n\\n\\n9\\n3\\n' | vorka --plain\n"
    "\n"
    "Tiedostot: peli lukee datansa (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB)\n"
    "ensimmäisestä näistä kansioista, jossa MAIN.DAT on: nykyinen kansio,\n"
    "ohjelman kansio, share/games/vorka ohjelman kansion vieressä (asennettu\n"
    "peli). Tallennetut pelit (<Nimi>.VSF) ja ovipelin ennätys (TOPONE.DAT)\n"
    "menevät datan viereen, asennetulla pelillä kansioon $XDG_DATA_HOME/vorka\n"
    "(~/.local/share/vorka); nykyisen kansion tallennukset voi yhä avata.\n"
    "Files: the game reads its data (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB) from the\n"
    "first of these folders that holds MAIN.DAT: the current folder, the\n"
    "binary's folder, share/games/vorka beside the binary's folder (an\n"
    "installation). Saved games (<Name>.VSF) and the door game's best score\n"
    "(TOPONE.DAT) go beside the data, or for an installed game to\n"
    "$XDG_DATA_HOME/vorka (~/.local/share/vorka); saves in the current folder\n"
    "are still loaded.\n";

// The option column of the descriptions.
constexpr std::size_t kDescriptionColumn = 14;

// "  --window    play in a window ...", the later lines under the first.
std::string Described(std::string_view option, std::string_view help) {
    // For example "  --window" is 10 long and gets 4 spaces to reach column 14. An option that
    // fills the column or more still gets one space.
    std::string text = "  " + std::string(option);
    text.append(text.size() < kDescriptionColumn ? kDescriptionColumn - text.size() : 1, ' ');
    for (std::size_t start = 0; start < help.size();) {
        // The last line has no newline after it: find then gives npos, which min turns into the
        // end of the text.
        const std::size_t end = std::min(help.find('\n', start), help.size());
        if (start > 0) text.append(kDescriptionColumn, ' ');
        text.append(help.substr(start, end - start)).push_back('\n');
        // Steps over the newline, so a help text that ends in one does not add an empty line.
        start = end + 1;
    }
    return text;
}

}  // namespace

// Puts together the usage in both languages, the introduction, the frontends in table order and
// the common options. A frontend the build left out is listed too, as its row is in the table.
std::string HelpText(std::span<const Frontend> frontends) {
    std::string choice;  // "[--window | --plain] "
    std::string described;
    for (const Frontend& frontend : frontends) {
        if (frontend.option.empty()) continue;
        choice += (choice.empty() ? "[" : " | ") + std::string(frontend.option);
        described += Described(frontend.option, frontend.help);
    }
    // With no frontend to pick, choice stays empty and the usage shows no brackets for it.
    if (!choice.empty()) choice += "] ";
    const auto usage = [&](std::string_view lead) {
        // The width is a fixed 8 because the size of the Finnish lead would be wrong: its ä and ö
        // take two bytes each in UTF-8, which makes 10.
        const std::string indent(8, ' ');  // under "vorka", as both leads are 8 columns wide
        return std::string(lead) + "vorka " + choice + "[--lang fi|en] [--mute] [--transcript FILE]\n" +
               indent + "vorka " + choice + "[--mute] --record FILE [--record-data]\n" +
               indent + "vorka --replay FILE [--replay-speed N] [--replay-dir DIR] [--check]\n" +
               indent + "vorka [-h | --help] [--version]\n";
    };
    std::string others(kOtherOptions);
    const std::string_view doc = "{doc}";
    // Replaces the first {doc}, the only one in the text. The placeholder has to stay there: if
    // find came back with npos, replace would throw.
    others.replace(others.find(doc), doc.size(), VORKA_DOC_DIR);
    return usage("Käyttö: ") + usage("Usage:  ") + std::string(kAbout) + described + others;
}

}  // namespace vorka::app
