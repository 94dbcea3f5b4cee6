// The number reader on arbitrary text: never crashes, and a text that is a
// number as a whole reads the same both ways.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "screen/number_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = vorka::NumberValue(text);
    if (const auto whole = vorka::WholeNumber(text)) {
        if (!(std::isfinite(*whole) && *whole == value)) std::abort();
    }
    (void)vorka::NumberText(value);
    (void)vorka::FormatPicture("####.## mk", {value});
    return 0;
}
