// zentrova-cli integrate: one peak of a GC run integrated as the chromatogram
// window integrates a line drawn with the right button, the line running
// straight between the trace at the two times given. Prints the tablet line.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "tools/cli/DocumentSession.h"
#include "tools/cli/Subcommand.h"
#include "views/chromatogram/IntegrationTabletDlg.h"
#include "views/chromatogram/ManualIntegration.h"

namespace {

const char kIntegrateHelp[] =
    "usage: zentrova-cli integrate [OPTIONS] --from MIN --to MIN FILE\n"
    "\n"
    "Loads FILE as the viewer does and integrates the peak between two\n"
    "retention times with the computation of the chromatogram window's manual\n"
    "integration: the sum of the samples from the one time to the other, less\n"
    "the trapezoid under a straight baseline, times the sampling interval. The\n"
    "baseline runs from the trace at the first time to the trace at the second.\n"
    "Prints the line the integration tablet would receive, its fields separated\n"
    "by tabs: sample name, ion (empty for a GC run), the apex retention time in\n"
    "minutes (3 decimals), the height of the apex above the baseline's mean\n"
    "(1 decimal) and the area (signal x seconds, a whole number; negative when\n"
    "the baseline lies above the trace).\n"
    "\n"
    "Options:\n"
    "  --from MIN      first retention time, minutes (the times of the tablet's\n"
    "                  Ret. column: the reader's start time included)\n"
    "  --to MIN        second retention time, minutes (either may be the larger)\n"
    "  --heading       print the tablet's heading line first\n"
    "  --user NAME     use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help      show this text\n"
    "  --              end of options (for a FILE whose name starts with '-')\n"
    "\n"
    "Times outside the run are taken at its first or last sample. GC/MS runs\n"
    "are not integrated by this command yet.\n"
    "\n"
    "Exit status: 0 when the line was printed; 1 when the file did not load,\n"
    "is a GC/MS run, comes from a reader whose samples are not integrated, or\n"
    "both times fall on one sample; 2 for a usage error.\n";

std::optional<double> Minutes(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

int RunIntegrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions(
        "integrate", args,
        {{"--from", true}, {"--to", true}, {"--heading", false}, {"--user", true}}, err);
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli integrate: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli integrate --help)\n";
        return kExitUsage;
    }
    std::optional<double> times[2];
    const char* names[2] = {"--from", "--to"};
    for (int k = 0; k < 2; ++k) {
        const std::optional<std::string> text = parsed->Get(names[k]);
        if (!text) {
            err << "zentrova-cli integrate: " << names[k] << " is needed\n";
            return kExitUsage;
        }
        times[k] = Minutes(*text);
        if (!times[k]) {
            err << "zentrova-cli integrate: " << names[k] << " needs a time in minutes, not '"
                << *text << "'\n";
            return kExitUsage;
        }
    }

    SessionOptions options;
    options.userName = parsed->Get("--user").value_or("");
    if (parsed->Has("--user") && options.userName.empty()) {
        err << "zentrova-cli integrate: --user needs a name\n";
        return kExitUsage;
    }
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli integrate: " << error << "\n";
        return kExitUsage;
    }
    const std::string& path = parsed->positional[0];
    const BOOL loaded = session->Open(path);
    for (const ShownMessage& m : session->Messages()) {
        err << "zentrova-cli integrate: message [" << m.caption << "] " << m.text << "\n";
    }
    const CKelvorinDoc& doc = session->Document();
    if (!loaded) {
        err << "zentrova-cli integrate: " << path << " did not load\n";
        return kExitFailure;
    }
    if (doc.m_bMassSpec) {
        err << "zentrova-cli integrate: " << path
            << " is a GC/MS run; this command integrates GC runs only\n";
        return kExitFailure;
    }
    // First the ends as the run holds them, then the baseline through the
    // trace there.
    const auto ends =
        doc.IntegrateSamples(static_cast<long>(doc.SampleAtRetention(*times[0])),
                             static_cast<long>(doc.SampleAtRetention(*times[1])), 0.0, 0.0);
    if (!ends) {
        err << "zentrova-cli integrate: the samples of " << path
            << " come from a reader whose runs are not integrated\n";
        return kExitFailure;
    }
    if (ends->from == ends->to) {
        err << "zentrova-cli integrate: both times fall on one sample\n";
        return kExitFailure;
    }
    const double startValue = doc.m_pdSignal[static_cast<size_t>(ends->from)];
    const double endValue = doc.m_pdSignal[static_cast<size_t>(ends->to)];
    const auto peak = doc.IntegrateSamples(ends->from, ends->to, startValue, endValue);
    const double height = peak->apexValue - (peak->baseStart + peak->baseEnd) * 0.5;

    if (parsed->Has("--heading")) {
        out << CIntegrationTabletDlg::kHeading << "\n";
    }
    out << integration::TabletLine(doc.m_strSampleName, "", doc.RetentionMinutes(peak->apex),
                                   height, peak->area)
        << "\n";
    out.flush();
    if (!out) {
        err << "zentrova-cli integrate: the line could not be written\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

const Subcommand& IntegrateCommand() {
    static const Subcommand command{"integrate",
                                    "integrate one peak of a GC run as the tablet would show it",
                                    kIntegrateHelp, RunIntegrate};
    return command;
}
