// The fuzzing harnesses' code, apart from libFuzzer: each target takes one
// input and runs a part of the program on it. The fuzzers call a target from
// LLVMFuzzerTestOneInput; the test suite replays the committed corpora and
// regression inputs through the same targets, so a fault once found stays
// found without a fuzzing build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
    const char* name; // the harness name: fuzz/corpus/<name>, fuzz/regressions/<name>
    const char* what; // one line for the table of scripts/fuzz and the tests
    void (*run)(const uint8_t* data, size_t size);
};

// Every target, in the order scripts/fuzz lists them.
const std::vector<Target>& Targets();
// The target of this name, or nullptr.
const Target* FindTarget(std::string_view name);

// Defined in their own files.
void RunOpenTarget(std::string_view family, const uint8_t* data, size_t size);
void RunNetcdfHeader(const uint8_t* data, size_t size);
void RunSettingsFile(const uint8_t* data, size_t size);
void RunCommandLine(const uint8_t* data, size_t size);
void RunIonExtraction(const uint8_t* data, size_t size);
void RunSpectrum(const uint8_t* data, size_t size);
void RunSpectrumWindow(const uint8_t* data, size_t size);
void RunIntegrate(const uint8_t* data, size_t size);

} // namespace fuzz
