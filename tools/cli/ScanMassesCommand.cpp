// zentrova-cli spectrum: the mass spectrum of one scan of a GC/MS run, as a
// spectrum window shows it.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>

#include "readers/scans/ScanAccess.h"
#include "tools/cli/DocumentSession.h"
#include "tools/cli/IonWindow.h"
#include "tools/cli/Json.h"
#include "tools/cli/Subcommand.h"

namespace {

// The option names and JSON keys quoted here are matched by hand with the option table and the Key
// and Member calls in RunSpectrum, so a change to one needs a change to the other. --help is
// described but missing from that table, because it is handled before the subcommand runs.
const char kSpectrumHelp[] =
    "usage: zentrova-cli spectrum [OPTIONS] (--scan N | --time MIN) FILE\n"
    "\n"
    "Loads FILE as the viewer does and prints the mass spectrum of one scan, read\n"
    "from the data file: its (m/z, abundance) pairs in the file's order.\n"
    "\n"
    "Options:\n"
    "  --scan N         scan N (from 1)\n"
    "  --time MIN       the scan nearest MIN minutes\n"
    "  --background N   subtract scan N, as a spectrum window does once a\n"
    "                   background scan is set (whole-number masses; results\n"
    "                   below 0 are held at 0)\n"
    "  --json           print one JSON object instead: \"path\", \"result\",\n"
    "                   \"reader\", \"messages\", \"scan\", \"minutes\", \"total\" (the sum\n"
    "                   of the abundances), \"background\" (or null), \"mass\" and\n"
    "                   \"abundance\" (the pairs, in the file's order); \"scan\" is\n"
    "                   null when the scan cannot be read\n"
    "  --user NAME      use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help       show this text\n"
    "\n"
    "Exit status: 0 when the report was written and the file loaded; 3 when the\n"
    "report was written but the file did not load, or loaded with an error or a\n"
    "warning (read only in part, damaged): its messages are also written to the\n"
    "standard error; 1 when it could not be written; 2 for a usage error.\n";

// Takes the whole text as a scan number from 1 to INT32_MAX, or gives nullopt. The value is read
// as a long long and compared before it is narrowed, so "2147483648" is refused instead of
// wrapping to a negative scan. "12x" is refused because reading stops at the x, and "0" because
// scans count from 1.
std::optional<int32_t> ScanNumber(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || v < 1 || v > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

// Checks all the arguments before it opens a session, so a usage error costs no file access. It
// then loads the file, picks the scan, reads its pairs and writes one of the two report forms. The
// exit status is settled last, once the output is known to be written.
int RunSpectrum(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions("spectrum", args,
                                     {{"--scan", true},
                                      {"--time", true},
                                      {"--background", true},
                                      {"--json", false},
                                      {"--user", true}},
                                     err);
    if (!parsed) {
        return kExitUsage;
    }
    // The two answers are equal both when neither option is given and when both are, so one
    // comparison refuses both cases. After it exactly one of scan and minutes gets a value, which
    // the choice of scan below depends on.
    if (parsed->Has("--scan") == parsed->Has("--time")) {
        err << "zentrova-cli spectrum: give one of --scan N or --time MIN\n";
        return kExitUsage;
    }
    std::optional<int32_t> scan;
    std::optional<double> minutes;
    std::optional<int32_t> background;
    if (const auto text = parsed->Get("--scan")) {
        scan = ScanNumber(*text);
        if (!scan) {
            err << "zentrova-cli spectrum: --scan needs a scan number from 1, not '" << *text
                << "'\n";
            return kExitUsage;
        }
    }
    if (const auto text = parsed->Get("--time")) {
        char* end = nullptr;
        const double v = std::strtod(text->c_str(), &end);
        // errno is not needed here: a number too large for a double, such as 1e999, comes back as
        // infinity, and isfinite refuses it together with a typed "inf" or "nan".
        if (text->empty() || *end != '\0' || !std::isfinite(v)) {
            err << "zentrova-cli spectrum: --time needs minutes, not '" << *text << "'\n";
            return kExitUsage;
        }
        minutes = v;
    }
    if (const auto text = parsed->Get("--background")) {
        background = ScanNumber(*text);
        if (!background) {
            err << "zentrova-cli spectrum: --background needs a scan number from 1, not '" << *text
                << "'\n";
            return kExitUsage;
        }
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli spectrum: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli spectrum --help)\n";
        return kExitUsage;
    }
    SessionOptions options;
    options.userName = parsed->Get("--user").value_or("");
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli spectrum: " << error << "\n";
        return kExitUsage;
    }
    // The result is not tested, because a file that fails to load still gets its report.
    // OpenResult puts the outcome into the report and LoadStatus takes it into account at the end.
    session->Open(parsed->positional[0]);
    const CKelvorinDoc& doc = session->Document();
    // minutes is read only when scan is empty, and the check on the two options makes sure that it
    // holds a value then.
    const int32_t chosen = scan ? *scan : NearestScan(doc, *minutes);
    std::optional<ScanSpectrum> spectrum = ReadScanSpectrum(doc, chosen);
    if (spectrum && background) {
        if (const auto bg = ReadScanSpectrum(doc, *background)) {
            SubtractBackground(*spectrum, *bg);
        }
    }

    if (parsed->Has("--json")) {
        json::Writer w(out);
        w.BeginObject();
        w.Member("path", session->Path());
        w.Member("result", session->OpenResult());
        w.Key("reader");
        doc.m_strReaderName.empty() ? w.Null() : w.String(doc.m_strReaderName);
        WriteShownMessages(w, *session);
        w.Key("scan");
        // With no spectrum, "scan" is null, "minutes" and "total" are 0 and both arrays are empty,
        // so a reader of the JSON finds the same keys either way.
        spectrum ? w.Int(spectrum->scan) : w.Null();
        w.Member("minutes", spectrum ? spectrum->minutes : 0.0f);
        w.Member("total", spectrum ? spectrum->total : 0.0);
        w.Key("background");
        background ? w.Int(*background) : w.Null();
        w.Key("mass").BeginArray();
        // The two branches of the conditional differ in value category, so the loop runs over a
        // temporary copy of the pairs, which lives until the loop ends.
        for (const ScanPair& p : spectrum ? spectrum->pairs : std::vector<ScanPair>{}) {
            w.Double(p.mass);
        }
        w.EndArray();
        w.Key("abundance").BeginArray();
        // A second pass over the same pairs in the same order: entry k of "abundance" belongs to
        // entry k of "mass".
        for (const ScanPair& p : spectrum ? spectrum->pairs : std::vector<ScanPair>{}) {
            w.Double(p.abundance);
        }
        w.EndArray();
        w.EndObject();
        out << "\n";
    } else {
        out << "File:     " << session->Path() << "\n";
        out << "Loaded:   " << (session->OpenResult() ? "yes" : "no") << "\n";
        for (const ShownMessage& m : session->Messages()) {
            out << "Message:  [" << m.caption << "] " << m.text << "\n";
        }
        if (!spectrum) {
            // Prints chosen, since there is no spectrum to take the number from. With --time it is
            // the scan that NearestScan picked.
            out << "Scan:     " << chosen << " cannot be read\n";
        } else {
            out << "Scan:     " << spectrum->scan << "\n";
            // std::fixed stays set on the stream, so each later setprecision counts decimals: four
            // for the time and the masses, none for the total and the abundances.
            out << "Time:     " << std::fixed << std::setprecision(4) << spectrum->minutes
                << " min\n";
            out << "Total:    " << std::setprecision(0) << spectrum->total << "\n";
            if (background) {
                out << "Background scan " << *background << " subtracted\n";
            }
            out << "       m/z     abundance\n";
            for (const ScanPair& p : spectrum->pairs) {
                // setw holds for one field only and the precision alternates, so both are set
                // again in each row. A mass of 57.07 comes out as "57.0700" after three spaces.
                out << std::setw(10) << std::setprecision(4) << p.mass << "  " << std::setw(12)
                    << std::setprecision(0) << p.abundance << "\n";
            }
        }
    }
    // Buffered text may fail only when it is really written, so the stream is flushed before its
    // state is tested.
    out.flush();
    if (!out) {
        err << "zentrova-cli spectrum: the report could not be written\n";
        return kExitFailure;
    }
    return LoadStatus(*session, "spectrum", err);
}

} // namespace

// The static is built on the first call and lives to the end of the program, so the reference
// returned stays valid.
const Subcommand& SpectrumCommand() {
    static const Subcommand command{"spectrum", "the mass spectrum of one scan of a GC/MS run",
                                    kSpectrumHelp, RunSpectrum};
    return command;
}
