// The school computer: the KSDBS login and the TDOS shell behind it, with
// three directories on C:, the diskette drive A: and the virus KILLER.
#pragma once

#include <array>
#include <string_view>

namespace vorka {

class Console;
struct Game;

// Login, then the shell until EXIT or KILLER; a wrong password returns at once.
void DosComputer(Game& game);

// DIR of drive A: the head section, KILLER when it was downloaded, the totals.
void DriveAListing(Game& game);

// KILLER's tune, phrase by phrase, in the speaker's music-macro language.
inline constexpr std::array<std::string_view, 10> kVirusTunePhrases = {
    "MF o2 ccff l4 f l8 g",
    "MF l4 a- l8 g l4 a- l8 f",
    "MF l4 e-.e- l8 c",
    "MF l4 e-.e- l8 c l4 c l8 f l4 f l8 g",
    "MF l4 a- l8 g l4 a- l8 b- l4 >c.c l8 <a-",
    "MF l4 >c.c l8 <a- l4 >c l8 c ml c<b- mn a-",
    "MF l4 b- l8 b- l4 b- l8 g",
    "MF l4 a- l8 a- ml a-g mn f l4 g l8 g l4 g l16 a-b-",
    "l4 >c. <b-. a-. g.",
    "l8 cff l4 f l8 e- l4 f.f",
};

// KILLER's ten phrases; Enter or Escape waiting before or after a phrase ends it.
void VirusTune(Console& console);

}  // namespace vorka
