// The terminal device: the console's frame kept as a copy, diffed cell by
// cell and drawn in runs through ncursesw; keys waited for with poll. The
// colours, the keyboard, the text and the way back to the shell each have
// their own file next to this one.
#include "devices/terminal/curses_device.hpp"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "devices/terminal/curses_keys.hpp"
#include "base/messages.hpp"
#include "base/phrase.hpp"
#include "base/system_clock.hpp"
#include "devices/terminal/terminal_charset.hpp"
#include "devices/terminal/terminal_colours.hpp"
#include "devices/terminal/terminal_guard.hpp"
#include "devices/terminal/terminal_text.hpp"
#include "devices/terminal/terminal_type.hpp"

namespace vorka {

namespace {

using tty::ColourModel;
using tty::Look;
using tty::TermColour;

// How long a terminal may take to tell where its cursor is: a local one
// answers at once, one over a slow link within a fraction of this.
constexpr int kCharsetAnswerMs = 300;

// A cursor that would stand somewhere for less than this before the game goes
// on is not sent there: the door game puts it beside the player for a
// millisecond of every frame, and no one sees a cursor that briefly.
constexpr std::int64_t kGlimpseMicros = 10000;

void AddLeaveCapability(const char* name) {
    const char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
    tty::AddLeaveBytes(text);
}

}  // namespace

void CursesDevice::RestoreTerminalNow() { tty::RestoreTerminalFromAnywhere(); }

struct CursesDevice::Impl {
    CursesOptions options;
    SCREEN* screen = nullptr;
    bool utf8 = true;
    bool asciiHint = false;  // no locale was set and the terminal did not say UTF-8
    bool ended = false;
    tty::TerminalColours colours;
    std::array<TermColour, 16> map{};  // the terminal colours of the palette shown
    int cursorShown = -1;
    // What Present drew into the library's screen and the terminal has not
    // been sent yet: cells, or only the cursor's place.
    bool pending = false;
    bool pendingCells = false;

    bool haveFrame = false;
    bool graphics = false;
    int rows = kTextRows;
    std::vector<Cell> cells;
    std::vector<int> discs;
    std::array<std::uint8_t, 16> palette = kStandardPalette;
    int cursorRow = 0;
    int cursorCol = 0;

    bool tooSmall = false;
    std::unique_ptr<tty::CursesKeyboard> keyboard;

    int ShownRows() const { return std::min(rows, kTextRows); }

    Look LookAt(int row, int col) const {
        const std::size_t i = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(col);
        return tty::LookOf(cells[i], i < discs.size() ? discs[i] : -1, graphics, utf8);
    }

    void DrawSpan(int row, int col, int count) {
        cchar_t line[kColumns];
        for (int k = 0; k < count; ++k) {
            const Look look = LookAt(row, col + k);
            const TermColour fg = map[static_cast<std::size_t>(look.fg)];
            const TermColour bg = map[static_cast<std::size_t>(look.bg)];
            attr_t attrs = (fg.bold ? A_BOLD : A_NORMAL) | (look.blink ? A_BLINK : A_NORMAL);
            if (colours.Model() == ColourModel::Mono && look.bg != 0) attrs |= A_REVERSE;
            int pair = colours.PairFor(fg.colour, colours.Model() == ColourModel::Eight ? bg.colour & 7 : bg.colour);
            wchar_t text[2] = {look.glyph, L'\0'};
            if (look.acs != 0) {
                // The library's table says what the terminal has: its own
                // line-drawing character, or a plain stand-in (then ours).
                const chtype drawn = NCURSES_ACS(look.acs);
                if ((drawn & A_ALTCHARSET) != 0) {
                    text[0] = static_cast<wchar_t>(drawn & A_CHARTEXT);
                    attrs |= A_ALTCHARSET;
                }
            }
            setcchar(&line[k], text, attrs, 0, &pair);
        }
        mvadd_wchnstr(row, col, line, count);
    }

    void DrawAll() {
        erase();
        if (!haveFrame) return;
        for (int r = 0; r < ShownRows(); ++r) DrawSpan(r, 0, kColumns);
    }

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
        move(std::clamp(cursorRow, 0, kTextRows - 1), std::clamp(cursorCol, 0, kColumns - 1));
    }

    void Refresh() {
        pending = false;
        pendingCells = false;
        if (colours.PairsRanOut()) {
            // More colour pairs than the terminal has: start over with the ones
            // this screen needs.
            colours.StartPairsOver([this] { DrawAll(); });
        }
        PlaceCursor();
        refresh();
    }

    void ShowTooSmall() {
        erase();
        SetCursor(0);
        const std::vector<std::wstring> lines = tty::TooSmallLines(COLS, LINES, utf8);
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
        keyboard->SetTooSmall(tooSmall);
        clearok(curscr, TRUE);
        if (tooSmall) {
            ShowTooSmall();
            return;
        }
        DrawAll();
        Refresh();
    }

    // Sends what Present drew before a wait, unless it is only the cursor's
    // move and the wait is over before anyone could see the cursor there.
    void SendBefore(std::int64_t timeoutMicros, WaitKind kind) {
        if (!pending || tooSmall) return;
        const bool glimpse = (kind == WaitKind::Time || kind == WaitKind::Poll) && timeoutMicros >= 0 &&
                             timeoutMicros < kGlimpseMicros;
        if (!pendingCells && glimpse) return;
        Refresh();
    }

    void ReadKeys() {
        keyboard->ReadAvailable([this] { Reshow(); });
        if (tty::TakeResized()) {
            // Where the library did not notice the new size itself.
            winsize size{};
            if (ioctl(tty::TerminalFd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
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
        if (tty::TerminalHeld()) {
            colours.ResetRedefinedColours();
            endwin();
            tty::MarkHandedBack();
        }
        tty::RestoreSignalHandlers();
    }

    // Once, after the terminal is back (and after the last screen).
    void SayAsciiHint() {
        if (!asciiHint) return;
        asciiHint = false;
        const std::string hint = tty::AsciiLocaleHint();
        std::fwrite(hint.data(), 1, hint.size(), stderr);
    }

    void PrintLastScreen() const {
        if (!haveFrame) return;
        std::vector<Look> looks;
        for (int r = 0; r < ShownRows(); ++r)
            for (int c = 0; c < kColumns; ++c) looks.push_back(LookAt(r, c));
        const std::string out = tty::LastScreenText(looks, colours.Model(), palette, utf8);
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
};

CursesDevice::CursesDevice(CursesOptions options) : impl_(std::make_unique<Impl>()) {
    if (tty::TerminalHeld()) throw std::logic_error("one terminal device at a time");
    Impl& d = *impl_;
    d.options = options;

    // Only the character set comes from the player's locale: it says what the
    // terminal shows and types. Numbers, case and sorting stay the game's own
    // (a recording made in fi_FI or tr_TR replays anywhere).
    std::setlocale(LC_CTYPE, "");
    auto isUtf8 = [] {
        const char* codeset = nl_langinfo(CODESET);
        return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    };
    d.utf8 = isUtf8();

    // Keys are waited for with poll on standard input: a file or a pipe there
    // would be ready for ever and make the wait spin.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw PhraseError("peli tarvitsee päätteen: syötettä ja tulostetta ei voi ohjata muualle"_cl);

    // The terminal's description first, without touching the terminal.
    if (const auto problem = tty::TerminalTypeProblem()) throw PhraseError(*problem);

    // No locale at all is a login that set none, not a choice of ASCII: the
    // terminal says what it shows.
    if (!d.utf8 && tty::LocaleNamesNothing()) {
        if (tty::TerminalShowsUtf8(STDOUT_FILENO, kCharsetAnswerMs).value_or(false) &&
            std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr)
            d.utf8 = isUtf8();
        d.asciiHint = !d.utf8;
    }
    const char* codeset = nl_langinfo(CODESET);
    d.keyboard = std::make_unique<tty::CursesKeyboard>(codeset != nullptr ? codeset : "");

    tty::PrepareGuard(STDIN_FILENO);

    d.screen = newterm(tty::TerminalTypeToUse(), stdout, stdin);
    if (d.screen == nullptr) {
        tty::CloseGuard();
        throw PhraseError(tty::UnknownTerminalMessage());
    }
    set_term(d.screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    set_escdelay(25);

    d.colours.Start();
    d.map = d.colours.MapPalette(kStandardPalette);

    // The cursor last: leaving the other screen may bring back the cursor mode
    // saved when it was entered, which was hidden.
    for (const char* capability : {"sgr0", "rmkx", "rmcup", "cnorm"}) AddLeaveCapability(capability);
    if (d.colours.Model() == ColourModel::Redefine) AddLeaveCapability("oc");
    tty::ArmGuard();

    d.Reshow();
}

CursesDevice::~CursesDevice() {
    Impl& d = *impl_;
    d.HandBack();
    d.SayAsciiHint();
    if (d.screen != nullptr) delscreen(d.screen);
    tty::CloseGuard();
}

void CursesDevice::LeaveLastScreen() {
    Impl& d = *impl_;
    if (d.ended) return;
    const bool wasLive = tty::TerminalHeld();
    d.HandBack();
    if (wasLive) d.PrintLastScreen();
    d.SayAsciiHint();
}

void CursesDevice::Present(const Frame& frame) {
    // This device keeps its own copy of the frame (a resize redraws from it)
    // and sends the terminal only the cells that differ from it, the cells
    // whose palette entry or graphics disc changed among them.
    Impl& d = *impl_;
    if (d.ended || !tty::TerminalHeld()) return;
    const std::size_t count = static_cast<std::size_t>(frame.rows) * kColumns;
    if (frame.cells.size() < count) return;

    const bool reshaped = !d.haveFrame || frame.graphics != d.graphics || frame.rows != d.rows || frame.modeChanged;
    std::vector<int> discs;
    if (frame.graphics) discs = (frame.pixelsChanged || reshaped) ? tty::LitCells(frame.pixels) : d.discs;
    const auto map = d.colours.MapPalette(frame.palette);
    std::array<bool, 16> recoloured{};
    bool anyRecoloured = false;
    for (std::size_t c = 0; c < 16; ++c) {
        recoloured[c] = map[c] != d.map[c];
        anyRecoloured = anyRecoloured || recoloured[c];
    }

    const int shownRows = std::min(frame.rows, kTextRows);
    std::vector<bool> dirty(static_cast<std::size_t>(shownRows) * kColumns, reshaped);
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

    if (anyRecoloured && !reshaped) {
        for (std::size_t i = 0; i < dirty.size(); ++i) {
            if (dirty[i]) continue;
            const Look look = d.LookAt(static_cast<int>(i / kColumns), static_cast<int>(i % kColumns));
            dirty[i] = recoloured[static_cast<std::size_t>(look.fg)] || recoloured[static_cast<std::size_t>(look.bg)];
        }
    }

    if (d.tooSmall) return;
    d.pending = true;
    if (reshaped) {
        d.DrawAll();
        d.pendingCells = true;
    } else {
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
                d.pendingCells = true;
            }
        }
    }
}

std::optional<Input> CursesDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind kind) {
    Impl& d = *impl_;
    if (d.ended || !tty::TerminalHeld()) return Input{Input::Kind::Quit, {}, 0};
    d.SendBefore(timeoutMicros, kind);
    const std::int64_t deadline = SteadyMicros() + std::max<std::int64_t>(timeoutMicros, 0);
    for (;;) {
        d.ReadKeys();
        if (const int sig = tty::QuitSignal(); sig != 0) return Input{Input::Kind::Quit, {}, 128 + sig};
        if (auto input = d.keyboard->Take()) return input;
        std::int64_t wait = -1;
        if (timeoutMicros >= 0) {
            wait = deadline - SteadyMicros();
            if (wait <= 0) return std::nullopt;
        }
        if (const auto rest = d.keyboard->RestOfCharacterMicros()) wait = wait < 0 ? *rest : std::min(wait, *rest);
        if (!tty::WaitForTerminal(wait))
            return Input{Input::Kind::Quit, {}, 128 + SIGHUP};  // the terminal went away
    }
}

std::int64_t CursesDevice::MonotonicMicros() { return SteadyMicros(); }

double CursesDevice::SecondsSinceMidnight() { return LocalSecondsSinceMidnight(); }

void CursesDevice::StartTone(double, int) {
    // A terminal has no tones. With a sound card, AudibleDevice plays them in
    // front of this device; either way the console waits out their length.
}

void CursesDevice::Beep() {
    if (impl_->options.mute || impl_->ended || !tty::TerminalHeld()) return;
    if (impl_->pending && !impl_->tooSmall) impl_->Refresh();
    beep();
}

}  // namespace vorka
