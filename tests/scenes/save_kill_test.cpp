// A save killed at any moment leaves the old save or the new one, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "core/saved_games.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

TEST_F(Scene, ASaveKilledMidWayLeavesAWholeSave) {
    // The children start from this copy, so a surviving record can be checked against known
    // values.
    const GameState first = game.state;
    device.Type("x");
    // This save ensures the file exists even if a child dies before finishing its first one.
    Run([&] { SaveGame(game); });
    std::mt19937 rng(12345);
    int killed = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save, save and save again, each time a different record.
            ScriptedDevice keys;
            Console quiet(keys);
            Game saver(quiet);
            saver.state = first;
            for (int i = 0;; ++i) {
                // Money alternates between 1000 and 1001, so consecutive records differ by a known
                // amount.
                saver.state.money = static_cast<std::int16_t>(1000 + i % 2);
                keys.Type("x");
                try {
                    SaveGame(saver);
                } catch (...) {
                    // _exit keeps the forked child out of the test framework's shutdown. Exit code
                    // 3 is no signal death, so killed would stay below 40.
                    _exit(3);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 5000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting ensures the child is gone before its file is read.
        waitpid(child, &status, 0);
        killed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const auto bytes = FileBytes("Testaaja.VSF");
        ASSERT_EQ(bytes.size(), 64u) << "round " << round;
        std::array<std::uint8_t, 64> record{};
        std::copy(bytes.begin(), bytes.end(), record.begin());
        GameState saved = Decode(record);
        const auto money = saved.money;
        EXPECT_TRUE(money == first.money || money == 1000 || money == 1001) << money;
        // Money is the one field allowed to differ; resetting it lets the comparison cover the
        // rest.
        saved.money = first.money;
        EXPECT_EQ(saved, first) << "round " << round;
    }
    EXPECT_EQ(killed, 40);
}

}  // namespace
}  // namespace vorka::testing
