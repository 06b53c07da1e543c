// The entry point of one fuzzer: the target named by ZENTROVA_FUZZ_TARGET.
#include <cstdio>
#include <cstdlib>

#include "fuzz/targets/FuzzTargets.h"

namespace {

const fuzz::Target& ThisTarget() {
    static const fuzz::Target* target = fuzz::FindTarget(ZENTROVA_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", ZENTROVA_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ThisTarget().run(data, size);
    return 0;
}
