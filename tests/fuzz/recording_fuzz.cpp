// A recording with arbitrary contents: reading it never crashes, and what
// reads as a recording writes back to lines that read as the same one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "wrappers/recording/record_format.hpp"

namespace {

using namespace vorka::recording;

// Compares the waits in order and with their counts: one wait with count 3 differs from three with
// count 1, so a regrouping on the way back shows up too.
bool SameWaits(const Recording& a, const Recording& b) {
    if (a.waits.size() != b.waits.size()) return false;
    for (std::size_t i = 0; i < a.waits.size(); ++i) {
        const Wait& x = a.waits[i];
        const Wait& y = b.waits[i];
        if (x.kind != y.kind || x.key != y.key || x.status != y.status || x.step != y.step || x.screen != y.screen ||
            x.count != y.count)
            return false;
    }
    return true;
}

// The list sizes are compared first, so that the loops can index both headers; entries have to
// match in order.
bool SameHeader(const Header& a, const Header& b) {
    if (a.game != b.game || a.startClock != b.startClock || a.data.size() != b.data.size() ||
        a.files.size() != b.files.size())
        return false;
    for (std::size_t i = 0; i < a.data.size(); ++i)
        if (a.data[i].name != b.data[i].name || a.data[i].present != b.data[i].present ||
            a.data[i].size != b.data[i].size || a.data[i].hash != b.data[i].hash || a.data[i].bytes != b.data[i].bytes)
            return false;
    for (std::size_t i = 0; i < a.files.size(); ++i)
        if (a.files[i].name != b.files[i].name || a.files[i].bytes != b.files[i].bytes) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = Parse(text);
    if (auto* error = std::get_if<ParseError>(&parsed)) {
        if (error->line < 1) std::abort();
        for (const std::string& reason : error->what.text)  // said in every language
            if (reason.empty()) std::abort();
        return 0;
    }
    const Recording& first = std::get<Recording>(parsed);
    std::string again = HeaderLines(first.header);
    for (const Wait& wait : first.waits) again += WaitLine(wait);
    // The hash covers the header and wait lines but not the end line, so this comes last. The
    // total is not the number of wait lines: counts of 1 and 5 make two lines and a total of 6.
    again += EndLine(first.exitStatus, first.totalWaits, Fnv1a64(again));
    auto reparsed = Parse(again);
    // Null when the rewritten text is refused, which is tested before the pointer is used. Values
    // are compared, not text, so the input may be spelled differently from the rewritten lines.
    const auto* second = std::get_if<Recording>(&reparsed);
    if (!second || !SameHeader(first.header, second->header) || !SameWaits(first, *second) ||
        first.exitStatus != second->exitStatus || first.totalWaits != second->totalWaits)
        std::abort();
    return 0;
}
