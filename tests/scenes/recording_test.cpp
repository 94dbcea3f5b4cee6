// Recording a game and playing it back: a short game on the scripted device
// is recorded in-process, then replayed by the replayer and by the real
// binary's --check, from a folder that holds the built data files.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/game_files.hpp"
#include "core/game.hpp"
#include "hub/start_up.hpp"
#include "wrappers/recording/record_device.hpp"
#include "wrappers/recording/record_format.hpp"
#include "wrappers/recording/replay_device.hpp"
#include "wrappers/recording/replay_folder.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;
using recording::Recording;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr std::string_view kData[] = {"MAIN.DAT", "VSTRA-1.DAT", "VSTRA-1.TAB"};

bool IsSave(std::string_view name) { return name.ends_with(".VSF") || name == "TOPONE.DAT"; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Folder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// A text with its end line made right again, after a test changed a line.
std::string Reseal(std::string text) {
    const std::size_t end = text.rfind("end ");
    std::string head = text.substr(0, end);
    std::string endLine = text.substr(end);
    const std::size_t lastBlank = endLine.rfind(' ');
    return head + endLine.substr(0, lastBlank + 1) + recording::Hex16(recording::Fnv1a64(head)) + "\n";
}

struct Outcome {
    int status = 0;
    std::string output;
};

class Recordings : public ::testing::Test {
protected:
    Recordings() {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "vorka-recording-XXXXXX").string();
        folder_ = fs::absolute(mkdtemp(pattern.data()));
        // The binary runs in the test's folder: a relative TMPDIR would name
        // another folder there.
        setenv("TMPDIR", fs::absolute(fs::temp_directory_path()).c_str(), 1);
        for (std::string_view name : kData) fs::copy_file(fs::path(VORKA_GAME_DIR) / name, folder_ / name);
        fs::current_path(folder_);
    }
    ~Recordings() override {
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Plays the script's game under the recorder; the recording's text.
    std::string Record(ScriptedDevice& device, int& status) {
        auto header = recording::GatherStart("1.2.0", kData, IsSave);
        EXPECT_TRUE(std::holds_alternative<recording::Header>(header));
        const fs::path path = folder_ / "recorded.vrec";
        {
            OutputFile out(path, OutputFile::Mode::New);
            RecordDevice recorder(device, out, std::get<recording::Header>(header));
            status = PlayOn(recorder);
            EXPECT_TRUE(recorder.Finish(status));
            EXPECT_TRUE(out.Close());
        }
        std::string text = ReadFile(path);
        fs::remove(path);
        return text;
    }

    static int PlayOn(Device& device) {
        Console console(device);
        Game game(console);
        try {
            StartUp(game);
        } catch (const ProgramEnd& end) {
            return end.status;
        }
    }

    static Recording Parsed(const std::string& text) {
        auto parsed = recording::Parse(text);
        if (auto* error = std::get_if<recording::ParseError>(&parsed))
            ADD_FAILURE() << "line " << error->line << ": " << Told(error->what, std::nullopt);
        return std::get<Recording>(parsed);
    }

    // The real binary, run in the test's folder; stdout and stderr together.
    // `environment`: assignments for env(1) before it, such as LANG=C.
    Outcome Vorka(const std::string& arguments, const std::string& environment = "") {
        const std::string command =
            (environment.empty() ? "" : "env " + environment + " ") + "'" + VORKA_BINARY + "' " + arguments + " 2>&1";
        Outcome run;
        std::FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

    // A player who saves the game, waits a little here and there, and quits
    // from the game menu.
    static void SaveAndQuit(ScriptedDevice& device) {
        device.SetTimeOfDay(36000.25);  // the device adds its start second
        device.TypeLine("Testaaja");
        device.Idle(1500);
        device.Type(" ");
        device.Idle(700);
        device.Type(" ");
        device.TypeLine("9");
        device.TypeLine("2");
        device.Idle(300);
        device.Type(" ");
        device.TypeLine("9");
        device.TypeLine("3");
    }

    fs::path previous_;
    fs::path folder_;
};

TEST_F(Recordings, AGameReplaysWithTheSameScreensAndTheReplayerKeepsTheGameClock) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const std::string text = Record(device, status);
    EXPECT_EQ(status, 0);
    const Recording recorded = Parsed(text);
    EXPECT_TRUE(recorded.hasScreens);
    EXPECT_EQ(recorded.header.startClock, 36'001'250'000);
    ASSERT_TRUE(fs::exists("Testaaja.VSF"));
    const std::string saved = ReadFile("Testaaja.VSF");
    fs::remove("Testaaja.VSF");

    ReplayDevice replayer(recorded, nullptr, 0);
    EXPECT_EQ(PlayOn(replayer), 0);
    EXPECT_TRUE(replayer.Agrees(0)) << Told(replayer.Report(), LanguageOf("en"));
    EXPECT_EQ(replayer.Waits(), recorded.totalWaits);
    // The scripted clock and the game clock moved alike: both idled the same.
    EXPECT_EQ(replayer.MonotonicMicros() - recorded.header.startClock, device.Now() - 1'000'000);
    EXPECT_EQ(ReadFile("Testaaja.VSF"), saved);
}

// A viewer who asks for one pace throughout, or stands the replay still and
// steps it on at every wait; it notes where the replay says it stands.
struct Viewer : ReplaySteering {
    std::optional<double> speed;
    long steps = 0;
    std::vector<std::pair<long, std::int64_t>> places;
    void At(long wait, std::int64_t clock) override { places.emplace_back(wait, clock); }
    std::optional<double> Speed() override { return speed; }
    bool TakeStep() override {
        ++steps;
        return true;
    }
};

TEST_F(Recordings, ASteeredReplayGoesAtThePaceAskedForAndStandsStillBetweenSteps) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const Recording recorded = Parsed(Record(device, status));
    for (const double speed : {1.0, 4.0, 0.25}) {
        SCOPED_TRACE(speed);
        fs::remove("Testaaja.VSF");  // each replay starts from the folder the recording did
        ScriptedDevice display;  // its clock moves only when the replay waits on it
        const std::int64_t start = display.Now();
        Viewer viewer;
        viewer.speed = speed;
        ReplayDevice replayer(recorded, &display, 1);
        replayer.Steer(&viewer);
        EXPECT_EQ(PlayOn(replayer), 0);
        EXPECT_TRUE(replayer.Agrees(0)) << Told(replayer.Report(), LanguageOf("en"));
        const std::int64_t span = replayer.MonotonicMicros() - recorded.header.startClock;
        ASSERT_GT(span, 1'000'000);
        EXPECT_NEAR(static_cast<double>(display.Now() - start), static_cast<double>(span) / speed, 10);
        // Every wait is said where it stands, in order, the clock never going back.
        ASSERT_FALSE(viewer.places.empty());
        EXPECT_EQ(viewer.places.front(), std::make_pair(1L, recorded.header.startClock));
        EXPECT_EQ(viewer.places.back().first, recorded.totalWaits);
        EXPECT_TRUE(std::is_sorted(viewer.places.begin(), viewer.places.end()));
        EXPECT_EQ(viewer.steps, 0);
    }
    // Standing still the whole way: no time passes for the viewer, and each
    // step plays one wait.
    fs::remove("Testaaja.VSF");
    ScriptedDevice display;
    const std::int64_t start = display.Now();
    Viewer still;
    ReplayDevice replayer(recorded, &display, 1);
    replayer.Steer(&still);
    EXPECT_EQ(PlayOn(replayer), 0);
    EXPECT_TRUE(replayer.Agrees(0)) << Told(replayer.Report(), LanguageOf("en"));
    EXPECT_EQ(display.Now(), start);
    EXPECT_EQ(still.steps, recorded.totalWaits);
}

TEST_F(Recordings, AnotherSeedGivesAnotherGameAndAnotherKeyTheFirstScreenThatDiffers) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const std::string text = Record(device, status);

    // The keypad code of a game is drawn from the clock at the start and
    // goes into the save: the recorded clock gives the recorded save, another
    // start clock another code.
    const std::string saved = ReadFile("Testaaja.VSF");
    fs::remove("Testaaja.VSF");
    std::string otherClock = text;
    const std::size_t at = otherClock.find("clock 36001250000");
    ASSERT_NE(at, std::string::npos);
    otherClock.replace(at, 17, "clock 36001750000");
    const Recording moved = Parsed(Reseal(otherClock));
    ReplayDevice clockReplay(moved, nullptr, 0);
    PlayOn(clockReplay);
    EXPECT_TRUE(clockReplay.Agrees(0)) << Told(clockReplay.Report(), LanguageOf("en"));  // no screen shows the code
    ASSERT_TRUE(fs::exists("Testaaja.VSF"));
    EXPECT_NE(ReadFile("Testaaja.VSF").substr(30, 4), saved.substr(30, 4));
    fs::remove("Testaaja.VSF");

    std::string otherKey = text;
    const std::size_t quit = otherKey.rfind("k 3 ");
    ASSERT_NE(quit, std::string::npos);
    otherKey.replace(quit, 4, "k 5 ");
    const Recording changed = Parsed(Reseal(otherKey));
    ReplayDevice keyReplay(changed, nullptr, 0);
    PlayOn(keyReplay);
    EXPECT_FALSE(keyReplay.Agrees(0));
    // The report in each language, the screens and the keys the same in both.
    const std::string english = Told(keyReplay.Report(), LanguageOf("en"));
    const std::string finnish = Told(keyReplay.Report(), LanguageOf("fi"));
    EXPECT_NE(english.find("the screens differ at wait"), std::string::npos) << english;
    EXPECT_NE(english.find("|Valintasi:5"), std::string::npos) << english;
    EXPECT_NE(english.find("The last screen both showed"), std::string::npos) << english;
    EXPECT_NE(english.find("(oldest first): T e s t a a j a \\x0d"), std::string::npos) << english;
    EXPECT_EQ(finnish.rfind("ruudut eroavat odotuksessa ", 0), 0u) << finnish;
    EXPECT_NE(finnish.find("|Valintasi:5"), std::string::npos) << finnish;
    EXPECT_NE(finnish.find("Viimeinen ruutu, joka oli kummassakin (odotus "), std::string::npos) << finnish;
    EXPECT_NE(finnish.find("(vanhin ensin): T e s t a a j a \\x0d"), std::string::npos) << finnish;
    EXPECT_EQ(finnish.find("screen"), std::string::npos) << finnish;
}

// An installed game reads saves from its own save folder first and from the
// current folder too: the recording starts with what the game could load.
TEST_F(Recordings, TheStartsRefusalsAndWhatItLeavesOutAreSaidInEveryLanguage) {
    // A save folder that is a file cannot be listed (the system's words stay
    // its own); a data file that is a folder cannot be read.
    WriteFile("not-a-folder", "");
    fs::create_directory("Link.VSF.target");
    fs::create_symlink("Link.VSF.target", "Link.VSF");
    fs::create_directory("Folder.VSF");
    const fs::path unlisted[] = {"not-a-folder"};
    auto listed = recording::GatherStart("1.2.0", kData, IsSave, false, unlisted);
    ASSERT_TRUE(std::holds_alternative<Phrase>(listed));
    const Phrase& notListed = std::get<Phrase>(listed);
    EXPECT_TRUE(notListed.text[Index(LanguageOf("fi"))].starts_with("kansion not-a-folder sisältöä ei voi lukea: "))
        << notListed.text[Index(LanguageOf("fi"))];
    EXPECT_TRUE(notListed.text[Index(LanguageOf("en"))].starts_with("cannot list the folder not-a-folder: "))
        << notListed.text[Index(LanguageOf("en"))];

    std::vector<Phrase> leftOut;
    ASSERT_TRUE(std::holds_alternative<recording::Header>(recording::GatherStart("1.2.0", kData, IsSave, false, {},
                                                                                 &leftOut)));
    std::vector<std::string> finnish, english;
    for (const Phrase& line : leftOut) {
        finnish.push_back(line.text[Index(LanguageOf("fi"))]);
        english.push_back(line.text[Index(LanguageOf("en"))]);
    }
    std::sort(finnish.begin(), finnish.end());
    std::sort(english.begin(), english.end());
    EXPECT_EQ(finnish, (std::vector<std::string>{"./Folder.VSF on kansio eikä tavallinen tiedosto",
                                                 "./Link.VSF on symbolinen linkki eikä tavallinen tiedosto"}));
    EXPECT_EQ(english, (std::vector<std::string>{"./Folder.VSF is a folder", "./Link.VSF is a symbolic link"}));

    fs::remove("VSTRA-1.TAB");
    fs::create_directory("VSTRA-1.TAB");
    auto unread = recording::GatherStart("1.2.0", kData, IsSave);
    ASSERT_TRUE(std::holds_alternative<Phrase>(unread));
    EXPECT_EQ(Told(std::get<Phrase>(unread), std::nullopt),
              "datatiedostoa ./VSTRA-1.TAB ei voi lukea (cannot read the data file ./VSTRA-1.TAB)");
}

TEST_F(Recordings, TheStartKeepsTheSavesOfEveryFolderTheGameLoadsFrom) {
    const fs::path saves = folder_ / "saves";
    fs::create_directory(saves);
    WriteFile(saves / "Matti.VSF", "from the save folder");
    WriteFile(saves / "notes.txt", "not the game's");
    WriteFile("Matti.VSF", "from the current folder");
    WriteFile("Pekka.VSF", "only here");
    const fs::path folders[] = {saves, folder_ / "not-made-yet", "."};
    auto header = recording::GatherStart("1.2.0", kData, IsSave, false, folders);
    ASSERT_TRUE(std::holds_alternative<recording::Header>(header)) << Told(std::get<Phrase>(header), std::nullopt);
    std::map<std::string, std::string> kept;
    for (const auto& file : std::get<recording::Header>(header).files)
        kept[file.name] = file.bytes;
    const std::map<std::string, std::string> expected = {{"Matti.VSF", "from the save folder"},
                                                         {"Pekka.VSF", "only here"}};
    EXPECT_EQ(kept, expected);
}

TEST_F(Recordings, BrokenRecordingsAreRefusedWithTheLineWhereTheyFail) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const std::string text = Record(device, status);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t events = text.find("events\n") + 7;
    const int eventsLine = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(events), '\n'));

    // What each says, in English and in Finnish.
    struct Case {
        std::string name;
        std::string text;
        int line;
        std::string says;
        std::string sanoo;
    };
    const std::string firstWait = text.substr(events, text.find('\n', events) + 1 - events);
    const Case cases[] = {
        {"cut after a whole line", text.substr(0, text.rfind("end ")), lines, "ends too early", "loppuu liian aikaisin: end-rivi puuttuu"},
        {"cut inside a line", text.substr(0, text.size() - 5), lines, "cut off", "katkeaa tähän"},
        {"a changed digit", [&] {
             std::string t = text;
             t[t.find("@") + 1] = t[t.find("@") + 1] == '9' ? '8' : '9';
             return t;
         }(), lines, "damaged", "tallenne on vioittunut"},
        {"another format", "VORKA-RECORDING 2\n" + text.substr(text.find('\n') + 1), 1, "format 2", "tallenne on muotoa 2"},
        {"not a recording", "MZ\x90\n", 1, "not a VORKA recording", "tämä ei ole VORKAn tallenne (se ei ala sanalla VORKA-RECORDING)"},
        {"an unknown wait", Reseal(text.substr(0, events) + "w 12\n" + text.substr(events)), eventsLine + 1, "no kind of wait",
         "'w' ei ole odotuksen laji"},
        {"a key of no bytes", Reseal(text.substr(0, events) + "k \\x\n" + text.substr(events)), eventsLine + 1, "1 to 16 bytes",
         "näppäin on 1-16 tavua"},
        {"a count that does not add up", Reseal(text.substr(0, events) + firstWait + text.substr(events)), lines + 1, "counts",
         "end-rivin mukaan odotuksia on"},
        {"a line after the end", text + "n\n", lines + 1, "nothing may follow", "end-rivin jälkeen ei saa olla mitään"},
        {"more waits than any game", Reseal(text.substr(0, events) + "n 6000000\nn 6000000\n" + text.substr(events)),
         eventsLine + 2, "more than 10000000", "odotuksia on yhteensä yli 10000000"},
        {"a line of 5000 bytes", text.substr(0, events) + "k a" + std::string(5000, ' ') + "\n" + text.substr(events),
         eventsLine + 1, "longer than 4096", "yli 4096 tavun rivi"},
        {"a data file named twice", [&] {
             const std::size_t data = text.find("\ndata ") + 1;
             const std::string again = text.substr(data, text.find('\n', data) + 1 - data);
             return Reseal(text.substr(0, data) + again + text.substr(data));
         }(), 6, "names MAIN.DAT twice", "nimeää tiedoston MAIN.DAT kahdesti"},
        {"a language it does not speak", [&] {
             std::string t = text;
             t.replace(t.find("lang fi\n"), 8, "lang sv\n");
             return Reseal(t);
         }(), 4, "expected 'lang' and fi or en", "odotettiin sanaa lang ja koodia fi tai en"},
        // Only the names a recorder writes: the game's data files, the saves
        // and the best score. Anything else would land in the replay's folder.
        {"data of another name", [&] {
             std::string t = text;
             t.insert(t.find("lang fi\n") + 8, "data EVIL.DAT 0 cbf29ce484222325 carried\n");
             return Reseal(t);
         }(), 5, "EVIL.DAT is none of the game's data files", "EVIL.DAT ei ole mikään pelin datatiedostoista"},
        {"a hidden file", Reseal(text.substr(0, events - 7) + "file .hidden 0 cbf29ce484222325\n" +
                                 text.substr(events - 7)), eventsLine, ".hidden is no saved game",
         ".hidden ei ole tallennettu peli"},
        {"a script", Reseal(text.substr(0, events - 7) + "file evil.sh 0 cbf29ce484222325\n" +
                            text.substr(events - 7)), eventsLine, "evil.sh is no saved game",
         "evil.sh ei ole tallennettu peli"},
        {"a hidden save", Reseal(text.substr(0, events - 7) + "file .x.VSF 0 cbf29ce484222325\n" +
                                 text.substr(events - 7)), eventsLine, ".x.VSF is no saved game",
         ".x.VSF ei ole tallennettu peli"},
        {"a second language", [&] {
             std::string t = text;
             t.insert(t.find("lang fi\n"), "lang en\n");
             return Reseal(t);
         }(), 5, "expected a 'data' or 'file' line", "odotettiin data- tai file-riviä"},
    };
    for (const Case& c : cases) {
        auto parsed = recording::Parse(c.text);
        const auto* error = std::get_if<recording::ParseError>(&parsed);
        ASSERT_NE(error, nullptr) << c.name;
        const std::string english = Told(error->what, LanguageOf("en"));
        const std::string finnish = Told(error->what, LanguageOf("fi"));
        EXPECT_EQ(error->line, c.line) << c.name << ": " << english;
        EXPECT_NE(english.find(c.says), std::string::npos) << c.name << ": " << english;
        EXPECT_NE(finnish.find(c.sanoo), std::string::npos) << c.name << ": " << finnish;
    }

    // The binary tells the whole refusal in the language of the player's
    // environment (a replay takes no --lang), and in both before one is known.
    const std::string unset = "-u LANGUAGE -u LC_ALL -u LC_MESSAGES ";
    for (const Case& c : cases) {
        WriteFile("bad.vrec", c.text);
        const std::string line = std::to_string(c.line);
        const Outcome fi = Vorka("--replay bad.vrec --check", unset + "LANG=fi_FI.UTF-8");
        EXPECT_EQ(fi.status, 2) << c.name << ": " << fi.output;
        EXPECT_EQ(fi.output.rfind("vorka: tallennetta ei voi toistaa: bad.vrec, rivi " + line + ": ", 0), 0u)
            << c.name << ": " << fi.output;
        EXPECT_NE(fi.output.find(c.sanoo), std::string::npos) << c.name << ": " << fi.output;
        EXPECT_NE(fi.output.find("; ei toisteta\n"), std::string::npos) << c.name << ": " << fi.output;
        EXPECT_EQ(fi.output.find(c.says), std::string::npos) << c.name << ": " << fi.output;

        const Outcome en = Vorka("--replay bad.vrec --check", unset + "LANG=en_GB.UTF-8");
        EXPECT_EQ(en.status, 2) << c.name << ": " << en.output;
        EXPECT_EQ(en.output.rfind("vorka: the recording cannot be replayed: bad.vrec, line " + line + ": ", 0), 0u)
            << c.name << ": " << en.output;
        EXPECT_NE(en.output.find(c.says), std::string::npos) << c.name << ": " << en.output;
        EXPECT_NE(en.output.find("; not replayed\n"), std::string::npos) << c.name << ": " << en.output;
        EXPECT_EQ(en.output.find(c.sanoo), std::string::npos) << c.name << ": " << en.output;

        const Outcome both = Vorka("--replay bad.vrec --check", unset + "LANG=C");
        EXPECT_EQ(both.status, 2) << c.name << ": " << both.output;
        const std::size_t finnishAt = both.output.find("bad.vrec, rivi " + line + ": ");
        const std::size_t englishAt = both.output.find("(the recording cannot be replayed: bad.vrec, line " + line + ": ");
        EXPECT_EQ(both.output.rfind("vorka: tallennetta ei voi toistaa: ", 0), 0u) << c.name << ": " << both.output;
        EXPECT_LT(finnishAt, both.output.find(c.sanoo)) << c.name << ": " << both.output;
        EXPECT_LT(both.output.find(c.sanoo), englishAt) << c.name << ": " << both.output;
        EXPECT_LT(englishAt, both.output.find(c.says)) << c.name << ": " << both.output;
        EXPECT_NE(both.output.find("; not replayed)\n"), std::string::npos) << c.name << ": " << both.output;
    }

    // The binary refuses a cut recording before anything is played.
    WriteFile("cut.vrec", text.substr(0, text.size() - 5));
    const Outcome run = Vorka("--replay cut.vrec --check");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("cut.vrec, line " + std::to_string(lines) + ": "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("replays as recorded"), std::string::npos) << run.output;
}

TEST_F(Recordings, TheRecorderWritesNoHeaderLargerThanAReplayReads) {
    // Saves of 1 MiB each (the most one carries): the header takes about
    // 2 MiB for each in hex, and half of the reader's 64 MiB is the most it
    // may take, so that the game's waits have the rest.
    struct Case {
        int saves;
        bool recorded;
    };
    for (const Case c : {Case{14, true}, Case{16, false}, Case{40, false}}) {
        for (int i = 0; i < 40; ++i) fs::remove(folder_ / ("P" + std::to_string(i) + ".VSF"));
        for (int i = 0; i < c.saves; ++i) WriteFile("P" + std::to_string(i) + ".VSF", std::string(1 << 20, '\x01'));
        for (Language language : {LanguageOf("fi"), LanguageOf("en")}) {
            auto header = recording::GatherStart("1.2.0", kData, IsSave, false, {}, nullptr, language);
            ASSERT_EQ(std::holds_alternative<recording::Header>(header), c.recorded) << c.saves;
            if (!c.recorded) {
                const std::string said = Told(std::get<Phrase>(header), language);
                EXPECT_NE(said.find(language == LanguageOf("en") ? "a replay reads a recording of at most 64 MiB"
                                                                  : "toisto lukee enintään 64 MiB:n tallenteen"),
                          std::string::npos) << said;
                EXPECT_NE(said.find(folder_.string()), std::string::npos) << said;
                continue;
            }
            const std::string lines = recording::HeaderLines(std::get<recording::Header>(header));
            EXPECT_LE(lines.size(), recording::kMaxHeaderBytes);
            EXPECT_EQ(Parsed(lines + recording::EndLine(0, 0, recording::Fnv1a64(lines))).header.files.size(),
                      static_cast<std::size_t>(c.saves));
        }
    }
    // The binary refuses at the start, names the recording, and writes nothing.
    const Outcome refused = Vorka("--plain --record big.vrec < /dev/null");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("big.vrec: kansion " + folder_.string() + " tallennukset"), std::string::npos)
        << refused.output;
    EXPECT_FALSE(fs::exists("big.vrec"));
}

TEST_F(Recordings, ARecordingNamesItsLanguageAndOneWithoutTheLineIsFinnish) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const std::string text = Record(device, status);
    ASSERT_NE(text.find("\nclock 36001250000\nlang fi\n"), std::string::npos) << text.substr(0, 200);
    EXPECT_EQ(Parsed(text).header.language, LanguageOf("fi"));

    std::string english = text;
    english.replace(english.find("lang fi\n"), 8, "lang en\n");
    EXPECT_EQ(Parsed(Reseal(english)).header.language, LanguageOf("en"));

    // Recorded before the game spoke English: no lang line at all.
    std::string older = text;
    older.erase(older.find("lang fi\n"), 8);
    const Recording old = Parsed(Reseal(older));
    EXPECT_EQ(old.header.language, LanguageOf("fi"));
    EXPECT_EQ(old.header.data.size(), Parsed(text).header.data.size());
}

// A recording that is cut anywhere, even inside its end line, is refused as
// a whole: no prefix of one reads as a recording.
TEST_F(Recordings, ARecordingCutAtAnyByteIsRefused) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const std::string text = Record(device, status);
    ASSERT_TRUE(std::holds_alternative<Recording>(recording::Parse(text)));
    for (std::size_t cut = 0; cut < text.size(); ++cut)
        ASSERT_TRUE(std::holds_alternative<recording::ParseError>(recording::Parse(std::string_view(text).substr(0, cut))))
            << "cut at byte " << cut << " of " << text.size();
}

// Waits that bring nothing and leave the clock still feed the game nothing:
// a run of them past the bound is refused with its line, not played for ever.
TEST_F(Recordings, ARunOfWaitsThatChangeNothingIsRefusedWithItsLine) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const std::string text = Record(device, status);
    fs::remove("Testaaja.VSF");
    // Between two keys of the name: the line prompt waits without a limit.
    const std::size_t key = text.find("\nk ", text.find("\nk ") + 1) + 1;
    const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(key), '\n')) + 2;
    // The run's first wait shows the screen the key after it shows.
    const std::size_t digest = text.find('=', key);
    const std::string screen = text.substr(digest, 17);
    std::string padded = text.substr(0, key) + "n " + screen + "\nn 20000\n" + text.substr(key);
    const std::size_t end = padded.rfind("end ");
    const Recording original = Parsed(text);
    padded = padded.substr(0, end) + "end " + std::to_string(original.exitStatus) + " " +
             std::to_string(original.totalWaits + 20001) + " 0000000000000000\n";
    const Recording made = Parsed(Reseal(padded));
    ReplayDevice replayer(made, nullptr, 0);
    PlayOn(replayer);
    EXPECT_FALSE(replayer.Agrees(0));
    ASSERT_TRUE(replayer.Refusal()) << Told(replayer.Report(), LanguageOf("en"));
    const Phrase& refusal = *replayer.Refusal();
    EXPECT_NE(Told(refusal, LanguageOf("en")).find("line " + std::to_string(line) + ": more than 10000 waits in a row"),
              std::string::npos)
        << Told(refusal, std::nullopt);
    EXPECT_NE(Told(refusal, LanguageOf("fi")).find("rivi " + std::to_string(line) + ": yli 10000 peräkkäistä odotusta"),
              std::string::npos)
        << Told(refusal, std::nullopt);
    EXPECT_LE(replayer.Waits(), 12000) << Told(replayer.Report(), LanguageOf("en"));
}

// A recording of tens of megabytes is read as it goes: the replay's memory
// does not grow with it (it once took 45 times the file's size).
TEST_F(Recordings, ALongRecordingIsReadInLittleMemory) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    const std::string text = Record(device, status);
    fs::remove("Testaaja.VSF");
    const std::string head = text.substr(0, text.find("events\n") + 7);
    const std::string line = "n =0123456789abcdef\n";
    constexpr long kLines = 3'000'000;  // 57 MB, under the size limit and the bound on waits
    {
        std::ofstream out("long.vrec", std::ios::binary);
        std::uint64_t hash = recording::Fnv1a64(head);
        out << head;
        std::string block;
        for (int i = 0; i < 10000; ++i) block += line;
        for (long i = 0; i < kLines / 10000; ++i) {
            out << block;
            hash = recording::Fnv1a64(block, hash);
        }
        out << recording::EndLine(0, kLines, hash);
    }
    ASSERT_GT(fs::file_size("long.vrec"), std::uintmax_t{50} << 20);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(VORKA_BINARY, VORKA_BINARY, "--replay", "long.vrec", "--check", static_cast<char*>(nullptr));
        _exit(127);
    }
    int raw = 0;
    struct rusage usage {};
    ASSERT_EQ(wait4(child, &raw, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);  // read through, then the first screen differs
    // Under AddressSanitizer freed memory waits in its quarantine (256 MB),
    // so the peak says nothing of the reader: measured without it.
    if (!kAddressSanitizer) {
        EXPECT_LT(usage.ru_maxrss, 40 * 1024) << "peak memory in KiB";
    }
}

TEST_F(Recordings, TheBinaryChecksARecordingAndLeavesThePlayersFolderAlone) {
    ScriptedDevice device;
    SaveAndQuit(device);
    int status = -1;
    WriteFile("TOPONE.DAT", "ICE\r\n50\r\n");
    const std::string text = Record(device, status);
    WriteFile("game.vrec", text);
    // The player plays on after recording: their save is no longer the one
    // the recorded game wrote, and the replay must not write over it.
    WriteFile("Testaaja.VSF", std::string(64, '\x07'));
    const auto before = Folder(folder_);

    const Outcome agreed = Vorka("--replay game.vrec --check");
    EXPECT_EQ(agreed.status, 0) << agreed.output;
    EXPECT_NE(agreed.output.find("replays as recorded"), std::string::npos) << agreed.output;
    EXPECT_EQ(Folder(folder_), before);

    // Shown as plain lines, the replay reads nothing: input at its end
    // does not stop it, and the game's last screen is written.
    const Outcome lines = Vorka("--plain --replay game.vrec < /dev/null");
    EXPECT_EQ(lines.status, 0) << lines.output;
    EXPECT_NE(lines.output.find("Valintasi:3"), std::string::npos) << lines.output;
    EXPECT_EQ(Folder(folder_), before);

    // Told where, the replay keeps its folder: the recorded starting files
    // and the save the replayed game wrote.
    const Outcome kept = Vorka("--replay game.vrec --check --replay-dir kept");
    EXPECT_EQ(kept.status, 0) << kept.output;
    EXPECT_EQ(ReadFile("kept/TOPONE.DAT"), "ICE\r\n50\r\n");
    EXPECT_EQ(ReadFile("kept/Testaaja.VSF").size(), 64u);
    EXPECT_NE(ReadFile("kept/Testaaja.VSF"), ReadFile("Testaaja.VSF"));
    const Outcome occupied = Vorka("--replay game.vrec --check --replay-dir kept");
    EXPECT_EQ(occupied.status, 2) << occupied.output;
    fs::remove_all("kept");

    // Another data file: refused, and said which.
    std::string data = ReadFile("MAIN.DAT");
    data[data.size() / 2] ^= 1;
    WriteFile("MAIN.DAT", data);
    const Outcome refused = Vorka("--replay game.vrec --check");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("MAIN.DAT is not the one the game was recorded with"), std::string::npos)
        << refused.output;
    EXPECT_EQ(Folder(folder_).at("Testaaja.VSF"), before.at("Testaaja.VSF"));
}

TEST_F(Recordings, ACarriedRecordingReplaysOnOtherDataAndAPlainOnePrintsItsDigests) {
    ScriptedDevice device;
    SaveAndQuit(device);
    auto header = recording::GatherStart("1.2.0", kData, IsSave, true);
    ASSERT_TRUE(std::holds_alternative<recording::Header>(header));
    {
        OutputFile out("carried.vrec", OutputFile::Mode::New);
        RecordDevice recorder(device, out, std::get<recording::Header>(header));
        ASSERT_TRUE(recorder.Finish(PlayOn(recorder)));
        ASSERT_TRUE(out.Close());
    }
    fs::remove("Testaaja.VSF");
    WriteFile("MAIN.DAT", "@LBL:NOTHING\r\n@EOF\r\n");
    const Outcome carried = Vorka("--replay carried.vrec --check");
    EXPECT_EQ(carried.status, 0) << carried.output;

    // Without digests the check has nothing to compare: it prints one line
    // for every screen, and the same lines every time.
    std::string text = ReadFile("carried.vrec");
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (const std::size_t digest = line.find(" ="); digest != std::string::npos && line[0] != 'x') line.resize(digest);
        plain += line + "\n";
    }
    WriteFile("plain.vrec", Reseal(plain));
    const Outcome first = Vorka("--replay plain.vrec --check");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("wait 1 line "), std::string::npos) << first.output;
    EXPECT_GE(std::count(first.output.begin(), first.output.end(), '\n'), 10) << first.output;
    EXPECT_EQ(Vorka("--replay plain.vrec --check").output, first.output);
}

}  // namespace
}  // namespace vorka
