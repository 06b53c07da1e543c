// zentrova-cli info: what a data file holds once loaded, as a short summary
// or, with --dump, as the whole document in JSON.
#include <algorithm>
#include <iomanip>
#include <optional>
#include <sstream>

#include "tools/cli/DocumentDump.h"
#include "tools/cli/DocumentSession.h"
#include "tools/cli/Subcommand.h"

namespace {

// Users and scripts rely on this text, so it has to change together with the code: the options
// match the table in RunInfo, the exit statuses match its returns, and the remarks on ion
// numbering match the loop in WriteSummary.
const char kInfoHelp[] =
    "usage: zentrova-cli info [OPTIONS] FILE\n"
    "\n"
    "Loads FILE as the viewer does when it opens a window on it (the format is\n"
    "chosen by the file's extension and first bytes) and reports the document.\n"
    "Nothing is shown and nothing is written; the display options come from the\n"
    "settings file in use (the application profile, or with --user that user's\n"
    "private file).\n"
    "\n"
    "Without --dump: a short summary - the reader that ran, for the typed files\n"
    "the type string, the data system's version and the signal's unit, the kind\n"
    "of run (GC or GC/MS), sample name, information lines, point count, interval,\n"
    "time span, peak count and the messages the load showed.\n"
    "\n"
    "Options:\n"
    "  --dump          print one JSON object instead of the summary:\n"
    "                    \"path\", \"result\" (the load's result: 1 loaded, 0 not),\n"
    "                    \"reader\" (the reader that ran, or null),\n"
    "                    \"messages\" (every message box shown, in order, each\n"
    "                    {\"title\", \"text\", \"icon\": \"stop\" | \"information\" |\n"
    "                    \"exclamation\" | null}),\n"
    "                    \"mainFrameMessages\" (requests to the main frame, such as\n"
    "                    1124 = open an ion window), and \"document\": every scalar\n"
    "                    member under its own name, the information lines\n"
    "                    (\"m_strInfo\", the first m_nInfoLines), the sample texts, the\n"
    "                    signal \"m_pdSignal\" (elements 0..m_lPoints, null when no\n"
    "                    reader allocated it), the scan times \"m_pfTime\" (elements\n"
    "                    0..m_lPoints) and the peak tables (elements 0 up to and\n"
    "                    including max(m_nPeaks, m_nNamedPeaks): the display reads\n"
    "                    the entry after the last peak), each cut at its table's size.\n"
    "                  Floats have 9 significant digits, doubles 17, so values read\n"
    "                  back exactly; NaN and infinities are the strings \"NaN\",\n"
    "                  \"Infinity\", \"-Infinity\". Bytes of texts that are not UTF-8\n"
    "                  are written as \\u00XX, their Latin-1 reading.\n"
    "  --ions          first read the ion data as List Ions does when it is still\n"
    "                  pending (the AIA ion table for AIA mass-spectral runs, the\n"
    "                  scan records for other GC/MS runs; nothing for GC runs). The\n"
    "                  summary then lists the ions; the dump adds \"ionReader\",\n"
    "                  \"m_pfIonMass\" and \"m_pstrIonLabel\" (elements 1..m_nIons:\n"
    "                  the first array entry is ion 1) and \"ions\": for each ion k\n"
    "                  {\"ion\": k, \"abundance\": its chromatogram for scans\n"
    "                  1..m_lPoints as whole numbers, packed scan-file words decoded}.\n"
    "  --user NAME     use NAME's private settings file, as the viewer's -u does\n"
    "  --channel N     the channel of a multi-channel text export to load (from 1;\n"
    "                  default 1); the summary lists a file's channels\n"
    "  --ion-mass TEXT the viewer's -i text: the ion mass the next ion window shows\n"
    "                  (a GC/MS scan file opened with a positive mass is handed to\n"
    "                  an ion window: the result is then 0 and the request appears\n"
    "                  in \"mainFrameMessages\")\n"
    "  -h, --help      show this text\n"
    "  --              end of options (for a FILE whose name starts with '-')\n"
    "\n"
    "Environment: the application profile is $ZENTROVA_CONFIG_DIR/zentrova.ini\n"
    "(without it $XDG_CONFIG_HOME, else ~/.config); NAME's private file is\n"
    "$ZENTROVA_USERS_DIR/NAME/zentrova.ini (without it under $XDG_DATA_HOME, else\n"
    "~/.local/share, in kelvorin/). A missing file or key gives the defaults.\n"
    "\n"
    "Exit status: 0 when the report was written and the file loaded; 3 when the\n"
    "report was written but the file did not load (a missing, unrecognised or\n"
    "empty file: it is reported with result 0), or loaded with an error or a\n"
    "warning (read only in part, damaged); its messages are also written to the\n"
    "standard error; 1 when the report could not be written; 2 for a\n"
    "usage error (unknown option, no FILE, more than one FILE, an unusable --user\n"
    "name or --channel number). A GC/MS scan file handed to an ion window by\n"
    "--ion-mass counts as loaded.\n";

// A channel number: a whole number from 1.
std::optional<int> ChannelNumber(const std::string& text) {
    // The tests run left to right and each protects the next. At most six digits keeps the value
    // at 999999 or less, within int, and digits alone mean std::stoi has something to convert and
    // no sign or space to accept. "12" gives 12 and "007" gives 7, while "0", "+3" and the seven
    // characters of "0000001" are refused.
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1) {
        return std::nullopt;
    }
    return std::stoi(text);
}

// Formats in a stream of its own, because std::fixed and the precision stay set on a stream: on
// the report's stream they would also change the signal scale, which is written there directly.
// Number(2.5, 4) gives "2.5000".
std::string Number(double v, int decimals) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

// Writes the report from the document as it stands and loads nothing itself, so RunInfo has to
// open the file, and read the ions if wanted, beforehand. ionReader is used only when ions is
// true. It also works for a file that did not load: the lines then show what the document holds.
void WriteSummary(std::ostream& out, const DocumentSession& session, const std::string& ionReader,
                  bool ions) {
    const CKelvorinDoc& doc = session.Document();
    out << "File:         " << session.Path() << "\n";
    out << "Format:       "
        << (doc.m_strReaderName.empty() ? std::string("none (no reader ran)") : doc.m_strReaderName)
        << "\n";
    out << "Loaded:       " << (session.OpenResult() ? "yes" : "no") << "\n";
    out << "Kind:         " << (doc.m_bMassSpec ? "GC/MS" : "GC") << "\n";
    // The version and the unit are nested here, so a document with an empty type string shows
    // neither, even if one of them is set.
    if (!doc.m_strTypeString.empty()) {
        // The typed files: the type string read, and where the header names
        // them, the kind of file and the version of the data system.
        out << "Type:         " << doc.m_strTypeString
            << (doc.m_strDataName.empty() ? "" : " (" + doc.m_strDataName + ")") << "\n";
        if (!doc.m_strSystemVersion.empty()) {
            out << "Version:      " << doc.m_strSystemVersion << "\n";
        }
        if (!doc.m_strSignalUnit.empty()) {
            out << "Signal unit:  " << doc.m_strSignalUnit << " (" << doc.m_dSignalScale
                << " per stored count)\n";
        }
    }
    out << "Sample name:  " << doc.m_strSampleName << "\n";
    // The clamp keeps the loop inside m_strInfo whatever count the document holds. The number
    // printed is the clamped one, so it agrees with the lines that follow: a count of -1 prints "0
    // lines".
    const int lines = std::clamp<int>(doc.m_nInfoLines, 0, CKelvorinDoc::kInfoLineCapacity);
    out << "Information:  " << lines << (lines == 1 ? " line" : " lines") << "\n";
    for (int i = 0; i < lines; ++i) {
        out << "  " << doc.m_strInfo[static_cast<size_t>(i)] << "\n";
    }
    out << "Points:       " << doc.m_lPoints << (doc.m_bMassSpec ? " scans" : " samples") << "\n";
    out << "Interval:     " << Number(doc.m_fInterval, 6) << " s\n";
    if (doc.m_bMassSpec) {
        // Scan times begin at element 1, so the last usable index is the capacity less one. The
        // Points line above prints the count unclamped; only the index is limited here.
        const int32_t n =
            std::clamp<int32_t>(doc.m_lPoints, 0, CKelvorinDoc::kScanTimeCapacity - 1);
        if (n > 0) {
            // Runs from the first scan's time to the last one's, taken from the table and not
            // worked out from the interval. With a single scan both ends are the same element.
            out << "Time span:    " << Number(doc.m_pfTime[1], 4) << " .. "
                << Number(doc.m_pfTime[static_cast<size_t>(n)], 4) << " min (scan times)\n";
        } else {
            out << "Time span:    none\n";
        }
    } else {
        // The interval is in seconds, hence the division by 60: 3000 samples at 0.5 s make 1500 s,
        // printed as 25.0000 min. The product is formed in double, so a large point count does not
        // lose digits as it could in float.
        out << "Time span:    " << Number(doc.m_lPoints * double{doc.m_fInterval} / 60.0, 4)
            << " min (points x interval)\n";
    }
    out << "Start, end:   " << Number(doc.m_fStartTime, 4) << ", " << Number(doc.m_fEndTime, 4)
        << " (as the reader stores them)\n";
    // Both counts are printed as the document holds them, with no clamp, since nothing is indexed
    // by them here.
    out << "Peaks:        " << doc.m_nPeaks << " (" << doc.m_nNamedPeaks << " name labels)\n";
    // With one channel or none there is nothing to choose between, so the list is left out.
    if (doc.m_astrTextChannels.size() > 1) {
        out << "Channels:     " << doc.m_astrTextChannels.size() << " (channel "
            << doc.m_nTextChannel << " shown; --channel N shows another)\n";
        for (size_t k = 0; k < doc.m_astrTextChannels.size(); ++k) {
            // The vector counts from 0 but --channel counts from 1, so k + 1 is the number a user
            // can pass back. std::setw holds for one output only and is therefore repeated on each
            // row.
            out << "  " << std::setw(3) << k + 1 << "  " << doc.m_astrTextChannels[k] << "\n";
        }
    }
    if (ions) {
        out << "Ion reader:   " << (ionReader.empty() ? std::string("none") : ionReader) << "\n";
        // Ion 1 is at element 1, as with the scan times, so the highest index allowed is the
        // capacity less one. The count on the next line is the document's own and can be larger
        // than the number of rows listed.
        const int n = std::clamp<int>(doc.m_nIons, 0, CKelvorinDoc::kIonMassCapacity - 1);
        out << "Ions:         " << doc.m_nIons << "\n";
        for (int k = 1; k <= n; ++k) {
            out << "  " << std::setw(3) << k << "  "
                << Number(doc.m_pfIonMass[static_cast<size_t>(k)], 2) << "  "
                << doc.m_pstrIonLabel[static_cast<size_t>(k)] << "\n";
        }
    }
    const auto& messages = session.Messages();
    out << "Messages:     " << messages.size() << "\n";
    for (const ShownMessage& m : messages) {
        const std::string icon = m.IconName();
        // A message without an icon name shows the caption alone in the brackets, with no comma
        // after it.
        out << "  [" << m.caption << (icon.empty() ? "" : ", " + icon) << "] " << m.text << "\n";
    }
}

// Checks all arguments before any file is opened, so a usage error leaves the output empty. After
// that it loads, reads the ions if asked, writes one of the two reports, and only then settles the
// exit status.
int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The flag beside each name says whether the option takes a value: the two false ones are only
    // tested with Has, the others are read with Get.
    const auto parsed = ParseOptions("info", args,
                                     {{"--dump", false},
                                      {"--ions", false},
                                      {"--user", true},
                                      {"--ion-mass", true},
                                      {"--channel", true}},
                                     err);
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli info: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli info --help)\n";
        return kExitUsage;
    }
    SessionOptions options;
    options.userName = parsed->Get("--user").value_or("");
    // Without the option the text is "-1", which is not a positive mass, so a scan file is loaded
    // here and not handed to an ion window.
    options.ionArg = parsed->Get("--ion-mass").value_or("-1");
    // An absent --user and an empty one both leave userName empty; Has tells them apart, so that
    // an empty name is refused and does not pass for no option at all.
    if (parsed->Has("--user") && options.userName.empty()) {
        err << "zentrova-cli info: --user needs a name\n";
        return kExitUsage;
    }
    // Without --channel, textChannel keeps the default that SessionOptions gives it.
    if (const auto channel = parsed->Get("--channel")) {
        const auto n = ChannelNumber(*channel);
        if (!n) {
            err << "zentrova-cli info: --channel needs a channel number from 1, not '" << *channel
                << "'\n";
            return kExitUsage;
        }
        options.textChannel = *n;
    }
    // A session that cannot be set up counts as a usage error, which is where the help text puts
    // an unusable --user name. The reason comes back in error.
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli info: " << error << "\n";
        return kExitUsage;
    }

    // The outcome is not tested here, because a file that fails to load still gets its report,
    // with the failure shown in it. LoadStatus turns the outcome into the exit status at the end.
    session->Open(parsed->positional[0]);
    DumpOptions dump;
    dump.ions = parsed->Has("--ions");
    // The ions have to be read after the file is opened and before either report is written, since
    // both take them from the document. The reader's name is kept in dump, and the summary uses it
    // from there as well.
    if (dump.ions) {
        dump.ionReader = session->ReadPendingIons();
    }
    if (parsed->Has("--dump")) {
        WriteSessionDump(out, *session, dump);
    } else {
        WriteSummary(out, *session, dump.ionReader, dump.ions);
    }
    // Output may still sit in the stream's buffer, where a full disk goes unnoticed. The flush
    // forces it out so that the test below sees the failure. This return comes before LoadStatus,
    // so a report that could not be written gives 1 even when the file did not load either.
    out.flush();
    if (!out) {
        err << "zentrova-cli info: the report could not be written\n";
        return kExitFailure;
    }
    return LoadStatus(*session, "info", err);
}

} // namespace

// The one way to RunInfo and the help text from outside, as both are in the unnamed namespace. The
// object is built at the first call and lives until the program ends, so callers may keep the
// reference.
const Subcommand& InfoCommand() {
    static const Subcommand command{
        "info", "summarise a data file, or dump the loaded document as JSON", kInfoHelp, RunInfo};
    return command;
}
