/*
 * Finds out by experiment whether a terminal decodes UTF-8. The probe changes the terminal's input
 * mode, writes a character whose width on screen depends on the decoding, collects the reply byte
 * by byte until a deadline and puts the old mode back. Only a reply that parses to column 2 or 3
 * gives a verdict; anything else leaves the result empty.
 */
#include "devices/terminal/terminal_charset.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vorka::tty {

namespace {

bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The column of a cursor position report ESC [ row ; column R at the end of
// what was read, or 0.
int ReportedColumn(std::string_view answer) {
    // The last escape sequence counts, so keys typed before the reply do not spoil it. For ESC [
    // 12 ; 2 R the loop reads what lies between the semicolon and the final R and gives 2.
    const auto start = answer.rfind("\x1b[");
    if (start == std::string_view::npos) return 0;
    const auto semicolon = answer.find(';', start);
    if (semicolon == std::string_view::npos || answer.back() != 'R') return 0;
    int column = 0;
    for (std::size_t i = semicolon + 1; i + 1 < answer.size(); ++i) {
        if (answer[i] < '0' || answer[i] > '9' || column > 10000) return 0;
        column = column * 10 + (answer[i] - '0');
    }
    return column;
}

}  // namespace

bool LocaleNamesNothing() { return Unset("LC_ALL") && Unset("LC_CTYPE") && Unset("LANG"); }

std::optional<bool> TerminalShowsUtf8(int ttyFd, int timeoutMs) {
    termios before{};
    if (tcgetattr(ttyFd, &before) != 0) return std::nullopt;
    termios quiet = before;
    // Without ICANON the reply can be read although no line end follows it, and without ECHO it is
    // not printed.
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With both at 0 read never blocks; the waiting is left to poll, which keeps the deadline.
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    if (tcsetattr(ttyFd, TCSANOW, &quiet) != 0) return std::nullopt;

    std::optional<bool> result;
    // "ä" in UTF-8, then the question; the answer comes on the same terminal.
    if (WriteAll(ttyFd, "\r\xC3\xA4\x1b[6n")) {
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (answer.size() < 64 && (answer.empty() || answer.back() != 'R')) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd in{ttyFd, POLLIN, 0};
            if (poll(&in, 1, static_cast<int>(left)) <= 0) break;
            char byte = 0;
            if (read(ttyFd, &byte, 1) != 1) break;
            answer.push_back(byte);
        }
        // The probe starts in column 1, so one cell used gives 2 and two cells give 3.
        if (const int column = ReportedColumn(answer); column == 2 || column == 3) result = column == 2;
        WriteAll(ttyFd, "\r   \r");
    }
    tcsetattr(ttyFd, TCSANOW, &before);
    return result;
}

std::string AsciiLocaleHint() {
    return "vorka: kieliasetusta ei ole, joten kuvat näkyivät ASCII-merkein; UTF-8-päätteessä käynnistä "
           "LANG=C.UTF-8 vorka (no locale is set, so the pictures were shown in ASCII; in a UTF-8 terminal "
           "start the game as LANG=C.UTF-8 vorka)\n";
}

}  // namespace vorka::tty
