// Text exports of chromatography data systems: a header block of
// "key<TAB>value" or "key: value" lines (or a row of quoted keys over a row
// of quoted values), then a table of numbers - time and one or more signals,
// or signals alone with a sampling rate in the header, or several channels
// one after the other with their point counts in the header. Cells are
// separated by tabs, semicolons, commas or blanks, with a decimal point or
// comma; lines end in LF, CR LF or CR; the text is UTF-8, Latin-1, or UTF-16
// with a byte-order mark.
//
// ParseTextExport reads the layout without a document, so that the reader
// and `zentrova-cli explain` see the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace textexport {

// Text exports are read whole; a larger file is refused before it is looked
// at (no chromatogram export comes near this).
constexpr int64_t kMaxTextBytes = int64_t{64} << 20;
// Cells in one row of the table; a row with more is not part of it.
constexpr size_t kMaxColumns = 64;

// Whether the start of the file reads as text: a byte-order mark, or no
// zero bytes and almost no control characters other than tab, CR and LF.
bool LooksLikeText(const Bytes& data);

struct HeaderEntry {
    std::string key;                 // as written, without a trailing ':'
    std::vector<std::string> values; // one per channel where the file gives several
};

struct Channel {
    std::string title;          // the column title or the header's axis title, "" if none
    std::vector<double> values; // the signal, multiplier applied; a missing cell is 0
    // Seconds from one point to the next where the time follows from the
    // header's rate or interval; 0 where the table has a time column.
    double stepSeconds = 0.0;
    int64_t statedPoints = 0; // the header's point count for this channel, 0 if none
};

struct Layout {
    std::string encoding;  // "UTF-8", "UTF-16LE", "UTF-16BE", "Latin-1"
    std::string lineEnds;  // "LF", "CR LF", "CR"
    std::string separator; // "tab", "semicolon", "comma", "blank", "none" (one column)
    char decimal = '.';
    int64_t firstDataLine = 0; // 1-based line numbers of the table, 0 when none
    int64_t lastDataLine = 0;
    int64_t rowsInFile = 0; // the table's rows; more than are read when beyond kMaxRows
    std::vector<HeaderEntry> header;
    std::vector<std::string> columnTitles;

    // The time axis: per-point times in minutes (a missing cell is NaN), or
    // each channel's step from startMinutes.
    std::vector<double> times;
    double startMinutes = 0.0;
    std::string timeSource; // how the time axis was found, in words

    std::vector<Channel> channels;

    // What the information lines show; "" when the header does not say.
    std::string sampleName, method, dateTime, operatorName, origin;

    // Why no points could be read ("" when there are points).
    std::string problem;

    int64_t Points() const {
        return channels.empty() ? 0 : static_cast<int64_t>(channels.front().values.size());
    }
};

Layout ParseTextExport(const Bytes& data);

} // namespace textexport
