// zentrova-cli explain: why the viewer opens a file with the reader it
// chooses, or why it refuses it. The open sequence's tests are made again
// here, one by one, on the file's bytes, with what each reader that could
// take the file finds or misses; then the file is loaded as a window would
// load it, and the reader that ran and the messages it showed are reported
// beside the decision, so that the two can be compared.
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "platform/Files.h"
#include "readers/instrument/DelimitedText.h"
#include "readers/instrument/RunFileHelpers.h"
#include "readers/netcdf/AiaContent.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "tools/cli/DocumentSession.h"
#include "tools/cli/Subcommand.h"

namespace {

// The labels promised here as always present are written in two places: "File" by Explainer::Run
// on both its paths, the others by RunExplain. Keep the text and those lines in step.
const char kExplainHelp[] =
    "usage: zentrova-cli explain [OPTIONS] FILE\n"
    "\n"
    "Says which reader the viewer's open sequence chooses for FILE and why: the\n"
    "tests on the extension and the first bytes, in their order, and what the\n"
    "readers that could take the file find in it or miss (for netCDF files: the\n"
    "variant, the record count and the AIA variables present; for typed files:\n"
    "the type string; for text files: the encoding, separator, header keys and\n"
    "columns; for file sets: their companion files). It then loads FILE as a\n"
    "window would and reports the reader that ran, the result and the messages\n"
    "the load showed. It reads FILE and its companions and changes nothing; it\n"
    "works on any file, including those the viewer refuses.\n"
    "\n"
    "The report is lines of \"Label: text\"; the labels \"File\", \"Decision\",\n"
    "\"Reason\", \"Ran\", \"Loaded\", \"Points\" and \"Messages\" always appear.\n"
    "\n"
    "Options:\n"
    "  --channel N     the channel of a multi-channel text export (from 1)\n"
    "  -h, --help      show this text\n"
    "  --              end of options (for a FILE whose name starts with '-')\n"
    "\n"
    "Exit status: 0 when the report was written (whether or not the file\n"
    "loads); 1 when it could not be written; 2 for a usage error.\n";

// Writes at most n bytes as two-digit lower-case hex with spaces between, so the bytes 0xAA 0x05
// give "aa 05". The width is set again for each byte because a stream drops it after one output,
// and the conversion to int makes the byte print as a number and not as a character.
std::string Hex(const Bytes& data, size_t n) {
    std::ostringstream s;
    for (size_t i = 0; i < std::min(n, data.size()); ++i) {
        s << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0') << int{data[i]};
    }
    return s.str();
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The extension as the open sequence takes it: after the last ".",
// upper-cased, or the whole path.
std::string ExtensionOf(const std::string& path) {
    // The search covers the whole path, so a dot in a directory name counts when the file name has
    // none: "run.d/x" gives "D/X". A path without any dot is its own extension, so "results" gives
    // "RESULTS" and passes the test for a leading R.
    const auto dot = path.rfind('.');
    return paths::ToUpper(dot == std::string::npos ? path : path.substr(dot + 1));
}

// The outcome of the tests, for display. The reader is a text to print rather than an exact name,
// since for TXT files it names two readers; no code compares it with the reader that ran.
struct Decision {
    std::string reader; // "" when the file is refused
    std::string reason;
};

// Walks through the tests in order and writes its findings to the stream as it goes, while the
// decision itself is returned for the caller to print. It keeps references to the stream and the
// file system, so both must outlive it.
class Explainer {
public:
    Explainer(std::ostream& out, const IFileSystem& files, std::string path)
        : m_out(out), m_files(files), m_path(std::move(path)) {}

    // The first test that matches returns, so the order of the blocks is part of the result: a
    // file that would satisfy two tests goes to the earlier one. Moving a block changes the
    // decisions.
    Decision Run() {
        std::unique_ptr<CFile> file = m_files.Open(m_path);
        if (!file) {
            Line("File", m_path + " (it cannot be opened)");
            return {"", "the file cannot be opened"};
        }
        // This refers to the bytes held by the open file, so the file object has to stay alive
        // until Run returns.
        const Bytes& data = file->Data();
        Line("File", m_path + " (" + std::to_string(data.size()) + " bytes)");
        Line("First bytes", data.empty() ? "none" : Hex(data, 16));

        const std::string ext = ExtensionOf(m_path);
        Line("Extension", Quoted(ext));
        // The extension is decided before any byte is tested, so a file named "x.r11" is taken as
        // an R file set even if it begins with "CDF".
        if (ext == "AIF" || ext == "AIFF") {
            AifSet();
            return {"ReadAifFileSet", "the extension is " + ext};
        }
        // The check for an empty extension guards ext[0]; a path that ends in a dot has an empty
        // one.
        if (!ext.empty() && ext[0] == 'R') {
            RSet();
            return {"ReadRFileSet", "the extension begins with R"};
        }
        if (ext == "TXT") {
            Text(data);
            return {"ReadTextFile or ReadDelimitedText",
                    "the extension is TXT: the TXT reader, and the delimited-text reader when "
                    "that finds no points"};
        }
        // One line stands for the extension tests together; it is reached only when they have all
        // failed, hence the fixed "no".
        Test("extension AIF, AIFF, R..., TXT", false, "");

        // The low byte comes first in the file: the bytes 55 AA make 0xAA55. With fewer than 2
        // bytes the word is 0, which matches neither signature.
        const unsigned w = data.size() >= 2 ? data[0] | (data[1] << 8) : 0;
        // The two bytes are printed in reverse, high byte first, so that the text reads like the
        // constant it is compared with.
        const std::string word = data.size() >= 2
                                     ? "first word 0x" + Hex({data[1]}, 1) + Hex({data[0]}, 1)
                                     : "fewer than 2 bytes";
        Test("signature 0xAA55", w == 0xAA55, word);
        if (w == 0xAA55) {
            return {"ReadAA55File", "the first word is 0xAA55"};
        }
        Test("signature 0x9998", w == 0x9998, word);
        if (w == 0x9998) {
            return {"Read9998File", "the first word is 0x9998"};
        }

        bool fixed = false;
        std::string fixedWhy = "fewer than 320 bytes";
        // The single takes up bytes 316 to 319, so 320 bytes are the least that can be tested; a
        // shorter file fails here without being read.
        if (data.size() >= 320) {
            // Putting the bytes together by shifts gives the same number on any host byte order;
            // the bits are then copied into a float rather than converted.
            const uint32_t le = uint32_t{data[316]} | (uint32_t{data[317]} << 8) |
                                (uint32_t{data[318]} << 16) | (uint32_t{data[319]} << 24);
            float f;
            std::memcpy(&f, &le, sizeof f);
            // 0x1A is the 26 named in the report. A NaN needs its own test because it never
            // compares equal to 0.0, and it counts as a match too; the detail text shows the value
            // found.
            fixed = data[309] == 0x1A && (f == 0.0f || std::isnan(f));
            std::ostringstream why;
            why << "byte 309 is " << int{data[309]} << ", the single at 316 is " << f;
            fixedWhy = why.str();
        }
        Test("fixed header (26 at offset 309, 0.0 at 316)", fixed, fixedWhy);
        if (fixed) {
            return {"ReadFixedHeaderFile", "byte 309 is 26 and the single at 316 is 0.0"};
        }

        // Seven bytes are required, not just the three letters, because Netcdf reads the byte at
        // index 6 without checking the size again.
        const bool cdf = data.size() >= 7 && data[0] == 'C' && data[1] == 'D' && data[2] == 'F';
        Test("\"CDF\" and 7 bytes", cdf, "");
        if (cdf) {
            return Netcdf(*file);
        }

        // The first byte is taken as the length of a type string. An empty file gets -1, which
        // matches no length and lets the report below say "empty file".
        const int n = data.empty() ? -1 : data[0];
        // The length byte and three characters need 4 bytes: 03 31 33 30 gives "130" and so
        // "ReadType130File". Any other three-character string is reported as a "no" and falls
        // through; s then stays empty, so the short type strings cannot match either.
        if (n == 3 && data.size() >= 4) {
            const std::string type(reinterpret_cast<const char*>(data.data()) + 1, 3);
            const bool known = type == "130" || type == "179" || type == "181";
            Test("three-character type string 130, 179 or 181", known,
                 "type string " + Quoted(type));
            if (known) {
                return {"ReadType" + type + "File", "the type string is " + Quoted(type)};
            }
        }
        std::string s;
        // The string is taken only when all of it is present: 02 38 31 gives "81", while 02 38
        // alone leaves s empty. The test below relies on that, since it checks for an empty s
        // before looking at s[0].
        if ((n == 1 || n == 2) && data.size() >= static_cast<size_t>(1 + n)) {
            s.assign(reinterpret_cast<const char*>(data.data()) + 1, static_cast<size_t>(n));
        }
        const bool typed =
            !s.empty() && ((n == 2 && s == "81") || s[0] == '2' || s[0] == '8' || s[0] == '3');
        Test("type string after a length byte of 1 or 2", typed,
             n < 0 ? "empty file"
                   : "length byte " + std::to_string(n) +
                         (s.empty() ? "" : ", type string " + Quoted(s)));
        if (typed) {
            // "81" also begins with 8, so it has to be picked out before the general case at the
            // end, which takes the strings that begin with 8 or 3.
            if (n == 2 && s == "81") {
                return {"ReadType81File", "the type string is \"81\""};
            }
            if (s[0] == '2') {
                return {"ReadScanFile", "the type string " + Quoted(s) + " begins with 2"};
            }
            return {"ReadType8File",
                    "the type string " + Quoted(s) + " begins with " + std::string(1, s[0])};
        }
        // This check comes ahead of the text test so that such a file gets its own reason for
        // refusal. Its test line is written only on a match, unlike the others, which also report
        // a "no".
        if (aia::IsHdf5(data)) {
            Test("netCDF-4 (HDF5) signature", true, "");
            return {"", "it is a netCDF-4 (HDF5) file, which is refused with a message that "
                        "says how to convert it"};
        }
        const bool text = textexport::LooksLikeText(data);
        Test("text", text, "");
        if (text) {
            Text(data);
            return {"ReadDelimitedText", "no other test matches and the file is text"};
        }
        // An empty reader name is what makes RunExplain print "refused".
        return {"", "no test matches: the format is not recognized"};
    }

private:
    // Pads the label and its colon to 14 columns, so "File:" is followed by nine spaces; a longer
    // label still gets one space. RunExplain writes its own labels with the same width by hand, so
    // a change here needs one there.
    void Line(const std::string& label, const std::string& text) {
        std::string l = label + ":";
        l.resize(std::max<size_t>(l.size() + 1, 14), ' ');
        m_out << l << text << "\n";
    }
    void Test(const std::string& what, bool matched, const std::string& detail) {
        m_out << "  test " << what << ": " << (matched ? "yes" : "no")
              << (detail.empty() ? "" : " (" + detail + ")") << "\n";
    }
    // Shows the name that was looked for and, when a companion turned up, the name actually found,
    // so that any difference between the two can be seen.
    void Companion(const std::string& role, const std::string& path) {
        const auto found = m_files.FindCompanion(path);
        m_out << "  " << role << " " << paths::FileName(path) << ": "
              << (found ? "present (" + paths::FileName(*found) + ")" : "missing") << "\n";
    }

    void RSet() {
        const auto parts = runfiles::SplitAtLastDot(m_path);
        // Dropping the first character leaves the channel that the companions share: an extension
        // "r11" gives "11", hence ".i11" and ".p11". The check for an empty extension is needed
        // because substr(1) throws on an empty string.
        const std::string channel =
            parts.extension.empty() ? std::string() : parts.extension.substr(1);
        Line("R file set", "the raw points; its companions:");
        const auto aif = m_files.FindCompanion(parts.base + ".AIF");
        // The .AIFF name is looked up only when there is no .AIF, so with both present the .AIF is
        // reported.
        const auto aiff = aif ? aif : m_files.FindCompanion(parts.base + ".AIFF");
        m_out << "  run file " << paths::FileName(parts.base) << ".AIF or .AIFF: "
              << (aiff ? "present (" + paths::FileName(*aiff) + ")" : "missing") << "\n";
        Companion("header", parts.base + ".i" + channel);
        Companion("peaks", parts.base + ".p" + channel);
    }
    // The companions looked for are always those with the suffix 11, whichever other channels lie
    // beside the run file.
    void AifSet() {
        const auto parts = runfiles::SplitAtLastDot(m_path);
        Line("AIF file set", "the run file; its companions:");
        Companion("header", parts.base + ".i11");
        Companion("raw points", parts.base + ".r11");
        Companion("peaks", parts.base + ".p11");
    }

    // Reports the header, then picks the reader in two stages: by the variables when the header
    // was read in full, otherwise, or when they do not decide, by byte 6. An unsupported version
    // or a damaged header therefore changes the report but still ends in one of the two AIA
    // readers, never in a refusal. The caller must have made sure of 7 bytes.
    Decision Netcdf(CFile& file) {
        const netcdf::NcReadResult r = netcdf::ReadNcHeader(file);
        const netcdf::NcHeader& h = r.header;
        switch (r.status) {
        case netcdf::NcStatus::UnsupportedVersion:
            Line("netCDF", "version " + std::to_string(h.version) +
                               ": not a variant this viewer reads (1 classic, 2 64-bit offset, "
                               "5 64-bit data)");
            break;
        case netcdf::NcStatus::Damaged:
            Line("netCDF",
                 "version " + std::to_string(h.version) + ", the header is damaged: " + r.problem);
            break;
        case netcdf::NcStatus::NotNetcdf:
            break;
        case netcdf::NcStatus::Ok: {
            Line("netCDF",
                 std::string(h.VariantName()) + " (version " + std::to_string(h.version) + ")");
            std::string records = std::to_string(h.recordCount);
            // A negative index means that there is no record dimension, so it must be tested
            // before it is used to look up the name.
            if (h.recordDimension >= 0) {
                records += " on the record dimension " +
                           Quoted(h.dimensions[static_cast<size_t>(h.recordDimension)].name);
            } else {
                records += " (no record dimension)";
            }
            Line("Records", records);
            static const char* const kAia[] = {"ordinate_values",
                                               "total_intensity",
                                               "actual_sampling_interval",
                                               "raw_data_retention",
                                               "scan_acquisition_time",
                                               "scan_index",
                                               "point_count",
                                               "mass_values",
                                               "intensity_values",
                                               "peak_retention_time",
                                               "peak_name"};
            std::string present, absent;
            for (const char* name : kAia) {
                // The reference picks which of the two lists the name is added to, so each name
                // lands in exactly one of them, in the order of kAia.
                std::string& list = h.FindVariable(name) ? present : absent;
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
            Line("AIA present", present.empty() ? "none" : present);
            Line("AIA absent", absent.empty() ? "none" : absent);
            break;
        }
        }
        // In netCDF versions 1 and 2 the record count is a big-endian 32-bit number at bytes 4 to
        // 7, so byte 6 counts the 256s. With 200 records (00 00 00 C8) it is 0, which points to a
        // chromatogram; with 300 (00 00 01 2C) it is 1, which points to mass spectra.
        const auto byte6 = file.Data()[6];
        const std::string byteRule = "byte 6 (of the record count) is " + std::to_string(byte6);
        // The variables are consulted only after a complete read; with any other status the header
        // may hold just part of them.
        if (r.status == netcdf::NcStatus::Ok) {
            switch (aia::ContentOf(h)) {
            case aia::Content::MassSpec:
                return {"ReadAiaMassSpec",
                        "its variables name a mass-spectrometry run (scan_index with mass or "
                        "intensity values, or total_intensity with scan_acquisition_time)"};
            case aia::Content::Chromatogram:
                return {"ReadAiaChromatogram",
                        "its variables name a chromatogram (ordinate_values)"};
            case aia::Content::Neither:
                break;
            }
        }
        if (byte6 == 0) {
            return {"ReadAiaChromatogram", "no AIA variable decides, and " + byteRule};
        }
        return {"ReadAiaMassSpec", "no AIA variable decides, and " + byteRule};
    }

    // Describes what the text parser made of the bytes. An empty encoding means that nothing was
    // read, so only the problem is shown; a problem met after the encoding was settled is written
    // last, below whatever was still found. Parts without content mostly get no line, but missing
    // header keys are reported as "none".
    void Text(const Bytes& data) {
        const textexport::Layout t = textexport::ParseTextExport(data);
        if (t.encoding.empty()) {
            Line("Text", "not read: " + t.problem);
            return;
        }
        Line("Text", t.encoding + ", line ends " + t.lineEnds);
        if (t.firstDataLine > 0) {
            std::string cells = "lines " + std::to_string(t.firstDataLine) + " to " +
                                std::to_string(t.lastDataLine) + ", separator " + t.separator +
                                ", decimal " + (t.decimal == ',' ? "comma" : "point");
            Line("Table", cells);
        }
        if (!t.columnTitles.empty()) {
            std::string titles;
            for (const std::string& c : t.columnTitles) {
                titles += (titles.empty() ? "" : ", ") + Quoted(c);
            }
            Line("Columns", titles);
        }
        std::string keys;
        for (const textexport::HeaderEntry& e : t.header) {
            keys += (keys.empty() ? "" : ", ") + Quoted(e.key);
        }
        Line("Header keys", keys.empty() ? "none" : keys);
        // The pairs hold pointers, so the strings are not copied into the list. Each label becomes
        // a const char*, which gives the five pairs one common type, as the list requires. Empty
        // values are skipped.
        for (const auto& [label, value] :
             {std::pair{"Sample name", &t.sampleName}, std::pair{"Method", &t.method},
              std::pair{"Date", &t.dateTime}, std::pair{"Operator", &t.operatorName},
              std::pair{"Origin", &t.origin}}) {
            if (!value->empty()) {
                Line(label, *value);
            }
        }
        if (!t.timeSource.empty()) {
            Line("Time axis", t.timeSource);
        }
        // Channels are shown from 1, the way --channel counts them, so index 0 is printed as
        // "Channel 1".
        for (size_t k = 0; k < t.channels.size(); ++k) {
            const textexport::Channel& c = t.channels[k];
            Line("Channel " + std::to_string(k + 1),
                 (c.title.empty() ? std::string("untitled") : Quoted(c.title)) + ", " +
                     std::to_string(c.values.size()) + " points" +
                     (c.statedPoints > 0
                          ? " (the header states " + std::to_string(c.statedPoints) + ")"
                          : ""));
        }
        if (!t.problem.empty()) {
            Line("Text problem", t.problem);
        }
    }

    std::ostream& m_out;
    const IFileSystem& m_files;
    std::string m_path;
};

// Returns nothing both when the option is absent and when it is wrong; only the bad flag tells the
// two apart. The caller has to check it, since its default would otherwise turn a wrong value into
// channel 1.
std::optional<int> ChannelOption(const ParsedArgs& parsed, std::ostream& err, bool& bad) {
    const auto text = parsed.Get("--channel");
    if (!text) {
        return std::nullopt;
    }
    // The checks before std::stoi keep it from throwing: it sees only 1 to 6 digits, at most
    // 999999, which fits an int. Signs and spaces are refused as non-digits, "0" by the last test,
    // and "007" is accepted as 7.
    if (text->empty() || text->size() > 6 ||
        text->find_first_not_of("0123456789") != std::string::npos || std::stoi(*text) < 1) {
        err << "zentrova-cli explain: --channel needs a channel number from 1, not '" << *text
            << "'\n";
        bad = true;
        return std::nullopt;
    }
    return std::stoi(*text);
}

int RunExplain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions("explain", args, {{"--channel", true}}, err);
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli explain: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli explain --help)\n";
        return kExitUsage;
    }
    bool bad = false;
    SessionOptions options;
    options.textChannel = ChannelOption(*parsed, err, bad).value_or(1);
    if (bad) {
        return kExitUsage;
    }
    const std::string& path = parsed->positional[0];
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli explain: " << error << "\n";
        return kExitUsage;
    }

    // The explainer gets a file system of its own, apart from the one the session owns, and it
    // must be declared first because the explainer refers to it.
    DiskFileSystem disk;
    Explainer explainer(out, disk, path);
    // Run writes its lines while it works, so calling it here puts the tests above the decision.
    // It also comes before the load, so nothing the load does can affect the decision.
    const Decision decision = explainer.Run();
    out << "Decision:     " << (decision.reader.empty() ? "refused" : decision.reader) << "\n";
    out << "Reason:       " << decision.reason << "\n";

    // The result is read back through OpenResult below. Document() may be used from here on even
    // after a failed load, but not before this call.
    session->Open(path);
    const CKelvorinDoc& doc = session->Document();
    out << "Ran:          " << (doc.m_strReaderName.empty() ? "no reader" : doc.m_strReaderName)
        << "\n";
    // A false result has two meanings: either the load failed, or the file was passed on to an ion
    // window, and only LoadFailed tells them apart.
    out << "Loaded:       "
        << (session->OpenResult()   ? "yes"
            : session->LoadFailed() ? "no (the window would close)"
                                    : "handed to an ion window")
        << "\n";
    out << "Points:       " << doc.m_lPoints << (doc.m_bMassSpec ? " scans" : " samples") << "\n";
    const auto& messages = session->Messages();
    out << "Messages:     " << messages.size() << "\n";
    // The message texts are written as they are, so one with several paragraphs spreads over
    // several lines, unlike in LoadStatus, which folds each message into one.
    for (const ShownMessage& m : messages) {
        const std::string icon = m.IconName();
        out << "  [" << m.caption << (icon.empty() ? "" : ", " + icon) << "] " << m.text << "\n";
    }
    // Output may still be buffered, so a write error such as a full disk might show only at the
    // flush; testing the stream without it could report success for a report that was cut short.
    out.flush();
    if (!out) {
        err << "zentrova-cli explain: the report could not be written\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

const Subcommand& ExplainCommand() {
    // The static is built on the first call and lives until the program ends, so the reference
    // handed out stays valid for the caller.
    static const Subcommand command{"explain",
                                    "say which reader opens a file and why, or why none does",
                                    kExplainHelp, RunExplain};
    return command;
}
