// Each benchmark file registers its benchmarks from a function that the
// program's main calls after the command line has been read, so that the
// runs and files they need are made only in a program that benchmarks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace benchregistry {

struct Entry {
    std::string area;
    std::function<void()> registerAll;
};

std::vector<Entry>& Entries();

struct Registration {
    Registration(std::string area, std::function<void()> registerAll) {
        Entries().push_back({std::move(area), std::move(registerAll)});
    }
};

} // namespace benchregistry
