// The open sequence: which reader loads a file. The extension is tested
// first, then the signatures in the first bytes, in a fixed order that stored
// files rely on (a ".CDF" file that starts with 55 AA is an 0xAA55 file).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "document/KelvorinDoc.h"
#include "readers/instrument/DelimitedText.h"
#include "readers/netcdf/AiaContent.h"

namespace {

// The characters after the last "." of the path, upper-cased; the whole path
// when it has no ".". A dot in a directory name counts too ("runs.r/data1"
// gives "R/DATA1"), as it always has.
std::string ExtensionOf(const std::string& path) {
    const auto dot = path.rfind('.');
    return paths::ToUpper(dot == std::string::npos ? path : path.substr(dot + 1));
}

// The file's byte at offset, or -1 beyond its end (beyond the end nothing matches).
int ByteAt(const Bytes& data, size_t offset) {
    return offset < data.size() ? data[offset] : -1;
}

// What the first bytes of a file that no reader takes tell the user, as a
// second paragraph of the format message: "" when they tell nothing.
std::string UnrecognizedFormatDetail(const Bytes& head) {
    static constexpr uint8_t kHdf5Signature[] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1A, '\n'};
    if (head.empty()) {
        return "The file is empty.";
    }
    if (head.size() >= sizeof kHdf5Signature &&
        std::equal(std::begin(kHdf5Signature), std::end(kHdf5Signature), head.begin())) {
        return "It is an HDF5 file, as netCDF-4 files are; the viewer reads classic netCDF "
               "files only.";
    }
    // A length byte and that many printable characters: a type string.
    const size_t n = head[0];
    if (n >= 1 && n <= 8 && head.size() > n &&
        std::all_of(head.begin() + 1, head.begin() + 1 + static_cast<std::ptrdiff_t>(n),
                    [](uint8_t c) { return c >= 0x20 && c < 0x7F; })) {
        return "Its type string \"" +
               std::string(head.begin() + 1, head.begin() + 1 + static_cast<std::ptrdiff_t>(n)) +
               "\" is not one that the viewer reads.";
    }
    return {};
}

} // namespace

std::string CKelvorinDoc::NoPointsMessage() const {
    const std::string why = m_strNoPointsReason.empty()
                                ? "no data points were found where its format keeps them"
                                : m_strNoPointsReason;
    return paths::FileName(m_strPathName) +
           " holds no chromatogram points in a layout this viewer reads: " + why + ".";
}

BOOL CKelvorinDoc::OpenDataFile() {
    m_strPathName = GetPathName();
    m_strReaderName.clear();
    m_strNoPointsReason.clear();

    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        MessageBox("Error openning file", "Error", MB_ICONSTOP);
        return FALSE;
    }
    // Every test below looks at the first 320 bytes at most.
    Bytes head(320);
    head.resize(file->ReadAt(0, head.data(), head.size()));
    // The reader opens the file again by its path: it gets this opened file,
    // not a second open and read of the disk. It is let go when the load is done.
    m_files.Hold(*file);
    struct LetGo {
        HeldFileSystem& files;
        ~LetGo() { files.ReleaseAll(); }
    } letGo{m_files};

    // A load that ends with no points would be an empty window: it fails,
    // and the user learns why once - from the reader, when it refused the
    // file with its own message, else from the no-points message.
    const auto loaded = [this](int messagesBefore) {
        if (m_lPoints > 0) {
            return TRUE;
        }
        if (m_nMessagesShown == messagesBefore) {
            MessageBox(NoPointsMessage(), "Error", MB_ICONSTOP);
        }
        return FALSE;
    };
    // Each reader opens the file itself; this handle is only for the tests.
    auto run = [this, &file, &loaded](const char* name, void (CKelvorinDoc::*reader)()) {
        file.reset();
        m_strReaderName = name;
        const int before = m_nMessagesShown;
        (this->*reader)();
        return loaded(before);
    };

    const std::string ext = ExtensionOf(m_strPathName);
    if (ext == "AIF" || ext == "AIFF") {
        return run("ReadAifFileSet", &CKelvorinDoc::ReadAifFileSet);
    }
    if (!ext.empty() && ext[0] == 'R') {
        return run("ReadRFileSet", &CKelvorinDoc::ReadRFileSet);
    }
    if (ext == "TXT") {
        // Text exports of other layouts share the extension: one that the
        // TXT reader finds empty is read as a delimited table instead.
        const int before = m_nMessagesShown;
        file.reset();
        m_strReaderName = "ReadTextFile";
        ReadTextFile();
        if (m_lPoints > 0 || m_nMessagesShown != before) {
            return loaded(before);
        }
        return run("ReadDelimitedText", &CKelvorinDoc::ReadDelimitedText);
    }

    // 16-bit little-endian signatures.
    if (head.size() >= 2) {
        const unsigned w = head[0] | (head[1] << 8);
        if (w == 0xAA55) {
            return run("ReadAA55File", &CKelvorinDoc::ReadAA55File);
        }
        if (w == 0x9998) {
            return run("Read9998File", &CKelvorinDoc::Read9998File);
        }
    }

    // Fixed-header files: the byte 26 at offset 309 and the single 0.0 at
    // offset 316. The old comparison counted a NaN as equal to 0.0; files
    // that rely on it keep opening.
    if (head.size() >= 320 && ByteAt(head, 309) == 0x1A) {
        const uint32_t bits = uint32_t{head[316]} | (uint32_t{head[317]} << 8) |
                              (uint32_t{head[318]} << 16) | (uint32_t{head[319]} << 24);
        float f;
        std::memcpy(&f, &bits, sizeof f); // the little-endian single, on any host
        if (f == 0.0f || std::isnan(f)) {
            return run("ReadFixedHeaderFile", &CKelvorinDoc::ReadFixedHeaderFile);
        }
    }

    // netCDF: the variables decide where they say what the file is. For the
    // others, byte 6, the second-lowest byte of the big-endian record count,
    // tells a chromatogram (0) from a mass-spectral run, whose records (one
    // per mass and intensity pair) number 256 or more. The version byte is
    // tested by the reader.
    if (head.size() >= 7 && head[0] == 'C' && head[1] == 'D' && head[2] == 'F') {
        const aia::Content content = aia::ContentOfFile(*file);
        if (content == aia::Content::MassSpec) {
            return run("ReadAiaMassSpec", &CKelvorinDoc::ReadAiaMassSpec);
        }
        if (content == aia::Content::Chromatogram) {
            return run("ReadAiaChromatogram", &CKelvorinDoc::ReadAiaChromatogram);
        }
        if (head[6] == 0) {
            return run("ReadAiaChromatogram", &CKelvorinDoc::ReadAiaChromatogram);
        }
        return run("ReadAiaMassSpec", &CKelvorinDoc::ReadAiaMassSpec);
    }

    // Files that start with a length-prefixed type string. The newer data
    // systems write three characters; each of their types has a layout of
    // its own, and a reader that refuses the file closes the window.
    const int n = ByteAt(head, 0);
    if (n == 3 && head.size() >= 4) {
        const std::string type(reinterpret_cast<const char*>(head.data()) + 1, 3);
        auto runChecked = [this, &file](const char* name, BOOL (CKelvorinDoc::*reader)()) {
            file.reset();
            m_strReaderName = name;
            // These readers decide themselves whether the file has points
            // (they keep the first at index 0, so m_lPoints is the last
            // index); a refusal says why, once.
            const int before = m_nMessagesShown;
            if ((this->*reader)()) {
                return TRUE;
            }
            if (m_nMessagesShown == before) {
                MessageBox(NoPointsMessage(), "Error", MB_ICONSTOP);
            }
            return FALSE;
        };
        if (type == "130") {
            return runChecked("ReadType130File", &CKelvorinDoc::ReadType130File);
        }
        if (type == "179") {
            return runChecked("ReadType179File", &CKelvorinDoc::ReadType179File);
        }
        if (type == "181") {
            return runChecked("ReadType181File", &CKelvorinDoc::ReadType181File);
        }
    }
    bool known = false;
    std::string s;
    if ((n == 1 || n == 2) && head.size() >= static_cast<size_t>(1 + n)) {
        s.assign(reinterpret_cast<const char*>(head.data()) + 1, static_cast<size_t>(n));
        known = (n == 2 && s == "81") || s[0] == '2' || s[0] == '8' || s[0] == '3';
    }
    if (!known) {
        // A netCDF-4 file is named .cdf like the classic ones: say what it is
        // and how to make it readable.
        if (aia::IsHdf5(head)) {
            MessageBox(aia::kNetcdf4Message, "Error", MB_ICONSTOP);
            return FALSE;
        }
        // The text exports of other data systems: tried only here, so that
        // no file that another reader takes opens differently.
        if (textexport::LooksLikeText(head)) {
            return run("ReadDelimitedText", &CKelvorinDoc::ReadDelimitedText);
        }
        // Also for a length of 1 or 2 followed by a type string that no
        // reader takes, which used to open as an empty window without a word.
        const std::string detail = UnrecognizedFormatDetail(head);
        MessageBox("The format of this file is not recognized" +
                       (detail.empty() ? "" : "\n\n" + detail),
                   "Error", MB_ICONSTOP);
        return FALSE;
    }
    file.reset();
    const int before = m_nMessagesShown;
    if (n == 2 && s == "81") {
        m_strReaderName = "ReadType81File";
        ReadType81File();
        return loaded(before);
    }
    if (s[0] == '2') {
        m_strReaderName = "ReadScanFile";
        // FALSE: the file was handed to an ion window, which shows it.
        return ReadScanFile() ? loaded(before) : FALSE;
    }
    m_strReaderName = "ReadType8File";
    ReadType8File();
    return loaded(before);
}
