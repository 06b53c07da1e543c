#include "tools/writers/TextRunWriter.h"

#include <cstdio>

namespace writers {

namespace {

// Shortest "%g"-style text with up to 9 significant digits; the readers'
// data lines take 14 characters.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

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
        out += Number(v) + e;
    }
    return out;
}

}  // namespace writers
