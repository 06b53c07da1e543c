// Every committed fuzzer input, replayed through its harness: the minimised
// corpora (fuzz/corpus/<harness>) and the inputs of faults that fuzzing
// found (fuzz/regressions/<harness>/<fault>). In the sanitizer build a fault
// that comes back fails here without a fuzzing build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzInput.h"
#include "fuzz/targets/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(ZENTROVA_SOURCE_DIR) / "fuzz";

Bytes ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir)) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

namespace fuzz {
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}
} // namespace fuzz

namespace {

class FuzzReplay : public testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, CommittedInputsRunCleanly) {
    const fuzz::Target& target = GetParam();
    const auto corpus = FilesIn(kFuzzDir / "corpus" / target.name);
    // A harness without a corpus would leave the CI smoke nothing to start from.
    EXPECT_FALSE(corpus.empty()) << "fuzz/corpus/" << target.name << " is empty";
    auto inputs = corpus;
    const auto regressions = FilesIn(kFuzzDir / "regressions" / target.name);
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    for (const fs::path& path : inputs) {
        SCOPED_TRACE(path.string());
        const Bytes bytes = ReadWhole(path);
        target.run(bytes.data(), bytes.size());
    }
    // Every input once more, empty and cut to its head, the shortest forms.
    target.run(nullptr, 0);
    for (const fs::path& path : regressions) {
        const Bytes bytes = ReadWhole(path);
        target.run(bytes.data(), std::min(bytes.size(), fuzz::kHeadBytes + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzReplay, testing::ValuesIn(fuzz::Targets()),
                         [](const testing::TestParamInfo<fuzz::Target>& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A regression input in a folder that names no harness would never be replayed.
TEST(FuzzReplay, EveryInputFolderNamesAHarness) {
    for (const char* kind : {"corpus", "regressions"}) {
        if (!fs::is_directory(kFuzzDir / kind)) {
            continue;
        }
        for (const auto& entry : fs::directory_iterator(kFuzzDir / kind)) {
            EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr)
                << "fuzz/" << kind << "/" << entry.path().filename().string();
        }
    }
}

TEST(FuzzInput, SplitsTheHeadAndTheFilesAtTheSeparator) {
    const std::array<uint8_t, fuzz::kHeadBytes> head{3, 1, 0, 7, 0, 0, 0, 0};
    const std::vector<Bytes> parts = {{'C', 'D', 'F', 1}, {}, {'R', 'e', 't', '.', ','}};
    const Bytes joined = fuzz::JoinFileSet(head, parts);
    const fuzz::FileSetInput split = fuzz::SplitFileSet(joined.data(), joined.size());
    EXPECT_EQ(split.head, head);
    EXPECT_EQ(split.parts, parts);

    // Shorter than the head: zeros for the rest, one empty data file.
    const uint8_t two[] = {5, 9};
    const fuzz::FileSetInput shortInput = fuzz::SplitFileSet(two, sizeof two);
    EXPECT_EQ(shortInput.head[0], 5);
    EXPECT_EQ(shortInput.head[1], 9);
    EXPECT_EQ(shortInput.head[2], 0);
    ASSERT_EQ(shortInput.parts.size(), 1u);
    EXPECT_TRUE(shortInput.parts[0].empty());
}

} // namespace
