// The comma-separated peak lines of the instrument peak tables: the companion
// .PRC peak files of the typed chromatogram files, the peak section that some
// of those files carry after their signal, and the peak section of the GC/MS
// scan files all hold rows of the same eleven fields.
#pragma once

#include <cstdint>
#include <string>

#include "document/KelvorinDoc.h"

// Parses one peak line into peak row i of the document and, when the line
// names its peak, into entry j of the compact named-peak list (j then
// advances). Times get one sampling interval added: the retention time in
// seconds, the baseline times in minutes. The caller keeps i and j within
// the tables (i, j < CKelvorinDoc::kMaxPeaks).
void ReadPeakLine(CKelvorinDoc& doc, const std::string& line, int i, int& j);

// Fills the peak table row by row and stops at its capacity: the rows read
// so far stay, and the user is told once that the rest were left out.
class PeakTableFill {
public:
    explicit PeakTableFill(CKelvorinDoc& doc) : m_doc(doc) {}
    // Parses line as the next peak row; false (nothing stored) when the table
    // is already full.
    bool Add(const std::string& line);
    int16_t Rows() const { return static_cast<int16_t>(m_rows); }
    int16_t Named() const { return static_cast<int16_t>(m_named); }

private:
    CKelvorinDoc& m_doc;
    int m_rows = 0;
    int m_named = 0;
    bool m_reported = false;
};

// The line begins with a line feed: a blank line of the table, passed over.
inline bool IsBlankTableLine(const std::string& line) {
    return !line.empty() && line[0] == '\n';
}

// The marker text (such as "PRC" or "MAP") first occurs after the line's
// first character; a line that begins with it does not count.
bool HasMarkerAfterStart(const std::string& line, const char* marker);

// The longest text line the peak tables are read in (the old line buffer).
constexpr size_t kPeakLineBuffer = 2000;

// The two companion peak file names of a data file: (a) the path less its
// last two characters followed by "PRC" (RUN1.CH gives RUN1.PRC), (b) in the
// same directory, that directory's name less its last two characters
// followed by ".PRC" (a file in RUN1.D gives RUN1.D/RUN1.PRC). Either is ""
// when the path is too short to build it.
std::string PeakFileNameBesideData(const std::string& path);
std::string PeakFileNameOfDirectory(const std::string& path);
// In the data file's directory, the directory's own name less its last two
// characters followed by extension (".MAP": RUN1.D gives RUN1.D/RUN1.MAP);
// "" when the directory has no such name.
std::string NameOfDirectoryWith(const std::string& path, const std::string& extension);

// The peak section carried after the signal of a typed chromatogram file:
// a line with "PRC" after its first character, one line passed over, then
// peak lines to the end of the file. Returns whether the section was found.
bool ReadEmbeddedPeakSection(CKelvorinDoc& doc, CFile& file);
