// The screen as a reader hears it: lines of plain text, each new text once.
//
// The plain-text frontend, the transcript and the web page's reading all
// read the screen through ScreenText, so they always say the same thing. A
// row is read as a line of UTF-8 without its trailing blanks. A row drawn
// mostly of block characters is part of a picture and is not spelt out: a
// picture that appears is heard as one mark (the game's logo as its name),
// and the words drawn inside it (signs, a notice board, labels, boxes
// standing on it) follow the mark as its caption; a picture with words that
// was heard before in the game is its mark of that alone, until the reader's
// key reads the screen again (ReadAgain). Smileys, waves and stick figures
// drawn with signs are left out, and a word the line's end cut in two is
// joined. The lines of a frame are dropped and the letters inside it are read
// as they stand, so a framed menu reads as its items, each with its price,
// and a menu that changed is read whole. Where frames and blocks
// stand side by side, each box and each block of text is read whole, top
// to bottom, before the next, in reading order; marks between words without
// a letter (a loudspeaker's waves) are not said, and a heading spaced out
// letter by letter is read as its words. Between two readings only what
// changed is said: rows that the console scrolled up are known as old and
// every row written anew is said, repeated or not; the row where the cursor
// sits comes last, and at a prompt that row is left without a line break,
// as it stands on the screen, and the same question in the rows above it is
// not said twice. A row that moves in its place (a clock, reels, a bar) can
// be held back while the game runs, so that it is heard where it stops. At a
// key wait the reader hears a cue of its own. The marks (reader_words.hpp)
// are in the game's language.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/language.hpp"
#include "devices/lines/reader_words.hpp"
#include "screen/device.hpp"

namespace vorka {

// A piece of text on a row: the columns [from, to) it covers and its words.
struct RowPiece {
    int from = 0;
    int to = 0;
    std::string text;  // UTF-8
    bool inside = false;  // marks of a frame or a picture on both sides of it
    friend bool operator==(const RowPiece&, const RowPiece&) = default;
};

// How one row of cells reads.
struct RowReading {
    enum class Kind {
        Blank,    // nothing on it
        Text,     // words: `text` holds them
        Frame,    // only the lines of a frame
        Picture,  // mostly block graphics (words in it or beside it are its pieces)
    };
    Kind kind = Kind::Blank;
    std::string text;      // UTF-8, without trailing blanks; empty unless Text
    bool picture = false;  // part of a picture (words beside or inside it may be Text)
    std::vector<RowPiece> pieces;  // the text's pieces, each box's or block's own
    bool boxed = false;    // words between a frame's lines only (a menu's row)
    friend bool operator==(const RowReading&, const RowReading&) = default;
};

// Reads one row (normally 80 cells).
RowReading ReadRow(std::span<const Cell> row);

// What tells one picture from another: its characters in rows [firstRow,
// lastRow] of a screen of 80-cell rows, from its leftmost column on.
std::uint32_t PictureFingerprint(std::span<const Cell> cells, int firstRow, int lastRow);

// A whole screen of rows*80 cells as one line a row: a text row as its
// words, a picture row as the mark, frame and blank rows as empty lines.
// For printing a screen, such as the one where two runs of a game differ.
std::vector<std::string> ScreenLines(std::span<const Cell> cells, int rows, Language language = kOriginalLanguage);

// Follows the screen from one reading to the next and says what is new.
// Every function that returns text gives UTF-8 to append to the reader's
// stream as it is; none of it holds a control character but the line break.
class ScreenText {
public:
    // The marks are said in the game's language.
    explicit ScreenText(Language language = kOriginalLanguage) : language_(language) {}
    Language Speaks() const { return language_; }
    const ReaderWords& Words() const { return ReaderWordsOf(language_); }

    // The screen as it is now (the cells are copied).
    void Show(const Frame& frame);
    // True when the screen changed since the last reading.
    bool Changed() const { return changed_; }
    // True when showing `next` would take away text that was not yet said:
    // a row cleared, or overwritten with other words. A row that keeps its
    // first letters (a counter, a clock) only changes its value, and the
    // values in between need not be heard.
    bool WouldLose(const Frame& next) const;

    // What changed since the last reading, in screen order, the cursor's row
    // last. At a prompt that row is always said (again, when nothing else
    // changed since the player's last answer) and is left open, without a
    // line break; otherwise it is left open only when it changed. With
    // `hold`, rows that are moving (see HasNews) are kept for later.
    std::string TakeChanges(bool prompt, bool hold = false);

    // True when the screen holds words not yet said other than rows that
    // move in their place: a row whose letters stay while its digits or its
    // bar change (a clock, a counter, the reels, a download's bar) is an
    // animation, heard as it ends, not as it runs.
    bool HasNews() const;

    // The whole screen said again as if it were new, pictures read before
    // with their words (the reader's key for it, <lue>), the prompt last.
    std::string ReadAgain();

    // The cells as the reader knows them now (rows * 80).
    std::span<const Cell> Cells() const { return cells_; }

    // The player answered the prompt with `typed` (UTF-8, as the reader's
    // stream should show it); `echo` is what the game will write at the
    // cursor for it (code page 437, empty for a key), so that it is not said
    // again. Returns the answer and the line break that closes the prompt.
    std::string Answered(std::string_view typed, std::string_view echo);
    // The same for an answer the screen already shows where the cursor's row
    // is (a line typed key by key into a terminal or a window).
    std::string AnsweredOnScreen(std::string_view typed);

    // A wait for one key: what changed (as at a prompt) and then the cue,
    // left open for the answer. Nothing when the same wait goes on.
    std::string KeyWait();

    // A line of its own, such as the beep's mark, after the open line.
    std::string Note(std::string_view words);

    // The last changes and the open line closed: the end of the game.
    std::string Finish();

private:
    // A picture as it was said: its rows, what tells it from another, and
    // the words inside it.
    struct HeardPicture {
        int top = 0;
        int bottom = 0;
        std::uint32_t print = 0;
        std::string caption;
    };

    std::string CloseLine();
    std::string CursorRowText() const;
    RowReading Reading(int row) const;

    Language language_;
    std::vector<Cell> cells_;
    int rows_ = kTextRows;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    bool graphics_ = false;
    bool pictureDue_ = false;  // the graphics screen appeared since the last reading
    bool changed_ = false;

    std::vector<RowReading> heard_;  // every row as the reader knows it
    std::vector<bool> moving_;       // rows that changed in their place since they were said
    std::vector<HeardPicture> pictures_;  // the pictures on the screen as last said
    std::vector<std::uint32_t> seen_;     // pictures with words said before in this game
    bool hinted_ = false;                 // the key that reads them again was named
    bool open_ = false;              // the last line said has no line break yet
    int openRow_ = -1;               // ... and it is this row (-1: the key cue, or a row gone)
    std::string openText_;           // what was said for it
    bool cueOpen_ = false;           // the open line is the key cue
};

}  // namespace vorka
