// zentrova-cli ions and xic: the ion table of a GC/MS run as the Ion List
// shows it, and the chromatogram an ion window builds for one ion or mass.
#include <algorithm>
#include <iomanip>

#include "tools/cli/DocumentSession.h"
#include "tools/cli/IonWindow.h"
#include "tools/cli/Json.h"
#include "tools/cli/ScanRows.h"
#include "tools/cli/Subcommand.h"
#include "views/ion/IonSelection.h"

namespace {

// The first five keys of the JSON object come from WriteHead, which xic shares, and the rest from
// RunIons. A key added in either place belongs in this text too, and one added to WriteHead in the
// text of xic as well.
const char kIonsHelp[] =
    "usage: zentrova-cli ions [OPTIONS] FILE\n"
    "\n"
    "Loads FILE as the viewer does, reads its ion table as List Ions does the\n"
    "first time (the AIA ion table, or the scan records of a GC/MS scan file)\n"
    "and lists it: index, mass and label, in table order. The Ion List shows the\n"
    "labels sorted by their value, followed by the entry TIC (index 0 here).\n"
    "A full-scan run (more distinct masses than the ion table's 59) lists instead\n"
    "the whole-number masses that occur, each with the number of scans it occurs\n"
    "in (a mass x counts for M when M - 0.3 <= x < M + 0.7).\n"
    "\n"
    "Options:\n"
    "  --json       print one JSON object: \"path\", \"result\", \"reader\",\n"
    "               \"ionReader\" (or null), \"messages\" (each {\"title\", \"text\",\n"
    "               \"icon\"}), \"m_nIons\", \"m_bIonNames\", \"m_bNoIonList\" and \"ions\"\n"
    "               (each {\"index\", \"mass\", \"label\"}, indices 1..m_nIons), and\n"
    "               \"fullScan\", \"nominalMasses\" (each {\"index\", \"mass\", \"scans\"};\n"
    "               empty unless fullScan) and \"listOrder\" (the indices in the order\n"
    "               the Ion List shows them, of the ion table or of nominalMasses)\n"
    "  --user NAME  use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help   show this text\n"
    "\n"
    "Exit status: 0 when the report was written and the file loaded; 3 when the\n"
    "report was written but the file did not load, or loaded with an error or a\n"
    "warning (read only in part, damaged): its messages are also written to the\n"
    "standard error; 1 when it could not be written; 2 for a usage error.\n";

// The member names listed under "view" are the keys that WriteIonWindowMembers writes, so the two
// have to be changed together.
const char kXicHelp[] =
    "usage: zentrova-cli xic [OPTIONS] (--mass M | --ion K) FILE\n"
    "\n"
    "Loads FILE as the viewer does and builds the chromatogram that an ion\n"
    "window shows: with --mass M, the window Select Ion opens (every mass from\n"
    "M - 0.3 up to, not including, M + 0.7 summed per scan, read from the data\n"
    "file); with --ion K, the window of ion K of the ion table (as `ions` lists\n"
    "it; 0 is the total ion current). Prints a table of scan, time (minutes) and\n"
    "abundance, then this ion's peaks.\n"
    "\n"
    "Options:\n"
    "  --mass M       the mass window of M (0 to 9999)\n"
    "  --ion K        ion K of the ion table\n"
    "  --sum K2,K3    then add these ions, as Sum Ions does, one after the other\n"
    "  --dump         print one JSON object instead: \"path\", \"result\", \"reader\",\n"
    "                 \"ionReader\", \"messages\" (each {\"title\", \"text\", \"icon\"},\n"
    "                 including those of the extraction) and \"view\": the window's\n"
    "                 members under their own names: m_strTitle, m_strIonText,\n"
    "                 m_strSampleLine, m_strDataPath, m_bSummed, m_lPoints,\n"
    "                 m_lMaxAbund, m_lFullMaxAbund, m_bHasPeakLabels,\n"
    "                 m_bNoPeakTable, m_bShowPeakLabels, m_bShowBaseline,\n"
    "                 m_bShowRetTime, m_plAbund and m_pfTime (entries\n"
    "                 0..m_lPoints), m_pchBaseMark and m_pchPeakMark (strings of\n"
    "                 m_lPoints + 1 characters), m_plBaseValue, m_plPeakIndex,\n"
    "                 m_nPeakRows with the peak table columns m_pfPeakTime,\n"
    "                 m_pstrPeakIon, m_pstrPeakName, m_pfBaseStartTime,\n"
    "                 m_pfBaseStopTime, m_plBaseStartValue, m_plBaseStopValue (rows\n"
    "                 0..m_nPeakRows - 1), and m_nIonPeaks with m_pfIonPeakTime,\n"
    "                 m_pstrIonPeakName, m_pstrIonPeakTimeText\n"
    "  --user NAME    use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help     show this text\n"
    "\n"
    "Exit status: 0 when the report was written and the file loaded; 3 when the\n"
    "report was written but the file did not load, or loaded with an error or a\n"
    "warning (read only in part, damaged): its messages are also written to the\n"
    "standard error; 1 when it could not be written; 2 for a usage error.\n";

// A null result means that the command line or the settings were at fault and that the reason is
// already on err; the callers then just return kExitUsage. A file that does not load still gives a
// session, because both commands report on it and leave the exit status to Finish.
std::unique_ptr<DocumentSession> OpenSession(const char* command, const ParsedArgs& parsed,
                                             std::ostream& err) {
    if (parsed.positional.size() != 1) {
        err << "zentrova-cli " << command << ": "
            << (parsed.positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli " << command << " --help)\n";
        return nullptr;
    }
    SessionOptions options;
    options.userName = parsed.Get("--user").value_or("");
    // value_or turns an absent --user into an empty name, so Has is needed to refuse a name given
    // as empty.
    if (parsed.Has("--user") && options.userName.empty()) {
        err << "zentrova-cli " << command << ": --user needs a name\n";
        return nullptr;
    }
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli " << command << ": " << error << "\n";
        return nullptr;
    }
    // The result is not tested here. The session keeps it, and the reports ask for it through
    // OpenResult.
    session->Open(parsed.positional[0]);
    return session;
}

// Writes members into an object the caller has already begun and leaves it open for more. Call it
// after the ions have been read or the window built: the messages are listed as they stand at that
// moment, and ionReader is known just then. An empty reader name is written as null, so that a
// script can tell "none" from a name.
void WriteHead(json::Writer& out, const DocumentSession& session, const std::string& ionReader) {
    out.Member("path", session.Path());
    out.Member("result", session.OpenResult());
    const std::string& reader = session.Document().m_strReaderName;
    out.Key("reader");
    reader.empty() ? out.Null() : out.String(reader);
    out.Key("ionReader");
    ionReader.empty() ? out.Null() : out.String(ionReader);
    WriteShownMessages(out, session);
}

// A report that could not be written outranks a poor load: the flush is tested first and gives
// kExitFailure, and LoadStatus is asked for the status after that.
int Finish(const char* command, const DocumentSession& session, std::ostream& out,
           std::ostream& err) {
    out.flush();
    if (!out) {
        err << "zentrova-cli " << command << ": the report could not be written\n";
        return kExitFailure;
    }
    return LoadStatus(session, command, err);
}

// The ion data are read before any output begins, because both forms of the report print the
// session's messages near the top. The JSON form and the two text forms then draw on the same
// document and the same list.
int RunIons(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions("ions", args, {{"--json", false}, {"--user", true}}, err);
    if (!parsed) {
        return kExitUsage;
    }
    auto session = OpenSession("ions", *parsed, err);
    if (!session) {
        return kExitUsage;
    }
    // As List Ions: a full-scan run lists its whole-number masses instead of
    // the ion table.
    CKelvorinDoc& doc = session->Document();
    // Comes first because the test of m_bFullScan in the next statement, and the mass and scan
    // lists printed below, are taken from the document after this call.
    ReadNominalMasses(doc, nullptr);
    // A full-scan run leaves its ion table unread; the reader's name stays empty and appears as
    // null in the JSON.
    const std::string ionReader = doc.m_bFullScan ? std::string() : session->ReadPendingIons();
    // The dialog object is used for its list alone, so that the order reported is worked out by
    // the same code as the Ion List's. FillFrom has to precede SortLabels, which puts in order
    // what was filled in.
    CIonListDlg list;
    list.FillFrom(doc);
    list.SortLabels();
    const int count = list.m_nIonCount;

    if (parsed->Has("--json")) {
        json::Writer w(out);
        w.BeginObject();
        WriteHead(w, *session, ionReader);
        w.Member("m_nIons", doc.m_nIons)
            .Member("m_bIonNames", doc.m_bIonNames)
            .Member("m_bNoIonList", doc.m_bNoIonList);
        w.Key("ions").BeginArray();
        // In a full-scan run the bound is 0, so "ions" is written as an empty array and the masses
        // appear under "nominalMasses" instead.
        for (int k = 1; k <= (doc.m_bFullScan ? 0 : count); ++k) {
            const size_t i = static_cast<size_t>(k);
            // The mass table ends at kIonMassCapacity. An ion numbered at or above that is still
            // listed with its label, its mass given as 0, since reading on would leave the table.
            w.BeginObject()
                .Member("index", k)
                .Member("mass", k < CKelvorinDoc::kIonMassCapacity ? doc.m_pfIonMass[i] : 0.0f)
                .Member("label", doc.m_pstrIonLabel[i])
                .EndObject();
        }
        w.EndArray();
        w.Member("fullScan", doc.m_bFullScan);
        w.Key("nominalMasses").BeginArray();
        // The vectors start at 0 but the indices reported start at 1, which leaves 0 for the TIC:
        // the mass in slot 0 is index 1. The scan counts are read by the same slot, so both
        // vectors must have the same length.
        for (size_t i = 0; i < doc.m_alNominalMass.size(); ++i) {
            w.BeginObject()
                .Member("index", static_cast<int32_t>(i + 1))
                .Member("mass", doc.m_alNominalMass[i])
                .Member("scans", doc.m_alNominalScans[i])
                .EndObject();
        }
        w.EndArray();
        w.Key("listOrder").BeginArray();
        // m_anOrder is read from slot 1, not 0. With three ions held there as 2, 3, 1, the array
        // written is 2, 3, 1, 0, the closing 0 being the TIC entry that the list shows last.
        for (int p = 1; p <= count; ++p) {
            w.Value(list.m_anOrder[static_cast<size_t>(p)]);
        }
        w.Value(int32_t{0});
        w.EndArray();
        w.EndObject();
        out << "\n";
    } else {
        out << "File:    " << session->Path() << "\n";
        out << "Loaded:  " << (session->OpenResult() ? "yes" : "no") << "\n";
        for (const ShownMessage& m : session->Messages()) {
            out << "Message: [" << m.caption << "] " << m.text << "\n";
        }
        // The full-scan listing has its own narrower columns and returns on its own, so the ion
        // table below is printed for the other runs alone.
        if (doc.m_bFullScan) {
            out << "Full scan: " << doc.m_alNominalMass.size() << " whole-number masses\n";
            for (size_t i = 0; i < doc.m_alNominalMass.size(); ++i) {
                out << std::setw(5) << i + 1 << "  " << std::setw(7) << doc.m_alNominalMass[i]
                    << "  in " << doc.m_alNominalScans[i] << " scans\n";
            }
            out << std::setw(5) << 0 << "  " << std::setw(7) << ""
                << "  TIC\n";
            return Finish("ions", *session, out, err);
        }
        out << "Ions:    " << doc.m_nIons << "\n";
        // The text form keeps the table's order, so the number in front can be given to xic as
        // --ion K. The sorted order is found in the JSON form's "listOrder".
        for (int k = 1; k <= count; ++k) {
            const size_t i = static_cast<size_t>(k);
            out << std::setw(5) << k << "  " << std::setw(10) << std::fixed << std::setprecision(2)
                << (k < CKelvorinDoc::kIonMassCapacity ? doc.m_pfIonMass[i] : 0.0f) << "  "
                << doc.m_pstrIonLabel[i] << "\n";
        }
        // The TIC has no mass; the empty field of the same width keeps its label in line with the
        // labels above.
        out << std::setw(5) << 0 << "  " << std::setw(10) << ""
            << "  TIC\n";
    }
    return Finish("ions", *session, out, err);
}

// The ion choice is checked before the session is opened, so a mistyped mass or ion number is
// reported without loading the file.
int RunXic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions(
        "xic", args,
        {{"--mass", true}, {"--ion", true}, {"--sum", true}, {"--dump", false}, {"--user", true}},
        err);
    if (!parsed) {
        return kExitUsage;
    }
    const auto choice = ParseIonChoice("xic", parsed->Get("--mass"), parsed->Get("--ion"),
                                       parsed->Get("--sum"), err);
    if (!choice) {
        return kExitUsage;
    }
    auto session = OpenSession("xic", *parsed, err);
    if (!session) {
        return kExitUsage;
    }
    // Building the window does the extraction, which can add messages and settles the name of the
    // ion reader. It therefore stands before both forms of the report, and it is built even when
    // the load failed, so that the report is still written.
    IonWindow window(*session, *choice);
    const CMSIonView& v = window.View();
    if (parsed->Has("--dump")) {
        json::Writer w(out);
        w.BeginObject();
        WriteHead(w, *session, window.IonReader());
        // The view's members go into an object of their own, hence the two EndObject calls: the
        // first closes "view", the second the whole report.
        w.Key("view").BeginObject();
        WriteIonWindowMembers(w, v);
        w.EndObject();
        w.EndObject();
        out << "\n";
        return Finish("xic", *session, out, err);
    }
    out << "File:     " << session->Path() << "\n";
    out << "Loaded:   " << (session->OpenResult() ? "yes" : "no") << "\n";
    for (const ShownMessage& m : session->Messages()) {
        out << "Message:  [" << m.caption << "] " << m.text << "\n";
    }
    out << "Window:   " << v.m_strTitle << "\n";
    out << "Scans:    " << v.m_lPoints << "\n";
    out << "Top:      " << v.m_lMaxAbund << "\n";
    out << "   scan    time (min)     abundance\n";
    // The rows written a block at a time; the block stays small, its pages
    // in the caches.
    constexpr size_t kBlock = 64 * 1024;
    // kScanRowRoom is space past the block for one more row. A row may begin with 65535 bytes in
    // use, one short of the block, and is written in full before the size is tested, so that room
    // must hold the longest row WriteScanRow can produce.
    std::string table(kBlock + kScanRowRoom, '\0');
    char* const first = table.data();
    char* at = first;
    // Scan s is slot s of both tables. Slot 0 is not a scan and is left out, though the --dump
    // form includes it.
    for (int32_t s = 1; s <= v.m_lPoints; ++s) {
        const size_t i = static_cast<size_t>(s);
        at = WriteScanRow(at, s, v.m_pfTime[i], v.m_plAbund[i]);
        // Once the block is full it goes out in one write and filling starts again at the front;
        // the rows need no other bookkeeping, as at is the sole record of how much is held.
        if (static_cast<size_t>(at - first) >= kBlock) {
            out.write(first, at - first);
            at = first;
        }
    }
    // Writes what is left since the last full block, which for a short run is the whole table and
    // may also be nothing.
    out.write(first, at - first);
    if (v.m_lPoints >= 1) {
        out << std::fixed << std::setprecision(5); // as the lines left the stream
    }
    out << "Peaks:    " << v.m_nIonPeaks << "\n";
    // The count above is printed as the view holds it, while the rows stop at the capacity of the
    // peak tables, so fewer rows than the count can follow. A negative count gives no rows. Peaks
    // are numbered from 0, unlike scans and ions.
    for (int p = 0; p < std::clamp<int>(v.m_nIonPeaks, 0, CMSIonView::kPeakRowCapacity); ++p) {
        const size_t i = static_cast<size_t>(p);
        out << std::setw(7) << p << "  " << std::setw(12) << std::fixed << std::setprecision(3)
            << v.m_pfIonPeakTime[i] << "  " << v.m_pstrIonPeakName[i] << "\n";
    }
    return Finish("xic", *session, out, err);
}

} // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
const Subcommand& IonsCommand() {
    static const Subcommand command{"ions", "the ion table of a GC/MS run, as List Ions shows it",
                                    kIonsHelp, RunIons};
    return command;
}

const Subcommand& XicCommand() {
    static const Subcommand command{
        "xic", "the ion chromatogram an ion window builds for one ion or mass", kXicHelp, RunXic};
    return command;
}
