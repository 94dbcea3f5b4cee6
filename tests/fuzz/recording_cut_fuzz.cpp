// The writer's side of a recording: whatever game the bytes describe (its
// start, data lines, kept files and waits), the lines the recorder writes for
// it read back as that game, and the file cut at any byte is refused, never
// read as a shorter game.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "base/file_places.hpp"
#include "wrappers/recording/record_format.hpp"

namespace {

using namespace vorka::recording;

// The fuzzer's bytes, taken one by one; zeros once they are used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    bool Left() const { return at_ < size_; }
    std::string Text(std::size_t most) {
        std::string text;
        for (std::size_t n = Next() % (most + 1); n > 0; --n) text.push_back(static_cast<char>(Next()));
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A save's name as a recorder may write it: printable and escaped bytes
// alike, never '/', never hidden, never empty.
std::string SaveName(Bytes& bytes, int index) {
    std::string name = bytes.Text(12);
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (!name.empty() && name.front() == '.') name.front() = '_';
    return name + std::to_string(index) + ".VSF";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 512) return 0;  // every cut is parsed: keep the files small
    Bytes bytes(data, size);
    Header header;
    header.game = "1.2.0";
    header.startClock = (static_cast<std::int64_t>(bytes.Next()) << 24 | bytes.Next() << 16 | bytes.Next() << 8) %
                        kMicrosPerDay;
    for (int i = 0, n = bytes.Next() % 4; i < n; ++i) {
        DataFile file;
        file.name = std::string(vorka::kDataFiles[static_cast<std::size_t>(i)]);
        file.present = bytes.Next() % 3 != 0;
        if (file.present) {
            std::string carried = bytes.Text(150);
            file.size = carried.size();
            file.hash = Fnv1a64(carried);
            if (bytes.Next() % 2) file.bytes = carried;
        }
        header.data.push_back(file);
    }
    for (int i = 0, n = bytes.Next() % 3; i < n; ++i) header.files.push_back(KeptFile{i == 2 ? std::string(vorka::kBestScoreFile) : SaveName(bytes, i), bytes.Text(100)});

    std::string text = HeaderLines(header);
    long waits = 0;
    while (bytes.Left()) {
        Wait wait;
        const std::uint8_t kind = bytes.Next();
        wait.kind = kind % 3 == 0 ? Wait::Kind::Nothing : kind % 3 == 1 ? Wait::Kind::Key : Wait::Kind::Quit;
        if (wait.kind == Wait::Kind::Key) {
            wait.key = bytes.Text(kMaxKeyBytes - 1);
            if (wait.key.empty()) wait.key = "\r";
        }
        if (wait.kind == Wait::Kind::Quit) wait.status = bytes.Next();
        if (wait.kind == Wait::Kind::Nothing && kind & 0x80) wait.count = 2 + bytes.Next();
        if (wait.count == 1 && kind & 0x40) wait.step = bytes.Next() * 1000;
        if (wait.count == 1 && kind & 0x20) wait.screen = Fnv1a64(std::string(1, static_cast<char>(kind)));
        text += WaitLine(wait);
        waits += wait.count;
    }
    const int status = bytes.Next();
    text += EndLine(status, waits, Fnv1a64(text));

    auto whole = Parse(text);
    const auto* read = std::get_if<Recording>(&whole);
    if (!read || read->totalWaits != waits || read->exitStatus != status || read->header.data.size() != header.data.size() ||
        read->header.files.size() != header.files.size())
        std::abort();
    for (std::size_t cut = 0; cut < text.size(); ++cut)
        if (!std::holds_alternative<ParseError>(Parse(std::string_view(text).substr(0, cut)))) std::abort();
    return 0;
}
