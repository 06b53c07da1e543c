// The example generator's families: each format family registers a writer
// that puts its example runs into a directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ExampleFamily {
    std::string name; // e.g. "aia-chromatography"
    // Writes the family's examples into dir; returns the paths written, or
    // throws std::runtime_error with a message.
    std::function<std::vector<std::string>(const std::string& dir)> write;
};

std::vector<ExampleFamily>& ExampleFamilies();

// Registers a family at start-up: static ExampleRegistration r{{"name", fn}};
struct ExampleRegistration {
    explicit ExampleRegistration(ExampleFamily family) {
        ExampleFamilies().push_back(std::move(family));
    }
};
