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
    std::string others;
    for (std::size_t i = 1; i < kLanguageCount; ++i) others += (i == 1 ? "(" : " / ") + notice.text[i];
    others += ")";
    const std::size_t used = static_cast<std::size_t>(console.Column() - 1);
    if (used + own.size() + 1 + others.size() <= kColumns) {
        console.WriteLine(own + " " + others);
        return;
    }
    console.WriteLine(own);
    console.WriteLine(others);
}

}  // namespace vorka
