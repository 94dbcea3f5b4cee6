// The message catalogue: every text the game writes on its screens from the
// code, a row per text and a column per language, in the order of the list
// in base/language.hpp: {"Finnish", "English"}. The Finnish is the key,
// exactly as the Finnish screen shows it (trailing blanks included); each
// other column is what that language's screen shows in its place. The
// longer texts, menus and pictures live in the data files of each language,
// not here.
//
// Where a line sits in a frame or under a column, every language keeps the
// Finnish line's columns. "Redo from start" is the same in all and is not
// here. Included by base/messages.hpp only.
#pragma once

namespace vorka {

// Many rows are pieces of a sentence, so check a changed piece with its neighbours: "You died
// because " and "you had caught AIDS" must still read as one, blanks at the joins included.
// "Tiedosto ", "Tiedostoa " and "Tiedostosta " are separate keys because Finnish inflects the
// word, though English has "The file " for each. The part names are padded to one width:
// "Ruuvimeisseli" with 4 blanks and "Screwdriver" with 6 both fill 17 columns. The letters offered
// in prompts such as <k/e> and <y/n> must agree with the rows "K" and "E". Codes the player has to
// type, such as 7402, are the same in both columns.
inline constexpr CatalogueEntry kCatalogue[] = {
    // City trips: the bus, Vantaa, the betting hall, Helsinki, selling.
    {"Valitse lippu(0, 1-10):", "Pick a ticket (0, 1-10):"},
    {"Voitit", "You won"},
    {"Et voittanut", "No luck"},
    {"Täyspotti", "Jackpot"},
    {"2/3 Potti", "2/3 Pot"},
    {"1/3 Potti", "1/3 Pot"},
    {"Ei voittoa", "No win"},
    {"Sinulla ei ole rahaa!", "You've got no money!"},
    {"Anna panos(1-", "Your stake (1-"},
    {"Nimi      Panos     Voitot     Viimeinen voitto", "Name      Stake     Winnings        Last payout"},
    {"Viimeisin tapahtuma:", "Latest result:"},
    {"Mitä pelaat", "What are you playing"},
    {"Dösäri", "The bus"},
    {"Minnepäin olet sitten menossa", "Where are you headed, then"},
    {"Mitä haluut", "What d'you want"},
    {"Saat 10 diskettiä", "You get 10 floppies"},
    {"Ei tipu luottoa!", "No credit, mate!"},
    {"Saat CD-ROM pelin: Osku Oravan Seikkailut", "You get a CD-ROM game: The Adventures of Osku the Squirrel"},
    {"Hanki rahaa, pummi!", "Get some cash, you tramp!"},
    {"Meillä ois hieman hepoa jos kiinnostaa. Hinta 100mk", "Got a bit of smack if you're interested. 100 mk"},
    {"Haluatko<k/e>", "Want it<y/n>"},
    {"Käytätkö nyt vai myöhemmin<k/e>", "Use it right now<y/n>"},
    {"Tässä sulle paketti huumetta", "Here's your packet of gear"},
    {"HÄIVY!", "GET LOST!"},
    {"Ei sitte", "Suit yourself"},
    {"Sinut ryöstettiin! Menetit 10% rahoistasi!", "You got mugged! You lost 10% of your money!"},
    {"Rautatieasema", "Railway station"},
    {"Minne menet", "Where are you going"},
    {"Joo, tuota, mikä se on?", "Yeah, erm... what's that?"},
    {"Hampurilainen maksaa 10mk", "A burger costs 10 mk"},
    {"Haluutsä hampurilaisen<k/e>", "Fancy a burger<y/n>"},
    {"Vain maksukykyisille", "Paying customers only"},
    {"ULOS!", "OUT!"},
    {"Se maksaa 20mk", "That'll be 20 mk"},
    {"Haluutko maksaa<k/e>", "You paying<y/n>"},
    {"Rakennusjärjestys", "Build order"},
    {"1 Avaat ruuvimeisselillä kahvinkeittimen", "1 Open the coffee maker with the Phillips screwdriver"},
    {"2 Katkaiset johdot sisältä veitsellä", "2 Cut the wires inside with the knife"},
    {"3 Liität johtosi kahvinkeittimeen", "3 Hook your wires up to the coffee maker"},
    {"4 Asetat ruudin johtoihin ja laitat kahvinkeittimen taakse", "4 Pack the powder round the wires, behind the coffee maker"},
    {"5 Katkaiset tussin veitsellä ja laitat sen pystyyn ruutiin", "5 Cut the marker with the knife and stand it in the powder"},
    {"6 Laitat sulakkeen kahvinkeittimen sulakkeen tilalle", "6 Swap the coffee maker's fuse for your 10 A one"},
    {"7 Suljet kahvinkeittimen", "7 Close the coffee maker"},
    {"Siinä", "There you go"},
    {"Ei sitten", "Fine, then"},
    {"tulet takaisin kadulta löytämättä tällä kertaa ketään", "You come back from the street: nobody about this time"},
    {"Yritä uudelleen jos haluat(täällä on joku)...", "Try again if you like (sometimes someone's there)..."},
    {"Psykoterroristi", "The Psychoterrorist"},
    {"Hanki hepoa(heroiinia) niin saat!", "Bring me smack (heroin) and it's yours!"},
    {"Tässä on sulle kilo N235 ruutia!", "Here's a kilo of N235 powder for you!"},
    {"Mihin menet", "Where to"},
    {"1 Disketit         1 mk/kpl", "1 Floppies         1 mk each"},
    {"Myyt Diskettisi ja saat", "You sell your floppies and get"},
    {"2 Meisselit       10 mk/kpl", "2 Screwdrivers    10 mk each"},
    {"Myyt meisselin ja saat", "You sell the screwdriver and get"},
    {"3 Ruuti           90 mk/kg", "3 Gunpowder       90 mk/kg"},
    {"Myyt ruudin ja saat", "You sell the powder and get"},
    {"4 Huumeet         90 mk/paketti", "4 Drugs           90 mk/packet"},
    {"Myyt huumeet ja saat", "You sell the drugs and get"},
    {"5 Kortsut          5 mk/kpl", "5 Condoms          5 mk each"},
    {"Myyt kortsut ja saat", "You sell the condoms and get"},
    {"6 Sulakkeet        5 mk/kpl", "6 Fuses            5 mk each"},
    {"Myyt sulakkeen ja saat", "You sell the fuse and get"},
    {"8 Puukot          20 mk/kpl", "8 Sheath knives   20 mk each"},
    {"Myyt puukon ja saat", "You sell the sheath knife and get"},
    {"8 Lelut           20 mk/kpl", "8 Toys            20 mk each"},
    {"Myyt rotan ja saat", "You sell the toy rat and get"},
    {"9 Tupakka         15 mk/aski", "9 Fags            15 mk/pack"},
    {"Myyt tupakan ja saat", "You sell the fags and get"},
    {"10 Veitset          5 mk/kpl", "10 Knives          5 mk each"},
    {"Myyt veitsen ja saat", "You sell the knife and get"},
    {"11 Poistu", "11 Leave"},
    {"Myy tavaroitasi", "Sell your stuff"},
    {"Mitä myyt", "What are you selling"},
    {"Hän antaa sulle tupakka-askin", "She hands you a pack of fags"},
    {"Hän antaa sulle kortin", "She hands you a \"genuine\" key card"},
    {"Hän antaa sulle pussin", "She hands you a plastic bag"},
    {"Hän antaa sulle sarjiksen", "She hands you a comic"},
    {"Hän antaa sulle viinaa", "She hands you some booze"},
    {"Hän antaa sulle kortzupakan", "She hands you a pack of condoms"},
    {"Juot pullon ja näkökenttäsi muuttuu kumman kiemurtelevaksi!", "You down the bottle and the world goes all wobbly!"},
    {"Hoipertelet ulos ja kaadut katuun.(-1 elämä)", "You stagger out and fall flat in the street. (-1 life)"},
    {"Mitä haluut raggari", "What d'you want, sunshine"},
    {"Ei sitten!", "Fine, then!"},
    {"Sulla ei oo rahaa", "You're skint"},
    {"Saat rotan", "You get a toy rat"},
    {"Sinulla on jo rotta!", "You've already got a rat!"},
    {"Sinulla ei ole tarpeeksi rahaa!", "You haven't got enough money!"},
    {"Onnistut ja vapautat eläimet!", "You pull it off and set the animals free!"},
    {"Saat kassasta 30mk", "You grab 30 mk from the till"},
    {"Kauppias nappaa sinut ja boa kuristaa sinusta 1 elämän ulos!", "The shopkeeper grabs you and the boa squeezes 1 life out of you!"},
    {"Näet hyvinhoidettuja eläimiä ja ikkunassa EVR-logon.", "You see well-kept animals and an Animal Liberation Front logo in the window."},
    {"Lemmikkieläinkauppa Faunatar", "Faunatar pet shop"},
    {"1 Osta lelu               40 mk", "1 Buy a toy               40 mk"},
    {"2 Vapauta eläimet(19% tod.näk.)", "2 Free the animals (19% chance)"},
    {"3 Poistu", "3 Leave"},
    {"Mitä teet", "What now"},
    {"Ravintola Red Onion", "Red Onion restaurant"},
    {"Mitä otat", "What'll it be"},
    {"Syöt keittoa ja tunnet olosi paremmaksi.(+1 elämä)", "You eat the soup and feel better. (+1 life)"},
    {"Syöt keittoa, mutta et tunne oloasi paremmaksi", "You eat the soup, but you don't feel any better"},
    {"Liha oli sitkeää ja pahanmakuista.", "The meat was tough and tasted foul."},
    {"Pippuri polttaa suutasi ja juot 3 lasillista vettä. 3mk/lasi", "The pepper burns your mouth and you drink 3 glasses of water. 3 mk a glass"},
    {"Kaadut maahan syötyäsi ja ruumiistasi mätänee 1 elämä...", "You keel over after the meal and 1 life rots away..."},
    {"Punaisten lyhtyjen katu", "Red-light street"},
    {"Kumman otat", "Which one"},
    {"Hanki vähän ikää ensin senkin heittiö(tai henkkarit!)", "Come back when you're older, you little squirt (or bring ID!)"},
    {"Ei ole tarpeeksi rahaa!", "Not enough money!"},
    {"Mitä tehdään", "What's the plan"},
    // The game menu, the inventory, saves, death and the yes/no letters.
    {"olit saanut AIDSin", "you had caught AIDS"},
    {"sinulta loppuivat elämät", "your luck ran out"},
    {"Kuolit koska ", "You died because "},
    {". Sinut haudattiin lähimpään ojaan.", ". They buried you in the nearest ditch."},
    {"Hautajaisiisi osallistuivat pummit, jotka ryöstivät sinut.", "Your funeral was attended by winos, who robbed you."},
    {"Toivottavasti viihdyit ja opit että kaikkea EI kannata kokeilla.", "Hope you had fun and learnt that NOT everything is worth a try."},
    {"Diskettejä,", " floppies,"},
    {"elämää jäljellä", "lives left"},
    {" 1 elämää jäljellä", " 1 life left"},
    {"Sinulla on myös:", "You've also got:"},
    {"Peliä ei voitu tallentaa tiedostoon ", "The game could not be saved to the file "},
    {"Aiempi tallennus on ennallaan.", "Your earlier save is as it was."},
    {"Peli tallennettu nimelle ", "Game saved as "},
    {"Anna etu- tai kutsumanimesi:", "Your first name or nickname:"},
    {"Tiedosto ", "The file "},
    {" on olemassa, mutta sitä ei voitu lukea.", " is there, but it could not be read."},
    {"Peliä ei avattu, eikä tallentaminen korvaa tiedostoa.", "The game was not loaded, and saving will not replace the file."},
    {" (liian lyhyt)", " (too short)"},
    {" on vaurioitunut", " is damaged"},
    {". Peliä ei avattu.", ". The game was not loaded."},
    {"Ruuvimeisseli    ", "Screwdriver      "},
    {"N235 ruutia      ", "N235 powder      "},
    {"Johtoja          ", "Wires            "},
    {"Permanenttitussi ", "Permanent marker "},
    {"Veitsi           ", "Knife            "},
    {"Sulake           ", "Fuse             "},
    {"VORKA -Logo      ", "VORKA logo       "},
    {"Puukko,", " sheath knife,"},
    {"Kortti,", " key card,"},
    // The card that opens nothing (the kiosk's fake, the shop's playing cards):
    // English alone names it apart (the Finnish says "Kortti," for either).
    {"Kortti, väärä,", " card(s),"},
    {"Henkkarit,", " ID papers,"},
    {"Heroiinia,", " heroin,"},
    {"Avain,", " office key,"},
    {"Tupakka,", " fags,"},
    {"Kortsu(ja),", " condom(s),"},
    {"Bussilippu(ja),", " bus ticket(s),"},
    {"Lelurotta,", " toy rat,"},
    {"Loputtomasti oransseja lappuja,", " endless orange slips,"},
    {"Valikko", "Menu"},
    {"1 = Avaa", "1 = Load"},
    {"2 = Talleta", "2 = Save"},
    {"3 = Lopeta", "3 = Quit"},
    {"4 = Tietosi", "4 = Your stuff"},
    {"5 = Palaa", "5 = Back"},
    {"Valintasi:", "Your choice:"},
    {" on", " yes"},
    {" ei ole", " no"},
    {"Peli avattu", "Game loaded"},
    {"K", "Y"},
    {"E", "N"},
    // Start-up and the lobby.
    {"The VORKA jengi of", "The VORKA gang presents"},
    {", tule välittömästi rehtorin kansliaan, loppu.", ", report to the head's office immediately, over."},
    {"Olet aulassa. Minne haluat mennä?", "You're in the entrance hall. Where do you want to go?"},
    {"Minne haluat mennä", "Where do you want to go"},
    {"Lisää kamaa annettu!", "Extra stuff handed out!"},
    // The school rooms and the bomb.
    {"1 Liität omat johtosi kahvinkeittimeen", "1 Hook your own wires up to the coffee maker"},
    {"2 Suljet kahvinkeittimen", "2 Close the coffee maker"},
    {"3 Tarraa VORKA-logo kahvinkeittimen pohjaan", "3 Stick the VORKA logo under the coffee maker"},
    {"4 Katkaiset tussin veitsellä ja laitat sen pystyyn ruutiin", "4 Cut the marker with the knife and stand it in the powder"},
    {"5 Laitat sulakkeen kahvinkeittimen sulakkeen tilalle", "5 Swap the coffee maker's fuse for yours"},
    {"6 Avaat ruuvimeisselillä kahvinkeittimen", "6 Open the coffee maker with the screwdriver"},
    {"7 Asetat ruudin johtoihin ja laitat kahvinkeittimen taakse", "7 Pack the powder round the wires, behind the coffee maker"},
    {"8 Katkaiset kahvinkeittimen johdot veitsellä", "8 Cut the coffee maker's wires with the knife"},
    {"Syötä oikea työjärjestys, esim.12345678:", "Type the right order, e.g. 12345678:"},
    {"Otatko ne<K/E>", "Take them<y/n>"},
    {"Otat avaimen ja veitsen", "You take the key and the knife"},
    {"POMMINOSA: Veitsi", "BOMB PART: Knife"},
    {"Ruokala", "Canteen"},
    {"Hanki kortti!", "Get a key card!"},
    {"Väärä kortti! Vain lukkokortti kelpaa!", "Wrong card! Only the real key card will do!"},
    {"Väärä koodi! Etsi se", "Wrong code! Go and find it!"},
    {"Sorry, kone on kaatunut!", "Sorry, the computer has crashed!"},
    {"ZAP! Menetät sähköiskusta yhden elämän!", "ZAP! The shock costs you one life!"},
    {"Revit koneesta johdot", "You rip the wires out of the computer"},
    {"Saat POMMINOSAN: Johdot", "You get a BOMB PART: Wires"},
    {"Olet tutkinut jo pöydän...", "You've already searched the desk..."},
    {"Sinulla on jo diskettejä", "You've already got floppies"},
    {"ATK-luokka", "Computer room"},
    {"Ei sull oo mitään annettavaakaan...", "You've got nothing to give anyway..."},
    {"1 Huumetta", "1 Smack"},
    {"2 Tupakkaa", "2 Fags"},
    {"3 50 markkaa", "3 50 markka"},
    {"4 EN MITÄÄN!", "4 NOTHING!"},
    {"Mitä annat tiedosta", "What'll you give for the info"},
    {"Annat jengin pomolle hepoa ja tämä sekoaa", "You give the gang boss the smack and he goes nuts"},
    {"ja sanoo että se on #8*3", "and says it's #8*3"},
    {"No hanki sitä!", "Then go and get some!"},
    {"Annat jengin pomolle tupakkaa ja tämä", "You give the gang boss the fags and he"},
    {"sanoo että se on 7402", "says it's 7402"},
    {"No hanki tupakkaa, senkin juntti!", "Go and get some fags, you muppet!"},
    {"Väärää merkkiä, taukki!", "Wrong brand, numpty!"},
    {"Annat jengin pomolle rahaa ja tämä", "You give the gang boss the money and he"},
    {"sanoo että kiitos rahoista!", "says thanks for the cash!"},
    {"Eihän sulla oo edes rahaa!", "You haven't even got any money!"},
    {"No painu sitten HELVETTIIN!", "Then get the HELL out of here!"},
    {"Tässä ois kilo ruutia, hinta 300mk", "Got a kilo of powder here, 300 mk"},
    {"Haluutko<k/e>", "You want it<y/n>"},
    {"Hanki rahat, nilkki!", "Get the cash, you plonker!"},
    {"Luuseri!", "Lightweight!"},
    {"VORKA-jengi", "VORKA gang"},
    {"Koulun koneen salasana on ZH7163", "The school computer's password is ZH7163"},
    {"Haluatko ottaa sulakkeen<k/e>", "Take a fuse<y/n>"},
    {"Kumpi, 10A vai 5A<1 tai 2>", "Which one, 10A or 5A<1 or 2>"},
    {"POMMINOSA:Sulake", "BOMB PART: Fuse"},
    {"Jumppasali", "Gym"},
    {"Anna yhdistelmä:", "Combination:"},
    {"Valitse:", "Choose:"},
    {"Etsi oven avain!", "Find the door key!"},
    {"Kanslia", "Head's office"},
    {"Kassalipas on tyhjä", "The cash box is empty"},
    {"Sinulla ei ole kaikkea tarvittavaa", "You haven't got everything you need"},
    {"Nappaat puukon", "You nick a sheath knife"},
    {"Sinulla on jo puukko", "You've already got a sheath knife"},
    {"Et saa puukkoa, koska maikka vahtii puukkokaappia!", "No knife: the teacher's guarding the knife cabinet!"},
    {"1 Risti, 2 Latta, 3 Vino<1,2,3>:", "1 Phillips, 2 Flat, 3 Bent<1,2,3>:"},
    {"Otat ristipäämeisselin", "You take the Phillips screwdriver"},
    {"Otat lattapäämeisselin", "You take the flat screwdriver"},
    {"Otat erikoismeisselin", "You take the bent screwdriver"},
    {"Et siis haluakaan meisseliä?", "So you don't want a screwdriver after all?"},
    {"Tutkit pöytää ja löydät permanenttitussin", "You search the desk and find a permanent marker"},
    {"POMMINOSA:Permanenttitussi", "BOMB PART: Permanent marker"},
    {"Et löytänyt mitään erikoista pöydältä", "You find nothing special on the desk"},
    {"Teknisen työn luokka", "Woodwork room"},
    // The screen script's fatal error.
    {"Tiedostoa ", "The file "},
    {" ei voi lukea (nimiö ", " cannot be read (label "},
    {"Tiedostosta ", "The file "},
    {" puuttuu nimiö ", " lacks the label "},
    {"Vakava virhe tiedostossa, ohjelman suoritus lopetetaan", "Fatal error in a data file: the program must stop"},
    {"Pelisi on tallennettu", "Your game has been saved"},
    // The shop, the comic, the pictures and the quiz.
    {"veijari Viljo Vilperin uusi seikkailu on ", "That rascal Viljo Vilperi's new adventure: "},
    {"Lahjoja Viljolle", "Gifts for Viljo"},
    {"Hei Veijo", "Hi Veijo"},
    {"Heipä hei BÖRJE", "Hiya BÖRJE"},
    {"Tässä tulikin mieleeni, että et ole lähettänyt ", "That reminds me, you haven't sent me "},
    {"minulle mitään viimeaikoina!!", "anything lately!!"},
    {"MITÄ! Minähän lähetin sinulle", "WHAT! I sent you two hundred"},
    {"kaksisataa markkaa juuri eilen!", "markka only yesterday!"},
    {"Etkä lähettänyt, joten YOU MUST ...", "No, you didn't, so YOU MUST ..."},
    {"Rip  ", "R.I.P "},
    {"The end of Viljo Vilperi", "The End. Viljo Vilperi will return!"},
    {"Kuvatiedostoa VSTRA-1.DAT ei löydy, joten kuvia ei nyt näytetä.", "The picture file VSTRA-1.DAT is missing, so there are no pictures today."},
    {"loppui kesken kuvan", "ended inside picture"},  // STOP: VSTRA-1.DAT ... 3
    {"Pultsarin tietoja...", "The wino's info..."},
    {"Mitä haluut tietää", "What d'you want to know"},
    {"No se on tuota...", "Well, it's, erm..."},
    {"Se on niinku se toi...", "It's like, that thing..."},
    {"Kysymystiedostoa VSTRA-1.TAB ei löydy, eikä pultsari puhu ilman sitä.", "The question file VSTRA-1.TAB is missing and the wino won't talk without it."},
    {"Kysymystiedosto VSTRA-1.TAB on vaurioitunut, eikä pultsari puhu ilman sitä.", "The question file VSTRA-1.TAB is damaged and the wino won't talk without it."},
    {"Vastaus?", "Answer?"},
    {"Sorry, HIK, mutta et osannut!", "Sorry, HIC, but you got it wrong!"},
    {"Sulla ei oo tarpeeksi rahaa!", "Not enough dosh, mate!"},
    {"Maistat karkkeja ja yhtäkkiä kaadut", "You try the sweets and suddenly keel over"},
    {"ja ruumisi kuolee kerran!", "and die. Just the once!"},
    {"Saat kilon ruutia", "You get a kilo of powder"},
    {"Saat askin tupakkaa", "You get a pack of fags"},
    {"Saat sarjiksen", "You get a comic"},
    {"Saat karkit", "You get the sweets"},
    {"Saat lippusi", "You get your tickets"},
    {"Saat pelikortit", "You get the playing cards"},
    {"Saat viinas!", "You get your booze!"},
    {"Masan ostosparatiisi", "Masa's Bargain Heaven"},
    // The school computer, the modem and the door game.
    {"Tässä näppäimet peliin", "Here are the keys for the game"},
    {"- = vähemmän nopeutta ", "- = slower "},
    {"+ = lisää nopeutta ", "+ = faster "},
    {"ohjataan nuolinäppäimistä", "Steer with the arrow keys"},
    {"PARAS PISTEMÄÄRÄ!", "NEW HIGH SCORE!"},
    {"Parasta pistemäärää ei voitu tallentaa tiedostoon ", "The high score could not be saved to the file "},
    {"Haluatko pelata vielä<k/e>", "Play again<y/n>"},
    {"pistettä!", "points!"},
    {"Järjestelmävirhe: A-asemassa ei ole levykettä tai se ei kelpaa", "System error: no disk in drive A, or the disk is no good"},
    {"(Kone on kaatunut ja sähkösuoja samalla!)", "(The computer has crashed, and its shock protection with it!)"},
    {"Älä suorita suoraan, vaan käytä TERM.BAT:ia", "Don't run it directly, use TERM.BAT"},
    {"Ohjelma on jo käynnissä", "The program is already running"},
    {"Turvatasosi ei riitä suorittamaan toimintoa", "Your security level is too low for that"},
    {"Järjestelmävirhe:Ei levykettä asemassa A", "System error: No disk in drive A"},
    {"Järjestelmävirhe:Disketti ei kelpaa asemassa A", "System error: Bad disk in drive A"},
    {"1 Files          2 Download              3 Döörs", "1 Files          2 Download              3 Döörs"},
    {"Menetit yhden disketin DiskKiller IV vuoksi!", "DiskKiller IV ate one of your floppies!"},
    {"Hakemisto ei kelpaa", "Invalid directory"},
    {"Komento tai tiedostonimi ei kelpaa", "Bad command or file name"},
    {"         1 tiedosto(a)         11 111 tavua", "         1 file(s)          11,111 bytes"},
    {"         0 hakemisto(a)       ", "         0 dir(s)       "},
    {"# ### ### tavua vapaana", "#,###,### bytes free"},
    {"HA HA HA HA HA HA! Killer iski!!!!!!!!!", "HA HA HA HA HA HA! Killer strikes!!!!!!!!!"},
    {"Aika: ", "Time: "},
    {"Pisteet: ", "Score: "},
    {"Nopeus: ", "Speed: "},
    {"PARAS: ", "BEST: "},
    {"Entinen:", "Old: "},
    {"Nykyinen:", "New: "},
    {"Aika loppui !", "Time's up!"},
    {"Sait ", "You got"},
    {"KILLER   EXE        11 111  !╓.╒╫.>Φ ╩µ.└%", "KILLER   EXE        11,111  !╓.╒╫.>Φ ╩µ.└%"},
    {"ICE v1.0 (C) 1995 Jäätävät Koodarit", "ICE v1.0 (C) 1995 Brain Freeze Crew"},
};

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
    {"ei voi lukea", "cannot be read"},
    {"--transcript ja {1} osoittavat samaan tiedostoon", "--transcript and {1} name the same file"},
    {"--asciicast ja {1} osoittavat samaan tiedostoon", "--asciicast and {1} name the same file"},
    {"tallennetta ei voi toistaa", "the recording cannot be replayed"},
    {"{1}: tallennetta ei ole", "{1}: no such recording"},
    {"{1} ei ole tavallinen tiedosto eikä siis tallenne", "{1} is {2}, not a recording"},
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
    {"tallenteeksi ei kelpaa {1}", "the recording {1} is {2}, not a regular file"},
    {"{1} on tallennettu VORKAn versiolla {2}, tämä on {3}, joten toisto voi poiketa tallenteesta",
     "{1} was recorded by VORKA {2}, this is {3}; the replay may differ from the recording"},
    {"tallenteesta jää pois", "left out of the recording"},
    {"{1} toistuu kuten tallennettiin: {2} odotusta, {3} ruutua, paluuarvo {4}",
     "{1} replays as recorded: {2} waits, {3} screens, exit status {4}"},
    {"kansion {1} tallennukset ja ennätys tekisivät tallenteesta {2} MiB:n jo ennen ensimmäistä näppäintä, ja "
     "toisto lukee enintään {3} MiB:n tallenteen (pelille jätetään {4} MiB); siirrä osa tallennuksista muualle",
     "the saves and the best score in {1} would make the recording {2} MiB before the first key, and a replay "
     "reads a recording of at most {3} MiB (room is kept for the game's {4} MiB); move some of the saves elsewhere"},
    {"toisto keskeytyi", "the replay was stopped"},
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
