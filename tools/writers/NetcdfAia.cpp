/*
 * Turns a chromatogram or a mass-spectral run into a filled NetcdfWriter. Both builders declare
 * the dimensions first, because variables refer to them by the ids returned, then add the global
 * attributes, then the variables with their values. The two share the string dimensions, the name
 * width choice and the peak variables. No bytes are produced here: values stay doubles in the
 * returned writer until its Write converts them to each variable's type.
 */
#include "tools/writers/NetcdfAia.h"

#include <algorithm>

namespace ncwrite {

namespace {

// The string dimensions that the templates declare.
void StringDimensions(NetcdfWriter& w) {
    // These must be the first dimensions added to the writer. They then get ids 0 to 7 in list
    // order, which NameWidthDimension relies on: 32 is the fifth entry, hence id 4.
    for (int n : {2, 4, 8, 16, 32, 64, 128, 255}) {
        w.Dimension("_" + std::to_string(n) + "_byte_string", n);
    }
}

// The dimension of the peak name fields: the template's _32_byte_string
// (the fifth dimension StringDimensions declares), or one of another width.
int NameWidthDimension(NetcdfWriter& w, int width) {
    // With a width of 32 no dimension is added; another width adds one, so the ids of dimensions
    // declared later depend on it. Callers therefore use the ids returned rather than fixed
    // numbers.
    return width == 32 ? 4 : w.Dimension("_peak_name_width", width);
}

// Leaves the attribute out when the text is empty instead of writing one of zero length.
void GlobalIfAny(NetcdfWriter& w, const std::string& name, const std::string& text) {
    if (!text.empty()) {
        w.GlobalText(name, text);
    }
}

// Picks one number from each peak, keeping the order of peaks, so that index k means the same peak
// in all the peak variables.
template <typename F> std::vector<double> Column(const std::vector<AiaPeak>& peaks, F f) {
    std::vector<double> v;
    v.reserve(peaks.size());
    for (const AiaPeak& p : peaks) {
        v.push_back(f(p));
    }
    return v;
}

// The peak variables, over the dimension peak (and a name width dimension).
void PeakVariables(NetcdfWriter& w, const std::vector<AiaPeak>& peaks, int peakDim, int nameDim,
                   int32_t type, bool names, bool baselines, bool ionMass) {
    // Declares a variable over the peak dimension and fills it at once. All the numeric peak
    // variables share one type; with an integer type, Write cuts the fractions off.
    const auto number = [&](const char* name, auto f) {
        const int v = w.Variable(name, type, {peakDim});
        w.Values(v, Column(peaks, f));
    };
    number("peak_retention_time", [](const AiaPeak& p) { return p.retentionSeconds; });
    number("peak_start_time", [](const AiaPeak& p) { return p.startSeconds; });
    number("peak_end_time", [](const AiaPeak& p) { return p.endSeconds; });
    number("peak_area", [](const AiaPeak& p) { return p.area; });
    number("peak_height", [](const AiaPeak& p) { return p.height; });
    if (baselines) {
        number("baseline_start_time", [](const AiaPeak& p) { return p.baseStartSeconds; });
        number("baseline_start_value", [](const AiaPeak& p) { return p.baseStartValue; });
        number("baseline_stop_time", [](const AiaPeak& p) { return p.baseStopSeconds; });
        number("baseline_stop_value", [](const AiaPeak& p) { return p.baseStopValue; });
    }
    if (ionMass) {
        number("ion_mass", [](const AiaPeak& p) { return p.ionMass; });
    }
    if (names) {
        // Unnamed peaks are fields of blanks, as data systems write them.
        const int v = w.Variable("peak_name", kChar, {peakDim, nameDim});
        std::vector<std::string> rows;
        for (const AiaPeak& p : peaks) {
            // Eight blanks mark the unnamed peak. TextRows then fills the field with zero bytes up
            // to the name width, or cuts a longer name to it.
            rows.push_back(p.name.empty() ? std::string(8, ' ') : p.name);
        }
        w.TextRows(v, rows);
    }
}

} // namespace

NetcdfWriter AiaChromatogramWriter(const AiaChromatogram& run) {
    NetcdfWriter w;
    StringDimensions(w);
    // A length of 0 makes this the record dimension; the number of points then comes from the
    // values when the file is written, not from the dimension.
    const int points = w.Dimension(
        "point_number", run.signalOnRecords ? 0 : static_cast<int32_t>(run.signal.size()));
    // The dimension is left out when there are no peaks, since a length of 0 would declare a
    // record dimension. The -1 is no valid id and only tells the code below to skip the peak
    // variables.
    const int peakDim =
        run.peaks.empty() ? -1 : w.Dimension("peak_number", static_cast<int32_t>(run.peaks.size()));
    const int nameDim = NameWidthDimension(w, run.nameWidth);
    w.Dimension("error_number", 1);

    w.GlobalText("dataset_completeness", "C1+C2");
    w.GlobalText("aia_template_revision", "1.0");
    w.GlobalText("netcdf_revision", "2.3");
    w.GlobalText("languages", "English");
    GlobalIfAny(w, "dataset_origin", run.origin);
    GlobalIfAny(w, "dataset_date_time_stamp", run.dateStamp);
    GlobalIfAny(w, "injection_date_time_stamp", run.dateStamp);
    GlobalIfAny(w, "experiment_title", run.experimentTitle);
    GlobalIfAny(w, "operator_name", run.operatorName);
    w.GlobalText("separation_experiment_type", "gas chromatography");
    GlobalIfAny(w, "sample_name", run.sampleName);
    GlobalIfAny(w, "detector_name", run.detectorName);
    w.GlobalText("detector_unit", run.detectorUnit);
    GlobalIfAny(w, "detection_method_name", run.methodName);
    w.GlobalText("retention_unit", "seconds");

    // max_element and min_element return the end iterator for an empty range, which must not be
    // dereferenced, so an empty signal gives 0 for both.
    const double largest =
        run.signal.empty() ? 0.0 : *std::max_element(run.signal.begin(), run.signal.end());
    const double smallest =
        run.signal.empty() ? 0.0 : *std::min_element(run.signal.begin(), run.signal.end());
    // An empty dimension list makes a scalar, which takes exactly one value.
    w.Values(w.Variable("detector_maximum_value", kFloat, {}), {largest});
    w.Values(w.Variable("detector_minimum_value", kFloat, {}), {smallest});
    // The length is the interval times the number of points, even when pointTimes is given: 300
    // points at 0.2 s give 60 s.
    w.Values(w.Variable("actual_run_time_length", kFloat, {}),
             {run.intervalSeconds * static_cast<double>(run.signal.size())});
    w.Values(w.Variable("actual_delay_time", kFloat, {}), {0.0});
    if (run.writeInterval) {
        w.Values(w.Variable("actual_sampling_interval", kFloat, {}), {run.intervalSeconds});
    }
    if (!run.pointTimes.empty()) {
        // Shares the point dimension with ordinate_values. With signalOnRecords both are record
        // variables, and the file then alternates one time and one ordinate.
        w.Values(w.Variable("raw_data_retention", kFloat, {points}), run.pointTimes);
    }
    const int ordinate = w.Variable("ordinate_values", run.signalType, {points});
    // Explicit point times mean that the spacing can't be taken from the interval, so their
    // presence alone turns the flag to N.
    w.VariableText(ordinate, "uniform_sampling_flag", run.pointTimes.empty() ? "Y" : "N");
    w.Values(ordinate, run.signal);
    if (peakDim >= 0) {
        // The last argument leaves out ion_mass, which only the mass-spectral files carry.
        PeakVariables(w, run.peaks, peakDim, nameDim, run.peakType, run.writePeakNames,
                      run.writeBaselines, false);
    }
    return w;
}

NetcdfWriter AiaMassSpecWriter(const AiaMassSpec& run) {
    NetcdfWriter w;
    StringDimensions(w);
    w.Dimension("range", 2);
    // The points of all scans end up in one long list, so the fixed length must be summed before
    // the dimension is declared.
    size_t pointCount = 0;
    for (const AiaScan& s : run.scans) {
        pointCount += s.points.size();
    }
    const int points =
        w.Dimension("point_number", run.pointsOnRecords ? 0 : static_cast<int32_t>(pointCount));
    w.Dimension("error_number", 1);
    const int scans = w.Dimension("scan_number", static_cast<int32_t>(run.scans.size()));
    const int peakDim =
        run.peaks.empty() ? -1 : w.Dimension("peak_number", static_cast<int32_t>(run.peaks.size()));
    const int nameDim = NameWidthDimension(w, run.nameWidth);

    w.GlobalText("dataset_completeness", "C1+C2");
    w.GlobalText("ms_template_revision", "1.0.1");
    w.GlobalText("netcdf_revision", "2.3.2");
    w.GlobalText("languages", "English");
    GlobalIfAny(w, "dataset_origin", run.origin);
    w.GlobalText("experiment_title", run.experimentTitle);
    GlobalIfAny(w, "sample_name", run.sampleName);
    GlobalIfAny(w, "experiment_date_time_stamp", run.dateStamp);
    GlobalIfAny(w, "operator_name", run.operatorName);
    GlobalIfAny(w, "external_file_ref_0", run.methodFile);
    w.GlobalText("experiment_type", "Centroided Mass Spectrum");
    w.GlobalNumbers("number_of_times_processed", kInt, {1});
    w.GlobalText("test_ionization_mode", "Electron Impact");
    w.GlobalText("test_scan_function", run.scanFunction);

    // Flattens the scans into parallel lists: times, index, count and tic get one entry per scan;
    // masses, intensities and pointTimes get one per point.
    std::vector<double> times, tic, index, count, masses, intensities, pointTimes;
    for (const AiaScan& s : run.scans) {
        times.push_back(s.seconds);
        // Must be taken before the scan's own points are appended, as it is the position of its
        // first point. Scans of 3, 0 and 2 points give index 0, 3, 3 and count 3, 0, 2.
        index.push_back(static_cast<double>(masses.size()));
        count.push_back(static_cast<double>(s.points.size()));
        double sum = 0.0;
        for (const auto& [mass, intensity] : s.points) {
            masses.push_back(mass);
            intensities.push_back(intensity);
            // The scan's time is repeated for each of its points, so that time_values runs
            // parallel to the masses.
            pointTimes.push_back(s.seconds);
            sum += intensity;
        }
        tic.push_back(sum);
    }
    w.Values(w.Variable("scan_acquisition_time", kDouble, {scans}), times);
    w.Values(w.Variable("scan_duration", kDouble, {scans}),
             std::vector<double>(run.scans.size(), 0.0));
    const int ticVar = w.Variable("total_intensity", kDouble, {scans});
    w.VariableText(ticVar, "units", "Arbitrary Intensity Units");
    w.Values(ticVar, tic);
    if (run.writeScanIndex) {
        w.Values(w.Variable("scan_index", kInt, {scans}), index);
        w.Values(w.Variable("point_count", kInt, {scans}), count);
    }
    // The point variables share one dimension. With pointsOnRecords a record holds one mass, one
    // time if written, and one intensity, in the order of declaration.
    const int massVar = w.Variable("mass_values", run.massType, {points});
    w.VariableText(massVar, "units", "M/Z");
    w.Values(massVar, masses);
    if (run.writeTimeValues) {
        const int timeVar = w.Variable("time_values", kFloat, {points});
        w.VariableText(timeVar, "units", "Seconds");
        w.Values(timeVar, pointTimes);
    }
    const int intensityVar = w.Variable("intensity_values", run.intensityType, {points});
    w.VariableText(intensityVar, "units", "Arbitrary Intensity Units");
    w.Values(intensityVar, intensities);
    if (peakDim >= 0) {
        // Peaks of mass-spectral runs have no switches: names, baselines and ion masses are all
        // written, as floats.
        PeakVariables(w, run.peaks, peakDim, nameDim, kFloat, true, true, true);
    }
    return w;
}

} // namespace ncwrite
