// Text exports of one chromatogram: five header lines with values between
// single quotes, two key-value lines (the run length and the point count),
// then one number per line. Lines are read in text mode with the bounded
// line reads of the exporting system's reader: a longer line is read in
// pieces, and each piece counts as a line of its own.
#include <algorithm>

#include "document/KelvorinDoc.h"
#include "document/NumberText.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/RunFileHelpers.h"

namespace {

// The signal array these runs have always been read into; indices 0 .. n
// are used, so at most one point less is stored.
constexpr int32_t kSignalSize = 70000;
constexpr int32_t kMaxPoints = kSignalSize - 1;

// Read sizes in characters, terminator included: 49 characters a header
// line, 59 for the run length line, 14 a data line.
constexpr size_t kHeaderRead = 50;
constexpr size_t kRunLengthRead = 60;
constexpr size_t kDataRead = 15;

// The text between the first and the last single quote; empty when the line
// holds fewer than two.
std::string QuotedValue(const std::string& line) {
    const auto first = line.find('\'');
    const auto last = line.rfind('\'');
    if (first == std::string::npos || last == first) {
        return {};
    }
    return line.substr(first + 1, last - first - 1);
}

// The number that starts two characters after the last "=" (the "=" and a
// blank); 0 when the line has no "=".
double KeyValueNumber(const std::string& line) {
    const auto eq = line.rfind('=');
    if (eq == std::string::npos || eq + 2 > line.size()) {
        return 0.0;
    }
    return LeadingDecimal(line.substr(eq + 2));
}

std::string ReadLine(CFile& file, size_t maxChars) {
    return file.ReadString(maxChars).value_or(std::string());
}

} // namespace

void CKelvorinDoc::ReadTextFile() {
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        return;
    }
    runfiles::MarkResultFileRun(*this);

    ReadLine(*file, kHeaderRead); // a title, not used
    const std::string request = QuotedValue(ReadLine(*file, kHeaderRead));
    const std::string method = QuotedValue(ReadLine(*file, kHeaderRead));
    const std::string sample = QuotedValue(ReadLine(*file, kHeaderRead));
    const std::string dateTime = QuotedValue(ReadLine(*file, kHeaderRead));
    const double runLength = KeyValueNumber(ReadLine(*file, kRunLengthRead));
    const double pointValue = KeyValueNumber(ReadLine(*file, kHeaderRead));

    m_strSampleName = sample;
    m_strInfo[0] = "Sample:      " + sample;
    m_strInfo[1] = "Method:      " + method;
    m_strInfo[2] = "Date & Time: " + dateTime;
    m_strInfo[3] = "Request Num: " + request;
    m_nInfoLines = 4;

    // The run length is both the interval's numerator and the time of the
    // last point, as the exporting system has it.
    const int32_t n = runfiles::CountFromFloat(pointValue);
    if (pointValue > 0.0) {
        m_fInterval = static_cast<float>(runLength / pointValue);
    }
    m_pfTime[1] = 0.0f;
    if (n < kScanTimeCapacity) {
        m_pfTime[static_cast<size_t>(n)] = static_cast<float>(runLength);
    }

    AllocateSignal(kSignalSize);
    const int32_t wanted = std::min(n, kMaxPoints);
    double largest = 0.0;
    int32_t stored = 0;
    for (int32_t i = 0; i < wanted; ++i) {
        const auto piece = file->ReadString(kDataRead);
        if (!piece) {
            break; // the file ends before its point count: only what is there
        }
        const double value = LeadingDecimal(*piece);
        m_pdSignal[static_cast<size_t>(i)] = value;
        if (value > largest) {
            largest = value;
        }
        stored = i + 1;
    }
    // A file that holds more points than the array takes is cut, and says so.
    if (stored == kMaxPoints && n > kMaxPoints && file->ReadString(kDataRead)) {
        readermsg::ReportSignalLimit(*this, kMaxPoints);
    }

    m_lPoints = stored;
    if (stored == 0) {
        m_strNoPointsReason = n == 0 ? "its seventh line gives no point count (\"key = n\")"
                                     : "no data lines follow its header";
    }
    m_dRangeMax = 1.2 * largest;
    m_dSignalMax = m_dRangeMax;
    m_dShownMax = m_dRangeMax;
    m_dRangeMin = 0.0;
    m_lPointsShown = stored;
    m_fStartTime = 0.0f;
}
