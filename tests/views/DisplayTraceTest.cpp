// The display trace: reduction to bucket maxima, the height mapping, name
// labels and baseline/retention-time marks, the GC/MS branch, and the bounds
// that keep a malformed peak table inside the tables.
#include <gtest/gtest.h>

#include <functional>

#include "tests/views/SyntheticRun.h"

namespace {

using synthetic::LoadGcRun;
using synthetic::LoadPeaks;
using synthetic::Peak;
using synthetic::PeakRow;
using synthetic::Signal;

constexpr size_t U(int i) {
    return static_cast<size_t>(i);
}

// A run of 60,000 samples stored from index 1 (element 0 is 0.0), full scale
// 1200 so that a sample of 600 maps to 3000.
void SixtyThousand(CKelvorinDoc& doc) {
    LoadGcRun(doc, std::vector<double>(60001, 0.0), 1.0f);
    doc.m_lPoints = 60000;
    doc.m_lPointsShown = 60000;
    doc.m_dRangeMax = 1200.0;
    doc.m_pdSignal[1010] = 600.0;
}

// GC/MS: ten scans 0.1 min apart.
void TenScans(CKelvorinDoc& doc) {
    doc.m_bMassSpec = 1;
    doc.m_lPoints = 10;
    doc.m_pdSignal.assign(11, 0.0);
    for (int i = 1; i <= 10; ++i) {
        doc.m_pfTime[U(i)] = 0.1f * static_cast<float>(i);
        doc.m_pdSignal[U(i)] = 100.0 * i;
    }
    doc.m_dRangeMax = 1200.0;
    doc.m_lPointsShown = 10;
}

// GC/MS: a long full-scan run, 30,000 scans one second apart, flat but for
// one scan near the end.
void ThirtyThousandScans(CKelvorinDoc& doc) {
    doc.m_bMassSpec = 1;
    doc.m_lPoints = 30000;
    doc.m_pdSignal.assign(30001, 10.0);
    for (int i = 1; i <= 30000; ++i) {
        doc.m_pfTime[U(i)] = static_cast<float>(i) / 60.0f;
    }
    doc.m_pdSignal[29000] = 1200.0;
    doc.m_dRangeMax = 1200.0;
    doc.m_lPointsShown = 30000;
}

struct TraceCase {
    const char* name;
    std::function<void(CKelvorinDoc&)> setup;
    std::function<void(const CKelvorinDoc&)> check;
};

const TraceCase kCases[] = {
    {"30,000 scans: one point per grid step, the whole run shown, no peak lost",
     [](CKelvorinDoc& doc) { ThirtyThousandScans(doc); },
     [](const CKelvorinDoc& doc) {
         ASSERT_EQ(doc.m_nTracePoints, 6000);
         EXPECT_LE(doc.m_pnTraceX[0], 1);
         EXPECT_GE(doc.m_pnTraceX[5999], 5998);
         int peaks = 0;
         for (int k = 0; k < doc.m_nTracePoints; ++k) {
             peaks += doc.m_pnTraceY[U(k)] == 6000;
         }
         EXPECT_EQ(peaks, 1);
     }},
    {"60,000 samples: r = 10, bucket k is the largest of samples 10k .. 10k + 10",
     [](CKelvorinDoc& doc) { SixtyThousand(doc); },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_nTracePoints, 6000);
         EXPECT_FLOAT_EQ(doc.m_fSamplesPerPoint, 10.0f);
         EXPECT_EQ(doc.m_dTraceRangeMax, 1200.0);
         // Sample 1010 ends bucket 100 and starts bucket 101.
         EXPECT_EQ(doc.m_pnTraceY[99], 0);
         EXPECT_EQ(doc.m_pnTraceY[100], 3000);
         EXPECT_EQ(doc.m_pnTraceY[101], 3000);
         EXPECT_EQ(doc.m_pnTraceY[102], 0);
         EXPECT_EQ(doc.m_pnTraceX[0], 0);
         EXPECT_EQ(doc.m_pnTraceX[100], 100);
         EXPECT_EQ(doc.m_pnTraceX[5999], 5999);
     }},
    {"buckets start at the first sample of the window",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         doc.m_lFirstSample = 5;
     },
     [](const CKelvorinDoc& doc) {
         // Bucket 100 is samples 1005 .. 1015, bucket 99 995 .. 1005.
         EXPECT_EQ(doc.m_pnTraceY[100], 3000);
         EXPECT_EQ(doc.m_pnTraceY[99], 0);
         EXPECT_EQ(doc.m_pnTraceY[101], 0);
     }},
    {"3,000 samples: r = 0.5, one point per sample at x = 0, 2, 4 .. 5998",
     [](CKelvorinDoc& doc) {
         std::vector<double> s(3000);
         for (size_t i = 0; i < s.size(); ++i) {
             s[i] = static_cast<double>(i);
         }
         LoadGcRun(doc, s, 0.5f);
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_nTracePoints, 3000);
         EXPECT_FLOAT_EQ(doc.m_fSamplesPerPoint, 0.5f);
         for (int k = 0; k < 3000; ++k) {
             ASSERT_EQ(doc.m_pnTraceX[U(k)], 2 * k) << k;
         }
         EXPECT_EQ(doc.m_pnTraceY[0], 0);
         EXPECT_EQ(doc.m_pnTraceY[2999], 5000); // the largest sample
     }},
    {"after a load the largest sample maps to 5000 (6000 / 1.2)",
     [](CKelvorinDoc& doc) {
         LoadGcRun(doc, Signal(60000, {{30000, 1000.0, 40}}), 0.2f);
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(*std::max_element(doc.m_pnTraceY.begin(), doc.m_pnTraceY.end()), 5000);
     }},
    {"a y-scale of 2 would pass the window top: clipped to 6000",
     [](CKelvorinDoc& doc) {
         LoadGcRun(doc, Signal(1200, {{600, 1000.0, 30}}), 1.0f);
         doc.m_fYZoomScale = 2.0f;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_pnTraceY[600], 6000);
         EXPECT_EQ(doc.m_pnTraceY[595], 6000);
         // Far from the peak the doubled heights stay below the top.
         EXPECT_EQ(doc.m_pnTraceY[0], 0);
     }},
    {"an abundance window above the baseline clips low samples to 0",
     [](CKelvorinDoc& doc) {
         LoadGcRun(doc, {0.0, 300.0, 600.0, 900.0, 1000.0}, 1.0f);
         doc.m_dRangeMax = 1200.0;
         doc.m_fYZoomOffset = 0.25f;
         doc.m_fYZoomScale = 2.0f;
     },
     [](const CKelvorinDoc& doc) {
         // u = 0, 0.25, 0.5, 0.75, 0.8333: (u - 0.25) x 2 clipped to [0, 1].
         EXPECT_EQ(doc.m_pnTraceY[0], 0);
         EXPECT_EQ(doc.m_pnTraceY[1], 0);
         EXPECT_EQ(doc.m_pnTraceY[2], 3000);
         EXPECT_EQ(doc.m_pnTraceY[3], 6000);
         EXPECT_EQ(doc.m_pnTraceY[4], 6000);
     }},
    {"reducing: a label is anchored on the previous point when that one is higher",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         const std::vector<double> s = Signal(60001, {{1005, 600.0, 2.0}, {3000, 600.0, 2.0}});
         doc.m_pdSignal.assign(s.begin(), s.end());
         // The second peak's label falls on its own bucket's top.
         LoadPeaks(doc, {{"Hexane", 1005.0f, 0, 0}, {"Octane", 2995.0f, 0, 0}});
         doc.m_bShowPeakLabels = 1;
     },
     [](const CKelvorinDoc& doc) {
         ASSERT_EQ(doc.m_nLabels, 2);
         EXPECT_EQ(doc.m_pstrLabelText[1], "Hexane");
         // Placed at bucket 101 (the first whose end reaches sample 1005),
         // anchored on bucket 100, which holds the apex.
         EXPECT_EQ(doc.m_pnLabelX[1], 100);
         EXPECT_EQ(doc.m_pnLabelY[1], doc.m_pnTraceY[100]);
         EXPECT_GT(doc.m_pnTraceY[100], doc.m_pnTraceY[101]);
         // Placed at bucket 300 (samples 3000 .. 3010); bucket 299 shares the
         // apex sample, is not higher, and keeps the label on its own point.
         EXPECT_EQ(doc.m_pstrLabelText[2], "Octane");
         EXPECT_EQ(doc.m_pnLabelX[2], 300);
         EXPECT_EQ(doc.m_pnLabelY[2], doc.m_pnTraceY[300]);
         EXPECT_EQ(doc.m_pstrLabelText[0], ""); // slot 0 is never filled
     }},
    {"sample by sample: the label takes the higher previous point with its x",
     [](CKelvorinDoc& doc) {
         LoadGcRun(doc, Signal(3000, {{500, 1000.0, 3.0}, {2000, 1000.0, 3.0}}), 0.5f);
         // 250.5 s is sample 501, just after the apex; 999.5 s is sample
         // 1999, just before the second.
         LoadPeaks(doc, {{"A", 250.5f, 0, 0}, {"B", 999.5f, 0, 0}});
         doc.m_bShowPeakLabels = 1;
     },
     [](const CKelvorinDoc& doc) {
         ASSERT_EQ(doc.m_nLabels, 2);
         EXPECT_EQ(doc.m_pnLabelX[1], 1000); // sample 500 at x = 2 x 500
         EXPECT_EQ(doc.m_pnLabelY[1], 5000);
         EXPECT_EQ(doc.m_pnLabelX[2], 3998); // rising side: its own point
         EXPECT_EQ(doc.m_pnLabelY[2], doc.m_pnTraceY[1999]);
     }},
    {"a window that starts inside a peak passes that peak's stop over once",
     [](CKelvorinDoc& doc) {
         LoadGcRun(doc, Signal(200, {{66, 100.0, 2.0}, {84, 200.0, 2.0}, {96, 150.0, 2.0}}), 1.0f);
         // The second peak's stop and the third's start fall on one sample.
         LoadPeaks(doc, {{"", 66.0f, 1.0, 1.2, 1.0, 2.0},
                         {"", 84.0f, 1.3, 1.5, 3.0, 4.0},
                         {"", 96.0f, 1.5, 1.7, 5.0, 6.0}});
         doc.m_bShowBaseline = 1;
         doc.m_bShowRetTime = 1;
         doc.m_lFirstSample = 66; // inside the first peak
         doc.m_lPointsShown = 60;
     },
     [](const CKelvorinDoc& doc) {
         ASSERT_EQ(doc.m_nBaseMarks, 2);
         auto x = [&](int k) { return doc.m_pnTraceX[U(k)]; };
         // Set 0 is the second peak: start at sample 78, stop at 90.
         EXPECT_EQ(doc.m_pnBaseStartX[0], x(12));
         EXPECT_EQ(doc.m_pnBaseStopX[0], x(24));
         EXPECT_EQ(doc.m_pnBaseStartTraceY[0], doc.m_pnTraceY[12] + 60);
         EXPECT_EQ(doc.m_pnBaseStopTraceY[0], doc.m_pnTraceY[24] + 60);
         EXPECT_EQ(doc.m_pstrMarkText[0], "1.400");
         EXPECT_EQ(doc.m_pnMarkX[0], x(18));
         EXPECT_EQ(doc.m_pnMarkY[0], doc.m_pnTraceY[18]);
         // Set 1 starts on the sample where set 0 stops.
         EXPECT_EQ(doc.m_pnBaseStartX[1], x(24));
         EXPECT_EQ(doc.m_pnBaseStopX[1], x(36));
         EXPECT_EQ(doc.m_pstrMarkText[1], "1.600");
         EXPECT_EQ(doc.m_pstrMarkText[2], "");
     }},
    {"reducing: marks need a start, and the mark stands on the peak's own sample",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         const std::vector<double> s = Signal(60001, {{2000, 600.0, 30.0}});
         doc.m_pdSignal.assign(s.begin(), s.end());
         // Interval 1 s: start at sample 1950, retention time 2000, stop 2100.
         LoadPeaks(doc, {{"", 2000.0f, 32.5, 35.0, 60.0, 120.0}});
         doc.m_bShowRetTime = 1;
     },
     [](const CKelvorinDoc& doc) {
         ASSERT_EQ(doc.m_nBaseMarks, 1);
         // A sample shared by two buckets is met twice: the start (sample
         // 1950) and the mark (2000) are placed again on the later bucket.
         EXPECT_EQ(doc.m_pnBaseStartX[0], 196);
         EXPECT_EQ(doc.m_pnBaseStopX[0], 210);  // closed at the first meeting
         EXPECT_EQ(doc.m_pnBaseStartY[0], 300); // 60 / 1200 x 6000
         EXPECT_EQ(doc.m_pnBaseStopY[0], 600);
         EXPECT_EQ(doc.m_pnBaseStartTraceY[0], doc.m_pnTraceY[196] + 10);
         EXPECT_EQ(doc.m_pnBaseStopTraceY[0], doc.m_pnTraceY[210] + 10);
         EXPECT_EQ(doc.m_pnMarkX[0], 201);
         EXPECT_EQ(doc.m_pnMarkY[0], 3000); // sample 2000 itself
         EXPECT_EQ(doc.m_pstrMarkText[0], "33.333");
     }},
    {"reducing: all baseline stop times 0.0 give no marks; labels still come",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         const std::vector<double> s = Signal(60001, {{2000, 600.0, 30.0}, {4000, 600.0, 30.0}});
         doc.m_pdSignal.assign(s.begin(), s.end());
         LoadPeaks(doc, {{"A", 2000.0f, 32.5, 0.0}, {"B", 4000.0f, 65.0, 0.0}});
         doc.m_bShowPeakLabels = 1;
         doc.m_bShowBaseline = 1;
         doc.m_bShowRetTime = 1;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_nBaseMarks, 0);
         EXPECT_EQ(doc.m_nLabels, 2);
     }},
    {"without a peak table nothing but the trace is prepared",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         LoadPeaks(doc, {{"A", 1010.0f, 16.0, 17.0}});
         doc.m_bHasPeaks = 0;
         doc.m_bShowPeakLabels = 1;
         doc.m_bShowBaseline = 1;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_nLabels, 0);
         EXPECT_EQ(doc.m_nBaseMarks, 0);
         EXPECT_EQ(doc.m_pnTraceY[100], 3000);
     }},
    {"m_dRangeMax 0: the trace, labels and marks are left as they were",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         doc.m_dRangeMax = 0.0;
         std::fill(doc.m_pnTraceY.begin(), doc.m_pnTraceY.end(), int16_t{77});
         doc.m_nLabels = 7;
         doc.m_nBaseMarks = 3;
         doc.m_pstrMarkText[0] = "kept";
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_pnTraceY[100], 77);
         EXPECT_EQ(doc.m_pnTraceY[18000], 77);
         EXPECT_EQ(doc.m_nLabels, 7);
         EXPECT_EQ(doc.m_nBaseMarks, 3);
         EXPECT_EQ(doc.m_pstrMarkText[0], "kept");
         EXPECT_EQ(doc.m_dTraceRangeMax, 0.0);
     }},
    {"an empty time window shows no trace rather than the last one",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         doc.m_lPointsShown = 0;
         doc.m_nLabels = 4;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_nTracePoints, 0);
         EXPECT_EQ(doc.m_nLabels, 0);
     }},
    {"GC/MS unzoomed: one point per scan from scan 2, x by scan time",
     [](CKelvorinDoc& doc) {
         TenScans(doc);
         doc.m_nLabels = 5; // GC/MS leaves labels and marks alone
         doc.m_nBaseMarks = 2;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_FLOAT_EQ(doc.m_fTimeSpan, 1.0f);
         ASSERT_EQ(doc.m_nTracePoints, 9);
         EXPECT_EQ(doc.m_pnTraceX[0], 1200);
         EXPECT_EQ(doc.m_pnTraceY[0], 1000); // 200 / 1200 x 6000
         EXPECT_EQ(doc.m_pnTraceX[8], 6000);
         EXPECT_EQ(doc.m_pnTraceY[8], 5000);
         EXPECT_EQ(doc.m_nLabels, 5);
         EXPECT_EQ(doc.m_nBaseMarks, 2);
     }},
    {"GC/MS: a window of exactly two scans prepares those two points",
     [](CKelvorinDoc& doc) {
         TenScans(doc);
         std::fill(doc.m_pnTraceX.begin(), doc.m_pnTraceX.end(), int16_t{777});
         // x(i) = (0.1 i - 0.45) x 5: scan 4 lies before the window, scans
         // 5 and 6 inside, scan 7 after it.
         doc.m_fXZoomOffset = 0.45f;
         doc.m_fXZoomScale = 5.0f;
     },
     [](const CKelvorinDoc& doc) {
         ASSERT_EQ(doc.m_nTracePoints, 2);
         EXPECT_EQ(doc.m_pnTraceX[0], 1500);
         EXPECT_EQ(doc.m_pnTraceX[1], 4500);
         EXPECT_EQ(doc.m_pnTraceY[0], 2500);
         EXPECT_EQ(doc.m_pnTraceY[1], 3000);
     }},
    {"a peak table larger than its tables stops at the last slot",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         doc.m_pdSignal.assign(60001, 100.0);
         doc.m_bHasPeaks = 1;
         // A label every 10 samples and a baseline 1..8 samples into every
         // tenth: far more than the 3,999 label slots and 4,000 mark sets.
         for (size_t i = 0; i < doc.m_pfPeakLabelTime.size(); ++i) {
             doc.m_pfPeakLabelTime[i] = static_cast<float>(10 * i + 5);
             doc.m_pstrPeakLabel[i] = "L" + std::to_string(i);
         }
         for (size_t i = 0; i < doc.m_pdBaseStopTime.size(); ++i) {
             doc.m_pdBaseStartTime[i] = (10.0 * static_cast<double>(i) + 1.0) / 60.0;
             doc.m_pdBaseStopTime[i] = (10.0 * static_cast<double>(i) + 8.0) / 60.0;
             doc.m_pfPeakTime[i] = static_cast<float>(10 * i + 5);
         }
         doc.m_nPeaks = 32000;
         doc.m_nNamedPeaks = 32000;
         doc.m_bShowPeakLabels = 1;
         doc.m_bShowBaseline = 1;
         doc.m_bShowRetTime = 1;
         // And a window that runs past the end of the signal.
         doc.m_lFirstSample = 50000;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_LE(doc.m_nLabels, CKelvorinDoc::kPeakTextCapacity - 1);
         EXPECT_LE(doc.m_nBaseMarks, CKelvorinDoc::kPeakTextCapacity);
         // Samples past the end count as empty.
         EXPECT_EQ(doc.m_pnTraceY[0], 500);
         EXPECT_EQ(doc.m_pnTraceY[5999], 0);
     }},
    {"a table that fills every slot: 3,999 labels and 4,000 mark sets",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         doc.m_pdSignal.assign(60001, 100.0);
         doc.m_bHasPeaks = 1;
         for (size_t i = 0; i < doc.m_pfPeakLabelTime.size(); ++i) {
             doc.m_pfPeakLabelTime[i] = static_cast<float>(10 * i + 5);
         }
         // Peaks 14 samples apart whose start and stop never share a bucket
         // of 10 (a narrower peak would be closed by the next one's stop).
         for (size_t i = 0; i < doc.m_pdBaseStopTime.size(); ++i) {
             doc.m_pdBaseStartTime[i] = (14.0 * static_cast<double>(i) + 1.0) / 60.0;
             doc.m_pdBaseStopTime[i] = (14.0 * static_cast<double>(i) + 13.0) / 60.0;
             doc.m_pfPeakTime[i] = static_cast<float>(14 * i + 7);
         }
         doc.m_nPeaks = 5000;
         doc.m_nNamedPeaks = 4000;
         doc.m_bShowPeakLabels = 1;
         doc.m_bShowBaseline = 1;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_nLabels, CKelvorinDoc::kPeakTextCapacity - 1);
         EXPECT_EQ(doc.m_nBaseMarks, CKelvorinDoc::kPeakTextCapacity);
     }},
    {"an interval of 0 places no labels or marks and still prepares the trace",
     [](CKelvorinDoc& doc) {
         SixtyThousand(doc);
         LoadPeaks(doc, {{"A", 1010.0f, 16.0, 17.0}});
         doc.m_fInterval = 0.0f;
         doc.m_bShowPeakLabels = 1;
         doc.m_bShowBaseline = 1;
     },
     [](const CKelvorinDoc& doc) {
         EXPECT_EQ(doc.m_nBaseMarks, 0);
         EXPECT_EQ(doc.m_nLabels, 0);
         EXPECT_EQ(doc.m_pnTraceY[100], 3000);
     }},
};

TEST(DisplayTrace, Cases) {
    for (const TraceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        DocumentFixture fixture;
        auto doc = fixture.MakeDocument();
        c.setup(*doc);
        doc->PrepareDisplayTrace();
        c.check(*doc);
    }
}

TEST(DisplayTrace, BucketMaxSearchesCountPlusOneSamplesInsideTheSignal) {
    DocumentFixture fixture;
    auto doc = fixture.MakeDocument();
    doc->m_pdSignal = {-5.0, 1.0, 9.0, 3.0, 4.0};
    EXPECT_EQ(doc->BucketMax(1, 1), 9.0);   // samples 1 and 2
    EXPECT_EQ(doc->BucketMax(3, 1), 4.0);   // samples 3 and 4
    EXPECT_EQ(doc->BucketMax(0, 0), -5.0);  // one sample
    EXPECT_EQ(doc->BucketMax(3, 100), 4.0); // stops at the end
    EXPECT_EQ(doc->BucketMax(-2, 2), -5.0); // starts at the beginning
    // Nothing inside the signal: the search's starting value.
    EXPECT_EQ(doc->BucketMax(10, 5), -99999.0);
}

} // namespace
