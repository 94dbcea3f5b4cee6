// The scripted device that also keeps every picture it was shown, with the
// virtual time it was shown at: for the scenes that must see what the player
// saw between two waits (the mailbox's dial-up, the door game's frames).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devices/scripted/scripted_device.hpp"
#include "base/cp437.hpp"

namespace vorka::testing {

struct Picture {
    std::int64_t at;
    std::vector<Cell> cells;
    const Cell& At(int r, int c) const { return cells[static_cast<std::size_t>(r - 1) * kColumns + (c - 1)]; }
    // Row r (1-based) as UTF-8, trailing blanks removed.
    std::string Row(int r) const {
        std::string text;
        for (int c = 1; c <= kColumns; ++c) text.push_back(static_cast<char>(At(r, c).ch));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return Cp437ToUtf8(text);
    }
    // The first row (1-based) that contains the text, 0 when none does.
    int RowOf(std::string_view utf8) const {
        for (int r = 1; r <= kTextRows; ++r)
            if (Row(r).find(utf8) != std::string::npos) return r;
        return 0;
    }
    bool Has(std::string_view utf8) const { return RowOf(utf8) != 0; }
};

class RecordingDevice : public ScriptedDevice {
public:
    void Present(const Frame& frame) override {
        ScriptedDevice::Present(frame);
        pictures.push_back(Picture{Now(), {frame.cells.begin(), frame.cells.end()}});
    }
    // A clock of the day that may run fast against the steady one, as a PC's can.
    double SecondsSinceMidnight() override {
        return std::fmod(ScriptedDevice::SecondsSinceMidnight() + (clockRate - 1.0) * static_cast<double>(Now()) / 1e6,
                         86400.0);
    }
    std::vector<Picture> pictures;
    double clockRate = 1.0;
};

}  // namespace vorka::testing
