/*
 * Asks terminfo whether the terminal can place its cursor, and picks a richer description for an
 * xterm that states its version. Both checks load a description into the library's global cur_term
 * through setupterm and free it before returning. Failures come back as messages for the player.
 */
#include "devices/terminal/terminal_type.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "base/messages.hpp"

namespace vorka::tty {

namespace {

// The terminal's own name, for a message (made visible where it is printed).
std::string TermName() {
    const char* term = std::getenv("TERM");
    return term != nullptr ? term : "";
}

bool Has(const char* capability) {
    // Reads cur_term, so setupterm must have succeeded first. An absent capability gives null, a
    // name that is no string capability gives (char*)-1.
    const char* text = tigetstr(capability);
    return text != nullptr && text != reinterpret_cast<char*>(-1) && *text != '\0';
}

// An absolute move, or a row move and a column move.
bool CanAddressCursor() {
    if (tigetflag("hc") > 0) return false;
    return Has("cup") || (Has("hpa") && Has("vpa"));
}

}  // namespace

const char* TerminalTypeToUse() {
    static constexpr const char* kXterm256 = "xterm-256color";
    const char* term = std::getenv("TERM");
    const char* version = std::getenv("XTERM_VERSION");
    if (term == nullptr || std::string_view(term) != "xterm" || version == nullptr || *version == '\0')
        return nullptr;
    int found = 0;
    // With &found passed, setupterm returns an error instead of ending the program; without this
    // entry in the database, TERM's own description stays in use.
    if (setupterm(kXterm256, STDOUT_FILENO, &found) != OK) return nullptr;
    if (cur_term != nullptr) del_curterm(cur_term);
    return kXterm256;
}

Phrase UnknownTerminalMessage() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return "TERM ei ole asetettu, joten päätettä ei tunneta; aseta esimerkiksi TERM=xterm-256color"_cl;
    return Fill("päätetyyppiä TERM={1} ei tunneta, tarkista TERM"_cl, {TermName()});
}

std::optional<Phrase> TerminalTypeProblem() {
    int found = 0;
    const int setup = setupterm(nullptr, STDOUT_FILENO, &found);
    // The library refuses a hard-copy terminal itself, saying it found it.
    if (setup != OK && found != 1) return UnknownTerminalMessage();
    // A hard-copy terminal gets here with setup ERR and found 1, so it receives the cursor message
    // below, not the unknown-type one.
    const bool addressable = setup == OK && cur_term != nullptr && CanAddressCursor();
    if (cur_term != nullptr) del_curterm(cur_term);
    if (addressable) return std::nullopt;
    return Fill("pääte TERM={1} ei osaa siirtää kohdistinta, joten peliä ei voi näyttää siinä; käytä esimerkiksi "
                "TERM=xterm-256color"_cl,
                {TermName()});
}

}  // namespace vorka::tty
