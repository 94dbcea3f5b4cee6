// The console: the one screen, keyboard, clock and speaker of the game.
//
// The model. The console owns an 80x25 grid of cells (a code page 437 byte, a
// foreground 0-31 where 16-31 blink, a background 0-7), a cursor, the current
// colours and a text window (normally rows 1-25; the mailbox narrows it). Rows
// and columns count from 1 in this interface, as the game thinks of them.
// Writing puts characters at the cursor; after column 80 writing goes on at
// column 1 of the next row, and a line break that comes right after such a
// wrap is swallowed, so a full 80-character line and its line break take one
// row. Leaving the bottom of the window scrolls the window, never the rows
// outside it.
//
// The graphics screen. GraphicsMode switches to 640x480 pixels with an 80x30
// grid of 8x16 cells; the text operations then work on that grid. TextMode
// switches back and clears the text screen.
//
// The presented copy. Writing only changes the model. The console keeps a
// copy of what the device last showed and, when the game is about to wait
// (a key, a line, a sleep, a pause, a tone), hands the device the frame,
// saying whether its cells changed since then.
//
// The wait boundaries. Every wait goes through one place, which blocks in the
// device with a timeout (no spinning) and serves the one pending event the
// game has: the death countdown. At every wait and delay (a key wait, a poll,
// a sleep, a pause, a tone or a tune) an expired countdown runs at once, so
// it strikes within a frame of the door game too; while a line is typed it
// runs only after Enter.
//
// A sleep ends early only for a key pressed while it runs. A key that was
// already waiting when it began stays waiting and does not cut it short, so
// one key shortens one pause, not every pause after it.
//
// Time. The 18.2 Hz tick counter and the time of day come from the device's
// clocks; the scripted device's clock only moves while the game waits.
#pragma once

#include <concepts>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/device.hpp"
#include "base/file_places.hpp"
#include "base/messages.hpp"
#include "base/phrase.hpp"
#include "screen/graphics.hpp"
#include "screen/random.hpp"
#include "screen/tune.hpp"

namespace vorka {

// Ending the program is not an error: the few places that end it hand this
// to Console::End, the session's PlayToEnd returns it, and main turns it into
// the exit status once the terminal is restored.
struct ProgramEnd {
    int status = 0;
    std::string message;  // printed after the terminal is restored (may be empty)
    // Words of the program's own that follow the message, told in the
    // language the player asked for (base/phrase.hpp); none for most ends.
    std::optional<Phrase> said = std::nullopt;
};

// The exit statuses beyond 0 that the game itself ends with.
inline constexpr int kExitStopped = 1;      // the picture viewer's STOP report
inline constexpr int kExitNoData = 2;       // the data files were not found at start
inline constexpr int kExitDamagedData = 3;  // MAIN.DAT lost a label (or went away) during the game

// What the console calls on the game at a wait, which may wait in its turn:
// the death countdown striking, the save before a fatal end. A function and
// what it holds, like a std::function, but called through CallWaiting (see
// MayWait in device.hpp).
class WaitingAction {
public:
    WaitingAction() = default;
    WaitingAction(std::nullptr_t) {}
    template <class Function>
        requires std::invocable<Function&>
    WaitingAction(Function function)
        : held_(std::make_shared<Function>(std::move(function))),
          call_([](void* held) { (*static_cast<Function*>(held))(); }) {}

    explicit operator bool() const { return call_ != nullptr; }
    void operator()() const { CallWaiting(call_, held_.get()); }

private:
    std::shared_ptr<void> held_;
    void (*call_)(void*) = nullptr;
};

// A console timer that fires once at a wait boundary: the death countdown.
class EventTimer {
public:
    void Register(std::int64_t intervalMicros, WaitingAction action);
    // Starts a fresh count only when it is off; a running count goes on.
    void SwitchOn(std::int64_t nowMicros);
    bool Running() const { return running_; }
    bool Due(std::int64_t nowMicros) const;
    std::int64_t Deadline() const { return deadline_; }
    // Takes the action out (the timer fires once) and returns it.
    WaitingAction Take();

private:
    std::int64_t interval_ = 0;
    std::int64_t deadline_ = 0;
    bool running_ = false;
    WaitingAction action_;
};

class Console {
public:
    explicit Console(Device& device);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // --- screen output ---
    void Clear();
    void SetColour(int foreground);
    void SetColour(int foreground, int background);
    int Foreground() const { return fg_; }
    int Background() const { return bg_; }
    void Locate(int row, int column);
    void LocateRow(int row);
    void LocateColumn(int column);
    int Row() const { return row_; }
    int Column() const { return col_; }
    void Write(std::string_view text);           // code page 437
    void WriteLine(std::string_view text = {});  // text and a line break
    void WriteNumber(double value, bool lineBreak = false);
    void WriteNumber(int value, bool lineBreak = false);
    void WriteFormatted(std::string_view picture, std::initializer_list<double> values,
                        bool lineBreak = false);
    // The same with a text of the catalogue, in the player's language.
    void Write(Message text) { Write(Text(text)); }
    void WriteLine(Message text) { WriteLine(Text(text)); }
    void WriteFormatted(Message picture, std::initializer_list<double> values, bool lineBreak = false) {
        WriteFormatted(Text(picture), values, lineBreak);
    }
    void SetTextWindow(int firstRow, int lastRow);
    void ResetTextWindow();

    // --- keyboard ---
    enum class LineKind { Text, Integer, Single, Fixed };
    std::string ReadText(std::string_view prompt, bool question);
    std::string ReadFixed(std::string_view prompt, bool question, int width);
    int ReadInteger(std::string_view prompt, bool question);
    float ReadSingle(std::string_view prompt, bool question);
    std::string ReadWholeLine(std::string_view prompt);
    std::string ReadText(Message prompt, bool question) { return ReadText(Text(prompt), question); }
    int ReadInteger(Message prompt, bool question) { return ReadInteger(Text(prompt), question); }
    float ReadSingle(Message prompt, bool question) { return ReadSingle(Text(prompt), question); }
    std::string ReadWholeLine(Message prompt) { return ReadWholeLine(Text(prompt)); }
    std::string PollKey();         // "" when none is waiting; never waits (serves the countdown)
    std::string ReadKeys(int n);   // waits for n keys, shows nothing
    void WaitKey();                // waits for one key and throws it away

    // --- time, sound and other services ---
    void Sleep(int seconds);       // a key pressed meanwhile ends it early and stays waiting
    void DelayTicks(std::uint16_t n);
    void DelaySeconds(std::uint16_t n);
    // The pause of the game's "empty count" loops: count iterations of a loop
    // that did nothing, at kPauseIterationsPerMilli per millisecond, slept.
    // Keys do not shorten it. A pause that follows another with no other wait
    // between starts at the deadline of that one, not at the moment it is
    // asked for: the drawing between two pauses and a late wake-up do not
    // lengthen a frame, so the door game keeps the pace its counts say.
    void Pause(long iterations);
    // 400: a step of 1000 in the door game is 2.5 ms, a few per cent of its
    // frame; the comic's walking step of 40 000 is a tenth of a second.
    static constexpr long kPauseIterationsPerMilli = 400;
    std::uint32_t TickCount();     // ticks since midnight, 18.2 a second
    float TimeOfDay();             // seconds since midnight
    Random& Rng() { return random_; }
    void Randomize(double seed) { random_.Seed(seed); }
    float Rnd() { return random_.Next(); }
    void Beep();
    void Tone(double hertz, double ticks);
    void PlayTune(std::string_view tune);
    // True when the name opens for reading as a regular file; never blocks.
    static bool FileExists(std::string_view name);
    // Where the data was found at start-up and where saves go; the current
    // folder for both until main says otherwise.
    const FilePlaces& Places() const { return places_; }
    void SetPlaces(FilePlaces places) { places_ = std::move(places); }
    // The language of the game's own screen texts; Finnish until main says
    // otherwise. The data files of the language are in Places().
    Language GameLanguage() const { return language_; }
    void SetLanguage(Language language) { language_ = language; }
    std::string_view Text(Message text) const { return text.In(language_); }
    [[noreturn]] void EndProgram();
    [[noreturn]] void StopProgram(std::string_view report);
    // Leaves the game at once with this end, for the session's PlayToEnd.
    // Natively it is thrown. The page is built without C++ exceptions (each
    // call that one may cross would have to be built for waiting, see
    // MayWait), so there it jumps back to where PlayToEnd began the game
    // (EndsAt), and the game's calls in between are left without running
    // their destructors: the little they held (a few strings and a menu's
    // lines) stays allocated for the rest of the tab's life.
    [[noreturn]] void End(ProgramEnd end);
#ifdef __EMSCRIPTEN__
    void EndsAt(std::jmp_buf* where) { endsAt_ = where; }
    ProgramEnd TakeEnd() { return std::move(ending_); }
#endif

    // --- graphics screen and palette ---
    void GraphicsMode();
    void TextMode();
    bool InGraphics() const { return graphics_; }
    void Circle(int x, int y, int radius, int colour);
    void FloodFill(int x, int y, int fill, int border);
    void FloodFill(int x, int y, int fill) { FloodFill(x, y, fill, fill); }
    void SetPalette(int index, int egaValue);
    const PixelScreen& Pixels() const { return pixels_; }

    // --- the game's one asynchronous event, and the fatal-error save ---
    EventTimer& Countdown() { return countdown_; }
    void SwitchOnCountdown() { countdown_.SwitchOn(device_.MonotonicMicros()); }
    void SetFatalSave(WaitingAction save) { fatalSave_ = std::move(save); }
    const WaitingAction& FatalSave() const { return fatalSave_; }

    // --- the model, for the tests and the devices ---
    const Cell& CellAt(int row, int column) const;  // 1-based
    std::string RowText(int row) const;             // code page 437, 80 bytes
    int Rows() const { return rows_; }

    // Hand the device what changed. Done by every wait; public for the end.
    void Present();

private:
    friend class ConsoleTest;
    void Put(std::uint8_t ch);
    void NewLine();
    void ScrollWindow();
    std::string ReadTyped(std::string_view prompt, bool question);
    // What ends a wait besides its deadline: nothing, any key waiting (a key
    // wait), or only a key that arrives during the wait (a sleep).
    enum class KeyStop { Never, AnyKey, NewKey };
    // Waits until the deadline (monotonic micros; negative: none) or the key
    // stop. Keys go to the queue. Returns true when a key ended it. With
    // serveCountdown the countdown fires here when due.
    // kind tells the device what the wait is for.
    bool WaitFor(std::int64_t deadline, KeyStop stop, bool serveCountdown, WaitKind kind);
    void ServeCountdown();
    void TakeWaitingInput();  // moves what the device already holds to the queue
    std::string TakeKey();    // the next queued key, or "" (no countdown)
    void TakeInput(const Input& input);
    void SwitchMode(bool graphics);
    std::array<std::uint8_t, 16> shownPalette_ = kStandardPalette;
    int shownRow_ = -1;
    int shownCol_ = -1;

    Device& device_;
    Random random_;
    EventTimer countdown_;
    WaitingAction fatalSave_;
#ifdef __EMSCRIPTEN__
    std::jmp_buf* endsAt_ = nullptr;
    ProgramEnd ending_;
#endif
    FilePlaces places_;
    Language language_ = kOriginalLanguage;
    std::vector<Cell> cells_;
    std::vector<Cell> shown_;
    PixelScreen pixels_;
    bool pixelsChanged_ = false;
    bool modeChanged_ = false;
    bool graphics_ = false;
    int rows_ = kTextRows;
    int fg_ = 7;
    int bg_ = 0;
    int row_ = 1;
    int col_ = 1;
    bool wrapped_ = false;
    int windowTop_ = 1;
    int windowBottom_ = kTextRows;
    int scrolled_ = 0;  // rows the window scrolled since the last presentation
    int scrollTop_ = 1;
    int scrollBottom_ = kTextRows;
    std::array<std::uint8_t, 16> palette_ = kStandardPalette;
    TuneState tune_;
    std::string keys_;  // keys typed but not yet read (bytes; NUL+scan for extended)
    // Where the last pause ended, while no other wait has come since; -1 when
    // one has. A pause asked for more than kPaceSlackMicros after it (the game
    // was held up) starts afresh instead of rushing to catch up.
    std::int64_t paceDeadline_ = -1;
    static constexpr std::int64_t kPaceSlackMicros = 10'000;
};

}  // namespace vorka
