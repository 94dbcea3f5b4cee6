// The one way the game opens files: whatever stands under a name, opening
// never blocks, reading stays bounded, and a replacement is whole or nothing.
#include "base/game_files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vorka {
namespace {

namespace fs = std::filesystem;

class GameFilesTest : public ::testing::Test {
protected:
    GameFilesTest() {
        std::string templ = (fs::temp_directory_path() / "vorka-files-XXXXXX").string();
        folder = fs::absolute(mkdtemp(templ.data()));
    }
    ~GameFilesTest() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string Text(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static mode_t Mode(const fs::path& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }
    static std::span<const std::uint8_t> Bytes(const std::string& s) {
        return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
    }
    fs::path folder;
};

// Each kind of thing that can stand under a name, and what opening it gives,
// with links followed and refused. A named pipe nobody writes to would block
// an ordinary open for good; here it is refused at once.
TEST_F(GameFilesTest, OnlyARegularFileOpens) {
    Write(folder / "file", "x");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "file", folder / "link-to-file");
    fs::create_symlink(folder / "folder", folder / "link-to-folder");
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    fs::create_symlink("/dev/zero", folder / "link-to-zero");
    struct Case {
        fs::path path;
        OpenFailure followed;
        OpenFailure refused;
    };
    const std::vector<Case> cases = {
        {folder / "file", OpenFailure::None, OpenFailure::None},
        {folder / "missing", OpenFailure::Missing, OpenFailure::Missing},
        {folder / "file" / "below", OpenFailure::Missing, OpenFailure::Missing},
        {folder / "folder", OpenFailure::NotRegular, OpenFailure::NotRegular},
        {folder / "pipe", OpenFailure::NotRegular, OpenFailure::NotRegular},
        {"/dev/zero", OpenFailure::NotRegular, OpenFailure::NotRegular},
        {folder / "link-to-file", OpenFailure::None, OpenFailure::NotRegular},
        {folder / "link-to-folder", OpenFailure::NotRegular, OpenFailure::NotRegular},
        {folder / "link-to-zero", OpenFailure::NotRegular, OpenFailure::NotRegular},
        {folder / "dangling", OpenFailure::Missing, OpenFailure::NotRegular},
        {"", OpenFailure::Missing, OpenFailure::Missing},
    };
    alarm(10);  // a blocked open ends the test run instead of hanging it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const InputFile followed(c.path, Links::Follow);
        EXPECT_EQ(followed.Failure(), c.followed);
        EXPECT_EQ(followed.IsOpen(), c.followed == OpenFailure::None);
        EXPECT_EQ(InputFile(c.path, Links::Refuse).Failure(), c.refused);
    }
    alarm(0);
}

TEST_F(GameFilesTest, AFileWithoutReadPermissionIsUnreadable) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    Write(folder / "private", "x");
    fs::permissions(folder / "private", fs::perms::none);
    EXPECT_EQ(InputFile(folder / "private").Failure(), OpenFailure::Unreadable);
}

// A file bigger than the reader's limit is read up to the limit and no
// further; a line longer than its limit is cut and the next line still
// found; CR LF and LF both end lines, and the last line needs no end.
TEST_F(GameFilesTest, ReadingStaysWithinItsLimits) {
    Write(folder / "lines", std::string(50'000, 'a') + "\r\nsecond\nthird");
    InputFile lines(folder / "lines");
    std::string line;
    ASSERT_TRUE(lines.ReadLine(line, 100));
    EXPECT_EQ(line, std::string(100, 'a'));
    ASSERT_TRUE(lines.ReadLine(line));
    EXPECT_EQ(line, "second");
    ASSERT_TRUE(lines.ReadLine(line));
    EXPECT_EQ(line, "third");
    EXPECT_FALSE(lines.ReadLine(line));
    EXPECT_FALSE(lines.ReadFailed());

    Write(folder / "big", std::string(100'000, 'b'));
    InputFile big(folder / "big", Links::Follow, 64);
    std::vector<std::uint8_t> bytes(1000);
    EXPECT_EQ(big.Read(bytes), 64u);
    EXPECT_EQ(big.Read(bytes), 0u);
    EXPECT_EQ(big.Size(), 100'000u);
}

// What stands under the name is not the game's file: the write fails and the
// thing, and whatever a link points to, is left exactly as it was.
TEST_F(GameFilesTest, OnlyARegularFileIsReplaced) {
    Write(folder / "private", "secret bytes of someone's file");
    fs::permissions(folder / "private", fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to a folder", [&](const fs::path& p) { fs::create_symlink(folder, p); }},
        {"a link to a file", [&](const fs::path& p) { fs::create_symlink(folder / "private", p); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    const std::string record(64, 'R');
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        const fs::path target = folder / "Matti.VSF";
        fs::remove_all(target);
        make(target);
        const fs::file_type before = fs::symlink_status(target).type();
        alarm(10);
        EXPECT_FALSE(ReplaceFile(target, Bytes(record), {.keepTailAfter = 64}));
        alarm(0);
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        EXPECT_EQ(Text(folder / "private"), "secret bytes of someone's file");
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
    }
}

// A new file gets the user's umask; a replaced one never more than it had;
// the old file's bytes past the record are kept, up to a bound.
TEST_F(GameFilesTest, ModesAndTheKeptTail) {
    const mode_t previous = ::umask(027);
    const fs::path fresh = folder / "fresh";
    EXPECT_TRUE(ReplaceFile(fresh, Bytes("new")));
    EXPECT_EQ(Mode(fresh), 0640u);

    const fs::path tight = folder / "tight";
    Write(tight, std::string(64, 'o') + "tail");
    fs::permissions(tight, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(ReplaceFile(tight, Bytes(std::string(64, 'n')), {.keepTailAfter = 64}));
    EXPECT_EQ(Mode(tight), 0600u);
    EXPECT_EQ(Text(tight), std::string(64, 'n') + "tail");
    ::umask(previous);

    const fs::path huge = folder / "huge";
    Write(huge, std::string(64, 'o') + std::string(kKeptTailLimit + 1000, 't'));
    EXPECT_TRUE(ReplaceFile(huge, Bytes(std::string(64, 'n')), {.keepTailAfter = 64}));
    EXPECT_EQ(fs::file_size(huge), 64 + kKeptTailLimit);
}

TEST_F(GameFilesTest, AnUnreadableOldFileIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path target = folder / "Matti.VSF";
    Write(target, "old");
    fs::permissions(target, fs::perms::owner_write);
    EXPECT_FALSE(ReplaceFile(target, Bytes("new")));
    fs::permissions(target, fs::perms::owner_all);
    EXPECT_EQ(Text(target), "old");
}

// A writer killed half-way left its temporary file; the next write of the
// same file removes it, but never one of a writer still running, nor a file
// that only looks alike.
TEST_F(GameFilesTest, StaleTemporaryFilesAreRemoved) {
    const fs::path target = folder / "Matti.VSF";
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const fs::path stale = TemporaryName(target, dead);
    const fs::path running = TemporaryName(target, getppid());
    const fs::path other = folder / ".Matti.VSF.tmpabc";
    const fs::path ownName = TemporaryName(folder / "Pekka.VSF", dead);
    for (const fs::path& p : {stale, running, other, ownName}) Write(p, std::string(4096, 'x'));
    EXPECT_TRUE(ReplaceFile(target, Bytes("new")));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(ownName));
    EXPECT_EQ(Text(target), "new");
}

TEST_F(GameFilesTest, MissingFoldersAreMadePrivate) {
    const fs::path deep = folder / "home" / ".local" / "share" / "vorka";
    EXPECT_TRUE(ReplaceFile(deep / "Matti.VSF", Bytes("x")));
    for (const fs::path& f : {folder / "home", folder / "home/.local", deep}) EXPECT_EQ(Mode(f), 0700u) << f;
    Write(folder / "plain", "a file, not a folder");
    EXPECT_FALSE(ReplaceFile(folder / "plain" / "vorka" / "Matti.VSF", Bytes("x")));
}

}  // namespace
}  // namespace vorka
