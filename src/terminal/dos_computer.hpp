// The school computer: the KSDBS login and the TDOS shell behind it, with
// three directories on C:, the diskette drive A: and the virus KILLER.
#pragma once

#include <string_view>

namespace vorka {

// The login password; the informant in the shop tells it too.
inline constexpr std::string_view kLoginPassword = "KT4815";

class Console;
struct Game;

// Login, then the shell until EXIT or KILLER; a wrong password returns at once.
void DosComputer(Game& game);

// DIR of drive A: the head section, KILLER when it was downloaded, the totals.
void DriveAListing(Game& game);

// KILLER's ten phrases; Enter or Escape waiting before or after a phrase ends it.
void VirusTune(Console& console);

}  // namespace vorka
