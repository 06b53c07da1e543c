// zentrova-cli trace: the display trace that a chromatogram window would
// draw for a data file at a given zoom state, with its name labels and mark
// sets, as a short table or as JSON.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <optional>

#include "tools/cli/DocumentSession.h"
#include "tools/cli/IonWindow.h"
#include "tools/cli/Json.h"
#include "tools/cli/Subcommand.h"
#include "tools/cli/TraceState.h"

namespace {

// The JSON keys listed here are the names written by WriteJson and, for --mass and --ion, by
// TraceIonWindow and WriteIonDisplay. Renaming a key there changes what this text promises to
// scripts.
const char kTraceHelp[] =
    "usage: zentrova-cli trace [OPTIONS] FILE\n"
    "\n"
    "Loads FILE as the viewer does, sets the zoom state and the peak switches\n"
    "given below, prepares the display trace as a chromatogram window does before\n"
    "it draws, and reports it: the points on the 0..6000 grid (y = 0 is the\n"
    "bottom of the abundance window), the name labels and the baseline and\n"
    "retention-time mark sets. Solvent exclusion is not applied.\n"
    "\n"
    "Options:\n"
    "  --first N       first sample of the time window, counted from 0 (GC runs;\n"
    "                  default 0)\n"
    "  --count N       samples in the time window (GC runs; default: from the\n"
    "                  first sample to the end of the run)\n"
    "  --x-offset F    GC/MS: start of the time window as a fraction of the run\n"
    "                  (default 0)\n"
    "  --x-scale F     GC/MS: magnification of the time window (default 1)\n"
    "  --y-offset F    bottom of the abundance window as a fraction of the full\n"
    "                  scale (default 0)\n"
    "  --y-scale F     magnification of the abundance window (default 1)\n"
    "  --labels        place the peak name labels\n"
    "  --baseline      place the baseline mark sets\n"
    "  --rettime       place the retention-time marks\n"
    "                  (without these three the switches are off, whatever the\n"
    "                  settings file or the reader set, so that the report\n"
    "                  depends on the file and the options only)\n"
    "  --json          print one JSON object instead of the table:\n"
    "                    \"path\", \"result\" (1 loaded, 0 not), \"reader\" (or null),\n"
    "                    \"messages\" (each {\"title\", \"text\", \"icon\"}),\n"
    "                    \"state\" (the zoom members and switches used),\n"
    "                    \"prepared\" (false when the run has no full scale, so\n"
    "                    nothing was prepared), \"m_nTracePoints\",\n"
    "                    \"m_fSamplesPerPoint\", \"m_dTraceRangeMax\",\n"
    "                    \"m_fTimeSpan\", \"m_pnTraceX\" and \"m_pnTraceY\"\n"
    "                    (points 0..m_nTracePoints - 1), \"m_nLabels\", \"labels\"\n"
    "                    (slots 1..m_nLabels, each {\"slot\", \"m_pnLabelX\",\n"
    "                    \"m_pnLabelY\", \"m_pstrLabelText\"}), \"m_nBaseMarks\" and\n"
    "                    \"marks\" (sets 0..m_nBaseMarks - 1, each {\"set\",\n"
    "                    \"m_pnBaseStartX\", \"m_pnBaseStartY\", \"m_pnBaseStartTraceY\",\n"
    "                    \"m_pnBaseStopX\", \"m_pnBaseStopY\", \"m_pnBaseStopTraceY\",\n"
    "                    \"m_pnMarkX\", \"m_pnMarkY\", \"m_pstrMarkText\"})\n"
    "  --mass M, --ion K\n"
    "                  report the ion window of mass M or of ion K instead (as\n"
    "                  `xic` builds it; --x-offset, --x-scale, --y-offset, --y-scale\n"
    "                  and the three switches set the window's own members); its\n"
    "                  JSON holds \"path\", \"result\", \"reader\", \"ionReader\",\n"
    "                  \"messages\" and \"view\": m_strTitle, m_lMaxAbund, m_fXOffset,\n"
    "                  m_fXZoom, m_fYOffset, m_fYZoom, the switches,\n"
    "                  m_nDisplayPoints, \"x\" and \"y\" (points\n"
    "                  0..m_nDisplayPoints - 1, y as the height above the time\n"
    "                  axis), m_nLabels and \"labels\", m_nBaseMarks and\n"
    "                  \"baseMarks\", m_nRetMarks and \"retMarks\"\n"
    "  --user NAME     use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help      show this text\n"
    "  --              end of options (for a FILE whose name starts with '-')\n"
    "\n"
    "Exit status: 0 when the report was written and the file loaded; 3 when the\n"
    "report was written but the file did not load, or loaded with an error or a\n"
    "warning (read only in part, damaged): its messages are also written to the\n"
    "standard error; 1 when it could not be written; 2 for a usage error\n"
    "(unknown option, a value that is not a number, no FILE or more than one).\n";

// The whole text as a number, or nullopt.
std::optional<int32_t> WholeNumber(const std::string& text) {
    // For an empty text strtoll returns 0 and leaves end at the terminator, so the tests below
    // would accept it as the number 0.
    if (text.empty()) {
        return std::nullopt;
    }
    // Cleared first because strtoll leaves errno alone on success, and an old error would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The bounds are compared as long long, before the cast: "3000000000" fits a long long but not
    // an int32_t and is refused. Negative numbers pass, so a first sample below 0 can reach
    // ApplyTraceState.
    if (errno != 0 || *end != '\0' || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

// Like WholeNumber, but for a float. A number too large for a float sets errno, while "inf" and
// "nan" are valid input to strtof and are caught by isfinite. Where the library reports underflow
// through errno, a tiny value such as 1e-50 is refused too.
std::optional<float> FloatNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

} // namespace

// Copies the options into the document's zoom members. It must run after the file is opened, since
// members without an option keep what the load gave them, and before PrepareDisplayTrace, which
// works from them. Call it once per load: with a first sample and no count it shortens the current
// m_lPointsShown, so 3000 samples and a first sample of 500 leave 2500, and a second call would
// leave 2000.
void ApplyTraceState(CKelvorinDoc& doc, const TraceState& s) {
    if (s.first) {
        doc.m_lFirstSample = *s.first;
    }
    // A count that was given is stored as it is; it is not compared here with the length of the
    // run.
    if (s.count) {
        doc.m_lPointsShown = *s.count;
    } else if (s.first) {
        // The rest of the run from the first sample (a first sample before
        // the start of the run would make the window longer than the int).
        const int64_t rest = int64_t{doc.m_lPointsShown} - *s.first;
        // The difference is taken in 64 bits and then held within 0 and the largest int32_t. With
        // 3000 samples, a first sample of 5000 gives -2000 and so 0, and one of -2147483648 gives
        // 2147486648 and so 2147483647.
        doc.m_lPointsShown =
            static_cast<int32_t>(std::clamp<int64_t>(rest, 0, std::numeric_limits<int32_t>::max()));
    }
    if (s.xOffset) {
        doc.m_fXZoomOffset = *s.xOffset;
    }
    if (s.xScale) {
        doc.m_fXZoomScale = *s.xScale;
    }
    if (s.yOffset) {
        doc.m_fYZoomOffset = *s.yOffset;
    }
    if (s.yScale) {
        doc.m_fYZoomScale = *s.yScale;
    }
    // The switches are written even when they are off, unlike the zoom members above, so that
    // nothing the settings file or the reader chose shows up in the report.
    doc.m_bShowPeakLabels = s.labels ? 1 : 0;
    doc.m_bShowBaseline = s.baseline ? 1 : 0;
    doc.m_bShowRetTime = s.retTime ? 1 : 0;
}

namespace {

// Holds the document's point count to the size of the trace arrays, so that the loops below cannot
// index past them; a negative count gives no points. The reports print m_nTracePoints itself, so
// an odd count stays visible there.
int TracePointCount(const CKelvorinDoc& doc) {
    return std::clamp<int>(doc.m_nTracePoints, 0, CKelvorinDoc::kTraceCapacity);
}
// Label slots count from 1, so the highest valid slot is one below the capacity. This is also the
// last slot to read, and loops over it run up to and including it.
int LabelCount(const CKelvorinDoc& doc) {
    return std::clamp<int>(doc.m_nLabels, 0, CKelvorinDoc::kPeakTextCapacity - 1);
}
// Mark sets count from 0, so here the count may equal the capacity and loops stop just before it.
int MarkSetCount(const CKelvorinDoc& doc) {
    return std::clamp<int>(doc.m_nBaseMarks, 0, CKelvorinDoc::kPeakTextCapacity);
}

// Writes the whole display state as one object. It only reads the document, so ApplyTraceState and
// PrepareDisplayTrace must have run before it. The counts are written as the document holds them,
// while the arrays are cut to what their storage can hold.
void WriteJson(std::ostream& stream, const DocumentSession& session) {
    const CKelvorinDoc& doc = session.Document();
    json::Writer out(stream);
    out.BeginObject();
    out.Member("path", session.Path());
    out.Member("result", session.OpenResult());
    out.Key("reader");
    // An empty name is written as null. The conditional stands as a statement: exactly one of the
    // two calls is made, giving the key its one value.
    doc.m_strReaderName.empty() ? out.Null() : out.String(doc.m_strReaderName);
    out.Key("messages").BeginArray();
    for (const ShownMessage& m : session.Messages()) {
        // The object stays open after the "icon" key, because its value is either null or a string
        // and is chosen in a separate statement; EndObject closes it afterwards.
        out.BeginObject().Member("title", m.caption).Member("text", m.text).Key("icon");
        const std::string icon = m.IconName();
        icon.empty() ? out.Null() : out.String(icon);
        out.EndObject();
    }
    out.EndArray();

    out.Key("state").BeginObject();
    // These are the members as they stand after the options were applied, including those no
    // option touched, so a reader can see which window the points belong to.
    out.Member("m_bMassSpec", doc.m_bMassSpec)
        .Member("m_bHasPeaks", doc.m_bHasPeaks)
        .Member("m_lPoints", doc.m_lPoints)
        .Member("m_fInterval", doc.m_fInterval)
        .Member("m_lFirstSample", doc.m_lFirstSample)
        .Member("m_lPointsShown", doc.m_lPointsShown)
        .Member("m_fXZoomOffset", doc.m_fXZoomOffset)
        .Member("m_fXZoomScale", doc.m_fXZoomScale)
        .Member("m_fYZoomOffset", doc.m_fYZoomOffset)
        .Member("m_fYZoomScale", doc.m_fYZoomScale)
        .Member("m_dRangeMax", doc.m_dRangeMax)
        .Member("m_bShowPeakLabels", doc.m_bShowPeakLabels)
        .Member("m_bShowBaseline", doc.m_bShowBaseline)
        .Member("m_bShowRetTime", doc.m_bShowRetTime);
    out.EndObject();

    // A full scale of 0 means that no trace was prepared. The trace keys still follow, so a reader
    // should look at "prepared" before using them.
    out.Member("prepared", doc.m_dRangeMax != 0.0);
    out.Member("m_nTracePoints", doc.m_nTracePoints)
        .Member("m_fSamplesPerPoint", doc.m_fSamplesPerPoint)
        .Member("m_dTraceRangeMax", doc.m_dTraceRangeMax)
        .Member("m_fTimeSpan", doc.m_fTimeSpan);
    // One held count serves both loops, so the two arrays have the same length and entry k of each
    // belongs to the same point.
    const int points = TracePointCount(doc);
    out.Key("m_pnTraceX").BeginArray();
    for (int k = 0; k < points; ++k) {
        out.Value(doc.m_pnTraceX[static_cast<size_t>(k)]);
    }
    out.EndArray();
    out.Key("m_pnTraceY").BeginArray();
    for (int k = 0; k < points; ++k) {
        out.Value(doc.m_pnTraceY[static_cast<size_t>(k)]);
    }
    out.EndArray();

    out.Member("m_nLabels", doc.m_nLabels);
    out.Key("labels").BeginArray();
    // Starts at 1 and includes the last slot, in line with LabelCount; "slot" is therefore also
    // the index into the document's arrays.
    for (int n = 1; n <= LabelCount(doc); ++n) {
        const size_t i = static_cast<size_t>(n);
        out.BeginObject()
            .Member("slot", n)
            .Member("m_pnLabelX", doc.m_pnLabelX[i])
            .Member("m_pnLabelY", doc.m_pnLabelY[i])
            .Member("m_pstrLabelText", doc.m_pstrLabelText[i])
            .EndObject();
    }
    out.EndArray();

    out.Member("m_nBaseMarks", doc.m_nBaseMarks);
    out.Key("marks").BeginArray();
    // Starts at 0 and stops before the count, unlike the label loop above.
    for (int j = 0; j < MarkSetCount(doc); ++j) {
        const size_t i = static_cast<size_t>(j);
        out.BeginObject()
            .Member("set", j)
            .Member("m_pnBaseStartX", doc.m_pnBaseStartX[i])
            .Member("m_pnBaseStartY", doc.m_pnBaseStartY[i])
            .Member("m_pnBaseStartTraceY", doc.m_pnBaseStartTraceY[i])
            .Member("m_pnBaseStopX", doc.m_pnBaseStopX[i])
            .Member("m_pnBaseStopY", doc.m_pnBaseStopY[i])
            .Member("m_pnBaseStopTraceY", doc.m_pnBaseStopTraceY[i])
            .Member("m_pnMarkX", doc.m_pnMarkX[i])
            .Member("m_pnMarkY", doc.m_pnMarkY[i])
            .Member("m_pstrMarkText", doc.m_pstrMarkText[i])
            .EndObject();
    }
    out.EndArray();
    out.EndObject();
    stream << "\n";
}

// The short form of the report: counts, labels and mark sets, but not the points themselves. As
// with WriteJson, the trace must be prepared before the call.
void WriteTable(std::ostream& out, const DocumentSession& session) {
    const CKelvorinDoc& doc = session.Document();
    out << "File:              " << session.Path() << "\n";
    out << "Loaded:            " << (session.OpenResult() ? "yes" : "no") << "\n";
    for (const ShownMessage& m : session.Messages()) {
        out << "Message:           [" << m.caption << "] " << m.text << "\n";
    }
    // Without a full scale nothing was prepared, so the table ends here instead of showing counts
    // that mean nothing. RunTrace still flushes the output and works out the status after this
    // return.
    if (doc.m_dRangeMax == 0.0) {
        out << "Trace:             none (the run has no full scale)\n";
        return;
    }
    out << "Trace points:      " << doc.m_nTracePoints << "\n";
    out << "Samples per point: " << doc.m_fSamplesPerPoint << "\n";
    out << "Full scale:        " << doc.m_dTraceRangeMax << "\n";
    out << "Labels:            " << doc.m_nLabels << "\n";
    for (int n = 1; n <= LabelCount(doc); ++n) {
        const size_t i = static_cast<size_t>(n);
        // setw applies only to the next value and is given again for each one. Four places are
        // enough for the 0..6000 grid, so the label texts line up.
        out << "  " << std::setw(4) << n << "  x " << std::setw(4) << doc.m_pnLabelX[i] << "  y "
            << std::setw(4) << doc.m_pnLabelY[i] << "  " << doc.m_pstrLabelText[i] << "\n";
    }
    out << "Mark sets:         " << doc.m_nBaseMarks << "\n";
    // Shows the two ends of each baseline and the position and text of its mark; the heights of
    // the trace at those ends appear only in the JSON.
    for (int j = 0; j < MarkSetCount(doc); ++j) {
        const size_t i = static_cast<size_t>(j);
        out << "  " << std::setw(4) << j << "  baseline (" << doc.m_pnBaseStartX[i] << ", "
            << doc.m_pnBaseStartY[i] << ") - (" << doc.m_pnBaseStopX[i] << ", "
            << doc.m_pnBaseStopY[i] << ")  mark (" << doc.m_pnMarkX[i] << ", " << doc.m_pnMarkY[i]
            << ") " << doc.m_pstrMarkText[i] << "\n";
    }
}

// The display of an ion window at the given zoom state, as its next draw
// prepares it.
int TraceIonWindow(DocumentSession& session, const IonChoice& choice, const TraceState& s,
                   bool asJson, std::ostream& out, std::ostream& err) {
    // The window is made from the loaded document, and the zoom state below goes into the window's
    // own members, not into the document. The first sample and the count of s are not used here:
    // an ion window takes its time range from the offset and the scale.
    IonWindow window(session, choice);
    CMSIonView& v = window.View();
    // value_or with the member's own value leaves the window's setting as it is for an option that
    // was not given.
    v.m_fXOffset = s.xOffset.value_or(v.m_fXOffset);
    v.m_fXZoom = s.xScale.value_or(v.m_fXZoom);
    v.m_fYOffset = s.yOffset.value_or(v.m_fYOffset);
    v.m_fYZoom = s.yScale.value_or(v.m_fYZoom);
    // Set to 0 as well as to 1, for the same reason as in ApplyTraceState: the report should
    // depend on the file and the options only.
    v.m_bShowPeakLabels = s.labels ? 1 : 0;
    v.m_bShowBaseline = s.baseline ? 1 : 0;
    v.m_bShowRetTime = s.retTime ? 1 : 0;
    // Has to come after the members above are set and before anything below is read, since it
    // prepares the points, labels and marks from them.
    v.PrepareIonDisplay();
    if (asJson) {
        json::Writer w(out);
        w.BeginObject();
        w.Member("path", session.Path());
        w.Member("result", session.OpenResult());
        w.Key("reader");
        session.Document().m_strReaderName.empty() ? w.Null()
                                                   : w.String(session.Document().m_strReaderName);
        w.Key("ionReader");
        // Kept apart from "reader", which names the document's reader; this one comes from the ion
        // window. Both are null when the name is empty.
        window.IonReader().empty() ? w.Null() : w.String(window.IonReader());
        WriteShownMessages(w, session);
        w.Key("view").BeginObject();
        // Adds its members to the "view" object opened just before, which is closed here and not
        // by the call.
        WriteIonDisplay(w, v);
        w.EndObject();
        w.EndObject();
        out << "\n";
    } else {
        out << "File:              " << session.Path() << "\n";
        out << "Loaded:            " << (session.OpenResult() ? "yes" : "no") << "\n";
        for (const ShownMessage& m : session.Messages()) {
            out << "Message:           [" << m.caption << "] " << m.text << "\n";
        }
        out << "Window:            " << v.m_strTitle << "\n";
        out << "Display points:    " << v.m_nDisplayPoints << "\n";
        out << "Labels:            " << v.m_nLabels << "\n";
        // Slots count from 1, so kMarkCapacity - 1 is the last one that may be read even if
        // m_nLabels is larger. A count of 0 or less prints no rows.
        for (int n = 1; n <= std::min<int>(v.m_nLabels, CMSIonView::kMarkCapacity - 1); ++n) {
            const size_t i = static_cast<size_t>(n);
            out << "  " << std::setw(4) << n << "  x " << std::setw(4) << v.m_pnLabelX[i] << "  y "
                << std::setw(4) << v.m_pnLabelY[i] << "  " << v.m_pstrLabelText[i] << "\n";
        }
        out << "Baseline marks:    " << v.m_nBaseMarks << "\n";
        out << "Retention marks:   " << v.m_nRetMarks << "\n";
    }
    // Flushed before the test, so that an error which shows only when buffered text is written is
    // not missed.
    out.flush();
    if (!out) {
        err << "zentrova-cli trace: the report could not be written\n";
        return kExitFailure;
    }
    return kExitOk;
}

// Checks the options, opens the file and then takes one of two ways. With --mass or --ion the
// whole report is left to TraceIonWindow; otherwise the state is applied to the document, the
// trace is prepared and one of the two writers prints it. Both ways use the same TraceState,
// filled before the file is opened.
int RunTrace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions("trace", args,
                                     {{"--first", true},
                                      {"--count", true},
                                      {"--x-offset", true},
                                      {"--x-scale", true},
                                      {"--y-offset", true},
                                      {"--y-scale", true},
                                      {"--labels", false},
                                      {"--baseline", false},
                                      {"--rettime", false},
                                      {"--json", false},
                                      {"--mass", true},
                                      {"--ion", true},
                                      {"--user", true}},
                                     err);
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli trace: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli trace --help)\n";
        return kExitUsage;
    }

    TraceState state;
    bool valid = true;
    // Fills into from the named option and leaves it empty when the option is absent, which later
    // means "keep the loaded value". A bad value is noted in valid instead of returning at once,
    // so that the remaining options are checked too.
    auto whole = [&](const char* name, std::optional<int32_t>& into) {
        if (const auto text = parsed->Get(name)) {
            into = WholeNumber(*text);
            if (!into) {
                err << "zentrova-cli trace: " << name << " needs a whole number, not '" << *text
                    << "'\n";
                valid = false;
            }
        }
    };
    auto number = [&](const char* name, std::optional<float>& into) {
        if (const auto text = parsed->Get(name)) {
            into = FloatNumber(*text);
            if (!into) {
                err << "zentrova-cli trace: " << name << " needs a number, not '" << *text << "'\n";
                valid = false;
            }
        }
    };
    whole("--first", state.first);
    whole("--count", state.count);
    number("--x-offset", state.xOffset);
    number("--x-scale", state.xScale);
    number("--y-offset", state.yOffset);
    number("--y-scale", state.yScale);
    // Tested once after all six values: "--first a --y-scale b" gets two error lines in one run,
    // not one line per attempt.
    if (!valid) {
        return kExitUsage;
    }
    state.labels = parsed->Has("--labels");
    state.baseline = parsed->Has("--baseline");
    state.retTime = parsed->Has("--rettime");

    SessionOptions options;
    options.userName = parsed->Get("--user").value_or("");
    // The test with Has tells a --user given without a name from one left out; only the first is
    // an error.
    if (parsed->Has("--user") && options.userName.empty()) {
        err << "zentrova-cli trace: --user needs a name\n";
        return kExitUsage;
    }
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli trace: " << error << "\n";
        return kExitUsage;
    }
    // The result is left untested because a file that fails to load is reported as well, with its
    // messages; OpenResult supplies the outcome to the writers.
    session->Open(parsed->positional[0]);
    if (parsed->Has("--mass") || parsed->Has("--ion")) {
        // The nullopt stands where slice passes its --sum value, as trace has no such option. The
        // choice is parsed only after the file has been opened, so a bad one ends with the usage
        // status after the load and before any report.
        const auto choice =
            ParseIonChoice("trace", parsed->Get("--mass"), parsed->Get("--ion"), std::nullopt, err);
        if (!choice) {
            return kExitUsage;
        }
        return TraceIonWindow(*session, *choice, state, parsed->Has("--json"), out, err);
    }
    CKelvorinDoc& doc = session->Document();
    // The order matters: the options set the window, PrepareDisplayTrace fills the points, labels
    // and marks for it, and the writers only read the result. Preparing first would report the
    // trace of the window as it was loaded.
    ApplyTraceState(doc, state);
    doc.PrepareDisplayTrace();

    if (parsed->Has("--json")) {
        WriteJson(out, *session);
    } else {
        WriteTable(out, *session);
    }
    out.flush();
    // Comes before LoadStatus, so a report that could not be written gives status 1 whatever the
    // load result was.
    if (!out) {
        err << "zentrova-cli trace: the report could not be written\n";
        return kExitFailure;
    }
    return LoadStatus(*session, "trace", err);
}

} // namespace

const Subcommand& TraceCommand() {
    // Built once, on the first call, and kept for the rest of the program, so callers may hold on
    // to the reference.
    static const Subcommand command{
        "trace", "the display trace, labels and marks a window would draw", kTraceHelp, RunTrace};
    return command;
}
