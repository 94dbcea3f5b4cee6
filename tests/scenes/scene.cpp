/*
 * Builds the folder a scene plays in, writes the files it needs and reads the screen back as text.
 * The constructor moves the whole process into a new temporary folder and the destructor moves it
 * back, so two scenes cannot run at once in one process. Rows come from the console in code page
 * 437, one byte a column, and are turned into UTF-8 for the tests.
 */
#include "scene.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vorka::testing {

namespace fs = std::filesystem;

Scene::Scene() {
    previousFolder = fs::current_path();
    std::string templ = (fs::temp_directory_path() / "vorka-scene-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string. The path is made
    // absolute so that it still holds after the current folder changes.
    folder = fs::absolute(mkdtemp(templ.data()));
    fs::copy_file(fs::path(VORKA_GAME_DIR) / "MAIN.DAT", folder / "MAIN.DAT");
    fs::current_path(folder);
    game.state = FreshState();
    SetName(game.state, "Testaaja");
}

Scene::~Scene() {
    fs::current_path(previousFolder);
    std::error_code ec;
    // A scene may have left the folder read-only, and then nothing in it could be deleted. The
    // error code keeps a failure from throwing out of the destructor.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder, ec);
}

void WriteLabelScript(const std::filesystem::path& folder, std::span<const SectionLabel* const> sections) {
    std::ofstream out(folder / "MAIN.DAT", std::ios::binary | std::ios::trunc);
    for (const SectionLabel* section : sections) {
        out << "@LBL:" << section->name << "\r\n[" << section->name << "]\r\n";
        // The label is the first row, so a frame of 3 rows gets 2 bars.
        for (int i = 1; i < section->frameRows; ++i) out << "|\r\n";
        out << "@EOF\r\n";
    }
}

void WriteSave(const std::filesystem::path& file, const GameState& state, std::string_view tail) {
    GameState named = state;
    if (TrimmedName(named).empty()) SetName(named, file.stem().string());  // no game saves without a name
    const auto bytes = Encode(named);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out << tail;
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Scene::Row(int r) const {
    std::string text = console.RowText(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return Cp437ToUtf8(text);
}

std::string Scene::Screen() const {
    std::string all;
    for (int r = 1; r <= console.Rows(); ++r) all += Row(r) + "\n";
    return all;
}

std::string Scene::TextFrom(int firstRow, std::string_view utf8) const {
    // Counts columns and not UTF-8 bytes, as ä is two bytes but one column. 85 columns from row 1
    // end on row 2.
    const std::size_t columns = Utf8ToCp437(utf8).value_or(std::string(utf8)).size();
    // A text runs on from row to row at the 80th column: a row before the
    // last gets back the trailing blanks Row() leaves out, so that a blank
    // that fell at a row's end (where the folder's length put it) is there.
    const int last = firstRow + static_cast<int>((columns + 79) / 80) - 1;
    std::string joined;
    for (int r = firstRow; r <= last && r <= console.Rows(); ++r) {
        const std::string row = Row(r);
        joined += row;
        const std::size_t shown = Utf8ToCp437(row).value_or(row).size();
        if (r < last && shown < 80) joined.append(80 - shown, ' ');
    }
    return joined;
}

int Scene::RowOf(std::string_view utf8) const {
    for (int r = 1; r <= console.Rows(); ++r)
        if (Row(r).find(utf8) != std::string::npos) return r;
    return 0;
}

int Scene::ColourOf(std::string_view utf8) const {
    auto cp = Utf8ToCp437(utf8);
    if (!cp) return -1;
    for (int r = 1; r <= console.Rows(); ++r) {
        // Searched in code page 437, where the byte offset is the column less one.
        auto pos = console.RowText(r).find(*cp);
        if (pos != std::string::npos) return console.CellAt(r, static_cast<int>(pos) + 1).fg;
    }
    return -1;
}

}  // namespace vorka::testing
