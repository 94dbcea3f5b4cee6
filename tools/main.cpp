// vorka-data: builds and checks the game's data files (see tool.hpp).
#include <iostream>
#include <string>
#include <vector>

#include "tool.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return vorka::RunDataTool(args, std::cout, std::cerr);
}
