/*
 * Picks the notice's text by the game's language, measuring the cursor's line before pairing the
 * original with the fallback.
 */
#include "screen/notice.hpp"

#include "screen/console.hpp"

namespace vorka {

void WriteNotice(Console& console, const Notice& notice) {
    const Language language = console.GameLanguage();
    const std::string& own = notice.text[Index(language)];
    if (language != kOriginalLanguage) {
        console.WriteLine(own);
        return;
    }
    const std::string others = "(" + notice.text[Index(kFallbackLanguage)] + ")";
    // Columns count from 1: at column 11 ten cells are used, so texts of 40 and 29 plus the space
    // just fit 80.
    const std::size_t used = static_cast<std::size_t>(console.Column() - 1);
    if (used + own.size() + 1 + others.size() <= kColumns) {
        console.WriteLine(own + " " + others);
        return;
    }
    console.WriteLine(own);
    console.WriteLine(others);
}

}  // namespace vorka
