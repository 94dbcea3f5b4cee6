// Which character set the terminal shows, when the locale does not say.
//
// A fresh login often has no LANG at all, and the C locale it gets knows no
// ä and no box lines, though nearly every terminal today shows UTF-8. When
// no locale variable is set, the terminal is asked: a two-byte UTF-8
// character is written and the cursor's column read back. One column means
// the terminal reads UTF-8, and the game uses C.UTF-8 for its picture.
#pragma once

#include <optional>
#include <string>

namespace vorka::tty {

// Whether LC_ALL, LC_CTYPE and LANG are all unset or empty.
bool LocaleNamesNothing();

// Writes one UTF-8 character to the terminal ttyFd and asks where the
// cursor went (the line is blanked again): true when it moved one column,
// false when two, nothing when the terminal did not answer within
// timeoutMs milliseconds or could not be asked.
std::optional<bool> TerminalShowsUtf8(int ttyFd, int timeoutMs);

// The one-line hint, on standard error after the game, for a terminal left
// in plain ASCII because no locale was set.
std::string AsciiLocaleHint();

}  // namespace vorka::tty
