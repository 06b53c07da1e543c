// The tables made a block at a time: an entry reads as the fill value until
// it is written, a reference to an entry stays good while entries of other
// blocks are made (as a swap of two entries needs), assign lets everything
// go, and a copy is a table of its own.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "document/FixedTable.h"

namespace {

TEST(FixedTable, EntriesReadAsTheFillUntilWrittenAndStayWhereTheyAre) {
    FixedTable<std::string> t;
    t.assign(4000, "none");
    const FixedTable<std::string>& read = t;
    EXPECT_EQ(t.size(), 4000u);
    EXPECT_EQ(read[3999], "none");

    // An entry of the first block, then entries of blocks beyond it: the
    // first reference is still that entry.
    std::string& first = t[1];
    first = "benzene";
    t[3999] = "last";
    t[FixedTable<std::string>::kBlock] = "next block";
    EXPECT_EQ(&first, &t[1]);
    std::swap(t[2], t[3000]);
    t[3000] = "toluene";
    std::swap(t[1], t[3000]);
    EXPECT_EQ(read[1], "toluene");
    EXPECT_EQ(read[3000], "benzene");
    EXPECT_EQ(read[2], "none");
    EXPECT_EQ(read[3999], "last");
    EXPECT_EQ(read[FixedTable<std::string>::kBlock], "next block");
    EXPECT_EQ(read[FixedTable<std::string>::kBlock + 1], "none");

    // A copy keeps its entries when the table is cleared.
    const FixedTable<std::string> copy = t;
    t.assign(t.size(), std::string());
    EXPECT_EQ(t.size(), 4000u);
    EXPECT_EQ(read[1], "");
    EXPECT_EQ(read[3999], "");
    EXPECT_EQ(copy[1], "toluene");
    EXPECT_EQ(copy[3999], "last");
    EXPECT_EQ(copy[5], "none");

    FixedTable<float> numbers;
    numbers.assign(5000, 0.0f);
    numbers[4999] = 2.5f;
    EXPECT_EQ(std::as_const(numbers)[4999], 2.5f);
    EXPECT_EQ(std::as_const(numbers)[0], 0.0f);
}

} // namespace
