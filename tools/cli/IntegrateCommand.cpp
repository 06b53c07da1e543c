// zentrova-cli integrate: one peak of a GC run integrated as the chromatogram
// window integrates a line drawn with the right button, the line running
// straight between the trace at the two times given. Prints the tablet line.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "tools/cli/DocumentSession.h"
#include "tools/cli/IonWindow.h"
#include "tools/cli/Subcommand.h"
#include "views/chromatogram/IntegrationTabletDlg.h"
#include "views/chromatogram/ManualIntegration.h"
#include "views/ion/IonIntegration.h"

namespace {

// The text states rules that the code below carries out: the order of the fields, what counts as
// an error and which exit status follows. A change to a return in RunIntegrate or IntegrateIon
// needs the matching lines here changed with it.
const char kIntegrateHelp[] =
    "usage: zentrova-cli integrate [OPTIONS] --from MIN --to MIN FILE\n"
    "       zentrova-cli integrate [OPTIONS] --from MIN --to MIN --mass M | --ion K FILE\n"
    "\n"
    "Loads FILE as the viewer does and integrates the peak between two\n"
    "retention times as a window's manual integration does, with a straight\n"
    "baseline from the trace at the first time to the trace at the second.\n"
    "\n"
    "A GC run is integrated as its chromatogram window integrates: the sum of\n"
    "the samples from the one time to the other, less the trapezoid under the\n"
    "baseline, times the sampling interval. A GC/MS run is integrated in the\n"
    "ion chromatogram that --mass or --ion names, as an ion window integrates:\n"
    "the scans strictly between the two times, less the baseline's height at\n"
    "those scans, times the spacing of the scans; the baseline runs through\n"
    "the last scan at or before each time.\n"
    "\n"
    "Prints the line the integration tablet would receive, its fields separated\n"
    "by tabs: sample name, ion (the ion window's ion text; empty for a GC run),\n"
    "the apex retention time in minutes (3 decimals), the height of the apex\n"
    "above the baseline's mean (1 decimal) and the area (signal x seconds, a\n"
    "whole number; negative when the baseline lies above the trace).\n"
    "\n"
    "Options:\n"
    "  --from MIN      first retention time, minutes (for a GC run the times of\n"
    "                  the tablet's Ret. column: the reader's start time included)\n"
    "  --to MIN        second retention time, minutes (either may be the larger)\n"
    "  --mass M        GC/MS: the ion chromatogram of Select Ion's mass window\n"
    "                  (M - 0.3 up to M + 0.7)\n"
    "  --ion K         GC/MS: ion K of the run's ion table (0: the total ion current)\n"
    "  --sum K2,K3...  GC/MS: ions added to that chromatogram, as Sum Ions adds them\n"
    "  --heading       print the tablet's heading line first\n"
    "  --user NAME     use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help      show this text\n"
    "  --              end of options (for a FILE whose name starts with '-')\n"
    "\n"
    "Times outside the run are taken at its first or last sample.\n"
    "\n"
    "Exit status: 0 when the line was printed; 1 when the file did not load,\n"
    "is a GC/MS run without --mass or --ion (or a GC run with them), comes from\n"
    "a reader whose samples are not integrated, or the two times enclose no\n"
    "sample or scan; 2 for a usage error.\n";

// strtod stops at the first character it cannot use, so the text counts as a time when the parse
// ends at its terminator: "3.5" gives 3.5, while "3.5min" stops at the m and gives nothing. Empty
// text is refused first because strtod would return 0 for it with nothing left over. A negative
// time passes.
std::optional<double> Minutes(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it, so an old value would make a good
    // number look bad.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" as numbers without setting errno; isfinite refuses them
    // here.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// A stream that failed on an earlier write stays failed, so this one test after the flush covers
// the heading and the tablet line together. Without the flush, a full disk could go unnoticed
// until after the exit status was chosen.
int Written(std::ostream& out, std::ostream& err) {
    out.flush();
    if (!out) {
        err << "zentrova-cli integrate: the line could not be written\n";
        return kExitFailure;
    }
    return kExitOk;
}

// The ion window's integration, its baseline through the trace at the last
// scan at or before each time.
int IntegrateIon(DocumentSession& session, const IonChoice& choice, double from, double to,
                 bool heading, std::ostream& out, std::ostream& err) {
    // The view belongs to this object, and v refers into it, so window has to stay in scope until
    // the tablet line is written.
    IonWindow window(session, choice);
    const CMSIonView& v = window.View();
    const double seconds = v.SecondsPerScan();
    // The baseline's heights are those of the trace at the end scans, which are not known yet.
    // This first pass therefore runs with a baseline of 0 and 0, and just its startScan and
    // stopScan are used.
    const auto ends =
        IntegrateIonScans(v.m_pfTime, v.m_plAbund, v.m_lPoints, from, to, 0, 0, seconds);
    if (!ends) {
        err << "zentrova-cli integrate: the two times lie 0.03 minutes apart or closer\n";
        return kExitFailure;
    }
    // Scans count from 1, so scan 0 stands for no scan and yields 0 instead of the content of slot
    // 0. A scan past the end of the table yields 0 as well, and the baseline then starts or ends
    // at zero height.
    auto abundanceAt = [&v](int32_t scan) {
        return scan >= 1 && static_cast<size_t>(scan) < v.m_plAbund.size()
                   ? v.m_plAbund[static_cast<size_t>(scan)]
                   : 0;
    };
    const int32_t baseFrom = abundanceAt(ends->startScan);
    const int32_t baseTo = abundanceAt(ends->stopScan);
    // The second pass takes the same scans with the true baseline heights, and gives the apex and
    // the area that are printed.
    const auto peak = IntegrateIonScans(v.m_pfTime, v.m_plAbund, v.m_lPoints, std::min(from, to),
                                        std::max(from, to), baseFrom, baseTo, seconds);
    // An apex of 0 cannot be a scan, as they count from 1, so it means that nothing was found
    // between the ends. Leaving here also keeps slot 0 of m_pfTime from being printed as a
    // retention time.
    if (!peak || peak->apex == 0) {
        err << "zentrova-cli integrate: no scan lies between the two times\n";
        return kExitFailure;
    }
    // The sum is taken in 64 bits because two large abundances can exceed 32: 2000000000 twice
    // makes 4000000000. The mean is a whole number, its half dropped: with 100 and 105 at the ends
    // it is 102, so an apex of 500 has the height 398.
    const int64_t height = int64_t{peak->apexAbundance} - (int64_t{baseFrom} + baseTo) / 2;
    if (heading) {
        out << CIntegrationTabletDlg::kHeading << "\n";
    }
    out << integration::TabletLine(session.Document().m_strSampleName, v.m_strIonText,
                                   v.m_pfTime[static_cast<size_t>(peak->apex)],
                                   static_cast<double>(height), peak->area)
        << "\n";
    return Written(out, err);
}

// What the arguments alone can show to be wrong is refused before the file is opened, with
// kExitUsage. From Open on, a failure returns kExitFailure, since the command line was well formed
// and the file or the times did not suit it.
int RunIntegrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions("integrate", args,
                                     {{"--from", true},
                                      {"--to", true},
                                      {"--mass", true},
                                      {"--ion", true},
                                      {"--sum", true},
                                      {"--heading", false},
                                      {"--user", true}},
                                     err);
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli integrate: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli integrate --help)\n";
        return kExitUsage;
    }
    // The times and the option names share the index k, so a message names the option that was at
    // fault. The first bad one ends the command.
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

    // --sum counts as a choice even on its own, so that ParseIonChoice refuses it for lack of
    // --mass or --ion. Otherwise a lone --sum would be dropped without a word.
    const bool ionChosen = parsed->Has("--mass") || parsed->Has("--ion") || parsed->Has("--sum");
    std::optional<IonChoice> choice;
    if (ionChosen) {
        choice = ParseIonChoice("integrate", parsed->Get("--mass"), parsed->Get("--ion"),
                                parsed->Get("--sum"), err);
        if (!choice) {
            return kExitUsage;
        }
    }

    SessionOptions options;
    options.userName = parsed->Get("--user").value_or("");
    // An absent --user also leaves the name empty, so Has is what tells a missing option from an
    // empty name.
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
    // The result is tested after the messages have been written, so that the reasons for a failed
    // load appear ahead of the line that reports it.
    const BOOL loaded = session->Open(path);
    for (const ShownMessage& m : session->Messages()) {
        err << "zentrova-cli integrate: message [" << m.caption << "] " << m.text << "\n";
    }
    const CKelvorinDoc& doc = session->Document();
    if (!loaded) {
        err << "zentrova-cli integrate: " << path << " did not load\n";
        return kExitFailure;
    }
    // Further down, choice alone decides which integration runs. This test and the next make sure
    // that it agrees with the kind of run.
    if (doc.m_bMassSpec && !choice) {
        err << "zentrova-cli integrate: " << path
            << " is a GC/MS run: name its ion chromatogram with --mass M or --ion K\n";
        return kExitFailure;
    }
    if (!doc.m_bMassSpec && choice) {
        err << "zentrova-cli integrate: " << path
            << " is a GC run: --mass, --ion and --sum are for GC/MS runs\n";
        return kExitFailure;
    }
    if (choice) {
        return IntegrateIon(*session, *choice, *times[0], *times[1], parsed->Has("--heading"), out,
                            err);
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
    // A line that starts and ends on one sample has no width, so there is no peak to integrate.
    if (ends->from == ends->to) {
        err << "zentrova-cli integrate: both times fall on one sample\n";
        return kExitFailure;
    }
    const double startValue = doc.m_pdSignal[static_cast<size_t>(ends->from)];
    const double endValue = doc.m_pdSignal[static_cast<size_t>(ends->to)];
    // The ends go back in as the first call returned them, not as the times gave them, so that
    // startValue and endValue belong to the very samples the baseline runs between.
    const auto peak = doc.IntegrateSamples(ends->from, ends->to, startValue, endValue);
    // The height is taken from the middle of the baseline, not from the point under the apex. With
    // ends at 10 and 20 and an apex of 115 it is 115 - 15 = 100, wherever between the ends the
    // apex lies.
    const double height = peak->apexValue - (peak->baseStart + peak->baseEnd) * 0.5;

    if (parsed->Has("--heading")) {
        out << CIntegrationTabletDlg::kHeading << "\n";
    }
    // A GC run has no ion, but its empty text is still passed so that the later fields keep their
    // columns.
    out << integration::TabletLine(doc.m_strSampleName, "", doc.RetentionMinutes(peak->apex),
                                   height, peak->area)
        << "\n";
    return Written(out, err);
}

} // namespace

// The static is built on the first call and lasts until the program ends, so the reference
// returned can be kept.
const Subcommand& IntegrateCommand() {
    static const Subcommand command{"integrate",
                                    "integrate one peak of a GC run as the tablet would show it",
                                    kIntegrateHelp, RunIntegrate};
    return command;
}
