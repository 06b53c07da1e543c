// Typed chromatogram files of the newer data systems, whose type string has
// three characters: "179" stores its points as little-endian doubles, "181"
// as second differences (the encoding of type "81"), "130" as blocks of
// differences (the encoding of type "8"). All three share a 6144-byte header
// that begins like the older one (a length byte and the type string) and
// holds texts of UTF-16 characters after a length byte, big-endian numbers,
// the sampling interval as a fraction and a scale factor that turns the
// stored counts into the detector's unit. docs/typed-chromatogram-files.md
// records the layout and how it was established.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/HeaderText.h"
#include "readers/instrument/Utf16Text.h"

namespace {

constexpr int64_t kHeaderBytes = 6144; // the points start here

enum class Encoding { Doubles, SecondDifferences, BlockDifferences };

struct Layout {
    const char* type;
    Encoding encoding;
    bool wholeMillisecondTimes; // "130": 32-bit integers, else singles
};

constexpr Layout kType130{"130", Encoding::BlockDifferences, true};
constexpr Layout kType179{"179", Encoding::Doubles, false};
constexpr Layout kType181{"181", Encoding::SecondDifferences, false};

// A header text: a length byte (in characters) at offset, then that many
// UTF-16 little-endian characters; at most maxChars are taken, so a length
// byte never reaches into the next field.
struct TextField {
    int64_t offset;
    size_t maxChars;
};

constexpr TextField kFileKindText{347, 255};
constexpr TextField kSampleText{858, 255};
constexpr TextField kOperatorText{1880, 255};
constexpr TextField kDateTimeText{2391, 50};
constexpr TextField kInstrumentText{2492, 20};
constexpr TextField kInletText{2533, 20};
constexpr TextField kMethodText{2574, 255};
constexpr TextField kSystemNameText{3089, 255};
constexpr TextField kSystemVersionText{3601, 100};
constexpr TextField kSystemRevisionText{3802, 159};
constexpr TextField kUnitText{4172, 20};
constexpr TextField kSignalText{4213, 255};

// The header is whole (the caller checked), so every field lies inside it.
std::string HeaderText(const Bytes& data, const TextField& field) {
    const size_t at = static_cast<size_t>(field.offset);
    const size_t chars = std::min<size_t>(data[at], field.maxChars);
    return utf16::ToUtf8(data.data() + at + 1, chars, true);
}

std::string Quoted(const Layout& layout) {
    return std::string("type \"") + layout.type + "\"";
}

std::string Milliseconds(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g ms", value);
    return text;
}

// The stored counts of the points, in file order, at most limit of them. A
// point cut short by the end of the file is not one of them.
struct Counts {
    std::vector<double> values;
};

Counts DecodeDoubles(const Bytes& data, size_t limit) {
    Counts c;
    const size_t bytes = data.size() - static_cast<size_t>(kHeaderBytes);
    const size_t n = std::min(bytes / 8, limit);
    c.values.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        c.values.push_back(bin::F64LE(data.data() + kHeaderBytes + 8 * i));
    }
    return c;
}

// Each 16-bit word adds to the first difference d, which adds to the value;
// the word 0x7FFF restarts the value from the signed 48-bit number that
// follows, with d = 0. With at most kMaxSignalPoints words d stays below
// 2^40 and the value below 2^63, so neither can overflow.
Counts DecodeSecondDifferences(const Bytes& data, size_t limit) {
    Counts c;
    size_t at = static_cast<size_t>(kHeaderBytes);
    int64_t d = 0;
    int64_t v = 0;
    while (c.values.size() < limit && at + 2 <= data.size()) {
        const int16_t w = bin::I16BE(data.data() + at);
        at += 2;
        if (w == 0x7FFF) {
            if (at + 6 > data.size()) {
                break;
            }
            const uint64_t raw =
                (uint64_t{bin::U16BE(data.data() + at)} << 32) | bin::U32BE(data.data() + at + 2);
            // Sign-extend from 48 bits: a detector can go below zero.
            v = static_cast<int64_t>(raw << 16) >> 16;
            d = 0;
            at += 6;
        } else {
            d += w;
            v += d;
        }
        c.values.push_back(static_cast<double>(v));
    }
    return c;
}

// Blocks of words: a header word whose top four bits are the block's kind
// (0 ends the data) and whose low twelve bits count its words; each word is
// a signed difference from the previous point, or 0x8000 followed by the
// point as a 32-bit number.
Counts DecodeBlockDifferences(const Bytes& data, size_t limit) {
    Counts c;
    size_t at = static_cast<size_t>(kHeaderBytes);
    int64_t v = 0;
    while (c.values.size() < limit && at + 2 <= data.size()) {
        const uint16_t header = bin::U16BE(data.data() + at);
        at += 2;
        if ((header >> 12) == 0) {
            return c;
        }
        const size_t count = header & 0x0FFF;
        for (size_t t = 0; t < count && c.values.size() < limit; ++t) {
            if (at + 2 > data.size()) {
                return c;
            }
            const uint16_t w = bin::U16BE(data.data() + at);
            at += 2;
            if (w == 0x8000) {
                if (at + 4 > data.size()) {
                    return c;
                }
                v = bin::I32BE(data.data() + at);
                at += 4;
            } else {
                v += static_cast<int16_t>(w);
            }
            c.values.push_back(static_cast<double>(v));
        }
    }
    return c;
}

Counts DecodePoints(const Layout& layout, const Bytes& data, size_t limit) {
    switch (layout.encoding) {
    case Encoding::Doubles:
        return DecodeDoubles(data, limit);
    case Encoding::SecondDifferences:
        return DecodeSecondDifferences(data, limit);
    case Encoding::BlockDifferences:
        break;
    }
    return DecodeBlockDifferences(data, limit);
}

void ReadHeader(CKelvorinDoc& doc, const Bytes& data, const Layout& layout) {
    // The type string at offset 1 chose this reader; the header repeats it
    // in UTF-16 at offset 326.
    doc.m_strTypeString = layout.type;
    doc.m_strDataName = HeaderText(data, kFileKindText);
    doc.m_strRawSampleName = HeaderText(data, kSampleText);
    doc.m_strOperator = HeaderText(data, kOperatorText);
    doc.m_strDateTime = HeaderText(data, kDateTimeText);
    doc.m_strInstrument = HeaderText(data, kInstrumentText);
    doc.m_strInlet = HeaderText(data, kInletText);
    doc.m_strMethodName = HeaderText(data, kMethodText);
    doc.m_strSystemName = HeaderText(data, kSystemNameText);
    const std::string version = HeaderText(data, kSystemVersionText);
    const std::string revision = HeaderText(data, kSystemRevisionText);
    doc.m_strSystemVersion =
        version.empty() || revision.empty() ? version + revision : version + " " + revision;
    doc.m_strSignalUnit = text::Trim(HeaderText(data, kUnitText));
    doc.m_strSignalName = text::Trim(HeaderText(data, kSignalText));

    const uint8_t* p = data.data();
    doc.m_lStoredPoints = bin::I32BE(p + 278);
    if (layout.wholeMillisecondTimes) {
        doc.m_lStartTimeMs = bin::I32BE(p + 282);
        doc.m_lEndTimeMs = bin::I32BE(p + 286);
        doc.m_fStartTimeMs = static_cast<float>(doc.m_lStartTimeMs);
        doc.m_fEndTimeMs = static_cast<float>(doc.m_lEndTimeMs);
    } else {
        doc.m_fStartTimeMs = bin::F32BE(p + 282);
        doc.m_fEndTimeMs = bin::F32BE(p + 286);
    }
    doc.m_lIntervalNumerator = bin::U16BE(p + 4122);
    doc.m_lIntervalDenominator = bin::U16BE(p + 4124);
    doc.m_dSignalScale = bin::F64BE(p + 4732);

    StoreSampleName(doc, doc.m_strRawSampleName);
    // The method caption has one blank more than the other readers' one, as
    // in the older typed files.
    doc.m_strInfo[0] = "Sample:      " + doc.m_strSampleName;
    doc.m_strInfo[1] = "Method:       " + doc.m_strMethodName;
    doc.m_strInfo[2] = "Date & Time: " + doc.m_strDateTime;
    doc.m_strInfo[3] = "Operator:    " + doc.m_strOperator;
    doc.m_strInfo[4] = "Instrument:  " + doc.m_strInstrument;
    std::string signal = doc.m_strSignalName;
    if (!doc.m_strSignalUnit.empty()) {
        signal += signal.empty() ? doc.m_strSignalUnit : " (" + doc.m_strSignalUnit + ")";
    }
    doc.m_strInfo[5] = "Signal:      " + signal;
    doc.m_nInfoLines = 6;
}

BOOL Refuse(const CKelvorinDoc& doc, const std::string& text) {
    doc.MessageBox(text, "Error", MB_ICONSTOP);
    return FALSE;
}

BOOL ReadThreeCharacterType(CKelvorinDoc& doc, const Layout& layout) {
    std::unique_ptr<CFile> file = doc.Files().Open(doc.m_strPathName);
    if (!file) {
        return Refuse(doc, "Error openning file");
    }
    const Bytes& data = file->Data();
    if (static_cast<int64_t>(data.size()) < kHeaderBytes) {
        return Refuse(doc, "This " + Quoted(layout) + " file is cut short: its header takes " +
                               std::to_string(kHeaderBytes) + " bytes and the file holds " +
                               std::to_string(data.size()) + ".");
    }
    ReadHeader(doc, data, layout);

    if (!std::isfinite(doc.m_dSignalScale) || doc.m_dSignalScale == 0.0) {
        return Refuse(doc, "The signal scale factor in the header of this " + Quoted(layout) +
                               " file is not a usable number; its points cannot be shown in the "
                               "detector's unit.");
    }

    // The time axis: the first and the last point's times, and the interval
    // between points as a fraction of seconds. Without a usable fraction the
    // interval follows from the times and the point count.
    // Whole milliseconds are taken as stored: a single holds them exactly
    // only up to 4.6 hours.
    const double startMs = layout.wholeMillisecondTimes ? doc.m_lStartTimeMs : doc.m_fStartTimeMs;
    const double endMs = layout.wholeMillisecondTimes ? doc.m_lEndTimeMs : doc.m_fEndTimeMs;
    if (!std::isfinite(startMs) || !std::isfinite(endMs) || startMs < 0.0 || endMs < startMs) {
        return Refuse(doc, "The start and end times in the header of this " + Quoted(layout) +
                               " file are not usable (start " + Milliseconds(startMs) + ", end " +
                               Milliseconds(endMs) + "); its points cannot be placed in time.");
    }
    constexpr size_t kMostPoints = CKelvorinDoc::kMaxSignalPoints;
    Counts counts = DecodePoints(layout, data, kMostPoints + 2);
    double interval = 0.0; // seconds
    if (doc.m_lIntervalNumerator > 0 && doc.m_lIntervalDenominator > 0) {
        interval = static_cast<double>(doc.m_lIntervalNumerator) / doc.m_lIntervalDenominator;
    } else if (counts.values.size() > 1 && endMs > startMs) {
        interval = (endMs - startMs) / 1000.0 / static_cast<double>(counts.values.size() - 1);
    }
    if (!(interval > 0.0)) {
        readermsg::ReportNoTimeAxis(doc, "sampling interval");
        return FALSE;
    }
    // The run's points as its times give them; the data of some files end
    // with a word after the last point, which is not a point of the run.
    const double expected = std::round((endMs - startMs) / 1000.0 / interval) + 1.0;
    const double first = std::round(startMs / 1000.0 / interval);
    if (expected > static_cast<double>(kMostPoints) || first > static_cast<double>(kMostPoints)) {
        return Refuse(doc, "The start and end times in the header of this " + Quoted(layout) +
                               " file are not usable (start " + Milliseconds(startMs) + ", end " +
                               Milliseconds(endMs) + "); its points cannot be placed in time.");
    }
    if (counts.values.empty()) {
        return Refuse(doc, "This " + Quoted(layout) + " file holds no signal points.");
    }
    const size_t runPoints = static_cast<size_t>(expected);
    const size_t decoded = counts.values.size();
    size_t kept = std::min(decoded, runPoints);

    // Each point sits at the index of its time, as in type "81" files, so
    // that index x interval is its time: the indices before the first stay 0.
    const size_t k0 = static_cast<size_t>(first);
    bool overLimit = false;
    if (k0 + kept > kMostPoints + 1) {
        kept = kMostPoints + 1 - k0;
        overLimit = true;
    }
    doc.AllocateSignal(static_cast<int64_t>(k0 + kept + 1));
    double largest = 0.0;
    for (size_t i = 0; i < kept; ++i) {
        const double value = counts.values[i] * doc.m_dSignalScale;
        doc.m_pdSignal[k0 + i] = value;
        largest = std::max(largest, value);
    }
    doc.m_lFirstPointIndex = static_cast<int32_t>(k0);
    // The count is the index of the last point, as for type "81".
    doc.m_lPoints = doc.m_lPointsShown = static_cast<int32_t>(k0 + kept - 1);
    doc.m_fInterval = static_cast<float>(interval);
    doc.m_fStartTime = static_cast<float>(startMs / 60000.0);
    doc.m_fEndTime =
        static_cast<float>((startMs / 1000.0 + interval * static_cast<double>(kept - 1)) / 60.0);
    doc.m_dSignalMax = 1.2 * largest;
    doc.m_dRangeMin = 0.0;
    doc.m_dRangeMax = doc.m_dShownMax = doc.m_dSignalMax;
    file.reset();

    if (overLimit) {
        readermsg::ReportSignalLimit(doc, kMostPoints);
    } else if (decoded < runPoints) {
        doc.MessageBox("This file ends before its run does: " + std::to_string(decoded) + " of " +
                           std::to_string(runPoints) +
                           " points were read; the rest of the run is not shown.",
                       kAppName, MB_ICONEXCLAMATION);
    } else if (decoded > runPoints + 1) {
        doc.MessageBox("This file holds more points than its start and end times take; the " +
                           std::to_string(decoded - runPoints) +
                           " points after the end of the run are not shown.",
                       kAppName, MB_ICONEXCLAMATION);
    }

    // A .PRC peak file as beside the older types, else the data system's
    // own report of this signal.
    if (!doc.ReadPeakFile()) {
        doc.ReadSignalReport();
    }
    return TRUE;
}

} // namespace

BOOL CKelvorinDoc::ReadType130File() {
    m_bFromSeries130 = 1;
    return ReadThreeCharacterType(*this, kType130);
}

BOOL CKelvorinDoc::ReadType179File() {
    m_bFromSeries179 = 1;
    return ReadThreeCharacterType(*this, kType179);
}

BOOL CKelvorinDoc::ReadType181File() {
    m_bFromSeries181 = 1;
    return ReadThreeCharacterType(*this, kType181);
}
