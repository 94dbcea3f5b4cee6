// Every section of MAIN.DAT the program draws, and the room each one has on
// its screen.
//
// The game names its sections through these constants (ShowSection(console,
// label::Aula.name)) and vorka-data lint checks the data sources against the
// same list, so a label the code asks for can never be missing from a built
// MAIN.DAT, and a menu or a description cannot outgrow its screen unnoticed.
// When a screen changes (a bigger frame, another line under a description),
// change its entry here and the lint follows.
//
// The C++ name of a label is its text with the first letter upper case and
// the rest lower case: KANSLIAKUVAUS is label::Kansliakuvaus.
#pragma once

#include <string_view>

namespace vorka {

// The inner widths of the two menu frames (MenuFrame and WideMenuFrame).
inline constexpr int kMenuFrameWidth = 27;
inline constexpr int kWideMenuFrameWidth = 40;

struct SectionLabel {
    std::string_view name;  // "AULA"
    // > 0: drawn inside a menu frame with this many inner rows, from column 1
    // of its first inner row.
    int frameRows = 0;
    // kMenuFrameWidth or kWideMenuFrameWidth when frameRows > 0.
    int frameWidth = 0;
    // > 0: drawn at the top of a cleared screen; the rows the rest of that
    // screen needs besides the section's own lines (the text above it, and
    // below it everything down to the row where the screen first waits for
    // the player). The section's rows plus these must fit in 25, or the top
    // of the screen scrolls away.
    //
    // A location's description: the title and the money line (2), the frame
    // of n inner rows (n + 2), the prompt directly under the bottom bar (the
    // empty line before it starts on the bar's row) and the row its answer
    // goes to: n + 6 in all.
    int rowsBelow = 0;
    // Another section drawn directly above this one on the same screen; its
    // rows count towards this one's screen.
    const SectionLabel* drawnUnder = nullptr;
};

namespace label {

// Title and introduction.
inline constexpr SectionLabel Logo1{"LOGO1", 0, 0, 0};               // title logo, under "The VORKA jengi of"
// The line above both logos, and the version line on row 22 with the rows below
// it: both logos must end by row 21.
inline constexpr SectionLabel Logo2{"LOGO2", 0, 0, 5, &Logo1};
inline constexpr SectionLabel Intro{"INTRO", 0, 0, 2};                // under the summons line; key wait below

// Lobby.
inline constexpr SectionLabel Aula{"AULA", 0, 0, 15};                 // lobby: title, money, frame of 9 (11 rows), prompt, answer
inline constexpr SectionLabel Mainscreen{"MAINSCREEN", 9, 27, 0};     // lobby menu: the nine destinations

// Office and safe.
inline constexpr SectionLabel Kansliakuvaus{"KANSLIAKUVAUS", 0, 0, 10};       // office: frame of 4
inline constexpr SectionLabel Kansliabombmenu{"KANSLIABOMBMENU", 4, 27, 0};   // office menu
inline constexpr SectionLabel Grabmoney{"GRABMONEY", 0, 0, 0};                // cash box, under the office prompt
inline constexpr SectionLabel Safe{"SAFE", 0, 0, 2};                          // safe: combination prompt and its answer row
inline constexpr SectionLabel Kassakaappimenu{"KASSAKAAPPIMENU", 2, 27, 0};   // opened safe, frame from row 1
inline constexpr SectionLabel Grabtext{"GRABTEXT", 0, 0, 0};                  // safe emptied, under "Valitse:"

// Technical-work class.
inline constexpr SectionLabel Tekninenkuvaus{"TEKNINENKUVAUS", 0, 0, 10};     // technical class: frame of 4
inline constexpr SectionLabel Tekninenmenu{"TEKNINENMENU", 4, 27, 0};         // technical class menu

// The gang.
inline constexpr SectionLabel Vorkakuvaus{"VORKAKUVAUS", 0, 0, 10};           // gang: frame of 4
inline constexpr SectionLabel Vorkamenu{"VORKAMENU", 4, 27, 0};               // gang menu

// Cafeteria.
inline constexpr SectionLabel Ruokalakuvaus{"RUOKALAKUVAUS", 0, 0, 9};        // cafeteria: frame of 3 (with the rat) or 2
inline constexpr SectionLabel Ruokalarottamenu{"RUOKALAROTTAMENU", 3, 27, 0}; // cafeteria menu with the toy rat
inline constexpr SectionLabel Ruokalamenu{"RUOKALAMENU", 2, 27, 0};           // cafeteria menu without it
inline constexpr SectionLabel Ruokalachat{"RUOKALACHAT", 0, 0, 0};            // chat, under the prompt
// The rat on the floor: the question, its answer row, the second message line
// and the key wait.
inline constexpr SectionLabel Putratonfloor{"PUTRATONFLOOR", 0, 0, 4};

// Gym.
inline constexpr SectionLabel Gymintro{"GYMINTRO", 0, 0, 9};                  // gym: frame of 3 (with the knife) or 2
inline constexpr SectionLabel Gymknifemenu{"GYMKNIFEMENU", 3, 27, 0};         // gym menu with the sheath knife
inline constexpr SectionLabel Gymmenu{"GYMMENU", 2, 27, 0};                   // gym menu without it
inline constexpr SectionLabel Gotmoney{"GOTMONEY", 0, 0, 0};                  // money found, under the prompt
inline constexpr SectionLabel Nomoneyongym{"NOMONEYONGYM", 0, 0, 0};          // nothing found, under the prompt
inline constexpr SectionLabel Strafeknifeonplug{"STRAFEKNIFEONPLUG", 0, 0, 0};// knife to the plug, under the prompt

// Computer class.
inline constexpr SectionLabel Atkuvaus{"ATKUVAUS", 0, 0, 11};                 // computer class: frame of 5
inline constexpr SectionLabel Atkmenu{"ATKMENU", 5, 27, 0};                   // computer class menu
inline constexpr SectionLabel Searchdesk{"SEARCHDESK", 0, 0, 0};              // the logo found, under the prompt
inline constexpr SectionLabel Grabdisk{"GRABDISK", 0, 0, 0};                  // disks taken, under the prompt

// Bomb and endings: pictures on a cleared screen, the cursor waiting below.
inline constexpr SectionLabel Explosion{"EXPLOSION", 0, 0, 1};
inline constexpr SectionLabel Noexplosion{"NOEXPLOSION", 0, 0, 1};
inline constexpr SectionLabel Outro{"OUTRO", 0, 0, 1};

// Simulated computer and mailbox: output of the shell and of the mailbox menu.
inline constexpr SectionLabel Dirlist0{"DIRLIST0", 0, 0, 0};                  // head of the drive A listing
inline constexpr SectionLabel Dirlist1{"DIRLIST1", 0, 0, 0};                  // DIR of C:\ .
inline constexpr SectionLabel Dirlist2{"DIRLIST2", 0, 0, 0};                  // DIR of C:\SYSTEM
inline constexpr SectionLabel Dirlist3{"DIRLIST3", 0, 0, 0};                  // DIR of C:\STERM
inline constexpr SectionLabel Mem{"MEM", 0, 0, 0};                            // the MEM command
inline constexpr SectionLabel Files{"FILES", 0, 0, 0};                        // mailbox file list
inline constexpr SectionLabel Doors{"DOORS", 0, 0, 0};                        // mailbox door list
inline constexpr SectionLabel Help{"HELP", 0, 0, 0};                          // mailbox help

// Bus; the two "caught" screens are the safe's too.
inline constexpr SectionLabel Busintro{"BUSINTRO", 0, 0, 10};                 // bus: frame of 4
inline constexpr SectionLabel Busmenu{"BUSMENU", 4, 27, 0};                   // bus menu
inline constexpr SectionLabel Suvela{"SUVELA", 0, 0, 0};                      // Suvela, under the prompt
inline constexpr SectionLabel Caugthm{"CAUGTHM", 0, 0, 1};                    // caught and fined, cleared screen, key wait
inline constexpr SectionLabel Caugth{"CAUGTH", 0, 0, 1};                      // caught without money, the same

// Vantaa.
inline constexpr SectionLabel Vantaaimage{"VANTAAIMAGE", 0, 0, 1};            // arrival picture, key wait
inline constexpr SectionLabel Vantaaintro{"VANTAAINTRO", 0, 0, 11};           // city menu: frame of 5
inline constexpr SectionLabel Vantaamenu{"VANTAAMENU", 5, 27, 0};
inline constexpr SectionLabel Myyrmanni{"MYYRMANNI", 0, 0, 11};               // Myyrmanni: frame of 5
inline constexpr SectionLabel Myyrmanni1{"MYYRMANNI1", 5, 27, 0};             // Myyrmanni menu
inline constexpr SectionLabel Kioskiintro{"KIOSKIINTRO", 0, 0, 13};           // R-Kioski: wide frame of 7
inline constexpr SectionLabel Rkioski{"RKIOSKI", 7, 40, 0};                   // kiosk menu with the prices
inline constexpr SectionLabel Redlight{"REDLIGHT", 0, 0, 9};                  // red-light street: wide frame of 3
inline constexpr SectionLabel Redlight1{"REDLIGHT1", 3, 40, 0};               // red-light menu
inline constexpr SectionLabel Sexkortzu{"SEXKORTZU", 0, 0, 0};                // protected visit, under the prompt
inline constexpr SectionLabel Sex{"SEX", 0, 0, 0};                            // unprotected visit, under the prompt
inline constexpr SectionLabel Redonion{"REDONION", 0, 0, 11};                 // Red Onion: wide frame of 5
inline constexpr SectionLabel Redonionmenu{"REDONIONMENU", 5, 40, 0};         // the four dishes

// Betting game.
inline constexpr SectionLabel Pelikaani{"PELIKAANI", 0, 0, 9};                // Pelikaani: frame of 3
inline constexpr SectionLabel Pelimenu{"PELIMENU", 3, 27, 0};

// Helsinki.
inline constexpr SectionLabel Helsinkimage{"HELSINKIMAGE", 0, 0, 1};          // arrival picture, key wait
inline constexpr SectionLabel Helsinkintro{"HELSINKINTRO", 0, 0, 12};         // city menu: frame of 6
inline constexpr SectionLabel Helsinkimenu{"HELSINKIMENU", 6, 27, 0};
inline constexpr SectionLabel Pcsskuvaus{"PCSSKUVAUS", 0, 0, 9};              // PC-Superstore: frame of 3
inline constexpr SectionLabel Pcssmenu{"PCSSMENU", 3, 27, 0};
// Railway station: frame of 3, and the robbery line that may stand above it.
inline constexpr SectionLabel Rautakuvaus{"RAUTAKUVAUS", 0, 0, 10};
inline constexpr SectionLabel Rautamenu{"RAUTAMENU", 3, 27, 0};
inline constexpr SectionLabel Hepopiikki{"HEPOPIIKKI", 0, 0, 0};              // heroin used, under the prompts
// Hamburger Heaven: title, money, a wide frame of 2 whose second inner row
// holds the question, and the answer row under the frame.
inline constexpr SectionLabel Hamburgerkuvaus{"HAMBURGERKUVAUS", 0, 0, 7};
inline constexpr SectionLabel Hamburger{"HAMBURGER", 0, 0, 0};                // the burger eaten, under the question
// Side street: when nobody is there, two lines and the key wait.
inline constexpr SectionLabel Sidestreetintro{"SIDESTREETINTRO", 0, 0, 3};
// The psycho, drawn right under the side street: frame of 3.
inline constexpr SectionLabel Psykokuvaus{"PSYKOKUVAUS", 0, 0, 9, &Sidestreetintro};
inline constexpr SectionLabel Psykomenu{"PSYKOMENU", 3, 27, 0};

// Selling: the price list in a wide frame of 11.
inline constexpr SectionLabel Sellintro{"SELLINTRO", 0, 0, 17};

// Shop: the ten goods in the wide frame of rows 3 to 14.
inline constexpr SectionLabel Shop{"SHOP", 10, 40, 0};

// Informant: his two secrets.
inline constexpr SectionLabel Pultsarimenu{"PULTSARIMENU", 3, 40, 0};

}  // namespace label

inline constexpr const SectionLabel* kAllLabels[] = {
    &label::Logo1, &label::Logo2, &label::Intro,
    &label::Aula, &label::Mainscreen,
    &label::Kansliakuvaus, &label::Kansliabombmenu, &label::Grabmoney, &label::Safe,
    &label::Kassakaappimenu, &label::Grabtext,
    &label::Tekninenkuvaus, &label::Tekninenmenu,
    &label::Vorkakuvaus, &label::Vorkamenu,
    &label::Ruokalakuvaus, &label::Ruokalarottamenu, &label::Ruokalamenu, &label::Ruokalachat,
    &label::Putratonfloor,
    &label::Gymintro, &label::Gymknifemenu, &label::Gymmenu, &label::Gotmoney,
    &label::Nomoneyongym, &label::Strafeknifeonplug,
    &label::Atkuvaus, &label::Atkmenu, &label::Searchdesk, &label::Grabdisk,
    &label::Explosion, &label::Noexplosion, &label::Outro,
    &label::Dirlist0, &label::Dirlist1, &label::Dirlist2, &label::Dirlist3,
    &label::Mem, &label::Files, &label::Doors, &label::Help,
    &label::Busintro, &label::Busmenu, &label::Suvela, &label::Caugthm, &label::Caugth,
    &label::Vantaaimage, &label::Vantaaintro, &label::Vantaamenu, &label::Myyrmanni,
    &label::Myyrmanni1, &label::Kioskiintro, &label::Rkioski, &label::Redlight,
    &label::Redlight1, &label::Sexkortzu, &label::Sex, &label::Redonion, &label::Redonionmenu,
    &label::Pelikaani, &label::Pelimenu,
    &label::Helsinkimage, &label::Helsinkintro, &label::Helsinkimenu, &label::Pcsskuvaus,
    &label::Pcssmenu, &label::Rautakuvaus, &label::Rautamenu, &label::Hepopiikki,
    &label::Hamburgerkuvaus, &label::Hamburger, &label::Sidestreetintro, &label::Psykokuvaus,
    &label::Psykomenu,
    &label::Sellintro,
    &label::Shop,
    &label::Pultsarimenu,
};

}  // namespace vorka
