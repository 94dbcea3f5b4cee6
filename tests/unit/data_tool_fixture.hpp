// The data tool's commands run in a folder of their own, with what they print
// kept for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tool.hpp"

namespace vorka {

class DataToolFixture : public ::testing::Test {
protected:
    // A test's name as one folder's name: a parameterised test's has a "/".
    static std::string FolderName(std::string name) {
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }

    void SetUp() override {
        dir_ = std::filesystem::absolute(std::filesystem::temp_directory_path()) /
               ("vorka-data-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                FolderName(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Binary mode keeps line ends as given. The stream closes before the path is returned, so the
    // tool finds a complete file.
    std::string Put(const std::string& name, const std::string& text) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Both streams are emptied first, so a test sees what the latest command printed and nothing
    // from earlier ones.
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        messages_.str("");
        return RunDataTool(args, out_, messages_);
    }
    // Counts the entries directly in the folder, which is how a test notices a temporary file left
    // behind.
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    std::ostringstream messages_;
};

}  // namespace vorka
