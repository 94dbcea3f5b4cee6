// A quiz file of arbitrary bytes: nothing crashes, and the informant never
// tells a secret for an empty answer.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/game.hpp"
#include "hub/start_up.hpp"
#include "fuzz_support.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "base/file_places.hpp"
#include "shop/quiz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorka::fuzz::ScratchFolder scratch;
    if (size == 0) return 0;
    {
        std::ofstream(scratch.File("MAIN.DAT"), std::ios::binary | std::ios::trunc) << "@LBL:PULTSARIMENU\r\n1\r\n2\r\n@EOF\r\n";
        std::ofstream out(scratch.File(vorka::kQuizFile), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    vorka::ScriptedDevice device;
    vorka::Console console(device);
    console.SetPlaces(scratch.Places());
    vorka::Game game(console);
    game.state = vorka::FreshState();
    game.random.Queue({static_cast<float>(data[0] % 4) / 4.0f});
    device.TypeLine("");  // the empty answer
    device.Type("x");     // the key after the message
    try {
        vorka::Quiz(game);
    } catch (const vorka::ScriptExhausted&) {
        std::abort();  // an empty answer got into the informant's menu
    } catch (const vorka::ProgramEnd&) {
        std::abort();
    }
    if (console.RowText(1).starts_with("Pultsarin tietoja")) std::abort();
    return 0;
}
