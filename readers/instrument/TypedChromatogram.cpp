// Binary chromatogram files that start with a length-prefixed type string:
// type "8" (and "3", "30", ...) with block-delta encoded points, type "81"
// with second differences. Both share a 1024-byte header of length-prefixed
// texts and big-endian numbers; their peak table comes from a companion .PRC
// file or, for type "8", from a peak section after the signal.
#include <algorithm>
#include <cmath>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/HeaderText.h"
#include "readers/instrument/PeakLines.h"

namespace {

// Both types keep their points in a signal array of this many doubles.
constexpr int32_t kTypedSignalPoints = 400000;
constexpr int64_t kSignalDataOffset = 1024;

// The header texts, the sample information lines and the numbers both
// types store in the same places.
void ReadTypedHeader(CKelvorinDoc& doc, CFile& file, bool type81) {
    doc.m_strTypeString = ReadHeaderText(file, 0, 3);
    doc.m_strDataName = ReadHeaderText(file, 4, 19);
    doc.m_strRawSampleName = ReadHeaderText(file, 24, 61);
    doc.m_strDescription = ReadHeaderText(file, 86, 61);
    doc.m_strOperator = ReadHeaderText(file, 148, 29);
    doc.m_strDateTime = ReadHeaderText(file, 178, 29);
    doc.m_strInstrument = ReadHeaderText(file, 208, 9);
    doc.m_strInlet = ReadHeaderText(file, 218, 9);
    doc.m_strMethodName = ReadHeaderText(file, 228, 19);

    StoreSampleName(doc, doc.m_strRawSampleName);
    doc.m_strSampleDesc += doc.m_strDescription;
    // The method caption has one blank more than the other readers' one.
    doc.m_strInfo[0] = "Sample:      " + (type81 ? doc.m_strSampleName : doc.m_strRawSampleName);
    doc.m_strInfo[1] = "Method:       " + doc.m_strMethodName;
    doc.m_strInfo[2] = "Date & Time: " + doc.m_strDateTime;
    doc.m_strInfo[3] = "Operator:    " + doc.m_strOperator;
    doc.m_strInfo[4] = "Instrument:  " + doc.m_strInstrument;
    doc.m_strInfo[5] = "Inlet:       " + doc.m_strInlet;
    doc.m_nInfoLines = 6;

    auto i32At = [&file](int64_t offset) {
        return file.Seek(offset) ? bin::ReadI32BE(file).value_or(0) : 0;
    };
    auto i16At = [&file](int64_t offset) {
        return file.Seek(offset) ? bin::ReadI16BE(file).value_or(0) : int16_t{0};
    };
    auto f32At = [&file](int64_t offset) {
        return file.Seek(offset) ? bin::ReadF32BE(file).value_or(0.0f) : 0.0f;
    };
    doc.m_lHeaderValue = i32At(248);
    for (int w = 0; w < 3; ++w) {
        doc.m_anHeaderWords[w] = i16At(252 + 2 * w);
    }
    doc.m_lStoredPoints = i32At(278);
    if (type81) {
        doc.m_fStartTimeMs = f32At(282);
        doc.m_fEndTimeMs = f32At(286);
        doc.m_alType81Values[0] = i32At(298);
        doc.m_alType81Values[1] = i32At(302);
        doc.m_nIntervalNumerator = i16At(530);
        doc.m_nIntervalDenominator = i16At(532);
    } else {
        doc.m_lStartTimeMs = i32At(282);
        doc.m_lEndTimeMs = i32At(286);
        doc.m_lLargestRaw = i32At(290);
        doc.m_lBottomRaw = i32At(294);
    }
}

// A float that the display can compute with: a NaN or infinity stored in a
// header becomes 0.
float Finite(double value) {
    const float f = static_cast<float>(value);
    return std::isfinite(f) ? f : 0.0f;
}

} // namespace

void CKelvorinDoc::ReadType8File() {
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        return;
    }
    ReadTypedHeader(*this, *file, false);
    m_bFromSeries8 = 1;
    AllocateSignal(kTypedSignalPoints);

    // Blocks of values: a header word whose top four bits are the block's
    // kind (0 ends the data) and whose low twelve bits count its words. Each
    // word is a signed difference from the previous point, or 0x8000
    // followed by the point itself as a 32-bit value. The data also end
    // where the file ends; a block cut short keeps the points read.
    int32_t n = 0;
    const bool wholeHeader = file->GetLength() >= kSignalDataOffset;
    bool more = wholeHeader && file->Seek(kSignalDataOffset);
    bool overflow = false;
    bool cutBlock = false;
    while (more) {
        const auto header = bin::ReadU16BE(*file);
        if (!header || (*header >> 12) == 0) {
            break;
        }
        const int count = *header & 0x0FFF;
        for (int t = 0; t < count; ++t) {
            const auto word = bin::ReadU16BE(*file);
            if (!word) {
                more = false;
                cutBlock = true;
                break;
            }
            double value;
            if (*word == 0x8000) {
                const auto absolute = bin::ReadI32BE(*file);
                if (!absolute) {
                    more = false;
                    cutBlock = true;
                    break;
                }
                value = *absolute;
            } else {
                value = m_pdSignal[static_cast<size_t>(n)] + static_cast<int16_t>(*word);
            }
            if (n + 1 >= kTypedSignalPoints) {
                overflow = true;
                more = false;
                break;
            }
            m_pdSignal[static_cast<size_t>(++n)] = value;
        }
    }
    for (int32_t i = 1; i <= n; ++i) {
        m_pdSignal[static_cast<size_t>(i)] *= 1.3333333333333333;
    }
    m_lPoints = m_lPointsShown = n;

    // The stored times are milliseconds; the interval becomes seconds per
    // point. The start time keeps the same factor, as it always has.
    m_fInterval =
        n > 0 ? Finite((static_cast<double>(m_lEndTimeMs) - m_lStartTimeMs) / n * 0.001) : 0.0f;
    m_fStartTime = Finite(m_lStartTimeMs * 0.001);

    // Full scale: 1.2 times the stored largest value, in the points' unit
    // (x 4/3). The bottom of the range is stored without that factor.
    m_dSignalMax = m_lLargestRaw * 1.59996;
    m_dRangeMax = m_dSignalMax;
    m_dShownMax = std::trunc(m_dSignalMax);
    m_dRangeMin = m_lBottomRaw;
    file.reset();
    if (overflow) {
        readermsg::ReportSignalLimit(*this, kTypedSignalPoints);
    }
    if (!wholeHeader) {
        readermsg::ReportEndsEarly(*this, "its 1024-byte header is cut short");
    } else if (cutBlock) {
        readermsg::ReportEndsEarly(*this, "its last block of points is cut short");
    }

    if (!ReadPeakFile()) {
        if (std::unique_ptr<CFile> text = Files().Open(m_strPathName)) {
            ReadEmbeddedPeakSection(*this, *text);
        }
    }
}

void CKelvorinDoc::ReadType81File() {
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        return;
    }
    ReadTypedHeader(*this, *file, true);
    AllocateSignal(kTypedSignalPoints);
    m_bFromSeries81 = 1;

    // Times are stored in milliseconds; the interval as a fraction in seconds.
    m_fStartTime = Finite(m_fStartTimeMs / 60000.0);
    m_fRunEndTime = Finite(m_fEndTimeMs / 60000.0);
    m_fInterval = m_nIntervalDenominator != 0
                      ? Finite(static_cast<double>(m_nIntervalNumerator) / m_nIntervalDenominator)
                      : 0.0f;

    // The first point sits at the index of its time, so that index x
    // interval / 60 is every point's time in minutes; the indices before it
    // stay 0. A start that no index of the array can hold (no interval, a
    // negative time, beyond the array) places the first point at 0 or
    // leaves no room.
    int64_t k = 0;
    if (m_fInterval > 0.0f) {
        const double first = std::trunc(static_cast<double>(m_fStartTime / m_fInterval * 60.0f));
        if (first >= kTypedSignalPoints) {
            k = kTypedSignalPoints;
        } else if (first > 0.0) {
            k = static_cast<int64_t>(first);
        }
    }

    // Second differences: each word adds to the first difference d, which
    // adds to the value v; the word 0x7FFF restarts v from the 48-bit value
    // that follows it, with d = 0.
    int64_t d = 0;
    int64_t v = 0;
    double largest = 0.0;
    bool overflow = false;
    bool stored = false;
    bool cutRestart = false;
    const bool wholeHeader = file->GetLength() >= kSignalDataOffset;
    if (wholeHeader && file->Seek(kSignalDataOffset)) {
        while (const auto word = bin::ReadI16BE(*file)) {
            if (*word == 0x7FFF) {
                uint8_t b[6];
                if (!bin::ReadExact(*file, b, sizeof b)) {
                    cutRestart = true;
                    break;
                }
                v = (int64_t{bin::U16BE(b)} << 32) | bin::U32BE(b + 2);
                d = 0;
            } else {
                d += *word;
                v += d;
            }
            if (k >= kTypedSignalPoints) {
                overflow = true;
                break;
            }
            const double value = static_cast<double>(v);
            m_pdSignal[static_cast<size_t>(k)] = value;
            largest = std::max(largest, value);
            stored = true;
            ++k;
        }
    }
    for (int64_t i = 0; i < k; ++i) {
        m_pdSignal[static_cast<size_t>(i)] *= 0.0001303780964797914; // 1 / 7670
    }
    m_dSignalMax = largest * 0.00015645371577574965; // 1.2 / 7670
    m_dRangeMin = 0.0;
    m_dRangeMax = m_dShownMax = m_dSignalMax;
    // The count is the index of the last point (the samples are addressed
    // from index 1); a file without points has none (rather than -1, or a
    // run of empty indices before a first point that never came).
    m_lPoints = m_lPointsShown = stored ? static_cast<int32_t>(k - 1) : 0;
    file.reset();
    if (overflow) {
        readermsg::ReportSignalLimit(*this, kTypedSignalPoints);
    }
    if (!wholeHeader) {
        readermsg::ReportEndsEarly(*this, "its 1024-byte header is cut short");
    } else if (cutRestart) {
        readermsg::ReportEndsEarly(*this, "the value of its last restart is cut short");
    }
    ReadPeakFile();
}
