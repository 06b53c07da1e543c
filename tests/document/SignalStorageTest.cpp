// The signal's storage: small arrays from the heap, large ones from their own
// huge-page mapping, both holding what is written through every way a
// vector grows, shrinks, copies and moves.
#include <gtest/gtest.h>

#include <cstdint>

#include "document/KelvorinDoc.h"
#include "platform/RecordingUserInterface.h"

namespace {

TEST(SignalStorage, SmallAndLargeArraysKeepTheirValues) {
    // 1,000 doubles from the heap; 5 million (40 MB) from a mapping.
    for (const size_t n : {size_t{1000}, size_t{5000000}}) {
        SCOPED_TRACE(n);
        SignalValues a;
        a.resize(n);
        ASSERT_EQ(a.size(), n);
        if (n * sizeof(double) >= signal_storage::kLargeBytes) {
            // Aligned to a huge page, so that the kernel can use them.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % (uintptr_t{2} << 20), 0u);
        }
        for (size_t i = 0; i < n; ++i) {
            a[i] = static_cast<double>(i) * 0.5;
        }
        SignalValues copy = a;
        a.resize(n / 2); // shrinks in place
        a.shrink_to_fit();
        ASSERT_EQ(a.size(), n / 2);
        EXPECT_EQ(a.back(), static_cast<double>(n / 2 - 1) * 0.5);
        a.resize(n + 7, -1.0); // grows into a new array, the new values as given
        EXPECT_EQ(a[n / 2 - 1], static_cast<double>(n / 2 - 1) * 0.5);
        EXPECT_EQ(a[n / 2], -1.0);
        EXPECT_EQ(a.back(), -1.0);
        const SignalValues moved = std::move(copy);
        ASSERT_EQ(moved.size(), n);
        EXPECT_EQ(moved[n - 1], static_cast<double>(n - 1) * 0.5);
        EXPECT_EQ(moved[n / 3], static_cast<double>(n / 3) * 0.5);
    }
}

TEST(SignalStorage, AReaderWritesTheSignalItAllocates) {
    RecordingUserInterface ui;
    DocumentContext context;
    context.ui = &ui;
    CKelvorinDoc doc(context);
    // Filled with zeros for the readers that add to elements; otherwise only
    // element 0 is written, and the bound holds either way.
    doc.AllocateSignal(4);
    doc.m_pdSignal[2] = 5.0;
    EXPECT_EQ(doc.m_pdSignal, (SignalValues{0.0, 0.0, 5.0, 0.0}));
    doc.m_pdSignal.assign(3, 9.0);
    EXPECT_EQ(doc.AllocateSignalToWrite(3), 3u);
    EXPECT_EQ(doc.m_pdSignal[0], 0.0);
    EXPECT_EQ(doc.AllocateSignalToWrite(0), 0u);
    EXPECT_TRUE(doc.m_pdSignal.empty());
    EXPECT_EQ(doc.AllocateSignalToWrite(int64_t{CKelvorinDoc::kMaxSignalPoints} + 10),
              size_t{CKelvorinDoc::kMaxSignalPoints} + 1);
    EXPECT_EQ(doc.m_pdSignal[0], 0.0);
    EXPECT_EQ(doc.AllocateSignal(-5), 0u);
}

} // namespace
