// The bus: the inspector at the door, the fare, and the four destinations.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "city/bus.hpp"
#include "core/death.hpp"
#include "core/labels.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

class BusScene : public Scene {
protected:
    BusScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows; every label, so the cities can be visited too.
        WriteLabelScript(kAllLabels);
        RegisterDeathCountdown(game);
        // Nobody is caught unless a case says so.
        game.random.Queue({0.0f});
    }

    int Ride() { return Run([&] { BusStop(game); }); }
};

// The smallest draw above the threshold: what a single-precision RND can give.
float Above(float threshold) { return std::nextafter(threshold, 1.0f); }

TEST_F(BusScene, TheBusScreen) {
    device.Quit();
    EXPECT_EQ(Ride(), 130);
    EXPECT_EQ(Row(1), "[BUSINTRO]");
    EXPECT_EQ(Row(2), "Dösäri");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 200.00 mk");
    EXPECT_EQ(Row(4), "████████████████████████████");
    std::string menuRow = "[BUSMENU]";
    menuRow.resize(27, ' ');
    EXPECT_EQ(Row(5), menuRow + "█");
    EXPECT_EQ(Row(9), "████████████████████████████");
    EXPECT_EQ(Row(10), "Minnepäin olet sitten menossa?");
}

TEST_F(BusScene, TheInspectorAtTheDoor) {
    struct Case {
        std::int16_t orangeSlips;
        float draw;
        bool caught;
    };
    for (const Case& c : std::vector<Case>{{0, 0.0f, false},
                                           {0, 0.96f, false},
                                           {0, Above(0.96f), true},
                                           {0, 0.99999994f, true},
                                           {1, Above(0.96f), false},
                                           {1, 0.97f, false},
                                           {1, Above(0.97f), true},
                                           {5, Above(0.97f), true},
                                           {-1, Above(0.96f), true}}) {
        SCOPED_TRACE(::testing::Message() << c.orangeSlips << " slips, draw " << c.draw);
        game.state.money = 200;
        game.state.orangeSlips = c.orangeSlips;
        game.random = Random();
        game.random.Queue({c.draw});
        if (c.caught)
            device.Type("x");  // the key after the fine
        else
            device.TypeLine("4");
        EXPECT_EQ(Ride(), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.random.Queued(), 0u);
        EXPECT_EQ(Row(1), c.caught ? "[CAUGTHM]" : "[BUSINTRO]");
        EXPECT_EQ(game.state.money, c.caught ? 180 : 200);
    }
}

TEST_F(BusScene, TheFineOnlyWithTwentyMarks) {
    struct Case {
        std::int16_t money;
        const char* section;
        std::int16_t after;
    };
    for (const Case& c : std::vector<Case>{{20, "[CAUGTHM]", 0}, {19, "[CAUGTH]", 19}, {-5, "[CAUGTH]", -5}}) {
        SCOPED_TRACE(c.money);
        game.state.money = c.money;
        game.random = Random();
        game.random.Queue({0.99f});
        device.Quit();  // at the key wait
        EXPECT_EQ(Ride(), 130);
        EXPECT_EQ(Row(1), c.section);
        EXPECT_EQ(game.state.money, c.after);
        EXPECT_EQ(game.state.busTickets, 1);  // caught before any fare
    }
}

TEST_F(BusScene, TheFare) {
    struct Case {
        std::int16_t tickets;
        std::int16_t money;
        const char* choice;
        const char* then;  // what the player does where the choice leads
        std::int16_t ticketsAfter;
        std::int16_t moneyAfter;
    };
    // A city visit: past its arrival picture and straight back to the bus.
    const char* vantaa = " 5\r";
    const char* helsinki = " 6\r";
    for (const Case& c : std::vector<Case>{
             {1, 200, "2", vantaa, 0, 200},
             {0, 200, "2", vantaa, 0, 195},
             {0, 3, "2", vantaa, 0, -2},
             {1, 200, "1", helsinki, 0, 200},
             {0, 200, "1", helsinki, 0, 195},
             {1, 200, "1.5", "", 0, 200},
             {0, 200, "1.5", "", 0, 195},
             {0, 200, "0.01", "", 0, 195},
             {0, 200, "2.99", "", 0, 195},
             {3, 200, "3", " ", 3, 200},
             {3, 200, "0", "", 3, 200},
             {3, 200, "-1", "", 3, 200},
             {3, 200, "5", "", 3, 200},
             {3, 200, "kaupunki", "", 3, 200},
             {0, -32768, "2", vantaa, 0, -32768},
         }) {
        SCOPED_TRACE(::testing::Message() << c.tickets << " tickets, " << c.money << " mk, choice " << c.choice);
        game.state.busTickets = c.tickets;
        game.state.money = c.money;
        game.random = Random();
        game.random.Queue({0.0f});
        device.TypeLine(c.choice);
        device.Type(c.then);
        device.TypeLine("4");
        EXPECT_EQ(Ride(), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.busTickets, c.ticketsAfter);
        EXPECT_EQ(game.state.money, c.moneyAfter);
    }
}

TEST_F(BusScene, ACityTripIsPaidBeforeTheCityOpens) {
    struct Case {
        const char* choice;
        const char* arrival;
    };
    for (const Case& c : std::vector<Case>{{"1", "[HELSINKIMAGE]"}, {"2", "[VANTAAIMAGE]"}}) {
        SCOPED_TRACE(c.choice);
        game.state.busTickets = 0;
        game.state.money = 3;
        game.random = Random();
        game.random.Queue({0.0f});
        device.TypeLine(c.choice);
        device.Quit();  // at the arrival picture's key wait
        EXPECT_EQ(Ride(), 130);
        EXPECT_EQ(Row(1), c.arrival);
        EXPECT_EQ(game.state.money, -2);  // paid before the trip, and still allowed
    }
}

TEST_F(BusScene, OneInspectionPerWalkToTheStopWhateverTheRides) {
    game.state.busTickets = 1;
    game.random = Random();
    // A second inspection would take the second draw, and be caught.
    game.random.Queue({0.0f, 0.99f});
    device.TypeLine("2");
    device.Type(" 5\r");
    device.TypeLine("2");
    device.Type(" 5\r");
    device.TypeLine("4");
    EXPECT_EQ(Ride(), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.random.Queued(), 1u);
    // The ticket went on the first ride, five marks on the second.
    EXPECT_EQ(game.state.busTickets, 0);
    EXPECT_EQ(game.state.money, 195);
}

TEST_F(BusScene, SuvelaIsSeenFromTheWindowBelowThePrompt) {
    device.TypeLine("3");
    device.Quit();  // at the key wait under Suvela
    EXPECT_EQ(Ride(), 130);
    EXPECT_EQ(Row(1), "[BUSINTRO]");  // not cleared first
    EXPECT_EQ(Row(10), "Minnepäin olet sitten menossa? 3");
    EXPECT_EQ(Row(11), "[SUVELA]");
    EXPECT_EQ(game.state.busTickets, 1);
    EXPECT_EQ(game.state.money, 200);
}

}  // namespace
}  // namespace vorka::testing
