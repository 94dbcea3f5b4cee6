/*
 * Runs the game's text screen on a terminal through curses, keeping its own copy of the last frame
 * so that it can redraw after a resize and send just the cells that changed. The constructor saves
 * the shell's terminal mode and signal handlers before curses starts, then installs its own;
 * HandBack undoes this. Signal handlers set flags and write a byte to a pipe, and WaitInput polls
 * that pipe together with standard input. A crash cannot go through curses, so the bytes that
 * restore the terminal are prepared beforehand. The handlers' state lives at file scope, which is
 * why a second device is refused while one is live.
 */
#include "platform/curses_device.hpp"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "screen/cp437.hpp"

namespace vorka {


// ---------------------------------------------------------------------------
// What the signal handlers share with the device. Only flags, descriptors and
// a prepared byte string, so that a handler needs nothing but write(2) and
// tcsetattr(3).

namespace {

// Whoever gives the terminal back first clears this, so RestoreFromAnywhere and HandBack cannot
// both do it. Present, WaitInput and Beep also check it before they touch the terminal.
volatile std::sig_atomic_t gLive = 0;        // a device holds the terminal
// Holds the signal's number, not just a yes: WaitInput adds it to 128 for the exit code, so
// SIGTERM (15) gives 143.
volatile std::sig_atomic_t gQuitSignal = 0;  // SIGTERM, SIGHUP or SIGINT arrived
volatile std::sig_atomic_t gResized = 0;
// The two ends of a non-blocking pipe, or -1 without a device. A byte in it makes poll return even
// when the signal arrives just before poll begins, a moment at which a flag alone would be missed.
int gWakeRead = -1;
int gWakeWrite = -1;
int gTtyFd = -1;
// The terminal mode as the shell had it, read before newterm changes it. It counts only when
// gHaveShellMode says that tcgetattr succeeded.
termios gShellMode{};
bool gHaveShellMode = false;
// Filled by the constructor through AddLeaveCapability, because a signal handler may not ask the
// terminfo library for strings.
char gLeaveBytes[1024];
std::size_t gLeaveLength = 0;

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// gOriginal is filled and read by index into this list, so the two must keep the same order. A
// signal added to the lists above must be added here too, or HandBack and OnCrash would not put
// its earlier handler back.
constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH, SIGTSTP,
                                   SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction gOriginal[std::size(kHandledSignals)];
struct sigaction gCursesWinch {};  // the library's own resize handler, chained

void Wake() {
    if (gWakeWrite < 0) return;
    const char byte = 1;
    // A failed write needs no care: when the pipe is full, the unread bytes in it already make
    // poll return.
    [[maybe_unused]] const ssize_t n = write(gWakeWrite, &byte, 1);
}

void RestoreFromAnywhere() {
    if (!gLive) return;
    // Cleared before the writing starts, so that a second signal arriving in the middle does not
    // send the sequence again.
    gLive = 0;
    std::size_t done = 0;
    // write may take just a part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated; another failure ends the loop, and the terminal mode is still
    // restored below.
    while (done < gLeaveLength) {
        const ssize_t n = write(gTtyFd, gLeaveBytes + done, gLeaveLength - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (gHaveShellMode) tcsetattr(gTtyFd, TCSANOW, &gShellMode);
}

// The first request is left to WaitInput, so the game can end in its own way. gQuitSignal keeps
// its value afterwards, so a second signal of any of the three kinds takes the short way out;
// SIGINT (2) then exits with 130.
void OnQuitSignal(int sig) {
    // The handler may interrupt code that is about to look at errno, and the write in Wake can
    // change it.
    const int savedErrno = errno;
    if (gQuitSignal != 0) {
        // Asked twice: the game is not reaching a wait, so leave without it.
        RestoreFromAnywhere();
        // _exit rather than exit: exit would run cleanup and flush streams, which is not allowed
        // inside a signal handler.
        _exit(128 + sig);
    }
    gQuitSignal = sig;
    Wake();
    errno = savedErrno;
}

// The terminal comes first, so that whatever the earlier handler prints lands on a normal screen.
// The signal stays blocked while this handler runs, so the raise at the end takes effect after the
// return, by which time the earlier handler is in place.
void OnCrash(int sig, siginfo_t* info, void*) {
    RestoreFromAnywhere();
    // Whatever handled the signal before (the default core dump, or a
    // sanitizer's report) takes over again.
    for (std::size_t k = 0; k < std::size(kHandledSignals); ++k)
        if (kHandledSignals[k] == sig) sigaction(sig, &gOriginal[k], nullptr);
    // A fault of the program comes back by itself when the instruction runs
    // again; a sent signal (abort) has to be sent once more.
    if (info == nullptr || info->si_code <= 0 || sig == SIGABRT) std::raise(sig);
}

void OnResize(int sig) {
    const int savedErrno = errno;
    // With SA_SIGINFO the same storage holds a function of three arguments, and SIG_DFL and
    // SIG_IGN are markers rather than functions, so none of these may be called here. Passing the
    // signal on lets curses notice the new size and report KEY_RESIZE.
    if (!(gCursesWinch.sa_flags & SA_SIGINFO) && gCursesWinch.sa_handler != SIG_DFL &&
        gCursesWinch.sa_handler != SIG_IGN && gCursesWinch.sa_handler != nullptr)
        gCursesWinch.sa_handler(sig);
    // Set before Wake, so that the loop woken by the byte finds the flag.
    gResized = 1;
    Wake();
    errno = savedErrno;
}

void AddLeaveCapability(const char* name) {
    // tigetstr answers -1 for a name that is not a string capability and null for one this
    // terminal lacks. Both add nothing.
    const char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
    // Without the padding marks ($<5> and the like): a modern terminal needs
    // no delay, and a signal handler cannot wait for one.
    for (const char* p = text; *p != '\0'; ++p) {
        // Moves p to the closing bracket, and the loop's own step then passes it: "ab$<5>c" is
        // stored as "abc". A "$<" that is never closed is copied as it stands.
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        if (gLeaveLength < sizeof gLeaveBytes) gLeaveBytes[gLeaveLength++] = *p;
    }
}

// Gives one wide character for each input character, so ShowTooSmall can use the length as the
// width when it breaks and centres lines.
std::wstring WideOf(std::u32string_view text, bool utf8) {
    std::wstring out;
    for (char32_t ch : text) {
        if (utf8 || ch < 128) {
            out.push_back(static_cast<wchar_t>(ch));
        } else if (ch == U'×') {
            out.push_back(L'x');
        } else {
            const auto byte = UnicodeToCp437(ch);
            out.push_back(byte ? static_cast<wchar_t>(tty::AsciiGlyph(*byte)) : L'?');
        }
    }
    return out;
}

std::u32string Digits(int n) {
    std::u32string out;
    for (char c : std::to_string(n)) out.push_back(static_cast<char32_t>(c));
    return out;
}

// In CP437 the bytes 0 and 0xFF show as empty cells just as the space does. LookAt lets a graphics
// disc appear in such cells alone, so text wins over discs.
bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

}  // namespace

// After this gLive is 0, so a later HandBack skips endwin and just returns the signal handlers,
// and Present draws nothing more.
void CursesDevice::RestoreTerminalNow() { RestoreFromAnywhere(); }

// ---------------------------------------------------------------------------
// The device.

namespace {

// Chosen once by the constructor. Eight expresses the bright colours as bold; Redefine puts EGA
// values into terminal entries 16 to 31 and leaves entries 0 to 15 as the user set them.
enum class ColourModel { Mono, Eight, Sixteen, Xterm256, Redefine };

// The comparison is what lets Present find the palette entries whose look has changed.
struct TermColour {
    int colour = 7;
    bool bold = false;
    friend bool operator==(const TermColour&, const TermColour&) = default;
};

// How a cell looks once the graphics discs and the locale are applied.
struct Look {
    wchar_t glyph = L' ';
    int fg = 7;  // DOS colour 0-15
    int bg = 0;
    bool blink = false;
};

// With eight colours the upper half of the DOS palette is told apart by bold: colour 12 comes out
// bold, colour 4 does not.
TermColour StandardColour(int c, ColourModel model) {
    if (model == ColourModel::Eight || model == ColourModel::Mono)
        return {tty::AnsiColour(c) & 7, c >= 8};
    return {tty::AnsiColour(c), false};
}

// c is the palette entry and ega the value it holds now. An entry with its standard value uses the
// terminal's own colour, whatever the model, so the user's colour scheme applies until the game
// changes the palette.
TermColour MapColour(int c, std::uint8_t ega, ColourModel model) {
    if (ega == kStandardPalette[static_cast<std::size_t>(c)]) return StandardColour(c, model);
    switch (model) {
        // The number stays the same from one changed value to the next. Present then sees no
        // difference, and none is needed: init_color recolours the cells already on the screen.
        case ColourModel::Redefine: return {16 + c, false};
        case ColourModel::Xterm256: return {tty::NearestXterm256(ega), false};
        default: return StandardColour(tty::NearestDosColour(ega), model);
    }
}

// Each component 0-255 on the 0-1000 scale of init_color.
short Permille(int component) { return static_cast<short>((component * 1000 + 127) / 255); }

// Colours 0 to 7 and 8 to 15 have short codes and the rest use the indexed form. As backgrounds,
// 12 gives 100 + 12 - 8 = "104" and 20 gives "48;5;20".
std::string SgrColour(int colour, bool background) {
    if (colour < 8) return std::to_string((background ? 40 : 30) + colour);
    if (colour < 16) return std::to_string((background ? 100 : 90) + colour - 8);
    return (background ? "48;5;" : "38;5;") + std::to_string(colour);
}

}  // namespace

struct CursesDevice::Impl {
    CursesOptions options;
    SCREEN* screen = nullptr;
    bool utf8 = true;
    // Kept apart from gLive: after a restore from a signal path gLive is already 0, but the signal
    // handlers still have to be put back once.
    bool ended = false;
    ColourModel model = ColourModel::Mono;
    std::array<TermColour, 16> map{};
    std::array<int, 16> redefined{};  // the EGA value put into entry 16 + c, or -1
    // Curses pairs made so far, keyed by foreground and background. Numbers are handed out from 1,
    // since pair 0 is fixed as white on black.
    std::unordered_map<int, int> pairs;
    int nextPair = 1;
    bool pairsRanOut = false;
    // -1 matches no visibility, so the first SetCursor call reaches the terminal.
    int cursorShown = -1;

    bool haveFrame = false;
    bool graphics = false;
    int rows = kTextRows;
    // The copy of the last frame, row by row, valid once haveFrame is set. discs runs parallel to
    // it with a DOS colour for each cell or a negative number for no disc, and it may be empty.
    std::vector<Cell> cells;
    std::vector<int> discs;
    std::array<std::uint8_t, 16> palette = kStandardPalette;
    int cursorRow = 0;
    int cursorCol = 0;

    bool tooSmall = false;
    std::deque<Input> pending;  // keys typed, kept while the terminal is too small
    // Held outside pending so that Ctrl-C overtakes the keys already typed and works while the
    // window is too small.
    std::optional<Input> quit;

    // A graphics frame may have more rows than the terminal is asked for; the rows below are not
    // shown.
    int ShownRows() const { return std::min(rows, kTextRows); }

    // The one place that decides how a cell looks. Drawing, the recolouring check in Present and
    // PrintLastScreen all use it, so the printed copy agrees with the screen.
    Look LookAt(int row, int col) const {
        const std::size_t i = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(col);
        const Cell& cell = cells[i];
        Look look;
        look.fg = cell.fg & 15;
        look.bg = cell.bg & 7;
        // Foreground values from 16 on mean blinking: 28 is colour 12, blinking.
        look.blink = cell.fg >= 16;
        if (graphics && IsBlank(cell.ch) && i < discs.size() && discs[i] >= 0) {
            look.fg = discs[i];
            look.blink = false;
            look.glyph = utf8 ? L'\u25CF' : L'o';
            return look;
        }
        look.glyph = utf8 ? static_cast<wchar_t>(kCp437ToUnicode[cell.ch])
                          : static_cast<wchar_t>(tty::AsciiGlyph(cell.ch));
        return look;
    }

    int PairFor(int fg, int bg) {
        if (model == ColourModel::Mono) return 0;
        if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;  // pair 0, set up as white on black
        // Distinct for each combination as long as bg stays below 1024: 12 on 1 gives 12289.
        const int key = fg * 1024 + bg;
        if (auto found = pairs.find(key); found != pairs.end()) return found->second;
        // The cell gets pair 0 for the moment. The flag makes Refresh empty the table and draw the
        // whole screen again before anything is sent.
        if (nextPair >= COLOR_PAIRS) {
            pairsRanOut = true;
            return 0;
        }
        init_extended_pair(nextPair, fg, bg);
        pairs.emplace(key, nextPair);
        return nextPair++;
    }

    // col + count must not pass kColumns, since the line buffer holds a single row. The cells go
    // into the curses window; the terminal sees them at the next refresh.
    void DrawSpan(int row, int col, int count) {
        cchar_t line[kColumns];
        for (int k = 0; k < count; ++k) {
            const Look look = LookAt(row, col + k);
            const TermColour fg = map[static_cast<std::size_t>(look.fg)];
            const TermColour bg = map[static_cast<std::size_t>(look.bg)];
            attr_t attrs = (fg.bold ? A_BOLD : A_NORMAL) | (look.blink ? A_BLINK : A_NORMAL);
            // Without colours the background cannot be shown, so a cell that has one is drawn in
            // reverse.
            if (model == ColourModel::Mono && look.bg != 0) attrs |= A_REVERSE;
            // The background's bold mark is left out, since bold would brighten the text instead.
            int pair = PairFor(fg.colour, model == ColourModel::Eight ? bg.colour & 7 : bg.colour);
            const wchar_t text[2] = {look.glyph, L'\0'};
            // The pair is passed by pointer through the last argument, which lets ncurses take
            // numbers too large for the short parameter before it.
            setcchar(&line[k], text, attrs, 0, &pair);
        }
        mvadd_wchnstr(row, col, line, count);
    }

    void DrawAll() {
        erase();
        if (!haveFrame) return;
        for (int r = 0; r < ShownRows(); ++r) DrawSpan(r, 0, kColumns);
    }

    // Remembers the last setting so that a redraw which leaves the cursor alone sends nothing for
    // it.
    void SetCursor(int visibility) {
        if (cursorShown == visibility) return;
        cursorShown = visibility;
        curs_set(visibility);
    }

    void PlaceCursor() {
        if (tooSmall || graphics || !haveFrame) {
            SetCursor(0);
            return;
        }
        SetCursor(1);
        // The frame's cursor may lie outside the shown area, where move would fail and leave the
        // cursor wherever drawing ended.
        move(std::clamp(cursorRow, 0, kTextRows - 1), std::clamp(cursorCol, 0, kColumns - 1));
    }

    void Refresh() {
        if (pairsRanOut) {
            // More colour pairs than the terminal has: start over with the ones
            // this screen needs.
            pairs.clear();
            nextPair = 1;
            DrawAll();
            // Cleared after DrawAll, which may set it again when one screen needs more pairs than
            // the terminal has. Those cells then stay in pair 0 instead of starting another round.
            pairsRanOut = false;
        }
        PlaceCursor();
        refresh();
    }

    void ShowTooSmall() {
        erase();
        SetCursor(0);
        const std::u32string message = U"Pääte on liian pieni: tarvitaan vähintään 80×25 merkkiä (nyt " +
                                       Digits(COLS) + U"×" + Digits(LINES) + U"). Suurenna ikkunaa.";
        const std::wstring text = WideOf(message, utf8);
        // Broken into lines at blanks, as many as fit.
        std::vector<std::wstring> lines;
        // At least 1, or the loop below would cut empty lines for ever.
        const std::size_t width = static_cast<std::size_t>(std::max(COLS, 1));
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = std::min(text.size(), at + width);
            if (end < text.size()) {
                // Searching from end itself lets a word fill the line exactly: with width 10,
                // "aaaa bbbbb cc" breaks after its tenth character. A word longer than the line
                // has no usable blank and is cut at the width.
                const std::size_t blank = text.rfind(L' ', end);
                if (blank != std::wstring::npos && blank > at) end = blank;
            }
            lines.push_back(text.substr(at, end - at));
            at = end;
            while (at < text.size() && text[at] == L' ') ++at;
        }
        // Centred, but not above the top row: 3 lines in a height of 10 start at row 3. Lines that
        // would fall below the bottom are left out.
        const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
        for (std::size_t k = 0; k < lines.size() && top + static_cast<int>(k) < LINES; ++k) {
            const int left = std::max(0, (COLS - static_cast<int>(lines[k].size())) / 2);
            mvaddnwstr(top + static_cast<int>(k), left, lines[k].c_str(), static_cast<int>(lines[k].size()));
        }
        refresh();
    }

    // After a resize, or when the terminal may have lost its picture.
    void Reshow() {
        tooSmall = LINES < kTextRows || COLS < kColumns;
        // Makes the next refresh repaint everything, because what the terminal shows may no longer
        // match what curses remembers.
        clearok(curscr, TRUE);
        if (tooSmall) {
            ShowTooSmall();
            return;
        }
        DrawAll();
        Refresh();
    }

    std::array<TermColour, 16> MapPalette(const std::array<std::uint8_t, 16>& egaValues) {
        std::array<TermColour, 16> result{};
        for (int c = 0; c < 16; ++c) {
            // Just the low six bits carry an EGA colour.
            const std::uint8_t ega = egaValues[static_cast<std::size_t>(c)] & 63;
            result[static_cast<std::size_t>(c)] = MapColour(c, ega, model);
            // This lookup also changes the terminal: in the Redefine model a new value is written
            // into entry 16 + c. redefined keeps an unchanged value from being sent again with
            // each frame.
            if (model == ColourModel::Redefine && ega != kStandardPalette[static_cast<std::size_t>(c)] &&
                redefined[static_cast<std::size_t>(c)] != ega) {
                const auto rgb = tty::EgaRgb(ega);
                init_color(static_cast<short>(16 + c), Permille(rgb[0]), Permille(rgb[1]), Permille(rgb[2]));
                redefined[static_cast<std::size_t>(c)] = ega;
            }
        }
        return result;
    }

    // The terminal's earlier values were not read, so the entries go back to the standard xterm
    // colours for 16 to 31. This has to happen before endwin, while curses can still send.
    void ResetRedefinedColours() {
        for (int c = 0; c < 16; ++c) {
            if (redefined[static_cast<std::size_t>(c)] < 0) continue;
            const auto rgb = tty::Xterm256Rgb(16 + c);
            init_color(static_cast<short>(16 + c), Permille(rgb[0]), Permille(rgb[1]), Permille(rgb[2]));
            redefined[static_cast<std::size_t>(c)] = -1;
        }
    }

    // Turns a curses key into the DOS form the game reads: one character, or a zero byte followed
    // by a scan letter. The arrow up becomes "\0H".
    void TakeKey(int status, wint_t wch) {
        if (status == KEY_CODE_YES) {
            // A resize arrives like a key but queues nothing.
            if (wch == KEY_RESIZE) {
                Reshow();
                return;
            }
            if (wch == KEY_BACKSPACE) {
                pending.push_back(Input{Input::Kind::Key, "\b"});
                return;
            }
            if (wch == KEY_ENTER) {
                pending.push_back(Input{Input::Kind::Key, "\r"});
                return;
            }
            // KEY_A1, A3, B2, C1 and C3 are the corners and centre of the numeric keypad, which
            // some terminals report instead of Home, Page Up and the like.
            static const std::pair<int, char> kExtended[] = {
                {KEY_UP, 'H'},    {KEY_DOWN, 'P'},  {KEY_LEFT, 'K'}, {KEY_RIGHT, 'M'},
                {KEY_HOME, 'G'},  {KEY_A1, 'G'},    {KEY_END, 'O'},  {KEY_C1, 'O'},
                {KEY_PPAGE, 'I'}, {KEY_A3, 'I'},    {KEY_NPAGE, 'Q'}, {KEY_C3, 'Q'},
                {KEY_DC, 'S'},    {KEY_IC, 'R'},    {KEY_B2, 'L'},   {KEY_BTAB, '\x0F'},
                {KEY_F(11), '\x85'}, {KEY_F(12), '\x86'}};
            char scan = 0;
            for (const auto& [code, letter] : kExtended)
                if (static_cast<int>(wch) == code) scan = letter;
            // F1 to F10 follow one another from ';' on, so F10 gives ';' + 9, which is 'D'.
            for (int f = 1; f <= 10; ++f)
                if (static_cast<int>(wch) == KEY_F(f)) scan = static_cast<char>(';' + f - 1);
            // A function key without a scan letter is ignored. The braces build a string of two
            // characters, the first of them zero.
            if (scan != 0) pending.push_back(Input{Input::Kind::Key, std::string{'\0', scan}});
            return;
        }
        if (wch == 3) {  // Ctrl-C: the raw terminal hands it over as a byte
            quit = Input{Input::Kind::Quit, {}, 130};
            return;
        }
        if (auto key = tty::KeyOfCharacter(static_cast<char32_t>(wch)))
            pending.push_back(Input{Input::Kind::Key, *key});
    }

    // Works because nodelay is set: get_wch answers ERR at once when nothing is left, which ends
    // the loop.
    void ReadAvailable() {
        wint_t wch = 0;
        for (;;) {
            const int status = get_wch(&wch);
            if (status == ERR) break;
            TakeKey(status, wch);
        }
        if (gResized) {
            // Where the library did not notice the new size itself.
            gResized = 0;
            winsize size{};
            // Acts when the size really differs from LINES and COLS. If curses has seen the
            // resize, KEY_RESIZE has already led to Reshow through TakeKey.
            if (ioctl(gTtyFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
                (size.ws_row != LINES || size.ws_col != COLS)) {
                resizeterm(size.ws_row, size.ws_col);
                Reshow();
            }
        }
    }

    // Gives the terminal back: colours, mode, signal handlers.
    void HandBack() {
        if (ended) return;
        ended = true;
        // With gLive at 0 the terminal was restored by RestoreFromAnywhere, and curses must not
        // write to it again. The signal handlers go back in either case.
        if (gLive) {
            ResetRedefinedColours();
            endwin();
            gLive = 0;
        }
        for (std::size_t k = 0; k < std::size(kHandledSignals); ++k)
            sigaction(kHandledSignals[k], &gOriginal[k], nullptr);
    }

    // Called after endwin, so the picture becomes ordinary output that stays above the shell's
    // prompt.
    void PrintLastScreen() const {
        if (!haveFrame) return;
        // The colours the terminal shows without any redefinition.
        const ColourModel printModel = model == ColourModel::Redefine ? ColourModel::Xterm256 : model;
        std::array<TermColour, 16> printMap{};
        for (int c = 0; c < 16; ++c)
            printMap[static_cast<std::size_t>(c)] = MapColour(c, palette[static_cast<std::size_t>(c)] & 63, printModel);
        auto visible = [this](int r, int c) {
            const Look look = LookAt(r, c);
            return look.glyph != L' ' || look.bg != 0;
        };
        // Empty rows at the bottom and empty cells at the end of a row are dropped. A blank with a
        // coloured background counts as visible.
        int lastRow = -1;
        for (int r = 0; r < ShownRows(); ++r)
            for (int c = 0; c < kColumns; ++c)
                if (visible(r, c)) lastRow = r;
        std::string out;
        for (int r = 0; r <= lastRow; ++r) {
            int end = kColumns;
            while (end > 0 && !visible(r, end - 1)) --end;
            std::string current;
            for (int c = 0; c < end; ++c) {
                const Look look = LookAt(r, c);
                // Each code begins with a reset and so describes the cell completely; it is
                // written when it differs from the previous cell's. Colour 12 on 4 gives
                // "0;94;44".
                std::string sgr = "0";
                if (model != ColourModel::Mono) {
                    const TermColour fg = printMap[static_cast<std::size_t>(look.fg)];
                    const TermColour bg = printMap[static_cast<std::size_t>(look.bg)];
                    if (fg.bold) sgr += ";1";
                    sgr += ";" + SgrColour(fg.colour, false) + ";" +
                           SgrColour(model == ColourModel::Eight ? bg.colour & 7 : bg.colour, true);
                } else {
                    if (look.fg >= 8) sgr += ";1";
                    if (look.bg != 0) sgr += ";7";
                }
                if (look.blink) sgr += ";5";
                if (sgr != current) {
                    out += "\x1b[" + sgr + "m";
                    current = sgr;
                }
                if (utf8)
                    out += EncodeUtf8(static_cast<char32_t>(look.glyph));
                else
                    out.push_back(static_cast<char>(look.glyph));
            }
            // Resets before the line break, so a background does not run on to the edge. That is
            // also why current starts empty on each row.
            out += "\x1b[0m\n";
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
};

CursesDevice::CursesDevice(CursesOptions options) : impl_(std::make_unique<Impl>()) {
    if (gLive) throw std::logic_error("one terminal device at a time");
    Impl& d = *impl_;
    d.options = options;
    d.redefined.fill(-1);

    // Must come before newterm, since curses takes the character encoding from the locale.
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    d.utf8 = codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

    // Keys are waited for with poll on standard input: a file or a pipe there
    // would be ready for ever and make the wait spin.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("peli tarvitsee päätteen: syötettä ja tulostetta ei voi ohjata muualle "
                                 "(the game needs a terminal for its input and output)");
    gTtyFd = STDIN_FILENO;
    // The mode and the handlers below are read before newterm, which changes both.
    gHaveShellMode = tcgetattr(gTtyFd, &gShellMode) == 0;
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("herätysputkea ei voi avata (pipe2 failed)");
    gWakeRead = wake[0];
    gWakeWrite = wake[1];
    for (std::size_t k = 0; k < std::size(kHandledSignals); ++k)
        sigaction(kHandledSignals[k], nullptr, &gOriginal[k]);

    // newterm reports an unknown terminal by returning null, where initscr would end the program.
    d.screen = newterm(nullptr, stdout, stdin);
    if (d.screen == nullptr) {
        // A constructor that throws gets no destructor call, so the pipe has to be closed here.
        close(gWakeRead);
        close(gWakeWrite);
        gWakeRead = gWakeWrite = -1;
        throw std::runtime_error("päätettä ei voi käyttää, tarkista TERM (the terminal type is unknown)");
    }
    set_term(d.screen);
    // Ctrl-C and Ctrl-Z now arrive as bytes instead of signals; TakeKey handles the first.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // How many milliseconds curses waits after an Esc byte to tell the key itself from the start
    // of a longer sequence.
    set_escdelay(25);

    if (has_colors()) {
        start_color();
        // Makes pair 0 white on black, which PairFor relies on when it returns 0 for that
        // combination.
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        // Inside a multiplexer a redefined colour would reach the outer
        // terminal's palette, or nowhere.
        const bool multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
        // Redefine needs 32 colours because it writes to entries 16 to 31. A terminal between 16
        // and 255 colours that cannot redefine them is treated as having sixteen.
        if (COLORS < 16)
            d.model = ColourModel::Eight;
        else if (can_change_color() && COLORS >= 32 && !multiplexer)
            d.model = ColourModel::Redefine;
        else if (COLORS >= 256)
            d.model = ColourModel::Xterm256;
        else
            d.model = ColourModel::Sixteen;
    }
    // Depends on the model, so it has to follow the choice above.
    d.map = d.MapPalette(kStandardPalette);

    gLeaveLength = 0;
    // In this order: attributes off, cursor visible, keypad mode off, back from the alternate
    // screen. With redefined colours "oc" then resets the palette, since a crash cannot run
    // ResetRedefinedColours.
    for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) AddLeaveCapability(capability);
    if (d.model == ColourModel::Redefine) AddLeaveCapability("oc");

    // Read after newterm, so this is the handler curses installed, while gOriginal holds the one
    // from before.
    sigaction(SIGWINCH, nullptr, &gCursesWinch);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the game's own reads and writes go on; poll wakes regardless
    action.sa_handler = OnQuitSignal;
    for (int sig : kQuitSignals) sigaction(sig, &action, nullptr);
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, nullptr);
    struct sigaction crash {};
    sigemptyset(&crash.sa_mask);
    crash.sa_sigaction = OnCrash;
    crash.sa_flags = SA_SIGINFO;
    for (int sig : kCrashSignals) sigaction(sig, &crash, nullptr);
    gQuitSignal = 0;
    gResized = 0;
    // Set last, because from here on a signal may run RestoreFromAnywhere, which needs the leave
    // bytes and the saved mode.
    gLive = 1;

    d.Reshow();
}

CursesDevice::~CursesDevice() {
    Impl& d = *impl_;
    // Ahead of the closing below: once the handlers are gone, no signal can write to a closed
    // pipe.
    d.HandBack();
    if (d.screen != nullptr) delscreen(d.screen);
    close(gWakeRead);
    close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
}

void CursesDevice::LeaveLastScreen() {
    Impl& d = *impl_;
    if (d.ended) return;
    // Read before HandBack clears it. If a signal path already gave the terminal back, nothing is
    // printed.
    const bool wasLive = gLive != 0;
    d.HandBack();
    if (wasLive) d.PrintLastScreen();
}

void CursesDevice::Present(const Frame& frame, std::span<const CellRun> changed) {
    // The runs say what changed since the console's last presentation; this
    // device keeps its own copy of the frame anyway (a resize redraws from
    // it), and diffing that copy also catches the cells whose palette entry
    // or graphics disc changed.
    (void)changed;
    Impl& d = *impl_;
    if (d.ended || !gLive) return;
    const std::size_t count = static_cast<std::size_t>(frame.rows) * kColumns;
    // A frame with fewer cells than its rows need is ignored, and the previous picture stays.
    if (frame.cells.size() < count) return;

    const bool reshaped = !d.haveFrame || frame.graphics != d.graphics || frame.rows != d.rows || frame.modeChanged;
    std::vector<int> discs;
    // Finding the discs means going through the picture's pixels, so the old result is reused
    // while they are unchanged.
    if (frame.graphics) discs = (frame.pixelsChanged || reshaped) ? tty::LitCells(frame.pixels) : d.discs;
    const auto map = d.MapPalette(frame.palette);
    std::array<bool, 16> recoloured{};
    bool anyRecoloured = false;
    for (std::size_t c = 0; c < 16; ++c) {
        recoloured[c] = map[c] != d.map[c];
        anyRecoloured = anyRecoloured || recoloured[c];
    }

    const int shownRows = std::min(frame.rows, kTextRows);
    std::vector<bool> dirty(static_cast<std::size_t>(shownRows) * kColumns, reshaped);
    // Without a reshape the row count is the same as before, so the old and the new cells can be
    // compared index by index.
    if (!reshaped) {
        for (std::size_t i = 0; i < dirty.size(); ++i) {
            const int oldDisc = i < d.discs.size() ? d.discs[i] : -1;
            const int newDisc = i < discs.size() ? discs[i] : -1;
            dirty[i] = frame.cells[i] != d.cells[i] || oldDisc != newDisc;
        }
    }

    d.haveFrame = true;
    d.graphics = frame.graphics;
    d.rows = frame.rows;
    d.cells.assign(frame.cells.begin(), frame.cells.begin() + static_cast<std::ptrdiff_t>(count));
    d.discs = std::move(discs);
    d.palette = frame.palette;
    d.map = map;
    d.cursorRow = frame.cursorRow;
    d.cursorCol = frame.cursorCol;

    // Runs after the new state is stored, because LookAt reads the device's copy. A cell is
    // redrawn when its own foreground or background entry changed.
    if (anyRecoloured && !reshaped) {
        for (std::size_t i = 0; i < dirty.size(); ++i) {
            if (dirty[i]) continue;
            const Look look = d.LookAt(static_cast<int>(i / kColumns), static_cast<int>(i % kColumns));
            dirty[i] = recoloured[static_cast<std::size_t>(look.fg)] || recoloured[static_cast<std::size_t>(look.bg)];
        }
    }

    // The copy is up to date by now, so Reshow can draw it once the window is large enough.
    if (d.tooSmall) return;
    if (reshaped) {
        d.DrawAll();
    } else {
        // Joins neighbouring changed cells into one span: columns 3, 4, 5 and 9 become a span of
        // three and a span of one.
        for (int r = 0; r < shownRows; ++r) {
            int c = 0;
            while (c < kColumns) {
                if (!dirty[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)]) {
                    ++c;
                    continue;
                }
                const int start = c;
                while (c < kColumns && dirty[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)]) ++c;
                d.DrawSpan(r, start, c - start);
            }
        }
    }
    d.Refresh();
}

// A negative timeout waits without limit and 0 looks once. The loop empties curses first and
// sleeps afterwards, because curses may hold keys already read from the terminal, which poll
// cannot see.
std::optional<Input> CursesDevice::WaitInput(int timeoutMs) {
    Impl& d = *impl_;
    if (d.ended || !gLive) return Input{Input::Kind::Quit, {}, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        d.ReadAvailable();
        // The flag is not cleared, so each later call answers with Quit as well.
        if (gQuitSignal != 0) return Input{Input::Kind::Quit, {}, 128 + gQuitSignal};
        if (d.quit) return std::exchange(d.quit, std::nullopt);
        // Keys typed while the window is too small stay queued and are delivered after it has
        // grown.
        if (!d.tooSmall && !d.pending.empty()) {
            Input input = std::move(d.pending.front());
            d.pending.pop_front();
            return input;
        }
        int waitMs = -1;
        if (timeoutMs >= 0) {
            // Rounds up to whole milliseconds: with 400 microseconds left poll waits 1 ms, where 0
            // would make the loop spin until the deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now() + std::chrono::microseconds(999));
            if (left.count() <= 0) return std::nullopt;
            waitMs = static_cast<int>(left.count());
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
        const int ready = poll(fds, 2, waitMs);
        // Empties the pipe so that the next poll can sleep. The flags behind the bytes are dealt
        // with at the top of the loop.
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            char drain[64];
            while (read(gWakeRead, drain, sizeof drain) > 0) {
            }
        }
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
            return Input{Input::Kind::Quit, {}, 128 + SIGHUP};  // the terminal went away
    }
}

// The starting point of this clock is arbitrary, so the values are good for differences and not
// for the time of day.
std::int64_t CursesDevice::MonotonicMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double CursesDevice::SecondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = now.time_since_epoch();
    const double fraction =
        std::chrono::duration<double>(sinceEpoch - std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch))
            .count();
    // Local time, so 01:02:03.5 gives 3600 + 120 + 3 + 0.5 = 3723.5. The fraction is kept from
    // going negative, which it would do for a clock set before 1970.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + std::max(0.0, fraction);
}

void CursesDevice::StartTone(double hertz, int milliseconds) {
    // Silent for now: the console waits out the tone's length either way.
    (void)hertz;
    (void)milliseconds;
}

void CursesDevice::Beep() {
    if (impl_->options.mute || impl_->ended || !gLive) return;
    beep();
}

}  // namespace vorka
