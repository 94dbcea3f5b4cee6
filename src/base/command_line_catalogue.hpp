// The command line's catalogue: --help, the refusals and what is said on
// the way out, and the languages' names, a row per text and a column per
// language as in base/message_catalogue.hpp. Included by base/messages.hpp
// only.
#pragma once

namespace vorka {

// The command line's own words: --help, the refusals, what is said on the
// way out. They go to a terminal as UTF-8, never to the game's screen, so
// they are held to no code page; "{1}", "{2}" ... stand for what is the same
// in every language (an option, a path), filled in by Fill (base/phrase.hpp).
inline constexpr CatalogueEntry kCommandLineCatalogue[] = {
    // The refusals of the options.
    {"tuntematon valitsin: {1}", "unknown option: {1}"},
    {"{1} tarvitsee arvon", "{1} needs a value"},
    {"{1} ei hyväksy arvoa", "{1} takes no value"},
    {"{1} ja {2} eivät käy yhdessä", "{1} and {2} cannot be used together"},
    {"{1} on annettu kahdesti", "{1} is given twice"},
    {"{1} on monitulkintainen: {2}", "{1} is ambiguous: {2}"},
    {"Ohje: vorka --help", "Help: vorka --help"},
    {"--record-data käy vain valitsimen --record FILE kanssa", "--record-data goes with --record FILE"},
    {"--check, --replay-speed ja --replay-dir käyvät vain valitsimen --replay FILE kanssa",
     "--check, --replay-speed and --replay-dir go with --replay FILE"},
    {"--check ja {1} eivät käy yhdessä: --check toistaa ilman näyttöä",
     "--check and {1} cannot be used together: --check replays without a screen"},
    {"--asciicast käy vain valitsimen --replay FILE kanssa", "--asciicast goes with --replay FILE"},
    {"--asciicast ja {1} eivät käy yhdessä: --asciicast toistaa ilman näyttöä",
     "--asciicast and {1} cannot be used together: --asciicast replays without a screen"},
    {"--check ja --replay-speed eivät käy yhdessä: --check toistaa täydellä vauhdilla",
     "--check and --replay-speed cannot be used together: --check replays at full speed"},
    {"--lang ei käy valitsimen --replay kanssa: toisto puhuu tallenteen kieltä",
     "--lang does not go with --replay: a replay speaks the recording's language"},
    {"tai", "or"},
    {"--replay-speed tarvitsee luvun väliltä 0.01-1000 tai 0 (täysi vauhti); 1 on pelattu vauhti",
     "--replay-speed needs a number from 0.01 to 1000, or 0 (full speed); 1 is the pace as played"},
    {"tämä vorka on käännetty ilman SDL2:ta, joten siinä ei ole ikkunaa",
     "this vorka was built without SDL2, so it has no window"},
    // The terminal, when the game cannot be shown on it.
    {"peli tarvitsee päätteen: syötettä ja tulostetta ei voi ohjata muualle",
     "the game needs a terminal for its input and output"},
    {"TERM ei ole asetettu, joten päätettä ei tunneta; aseta esimerkiksi TERM=xterm-256color",
     "TERM is not set, so the terminal is unknown; set it, for example TERM=xterm-256color"},
    {"päätetyyppiä TERM={1} ei tunneta, tarkista TERM", "the terminal type TERM={1} is unknown; check TERM"},
    {"pääte TERM={1} ei osaa siirtää kohdistinta, joten peliä ei voi näyttää siinä; käytä esimerkiksi "
     "TERM=xterm-256color",
     "the terminal TERM={1} cannot move the cursor, so the game cannot be shown on it; use for example "
     "TERM=xterm-256color"},
    // The window, when it cannot be opened or drawn in.
    {"ikkunaa ei voi avata: näyttöä ei ole, DISPLAY ja WAYLAND_DISPLAY puuttuvat",
     "cannot open a window: there is no display, DISPLAY and WAYLAND_DISPLAY are not set"},
    {"ikkunaa ei voi avata: näyttöön {1} ei saatu yhteyttä", "cannot open a window: the display {1} could not be opened"},
    {"ikkunaa ei voi avata", "cannot open a window"},
    {"ikkunaan ei voi piirtää", "cannot draw in the window"},
    {"ikkunan kuvaa ei voi lukea", "cannot read the window back"},
    {"ikkuna tarvitsee Debianin fonts-pc-paketin VGA-fontin {1} (sudo apt-get install fonts-pc)",
     "the window needs the VGA font {1} of Debian's fonts-pc package: sudo apt-get install fonts-pc"},
    {"fonttitiedostoa {1} ei voi lukea", "cannot read the font file {1}"},
    {"fonttitiedosto {1} on vioittunut", "the font file {1} is damaged: {2}"},
    // The session: the data, the transcript, the recording and the replay.
    {"pelin tiedostoa MAIN.DAT ei löytynyt.", "the game's data file MAIN.DAT was not found."},
    {"Etsitty", "looked for"},
    {"löytyi", "found"},
    {"puuttuu", "missing"},
    {"ei tavallinen tiedosto", "not a regular file"},
    {"symbolinen linkki", "a symbolic link"},
    {"kansio", "a folder"},
    {"nimetty putki", "a named pipe"},
    {"pistoke", "a socket"},
    {"laite", "a device"},
    {"se on {1} eikä tavallinen tiedosto", "{1}, not a regular file"},
    {"ei voi lukea", "cannot be read"},
    {"--transcript ja {1} osoittavat samaan tiedostoon", "--transcript and {1} name the same file"},
    {"--asciicast ja {1} osoittavat samaan tiedostoon", "--asciicast and {1} name the same file"},
    {"tallennetta ei voi toistaa", "the recording cannot be replayed"},
    {"{1}: tallennetta ei ole", "{1}: no such recording"},
    {"{1} on {2} eikä siis tallenne", "{1} is {2}, not a recording"},
    {"{1}: tiedostoa ei voi lukea", "{1}: cannot be read"},
    {"{1}: suurempi kuin yksikään tallenne (64 MiB)", "{1}: larger than any recording (64 MiB)"},
    {"{1}, rivi {2}: {3}; ei toisteta", "{1}, line {2}: {3}; not replayed"},
    {"peliä ei tallenneta", "not recording"},
    {"tekstilokia {1} ei voi kirjoittaa", "cannot write the transcript {1}"},
    {"tallennetta {1} ei voi kirjoittaa", "cannot write the recording {1}"},
    {"tekstilokia {1} ei voitu kirjoittaa kokonaan", "the transcript {1} could not be written whole"},
    {"tallennetta {1} ei voitu kirjoittaa kokonaan", "the recording {1} could not be written whole"},
    {"asciicastia {1} ei voi kirjoittaa", "cannot write the asciicast {1}"},
    {"asciicastia {1} ei voitu kirjoittaa kokonaan", "the asciicast {1} could not be written whole"},
    {"{1} on jo toisen vorkan kirjoitettavana, joten siihen ei kirjoiteta",
     "{1} is being written by another vorka already, so it is not written"},
    {"{1} on jo olemassa eikä ole tallenne, joten sitä ei korvata",
     "{1} exists and is not a recording; not overwritten"},
    {"{1} on jo toisen pelin tallennettavana, joten tätä peliä ei tallenneta",
     "{1} is being recorded by another game already, so this game is not recorded"},
    {"{1} on myös toisen nimen takana (kova linkki), joten siihen ei kirjoiteta",
     "{1} is also reached by another name (a hard link), so it is not written"},
    {"{1} on {2} eikä tavallinen tiedosto, joten se ei kelpaa tallenteeksi",
     "the recording {1} is {2}, not a regular file"},
    {"{1} on tallennettu VORKAn versiolla {2}, tämä on {3}, joten toisto voi poiketa tallenteesta",
     "{1} was recorded by VORKA {2}, this is {3}; the replay may differ from the recording"},
    {"tallenteesta jää pois", "left out of the recording"},
    {"{1} on {2} eikä tavallinen tiedosto", "{1} is {2}"},
    {"tiedostoa {1} ei voi lukea tai se on suurempi kuin 1 MiB", "{1} cannot be read or is larger than 1 MiB"},
    {"kansion {1} sisältöä ei voi lukea", "cannot list the folder {1}"},
    {"{1} toistuu kuten tallennettiin: {2} odotusta, {3} ruutua, paluuarvo {4}",
     "{1} replays as recorded: {2} waits, {3} screens, exit status {4}"},
    {"kansion {1} tallennukset ja ennätys tekisivät tallenteesta {2} MiB:n jo ennen ensimmäistä näppäintä, ja "
     "toisto lukee enintään {3} MiB:n tallenteen (pelille jätetään {4} MiB); siirrä osa tallennuksista muualle",
     "the saves and the best score in {1} would make the recording {2} MiB before the first key, and a replay "
     "reads a recording of at most {3} MiB (room is kept for the game's {4} MiB); move some of the saves elsewhere"},
    {"toisto keskeytyi: {1}, {2}; ei toisteta pidemmälle", "the replay was stopped: {1}, {2}; not replayed further"},
    // What is wrong with a recording, after the line it is wrong on. The
    // words of the file format (game, clock, lang, data, file, events, x,
    // end) stay as the file writes them.
    {"rivi {1}: {2}", "line {1}: {2}"},
    {"tallenne loppuu liian aikaisin: {1}", "the recording ends too early: {1}"},
    {"tallenne katkeaa tähän (sen viimeinen rivi ei ole kokonainen): {1}",
     "the recording is cut off here (its last line is not whole): {1}"},
    {"ensimmäinen rivi puuttuu", "no first line"},
    {"pelin versio puuttuu", "the game version"},
    {"alun kello puuttuu", "the start clock"},
    {"events-rivi puuttuu", "the 'events' line"},
    {"tiedoston {1} tavut puuttuvat", "the bytes of {1}"},
    {"end-rivi puuttuu, eli peliä ei tallennettu loppuun", "the 'end' line; it was not recorded to the end"},
    {"yli {1} tavun rivi ei ole tallenteen rivi", "a line longer than {1} bytes is no line of a recording"},
    {"tallennetta ei voitu lukea tästä kohdasta", "the recording could not be read here"},
    {"odotettiin x:ää ja enintään 64 tavua tiedostoa {1} heksadesimaaleina",
     "expected 'x' and up to 64 bytes of {1} in hex"},
    {"tämä ei ole heksadesimaalinen tavu", "not a hexadecimal byte"},
    {"tiedoston {1} tavut eivät vastaa tiivistettään", "the bytes of {1} do not match their digest"},
    {"tämä ei ole VORKAn tallenne (se ei ala sanalla {1})", "this is not a VORKA recording (it does not begin with {1})"},
    {"tallennemuodon version on oltava luku", "the format version must be a number"},
    {"tallenne on muotoa {1}, ja tämä vorka lukee muotoa {2}", "a recording of format {1}; this vorka reads format {2}"},
    {"odotettiin sanaa game ja tallentaneen pelin versiota", "expected 'game' and the version that recorded"},
    {"odotettiin sanaa clock ja alun aikaa mikrosekunteina keskiyöstä",
     "expected 'clock' and the microseconds since midnight at the start"},
    {"odotettiin sanaa lang ja koodia {1}", "expected 'lang' and {1}"},
    {"data-rivin on nimettävä tiedosto", "a data line names a file"},
    {"{1} ei ole mikään pelin datatiedostoista (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB)",
     "{1} is none of the game's data files (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB)"},
    {"tallenne nimeää tiedoston {1} kahdesti", "the recording names {1} twice"},
    {"data-rivillä on oltava koko ja tiiviste tai sana missing",
     "a data line gives the size and the digest, or 'missing'"},
    {"tallenteen mukana kulkeva datatiedosto saa olla enintään 4 MiB", "a carried data file is at most 4 MiB"},
    {"file-rivillä on oltava nimi, koko ja tiiviste", "a file line gives a name, the size and the digest"},
    {"{1} ei ole tallennettu peli (NIMI.VSF) eikä ennätys (TOPONE.DAT)",
     "{1} is no saved game (NAME.VSF) nor the best score (TOPONE.DAT)"},
    {"tallenteen mukana kulkeva tiedosto saa olla enintään 1 MiB", "a kept file is at most 1 MiB"},
    {"odotettiin data- tai file-riviä tai events-riviä", "expected a 'data' or 'file' line, or 'events'"},
    {"odotettiin sanaa end, paluuarvoa, odotusten määrää ja tiivistettä",
     "expected 'end', the exit status, the number of waits and a digest"},
    {"end-rivin mukaan odotuksia on {1}, riveillä niitä on {2}", "the end line counts {1} waits, the lines hold {2}"},
    {"tallenne on vioittunut: sen rivit eivät vastaa end-rivin tiivistettä",
     "the recording is damaged: its lines do not match the digest of the end line"},
    {"end-rivin jälkeen ei saa olla mitään", "nothing may follow the end line"},
    {"kellon askeleet ovat yhteensä yli sata päivää", "the clock steps add up to more than a hundred days"},
    {"odotuksia on yhteensä yli {1}, enemmän kuin yhdessäkään pelissä",
     "the waits add up to more than {1}, more than any game holds"},
    {"kellon askeleen on oltava kokonainen määrä mikrosekunteja", "a clock step must be a whole number of microseconds"},
    {"ruudun tiivisteen on oltava 16 heksadesimaalinumeroa", "a screen digest must be 16 hexadecimal digits"},
    {"odotuksessa on ylimääräinen '{1}'", "unexpected '{1}' in a wait"},
    {"odotusten jakson on oltava vähintään 1 odotus", "a run of waits must count 1 or more"},
    {"näppäinodotuksen on nimettävä näppäimensä", "a key wait names its key"},
    {"näppäin on 1-16 tavua", "a key is 1 to 16 bytes"},
    {"lopetuksen on nimettävä paluuarvonsa", "a quit names its exit status"},
    {"paluuarvo on 0-255", "an exit status is 0 to 255"},
    {"'{1}' ei ole odotuksen laji (n, k, q) eikä end-rivi", "'{1}' is no kind of wait (n, k, q) nor the end line"},
    {"{1} (tallenne muuttui toiston aikana)", "{1} (the recording changed while it was replayed)"},
    {"{1}, rivi {2}: {3} (tallenne muuttui lukemisen aikana); ei toisteta",
     "{1}, line {2}: {3} (the recording changed while it was read); not replayed"},
    {"{1}: tiedostoa ei voi lukea uudelleen", "{1}: cannot be read again"},
    // The data a replay plays on, and its folder.
    {"tallenteesta ei käy ilmi, millä tiedostolla {1} se tallennettiin, joten sitä ei voi tarkistaa; ei toisteta",
     "the recording does not say which {1} it was recorded with, so it cannot be checked; not replayed"},
    {"tallenne tehtiin ilman tiedostoa {1}, jota ilman yksikään peli ei ala; ei toisteta",
     "the recording was made without {1}, which no game starts without; not replayed"},
    {"tallenne tarvitsee datatiedoston {1}, jota ei ole täällä; ei toisteta",
     "the recording needs the data file {1}, which is not here; not replayed"},
    {"datatiedostoa {1} ei voi lukea", "cannot read the data file {1}"},
    {"datatiedosto {1} ei ole se, jolla peli tallennettiin ({2} tavua, tiiviste {3}; tallennettu: {4} tavua, "
     "tiiviste {5}). Samat syötteet eivät näyttäisi samaa peliä; ei toisteta",
     "the data file {1} is not the one the game was recorded with ({2} bytes, digest {3}; recorded: {4} bytes, "
     "digest {5}). The same inputs would not show the same game; not replayed"},
    {"nykyistä kansiota ei saada selville: {1}", "cannot tell the current folder: {1}"},
    {"väliaikaisten tiedostojen kansiota ei löydy", "cannot find a folder for temporary files"},
    {"toistolle ei voi tehdä väliaikaista kansiota", "cannot make a temporary folder for the replay"},
    {"{1} ei ole tyhjä kansio; toisto pelataan omassa kansiossaan",
     "{1} is not an empty folder; a replay plays in a folder of its own"},
    {"kansiota {1} ei voi tehdä: {2}", "cannot make the folder {1}: {2}"},
    {"tiedostoa {1} ei voi kirjoittaa toiston kansioon", "cannot write {1} into the replay's folder"},
    {"datatiedosto {1} muuttui, kun toistoa valmisteltiin", "the data file {1} changed while the replay was made ready"},
    {"toiston kansioon {1} ei voi siirtyä", "cannot enter the replay's folder {1}"},
    {"rivi {1}: yli {2} peräkkäistä odotusta ei tuo mitään eikä siirrä kelloa; yksikään peli ei odota niin",
     "line {1}: more than {2} waits in a row bring nothing and leave the clock where it was; no game waits so"},
    // Where --check finds that a replay took another course; the screens as text.
    {"peli odottaa vielä kerran (odotus {1}), vaikka tallenne on loppunut; sen ruutu:\n{2}",
     "the game waits once more (wait {1}) where the recording has ended; its screen:\n{2}"},
    {"ruudut eroavat odotuksessa {1} (tallenteen rivi {2}, pelin kello {3}): tallenteessa oli {4}, tässä toistossa on "
     "{5}.\n",
     "the screens differ at wait {1} (line {2} of the recording, game clock {3}): the recording showed {4}, this replay "
     "shows {5}.\n"},
    {"Näppäimet juuri ennen (vanhin ensin): {1}\n", "The keys just before (oldest first): {1}\n"},
    {"Viimeinen ruutu, joka oli kummassakin (odotus {1}):\n{2}", "The last screen both showed (wait {1}):\n{2}"},
    {"Tässä toistossa sama ruutu on yhä odotuksessa {1}, jossa tallenteen ruutu oli jo vaihtunut.\n",
     "This replay still shows that screen at wait {1}, where the recording's had changed.\n"},
    {"Tämän toiston ruutu odotuksessa {1}:\n{2}", "The screen of this replay at wait {1}:\n{2}"},
    {"toisto pysäytettiin odotuksessa {1}", "the replay was stopped at wait {1}"},
    {"peli päättyi (paluuarvo {1}) odotuksen {2} jälkeen, vaikka tallenne jatkuu (rivi {3}); sen viimeinen ruutu:\n{4}",
     "the game ended (exit status {1}) after wait {2}, where the recording goes on (line {3}); its last screen:\n{4}"},
    {"peli päättyi paluuarvoon {1}, tallenne paluuarvoon {2}", "the game ended with exit status {1}, the recording with {2}"},

    {"tarkistuksen tulosta ei voitu kirjoittaa", "the check's report could not be written"},
    // The screen script's fatal error, on the way out.
    {"tiedostoa ei voi lukea (nimiö {1})", "the file cannot be read, label {1}"},
    {"nimiö {1} puuttuu", "the label {1} is missing"},
    // --help: the usage's lead, what the game is, each option's lines (the
    // later ones indented under the first), the exit statuses, an example,
    // where the files are.
    {"Käyttö: ", "Usage:  "},
    {"VORKA, tekstiseikkailu 80×25 merkin väripäätteelle (käytä UTF-8-merkistöä).",
     "VORKA, a Finnish text adventure for an 80x25 colour terminal (use a UTF-8\n"
     "locale)."},
    {"pelaa omassa ikkunassa VGA-fontilla ja -väreillä (tarvitsee\n"
     "SDL2:lla käännetyn pelin ja Debianin fonts-pc:n)",
     "play in a window of its own: the VGA font and colours\n"
     "(needs a build with SDL2 and Debian's fonts-pc)"},
    {"pelaa tavallisina tekstiriveinä ruudunlukijalla, pistenäytöllä\n"
     "tai putken läpi: ruudun uusi teksti kirjoitetaan joka kehotteella\n"
     "ja yksi rivi vastaa siihen (tyhjä rivi on Enter; <ylös> <alas>\n"
     "<vasen> <oikea> <esc> tarkoittavat samannimisiä näppäimiä); kuvat\n"
     "ovat [kuva], piippaus [piippaus]; syötteen loppu lopettaa pelin\n"
     "tallentamatta",
     "play by lines of plain text, for a screen reader, a braille\n"
     "display or a pipe: what is new on the screen is written at\n"
     "each prompt, one input line answers it (an empty line is\n"
     "Enter; <up> <down> <left> <right> <esc> are those keys);\n"
     "pictures are [picture], the beep [beep] ([kuva] and\n"
     "[piippaus] in Finnish); the end of the input ends the game\n"
     "without saving"},
    {"lisää pelatessa tiedostoon FILE teksti, jonka\n"
     "plain-tila näyttäisi, ja kaikki, mitä kirjoitat, millä tahansa\n"
     "käyttöliittymällä",
     "append to FILE the text --plain would show and\n"
     "what you typed, as you play, with any of the frontends"},
    {"pelin kieli: fi suomi, en englanti; ilman valitsinta\n"
     "kieli on englanti, kun LANGUAGE, LC_ALL, LC_MESSAGES tai LANG\n"
     "(ensimmäinen asetettu) alkaa en:llä, muuten suomi",
     "the game's language: fi Finnish, en English; without it\n"
     "the game is in English when the first of LANGUAGE, LC_ALL,\n"
     "LC_MESSAGES and LANG that is set starts with en, else Finnish"},
    {"ei ääniä (ei kaiuttimen ääniä eikä päätteen kelloa)", "no sound (no speaker tones, no terminal bell)"},
    {"pelaa tavalliseen tapaan ja kirjoita tiedostoon FILE\n"
     "kaikki, mitä saman pelin toistaminen tarvitsee",
     "play as usual and write everything needed to play the\n"
     "game again exactly into FILE (a text file, described in\n"
     "{1}/recording-format.md,\n"
     "in the sources doc/recording-format.md)"},
    {"myös datatiedostot tallenteeseen, jotta sen voi toistaa\n"
     "millä tahansa datalla (testit käyttävät tätä)",
     "with --record: keep the data files in the recording too,\n"
     "so that it replays on any data (tests use this)"},
    {"toista tallenne niin nopeasti kuin mahdollista; toiston\n"
     "tallennukset menevät väliaikaiseen kansioon, ei omiesi päälle",
     "play a recording back, as fast as it can; the replay's\n"
     "saves go to a temporary folder, never over yours"},
    {"toista N-kertaisella vauhdilla (1: kuten pelattiin)", "replay at N times the recorded pace (1: as played)"},
    {"toista kansiossa DIR (tyhjä tai uusi) ja säilytä sen\n"
     "tiedostot",
     "replay in DIR (empty or new) and keep its files"},
    {"toistossa: ei näyttöä; vertaa jokaista ruutua tallenteen\n"
     "ruutuun ja kerro ensimmäinen eroava (paluuarvo 1)",
     "with --replay: no screen; compare every screen with the\n"
     "recording's, report the first that differs (exit status 1)"},
    {"toistossa: kirjoita toisto tiedostoon FILE asciicast-\n"
     "muodossa (asciinema ja muut soittimet), ilman näyttöä,\n"
     "tallennetuin ajoin (--replay-speed N: N-kertaisella vauhdilla)",
     "with --replay: write the replay into FILE as an asciicast\n"
     "(asciinema and other players), without a screen, at the\n"
     "recorded times (--replay-speed N: at N times the pace)"},
    {"tämä ohje", "this text"},
    {"versio", "the version"},
    {"Paluuarvo: 0 peli päättyi jollakin omista tavoistaan; 1 kuvankatselin\n"
     "pysähtyi (STOP) tai toisto erosi tallenteesta; 2 MAIN.DAT puuttuu,\n"
     "tallenne hylättiin tai valitsin on tuntematon; 3 MAIN.DAT menetti osan pelin\n"
     "aikana (peli tallennetaan ensin); 70 peli ei voi toimia tässä (ei\n"
     "käyttökelpoista päätettä tai ikkunaa, tai sisäinen virhe); 74 tekstilokia\n"
     "tai tallennetta ei voitu kirjoittaa kokonaan (levy täynnä); 128+N signaali\n"
     "N lopetti pelin (130 myös Ctrl-C:llä, 129 kun pääte suljettiin).",
     "Exit status: 0 the game ended in one of its own ways; 1 the picture viewer\n"
     "stopped (STOP), or --check found the replay differs; 2 MAIN.DAT is\n"
     "missing, a recording is refused, or an unknown option; 3 MAIN.DAT lost a\n"
     "section during the game (the game is saved first); 70 the game cannot run\n"
     "here (no usable terminal or window, or an internal error); 74 the\n"
     "transcript or the recording could not be written whole (a full disk);\n"
     "128+N ended by signal N (130 also for Ctrl-C, 129 when the terminal closed)."},
    {"Esimerkki", "Example"},
    {"Tiedostot: peli lukee datansa (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB)\n"
     "ensimmäisestä näistä kansioista, jossa MAIN.DAT on: nykyinen kansio,\n"
     "ohjelman kansio, share/games/vorka ohjelman kansion vieressä (asennettu\n"
     "peli). Tallennetut pelit (<Nimi>.VSF) ja ovipelin ennätys (TOPONE.DAT)\n"
     "menevät datan viereen, asennetulla pelillä kansioon $XDG_DATA_HOME/vorka\n"
     "(~/.local/share/vorka); nykyisen kansion tallennukset voi yhä avata.",
     "Files: the game reads its data (MAIN.DAT, VSTRA-1.DAT, VSTRA-1.TAB) from the\n"
     "first of these folders that holds MAIN.DAT: the current folder, the\n"
     "binary's folder, share/games/vorka beside the binary's folder (an\n"
     "installation). Saved games (<Name>.VSF) and the door game's best score\n"
     "(TOPONE.DAT) go beside the data, or for an installed game to\n"
     "$XDG_DATA_HOME/vorka (~/.local/share/vorka); saves in the current folder\n"
     "are still loaded."},
};

// Each language's name in every language, in the order of the list:
// "--lang: fi (suomi) tai en (englanti)".
inline constexpr CatalogueEntry kLanguageNames[] = {
    {"suomi", "Finnish"},
    {"englanti", "English"},
};

}  // namespace vorka
