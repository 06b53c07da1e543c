// Writer of the text chromatogram exports: a title line, four lines with a
// value between single quotes, the run length and point count lines
// ("key = value"), then one number per line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace writers {

struct TextRun {
    std::string title = "Chromatogram export";
    std::string requestNumber;
    std::string method;
    std::string sampleName;
    std::string dateTime;
    double runLength = 0.0;
    std::vector<double> points;
    std::optional<double> declaredPoints; // when not points.size()
    std::string lineEnd = "\r\n";
};

std::string WriteTextRun(const TextRun& run);

} // namespace writers
