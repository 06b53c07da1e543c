// zentrova-cli slice: the slice file that Save > Slice Info writes, without
// the dialog: the same range checks and the same writer.
#include "tools/cli/HeadlessView.h"
#include "tools/cli/IonWindow.h"
#include "tools/cli/Subcommand.h"

namespace {

// The exit statuses differ from those of the report commands: there is no status 3, because a file
// that does not load gets no output at all and ends with 1.
const char kSliceHelp[] =
    "usage: zentrova-cli slice [OPTIONS] FILE -o OUT\n"
    "\n"
    "Loads FILE as the viewer does and writes the data points of its chromatogram\n"
    "window to OUT as Save > Slice Info does: an optional four-line header\n"
    "(\"Sample:      \" and the sample name, \"File:    \" and FILE, \"Start Time:    \"\n"
    "and \"Stop Time:    \" in minutes), then one line per sample, the value with\n"
    "six decimals or the retention time in minutes, a comma and the value; lines\n"
    "end in CR LF. \".SLC\" is appended to OUT when its file name has no point.\n"
    "A GC/MS run's chromatogram window has no Slice Info; its ion windows have:\n"
    "with --mass or --ion the file holds that window's scans (times and whole\n"
    "abundances, the first line the window's sample line), \".slc\" is appended,\n"
    "and the range is checked as that window checks it.\n"
    "\n"
    "Options:\n"
    "  -o OUT          the slice file (replaced if it exists)\n"
    "  --from MIN      Full: the first minute of the range (default 0; in an ion\n"
    "                  window the first scan's time)\n"
    "  --to MIN        Full: the last minute (default: (points / 60, whole) x\n"
    "                  interval, as the dialog proposes; in an ion window the last\n"
    "                  scan's time)\n"
    "  --reduced       \"Reduced Based on Current Window\": exactly the samples the\n"
    "                  window shows (the whole run, or the --time window)\n"
    "  --time FROM:TO  with --reduced: the window of Time Range\n"
    "  --times         \"Retention Time & Slice\": each line starts with the time\n"
    "  --mass M        the ion window Select Ion opens for mass M (GC/MS)\n"
    "  --ion K         the ion window of ion K of the ion table (0: the TIC)\n"
    "  --sum K2,K3...  with --mass or --ion: ions added to it by Sum Ions\n"
    "  --no-header     \"No Header Info\"\n"
    "  --user NAME     use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help      show this text\n"
    "  --              end of options\n"
    "\n"
    "Prints the path written. Messages the viewer would show go to the standard\n"
    "error as \"[title] text\", among them \"Retention Time Input Error\" for a\n"
    "reversed range or one outside the run (an ion window says which).\n"
    "\n"
    "Exit status: 0 when the file was written; 1 when FILE could not be loaded,\n"
    "is a GC/MS run without --mass or --ion, the range was refused or OUT could\n"
    "not be written; 2 for a usage error.\n";

// Writes to err because out carries nothing but the path of the slice file, which a script can
// then read as it is. Messages gather in the session, so a call made after the range checks also
// covers those that came up since the load.
void ReportMessages(const DocumentSession& session, std::ostream& err) {
    for (const ShownMessage& m : session.Messages()) {
        err << "zentrova-cli slice: [" << m.caption << "] " << m.text << "\n";
    }
}

// Works in three stages: it checks the options and how they combine, loads the file, then sets a
// range in a window and has the slice written. An ion choice leads to an ion window, which writes
// its own file; otherwise a chromatogram window checks the range and the document writes. path
// stays empty unless each step of the last stage succeeds.
int RunSlice(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions("slice", args,
                                     {{"-o", true},
                                      {"--from", true},
                                      {"--to", true},
                                      {"--reduced", false},
                                      {"--time", true},
                                      {"--times", false},
                                      {"--no-header", false},
                                      {"--mass", true},
                                      {"--ion", true},
                                      {"--sum", true},
                                      {"--user", true}},
                                     err);
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli slice: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli slice --help)\n";
        return kExitUsage;
    }
    const std::optional<std::string> output = parsed->Get("-o");
    // ParseOptions accepts an empty value, so an -o that is present but empty has to be refused
    // here along with a missing one.
    if (!output || output->empty()) {
        err << "zentrova-cli slice: no output file given (-o OUT)\n";
        return kExitUsage;
    }
    const bool reduced = parsed->Has("--reduced");
    // The samples of --reduced come from the window, so limits given with it would have no effect;
    // the combination is refused instead of ignoring them. The next check does the same for --time
    // without --reduced.
    if (reduced && (parsed->Has("--from") || parsed->Has("--to"))) {
        err << "zentrova-cli slice: --reduced takes the window's samples; --from and --to are "
               "for the full run\n";
        return kExitUsage;
    }
    if (!reduced && parsed->Has("--time")) {
        err << "zentrova-cli slice: --time sets the window of --reduced\n";
        return kExitUsage;
    }
    // Both stay empty when not given. Their defaults depend on the run and on the kind of window,
    // so they are filled in only after the file is loaded.
    std::optional<double> from, to;
    // The pairs hold pointers to from and to, so the loop body fills the variables themselves and
    // one piece of code serves both options.
    for (const auto& [name, into] : {std::pair{"--from", &from}, std::pair{"--to", &to}}) {
        if (const auto text = parsed->Get(name)) {
            *into = ParseNumber(*text);
            if (!*into) {
                err << "zentrova-cli slice: " << name << " needs a number of minutes, not '"
                    << *text << "'\n";
                return kExitUsage;
            }
        }
    }
    std::optional<std::pair<float, float>> time;
    if (const auto text = parsed->Get("--time")) {
        time = ParseTimeRange(*text);
        if (!time) {
            err << "zentrova-cli slice: --time needs FROM:TO in minutes, not '" << *text << "'\n";
            return kExitUsage;
        }
    }

    std::optional<IonChoice> ionChoice;
    // --sum alone enters here too, so that ParseIonChoice gets to see it instead of the option
    // being dropped without a word.
    if (parsed->Has("--mass") || parsed->Has("--ion") || parsed->Has("--sum")) {
        ionChoice = ParseIonChoice("slice", parsed->Get("--mass"), parsed->Get("--ion"),
                                   parsed->Get("--sum"), err);
        if (!ionChoice) {
            return kExitUsage;
        }
    }

    SessionOptions options;
    options.userName = parsed->Get("--user").value_or("");
    // Has limits the check to a --user that was given: leaving the option out is allowed, giving
    // it an empty value is not.
    if (parsed->Has("--user") && options.userName.empty()) {
        err << "zentrova-cli slice: --user needs a name\n";
        return kExitUsage;
    }
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli slice: " << error << "\n";
        return kExitUsage;
    }
    const std::string& file = parsed->positional[0];
    // Unlike the commands that report on a file, this one stops at a failed load, before a window
    // is made or OUT is written.
    if (!session->Open(file)) {
        ReportMessages(*session, err);
        err << "zentrova-cli slice: " << file << " could not be loaded\n";
        return kExitFailure;
    }
    CKelvorinDoc& doc = session->Document();
    // The three switches are passed on as 0 or 1. nHeader runs against its name: 1 means that
    // --no-header was given.
    const int nDataPoints = reduced ? 1 : 0;
    const int nRecord = parsed->Has("--times") ? 1 : 0;
    const int nHeader = parsed->Has("--no-header") ? 1 : 0;
    std::optional<std::string> path;
    if (ionChoice) {
        if (!doc.m_bMassSpec) {
            err << "zentrova-cli slice: " << file << " is not a GC/MS run; it has no ion windows\n";
            return kExitFailure;
        }
        IonWindow window(*session, *ionChoice);
        CMSIonView& view = window.View();
        // time has a value only together with --reduced, as checked above. The window is narrowed
        // before the range is set, because the reduced range takes the samples the window shows;
        // without --time it is left as it opened. If ShowTimeRange refuses the times, nothing is
        // written.
        if (!time || view.ShowTimeRange(time->first, time->second)) {
            // Each limit falls back by itself: --from 2.5 without --to runs from 2.5 to the time
            // of the last scan. With --reduced both limits are these defaults, since --from and
            // --to were refused.
            const float start = from ? static_cast<float>(*from) : view.FirstScanTime();
            const float stop = to ? static_cast<float>(*to) : view.LastScanTime();
            // WriteSliceFile is given no times, so the range must have been set, and accepted,
            // before it is called. Both calls must get the same nDataPoints.
            if (view.SetSliceRange(nDataPoints, start, stop)) {
                path = view.WriteSliceFile(*output, nDataPoints, nHeader, nRecord);
            }
        }
    } else {
        // Tested before a chromatogram window is made: for a GC/MS run Slice Info exists only in
        // the ion windows, so the user is pointed to --mass and --ion.
        if (doc.m_bMassSpec) {
            ReportMessages(*session, err);
            err << "zentrova-cli slice: " << file
                << " is a GC/MS run; Slice Info of the chromatogram window is for GC runs (give "
                   "--mass or --ion for an ion window)\n";
            return kExitFailure;
        }
        HeadlessView window(*session, {800, 600});
        CKelvorinView& view = window.View();
        if (!time || view.ShowTimeRange(time->first, time->second)) {
            // The start falls back to 0 here, not to a scan time as in an ion window, and the stop
            // to the value the view proposes.
            const float start = static_cast<float>(from.value_or(0.0));
            const float stop = to ? static_cast<float>(*to) : view.DefaultSliceStop();
            if (view.SetSliceRange(nDataPoints, start, stop)) {
                // The document writes the file although the range was set through the view, so
                // SetSliceRange has to come first here too.
                path = doc.WriteSliceFile(*output, nDataPoints, nHeader, nRecord);
            }
        }
    }
    const bool written = path.has_value();
    // Done whether or not a file was written, so that a warning from the load is seen on success
    // as well and a refused range is explained before "nothing written".
    ReportMessages(*session, err);
    if (!written) {
        err << "zentrova-cli slice: nothing written\n";
        return kExitFailure;
    }
    out << *path << "\n";
    // flush returns the stream, which tests false after a failed write. The status is then 1 even
    // though the slice file itself exists.
    return out.flush() ? kExitOk : kExitFailure;
}

} // namespace

const Subcommand& SliceCommand() {
    static const Subcommand command{"slice", "write a chromatogram's data points as a slice file",
                                    kSliceHelp, RunSlice};
    return command;
}
