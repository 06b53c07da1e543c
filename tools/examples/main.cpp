// zentrova-examples DIR: writes the bundled example runs of every format
// family into DIR. The runs are synthetic: our own data, made here.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/examples/ExampleRegistry.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: zentrova-examples DIR\n"
                     "Writes the example runs of every format family Zentrova reads into DIR.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const ExampleFamily& family : ExampleFamilies()) {
        try {
            for (const std::string& path : family.write(dir)) {
                std::printf("%s: %s\n", family.name.c_str(), path.c_str());
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", family.name.c_str(), e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
