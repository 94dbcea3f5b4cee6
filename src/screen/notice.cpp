/*
 * Picks the layout of a two-language notice by measuring it against the room left on the cursor's
 * line.
 */
#include "screen/notice.hpp"

#include "screen/console.hpp"

namespace vorka {

void WriteNotice(Console& console, const Notice& notice) {
    if (console.GameLanguage() == Language::English) {
        console.WriteLine(notice.english);
        return;
    }
    const std::string english = "(" + notice.english + ")";
    // Columns count from 1, so a cursor at column 1 has used 0 cells.
    const std::size_t used = static_cast<std::size_t>(console.Column() - 1);
    if (used + notice.finnish.size() + 1 + english.size() <= kColumns) {
        console.WriteLine(notice.finnish + " " + english);
        return;
    }
    console.WriteLine(notice.finnish);
    console.WriteLine(english);
}

}  // namespace vorka
