#include "tools/writers/TextRunWriter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace writers {

namespace {

// A header number: up to 9 significant digits.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// A data line's number with 4 decimals. The reader takes a data line in
// pieces of 14 characters, the line feed included, so a point must not
// need more than 13.
std::string Point(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    if (std::strlen(buf) > 13) {
        throw std::invalid_argument(std::string("a point too long for a data line: ") + buf);
    }
    return buf;
}

} // namespace

std::string WriteTextRun(const TextRun& run) {
    const std::string& e = run.lineEnd;
    const double points = run.declaredPoints.value_or(static_cast<double>(run.points.size()));
    std::string out;
    out += run.title + e;
    out += "Request Number: '" + run.requestNumber + "'" + e;
    out += "Method: '" + run.method + "'" + e;
    out += "Sample Name: '" + run.sampleName + "'" + e;
    out += "Date Time: '" + run.dateTime + "'" + e;
    out += "Run Length = " + Number(run.runLength) + e;
    out += "Points = " + Number(points) + e;
    for (double v : run.points) {
        out += Point(v) + e;
    }
    return out;
}

} // namespace writers
