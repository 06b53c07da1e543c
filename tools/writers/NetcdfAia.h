// AIA (ANDI) interchange files for chromatography and for mass spectrometry,
// written with the netCDF classic writer: the dimensions, attributes and
// variables of the two templates that Zentrova reads. The returned writer
// can still be changed before Write (tests add or alter single items).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/writers/NetcdfWriter.h"

namespace ncwrite {

struct AiaPeak {
    std::string name; // empty: an unnamed peak (a field of blanks)
    double retentionSeconds = 0.0;
    double startSeconds = 0.0;
    double endSeconds = 0.0;
    double baseStartSeconds = 0.0;
    double baseStartValue = 0.0;
    double baseStopSeconds = 0.0;
    double baseStopValue = 0.0;
    double height = 0.0;
    double area = 0.0;
    double ionMass = 0.0; // mass-spectral runs: the ion the peak was found on
};

struct AiaChromatogram {
    std::string sampleName;
    std::string experimentTitle;
    std::string operatorName;
    std::string dateStamp; // "YYYYMMDDhhmmss+zzzz"
    std::string origin;
    std::string methodName;
    std::string detectorName;
    std::string detectorUnit = "mV";
    double intervalSeconds = 0.2;
    bool writeInterval = true;
    // raw_data_retention, the time of every point (seconds), when not empty.
    std::vector<double> pointTimes;
    int32_t signalType = kFloat;
    bool signalOnRecords = false; // ordinate_values on the record dimension
    std::vector<double> signal;
    std::vector<AiaPeak> peaks;
    bool writePeakNames = true;
    bool writeBaselines = true;
    int nameWidth = 32;
    int32_t peakType = kFloat;
};

NetcdfWriter AiaChromatogramWriter(const AiaChromatogram& run);

struct AiaScan {
    double seconds = 0.0;
    std::vector<std::pair<double, double>> points; // (mass, intensity)
};

struct AiaMassSpec {
    std::string experimentTitle;
    std::string sampleName; // written as "sample_name" when not empty
    std::string operatorName;
    std::string dateStamp;
    std::string origin;
    std::string methodFile; // "external_file_ref_0"
    std::string scanFunction = "Selected Ion Detection";
    std::vector<AiaScan> scans;
    int32_t massType = kFloat;
    int32_t intensityType = kFloat;
    bool writeTimeValues = true;
    bool writeScanIndex = true;
    bool pointsOnRecords = true; // false: the point dimension has a fixed length
    std::vector<AiaPeak> peaks;
    int nameWidth = 32;
};

// The total ion current of each scan is the sum of its intensities.
NetcdfWriter AiaMassSpecWriter(const AiaMassSpec& run);

} // namespace ncwrite
