// Loading arbitrary bytes as a saved game: a file of 64 bytes or more whose
// values a game can reach loads exactly its first 64; anything else leaves
// the running game as it was.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "core/game.hpp"
#include "core/saved_games.hpp"
#include "hub/start_up.hpp"
#include "fuzz_support.hpp"
#include "devices/scripted/scripted_device.hpp"

// Writes the bytes as a save, has LoadGame read it into a fresh game, and works out separately
// from the raw bytes whether that load should have been taken. The running game must then equal
// either the decoded record or the state copied before the call.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorka::fuzz::ScratchFolder scratch;
    std::ofstream(scratch.File("Fuzz.VSF"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    vorka::ScriptedDevice device;
    vorka::Console console(device);
    console.SetPlaces(scratch.Places());
    vorka::Game game(console);
    game.state = vorka::FreshState();
    const vorka::GameState before = game.state;
    // One key is all the load may wait for; asking for more exhausts the script and aborts below.
    device.Type(" ");
    try {
        vorka::LoadGame(game, "fuzz");
    } catch (const vorka::ScriptExhausted&) {
        std::abort();
    }
    bool reachable = size >= vorka::kStateBytes;
    std::array<std::uint8_t, vorka::kStateBytes> record{};
    if (reachable) {
        std::copy_n(data, vorka::kStateBytes, record.begin());
        const vorka::GameState saved = vorka::Decode(record);
        bool blank = true;
        for (const char c : saved.playerName) {
            // Compared as unsigned because char may be signed: byte 0x84 counts as 132 and passes,
            // where -124 would fail.
            reachable = reachable && static_cast<unsigned char>(c) >= 32;
            blank = blank && c == ' ';
        }
        reachable = reachable && !blank && saved.lives >= 1;
    }
    if (reachable) {
        if (!(game.state == vorka::Decode(record))) std::abort();
        // Equal states could still hide a byte that Decode drops, so Encode has to give the whole
        // record back.
        if (vorka::Encode(game.state) != record) std::abort();
    } else if (!(game.state == before)) {
        std::abort();
    }
    return 0;
}
