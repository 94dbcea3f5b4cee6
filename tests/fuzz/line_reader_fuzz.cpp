// The line reader fed arbitrary keys: whatever is typed, the cursor stays on
// the screen and a number read answers a number or asks again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    vorka::ScriptedDevice device;
    vorka::Console console(device);
    device.Type(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        switch (data[0] % 4) {
            case 0: (void)console.ReadText("? ", true); break;
            case 1: (void)console.ReadFixed("", false, 10); break;
            case 2: {
                const float v = console.ReadSingle("Valintasi:", false);
                if (!std::isfinite(v)) std::abort();
                break;
            }
            default: {
                const int v = console.ReadInteger("n", true);
                if (v < -32768 || v > 32767) std::abort();
            }
        }
    } catch (const vorka::ScriptExhausted&) {
    } catch (const vorka::ProgramEnd&) {
    }
    if (console.Row() < 1 || console.Row() > 25 || console.Column() < 1 || console.Column() > 80) std::abort();
    return 0;
}
