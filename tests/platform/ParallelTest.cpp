// The passes split over the machine's cores: every piece is taken once, by
// a worker that is never running another piece at the same time, pass after
// pass with the same threads, and a pass started inside a pass (or with a
// single piece, or none) still runs all of its pieces; a piece that throws
// is thrown again by its pass, and the threads serve the next.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Parallel.h"

namespace {

TEST(Parallel, EveryPieceIsTakenOnceByAWorkerThatIsFree) {
    const unsigned workers = parallel::Threads();
    ASSERT_GE(workers, 1u);
    std::unique_ptr<std::atomic<int>[]> busy(new std::atomic<int>[workers]);
    for (unsigned w = 0; w < workers; ++w) {
        busy[w] = 0;
    }
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{1000}}) {
        for (int pass = 0; pass < 50; ++pass) {
            std::vector<std::atomic<int>> taken(count);
            std::atomic<int> outOfRange{0};
            std::atomic<int> overlapping{0};
            auto body = [&](size_t i, unsigned worker) {
                if (worker >= workers) {
                    ++outOfRange;
                    return;
                }
                if (busy[worker].fetch_add(1) != 0) {
                    ++overlapping;
                }
                ++taken[i];
                busy[worker].fetch_sub(1);
            };
            parallel::ForEach(count, body);
            EXPECT_EQ(outOfRange, 0) << count;
            EXPECT_EQ(overlapping, 0) << count;
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(taken[i], 1) << "piece " << i << " of " << count << ", pass " << pass;
            }
        }
    }
}

TEST(Parallel, APassInsideAPassRunsAllOfItsPieces) {
    std::vector<std::atomic<int>> inner(8 * 100);
    auto outer = [&](size_t i, unsigned) {
        auto piece = [&](size_t j, unsigned) { ++inner[i * 100 + j]; };
        parallel::ForEach(100, piece);
    };
    parallel::ForEach(8, outer);
    for (size_t k = 0; k < inner.size(); ++k) {
        ASSERT_EQ(inner[k], 1) << k;
    }
}

TEST(Parallel, APieceThatThrowsIsThrownAgainByThePassAndTheThreadsGoOn) {
    for (int pass = 0; pass < 20; ++pass) {
        auto body = [](size_t i, unsigned) {
            if (i == 5) {
                throw std::runtime_error("piece 5");
            }
        };
        EXPECT_THROW(parallel::ForEach(64, body), std::runtime_error);
        std::vector<std::atomic<int>> taken(64);
        auto count = [&](size_t i, unsigned) { ++taken[i]; };
        parallel::ForEach(taken.size(), count);
        for (size_t i = 0; i < taken.size(); ++i) {
            ASSERT_EQ(taken[i], 1) << "piece " << i << " after the pass that threw";
        }
    }
}

} // namespace
