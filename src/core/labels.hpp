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

// Every label once, a row each: the C++ name, the label, then frameRows,
// frameWidth and rowsBelow, and the label drawn directly above it (or
// nullptr). Both the constants below (label::Aula) and kAllLabels, which the
// lint and the tests read, are made from this list.
#define VORKA_SECTION_LABELS(ROW) \
    /* Title and introduction. */ \
    ROW(Logo1, "LOGO1", 0, 0, 0, nullptr)  /* title logo, under "The VORKA jengi of" */ \
    /* The line above both logos, and the version line on row 22 with the rows below */ \
    /* it: both logos must end by row 21. */ \
    ROW(Logo2, "LOGO2", 0, 0, 5, &Logo1) \
    ROW(Intro, "INTRO", 0, 0, 2, nullptr)  /* under the summons line; key wait below */ \
 \
    /* Lobby. */ \
    ROW(Aula, "AULA", 0, 0, 15, nullptr)  /* lobby: title, money, frame of 9 (11 rows), prompt, answer */ \
    ROW(Mainscreen, "MAINSCREEN", 9, 27, 0, nullptr)  /* lobby menu: the nine destinations */ \
 \
    /* Office and safe. */ \
    ROW(Kansliakuvaus, "KANSLIAKUVAUS", 0, 0, 10, nullptr)  /* office: frame of 4 */ \
    ROW(Kansliabombmenu, "KANSLIABOMBMENU", 4, 27, 0, nullptr)  /* office menu */ \
    ROW(Grabmoney, "GRABMONEY", 0, 0, 0, nullptr)  /* cash box, under the office prompt */ \
    ROW(Safe, "SAFE", 0, 0, 2, nullptr)  /* safe: combination prompt and its answer row */ \
    ROW(Kassakaappimenu, "KASSAKAAPPIMENU", 2, 27, 0, nullptr)  /* opened safe, frame from row 1 */ \
    ROW(Grabtext, "GRABTEXT", 0, 0, 0, nullptr)  /* safe emptied, under "Valitse:" */ \
 \
    /* Technical-work class. */ \
    ROW(Tekninenkuvaus, "TEKNINENKUVAUS", 0, 0, 10, nullptr)  /* technical class: frame of 4 */ \
    ROW(Tekninenmenu, "TEKNINENMENU", 4, 27, 0, nullptr)  /* technical class menu */ \
 \
    /* The gang. */ \
    ROW(Vorkakuvaus, "VORKAKUVAUS", 0, 0, 10, nullptr)  /* gang: frame of 4 */ \
    ROW(Vorkamenu, "VORKAMENU", 4, 27, 0, nullptr)  /* gang menu */ \
 \
    /* Cafeteria. */ \
    ROW(Ruokalakuvaus, "RUOKALAKUVAUS", 0, 0, 9, nullptr)  /* cafeteria: frame of 3 (with the rat) or 2 */ \
    ROW(Ruokalarottamenu, "RUOKALAROTTAMENU", 3, 27, 0, nullptr)  /* cafeteria menu with the toy rat */ \
    ROW(Ruokalamenu, "RUOKALAMENU", 2, 27, 0, nullptr)  /* cafeteria menu without it */ \
    ROW(Ruokalachat, "RUOKALACHAT", 0, 0, 0, nullptr)  /* chat, under the prompt */ \
    /* The rat on the floor: the question, its answer row, the second message line */ \
    /* and the key wait. */ \
    ROW(Putratonfloor, "PUTRATONFLOOR", 0, 0, 4, nullptr) \
 \
    /* Gym. */ \
    ROW(Gymintro, "GYMINTRO", 0, 0, 9, nullptr)  /* gym: frame of 3 (with the knife) or 2 */ \
    ROW(Gymknifemenu, "GYMKNIFEMENU", 3, 27, 0, nullptr)  /* gym menu with the sheath knife */ \
    ROW(Gymmenu, "GYMMENU", 2, 27, 0, nullptr)  /* gym menu without it */ \
    ROW(Gotmoney, "GOTMONEY", 0, 0, 0, nullptr)  /* money found, under the prompt */ \
    ROW(Nomoneyongym, "NOMONEYONGYM", 0, 0, 0, nullptr)  /* nothing found, under the prompt */ \
    ROW(Strafeknifeonplug, "STRAFEKNIFEONPLUG", 0, 0, 0, nullptr)  /* knife to the plug, under the prompt */ \
 \
    /* Computer class. */ \
    ROW(Atkuvaus, "ATKUVAUS", 0, 0, 11, nullptr)  /* computer class: frame of 5 */ \
    ROW(Atkmenu, "ATKMENU", 5, 27, 0, nullptr)  /* computer class menu */ \
    ROW(Searchdesk, "SEARCHDESK", 0, 0, 0, nullptr)  /* the logo found, under the prompt */ \
    ROW(Grabdisk, "GRABDISK", 0, 0, 0, nullptr)  /* disks taken, under the prompt */ \
 \
    /* Bomb and endings: pictures on a cleared screen, the cursor waiting below. */ \
    ROW(Explosion, "EXPLOSION", 0, 0, 1, nullptr) \
    ROW(Noexplosion, "NOEXPLOSION", 0, 0, 1, nullptr) \
    ROW(Outro, "OUTRO", 0, 0, 1, nullptr) \
 \
    /* Simulated computer and mailbox: output of the shell and of the mailbox menu. */ \
    ROW(Dirlist0, "DIRLIST0", 0, 0, 0, nullptr)  /* head of the drive A listing */ \
    ROW(Dirlist1, "DIRLIST1", 0, 0, 0, nullptr)  /* DIR of C:\ . */ \
    ROW(Dirlist2, "DIRLIST2", 0, 0, 0, nullptr)  /* DIR of C:\SYSTEM */ \
    ROW(Dirlist3, "DIRLIST3", 0, 0, 0, nullptr)  /* DIR of C:\STERM */ \
    ROW(Mem, "MEM", 0, 0, 0, nullptr)  /* the MEM command */ \
    ROW(Files, "FILES", 0, 0, 0, nullptr)  /* mailbox file list */ \
    ROW(Doors, "DOORS", 0, 0, 0, nullptr)  /* mailbox door list */ \
    ROW(Help, "HELP", 0, 0, 0, nullptr)  /* mailbox help */ \
 \
    /* Bus; the two "caught" screens are the safe's too. */ \
    ROW(Busintro, "BUSINTRO", 0, 0, 10, nullptr)  /* bus: frame of 4 */ \
    ROW(Busmenu, "BUSMENU", 4, 27, 0, nullptr)  /* bus menu */ \
    ROW(Suvela, "SUVELA", 0, 0, 0, nullptr)  /* Suvela, under the prompt */ \
    ROW(Caugthm, "CAUGTHM", 0, 0, 1, nullptr)  /* caught and fined, cleared screen, key wait */ \
    ROW(Caugth, "CAUGTH", 0, 0, 1, nullptr)  /* caught without money, the same */ \
 \
    /* Vantaa. */ \
    ROW(Vantaaimage, "VANTAAIMAGE", 0, 0, 1, nullptr)  /* arrival picture, key wait */ \
    ROW(Vantaaintro, "VANTAAINTRO", 0, 0, 11, nullptr)  /* city menu: frame of 5 */ \
    ROW(Vantaamenu, "VANTAAMENU", 5, 27, 0, nullptr) \
    ROW(Myyrmanni, "MYYRMANNI", 0, 0, 11, nullptr)  /* Myyrmanni: frame of 5 */ \
    ROW(Myyrmanni1, "MYYRMANNI1", 5, 27, 0, nullptr)  /* Myyrmanni menu */ \
    ROW(Kioskiintro, "KIOSKIINTRO", 0, 0, 13, nullptr)  /* R-Kioski: wide frame of 7 */ \
    ROW(Rkioski, "RKIOSKI", 7, 40, 0, nullptr)  /* kiosk menu with the prices */ \
    ROW(Redlight, "REDLIGHT", 0, 0, 9, nullptr)  /* red-light street: wide frame of 3 */ \
    ROW(Redlight1, "REDLIGHT1", 3, 40, 0, nullptr)  /* red-light menu */ \
    ROW(Sexkortzu, "SEXKORTZU", 0, 0, 0, nullptr)  /* protected visit, under the prompt */ \
    ROW(Sex, "SEX", 0, 0, 0, nullptr)  /* unprotected visit, under the prompt */ \
    ROW(Redonion, "REDONION", 0, 0, 11, nullptr)  /* Red Onion: wide frame of 5 */ \
    ROW(Redonionmenu, "REDONIONMENU", 5, 40, 0, nullptr)  /* the four dishes */ \
 \
    /* Betting game. */ \
    ROW(Pelikaani, "PELIKAANI", 0, 0, 9, nullptr)  /* Pelikaani: frame of 3 */ \
    ROW(Pelimenu, "PELIMENU", 3, 27, 0, nullptr) \
 \
    /* Helsinki. */ \
    ROW(Helsinkimage, "HELSINKIMAGE", 0, 0, 1, nullptr)  /* arrival picture, key wait */ \
    ROW(Helsinkintro, "HELSINKINTRO", 0, 0, 12, nullptr)  /* city menu: frame of 6 */ \
    ROW(Helsinkimenu, "HELSINKIMENU", 6, 27, 0, nullptr) \
    ROW(Pcsskuvaus, "PCSSKUVAUS", 0, 0, 9, nullptr)  /* PC-Superstore: frame of 3 */ \
    ROW(Pcssmenu, "PCSSMENU", 3, 27, 0, nullptr) \
    /* Railway station: frame of 3, and the robbery line that may stand above it. */ \
    ROW(Rautakuvaus, "RAUTAKUVAUS", 0, 0, 10, nullptr) \
    ROW(Rautamenu, "RAUTAMENU", 3, 27, 0, nullptr) \
    ROW(Hepopiikki, "HEPOPIIKKI", 0, 0, 0, nullptr)  /* heroin used, under the prompts */ \
    /* Hamburger Heaven: title, money, a wide frame of 2 whose second inner row */ \
    /* holds the question, and the answer row under the frame. */ \
    ROW(Hamburgerkuvaus, "HAMBURGERKUVAUS", 0, 0, 7, nullptr) \
    ROW(Hamburger, "HAMBURGER", 0, 0, 0, nullptr)  /* the burger eaten, under the question */ \
    /* Side street: when nobody is there, two lines and the key wait. */ \
    ROW(Sidestreetintro, "SIDESTREETINTRO", 0, 0, 3, nullptr) \
    /* The psycho, drawn right under the side street: frame of 3. */ \
    ROW(Psykokuvaus, "PSYKOKUVAUS", 0, 0, 9, &Sidestreetintro) \
    ROW(Psykomenu, "PSYKOMENU", 3, 27, 0, nullptr) \
 \
    /* Selling: the price list in a wide frame of 11. */ \
    ROW(Sellintro, "SELLINTRO", 0, 0, 17, nullptr) \
 \
    /* Shop: the ten goods in the wide frame of rows 3 to 14. */ \
    ROW(Shop, "SHOP", 10, 40, 0, nullptr) \
 \
    /* Informant: his two secrets. */ \
    ROW(Pultsarimenu, "PULTSARIMENU", 3, 40, 0, nullptr)

namespace label {

#define VORKA_LABEL_CONSTANT(name, text, frameRows, frameWidth, rowsBelow, under) \
    inline constexpr SectionLabel name{text, frameRows, frameWidth, rowsBelow, under};
VORKA_SECTION_LABELS(VORKA_LABEL_CONSTANT)
#undef VORKA_LABEL_CONSTANT

}  // namespace label

#define VORKA_LABEL_ADDRESS(name, ...) &label::name,
inline constexpr const SectionLabel* kAllLabels[] = {VORKA_SECTION_LABELS(VORKA_LABEL_ADDRESS)};
#undef VORKA_LABEL_ADDRESS

}  // namespace vorka
