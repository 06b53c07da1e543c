/*
 * Keeps the family list in a function-local static, so it exists before the first start-up
 * registration appends to it.
 */
#include "tools/examples/ExampleRegistry.h"

std::vector<ExampleFamily>& ExampleFamilies() {
    static std::vector<ExampleFamily> families;
    return families;
}
