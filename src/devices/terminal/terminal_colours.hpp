// The sixteen DOS colours on whatever colours the terminal has.
//
// A terminal offers one of a few colour models: none at all (reverse video
// for a background), eight colours with bold for the bright ones, sixteen,
// the xterm 256, colours it lets us redefine, or any colour by its red, green
// and blue (direct colour). With eight or sixteen the standard palette maps to
// the terminal's own colours. With 256 it maps to the nearest of the cube and
// the grey ramp, since the terminal's first sixteen are its own (xterm's
// colour 3 is olive, not the VGA brown); with direct colour it is exact. A
// palette entry the game changed is put into a redefined terminal colour
// kRedefinedBase + c where that is allowed (and given back on exit, since the
// change outlives the program), else shown by the nearest colour there is.
// Colour pairs are made as the screen needs them.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

namespace vorka::tty {

enum class ColourModel { Mono, Eight, Sixteen, Xterm256, Redefine, Direct };

// The first of the sixteen terminal colours redefined for changed palette
// entries: clear of every xterm-256 colour that is nearest to a VGA colour,
// so that a redefinition never recolours a colour left standard.
inline constexpr int kRedefinedBase = 40;

// A terminal colour number, and whether bold has to stand in for brightness.
struct TermColour {
    int colour = 7;
    bool bold = false;
    friend bool operator==(const TermColour&, const TermColour&) = default;
};

// The terminal colour that shows DOS colour c while its palette entry holds
// the EGA value ega, as far as the model can without redefining a colour.
TermColour MapColour(int c, std::uint8_t ega, ColourModel model);

// The colours set up in the terminal: its model, the redefined entries and
// the colour pairs.
class TerminalColours {
public:
    TerminalColours();

    // Starts the terminal's colours (once it is taken over) and picks the model.
    void Start();
    ColourModel Model() const { return model_; }

    // The terminal colours of the sixteen palette entries, redefining
    // terminal colours where the model allows.
    std::array<TermColour, 16> MapPalette(const std::array<std::uint8_t, 16>& egaValues);

    // Gives the redefined terminal colours their usual values back.
    void ResetRedefinedColours();

    // The colour pair of fg on bg, made when first asked for; pair 0 (grey
    // on black, as the terminal shows colours 7 and 0) for those colours and
    // when the terminal has no pair left.
    int PairFor(int fg, int bg);
    bool PairsRanOut() const { return pairsRanOut_; }

    // Forgets every pair and lets redraw make the ones its screen needs.
    // Should even those be too many, the screen keeps pair 0 for the rest:
    // redrawing again would not help.
    template <class Redraw>
    void StartPairsOver(Redraw redraw) {
        pairs_.clear();
        nextPair_ = 1;
        redraw();
        pairsRanOut_ = false;
    }

private:
    ColourModel model_ = ColourModel::Mono;
    std::array<int, 16> redefined_{};  // the EGA value put into entry kRedefinedBase + c, or -1
    std::unordered_map<std::int64_t, int> pairs_;
    int nextPair_ = 1;
    int defaultFg_ = 7;  // pair 0's colours
    int defaultBg_ = 0;
    bool pairsRanOut_ = false;
};

}  // namespace vorka::tty
