// zentrova-cli render: the picture of a chromatogram window as PNG, SVG or
// PDF, or the metafile that Save Metafile writes, through the window's own
// drawing.
#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <sstream>

#include "document/ExportFile.h"
#include "tools/cli/HeadlessView.h"
#include "tools/cli/IonWindow.h"
#include "tools/cli/Subcommand.h"
#include "views/chromatogram/PictureExport.h"

namespace {

// The options repeat the table given to ParseOptions in RunRender, and the elements repeat
// kShowNames and the error text of ApplyShow, so a change to one needs the same change in the
// others.
const char kRenderHelp[] =
    "usage: zentrova-cli render [OPTIONS] FILE -o OUT\n"
    "\n"
    "Loads FILE as the viewer does and draws what its chromatogram window shows,\n"
    "or with --mass or --ion what that ion window shows.\n"
    "The kind of picture follows OUT's extension:\n"
    "  .png, .svg, .pdf  the window's picture at --size (background, plot, texts),\n"
    "                    as PNG image, SVG document or one PDF page (96 pixels to\n"
    "                    the inch for the size of SVG and PDF)\n"
    "  .wmf              the file that Save Metafile writes: the placeable header\n"
    "                    and the metafile of the export drawing (labels two sizes\n"
    "                    smaller, no background); --size is the window's client\n"
    "                    size, from which the scale takes its text height\n"
    "\n"
    "Options:\n"
    "  -o OUT           the file to write (replaced if it exists)\n"
    "  --size WxH       the window's client area in pixels (default 800x600)\n"
    "  --time FROM:TO   show the minutes FROM to TO, as Time Range does\n"
    "  --abundance MAX  the abundance at the top of the plot, as Abundance Range\n"
    "                   does\n"
    "  --mass M         draw the ion window Select Ion opens for mass M (GC/MS)\n"
    "  --ion K          draw the ion window of ion K of the ion table (0: the TIC)\n"
    "  --sum K2,K3...   with --mass or --ion: ions added to it by Sum Ions\n"
    "  --show LIST      the elements to draw, comma-separated, the others hidden:\n"
    "                   labels, baseline, rettime, scale, border, sample,\n"
    "                   description, file (default: as the settings say)\n"
    "  --user NAME      use NAME's private settings file, as the viewer's -u does\n"
    "  -h, --help       show this text\n"
    "  --               end of options\n"
    "\n"
    "Prints the path written. Messages the viewer would show go to the standard\n"
    "error as \"[title] text\".\n"
    "\n"
    "Exit status: 0 when the picture was written; 1 when FILE could not be\n"
    "loaded, the time range was refused or OUT could not be written; 2 for a\n"
    "usage error.\n";

// Wmf is written through the window's export drawing; the other three go through the picture
// renderer.
enum class OutputKind { Png, Svg, Pdf, Wmf };

// Only what follows the last point counts, in either case: "run.old.PNG" is a Png. A name with no
// point, or with nothing after it, gives nullopt.
std::optional<OutputKind> KindOf(const std::string& path) {
    const std::string name = paths::FileName(path);
    const size_t point = name.rfind('.');
    if (point == std::string::npos) {
        return std::nullopt;
    }
    std::string ext = name.substr(point + 1);
    for (char& c : ext) {
        // std::tolower is undefined for negative values other than EOF, which a signed char
        // outside ASCII would be, hence the inner cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (ext == "png") {
        return OutputKind::Png;
    }
    if (ext == "svg") {
        return OutputKind::Svg;
    }
    if (ext == "pdf") {
        return OutputKind::Pdf;
    }
    if (ext == "wmf") {
        return OutputKind::Wmf;
    }
    return std::nullopt;
}

// Splits at the first x or X, so "800x600" gives 800 and 600. Both parts must parse as whole
// numbers from 1 to kLargest; otherwise the result is nullopt and the caller reports it.
std::optional<CSize> ParseSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<double> w = ParseNumber(text.substr(0, x));
    const std::optional<double> h = ParseNumber(text.substr(x + 1));
    constexpr double kLargest = 20000; // a metafile's coordinates are 16-bit
    // The range tests stand before the casts because converting a double beyond the range of int
    // is undefined. A fraction fails the last tests: 800.5 differs from its truncated 800.
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest ||
        *w != static_cast<int>(*w) || *h != static_cast<int>(*h)) {
        return std::nullopt;
    }
    return CSize(static_cast<int>(*w), static_cast<int>(*h));
}

// What render needs of a window, whichever kind it is.
struct RenderTarget {
    // The switches of --show, in the order of kShowNames.
    std::array<BOOL*, 8> switches;
    // The result false means the range was refused; RunRender then writes no picture.
    std::function<bool(float, float)> showTimeRange;
    std::function<void(double)> showAbundanceRange;
    // A paint of the window: background, mapping, drawing.
    std::function<void(CDC&)> paint;
    // The trace prepared as a paint leaves it, then the export picture.
    std::function<MetafilePicture()> exportPicture;
};

// A name's index here selects the switch in RenderTarget, so "scale" at index 3 sets switches[3].
// Adding or moving a name needs the same change in both target builders, and in the array's size
// if the count changes.
const char* const kShowNames[] = {"labels", "baseline", "rettime",     "scale",
                                  "border", "sample",   "description", "file"};

// Sets the element switches to exactly the ones listed.
bool ApplyShow(const std::string& list, const RenderTarget& target, std::ostream& err) {
    // Everything is cleared first, so elements that the settings had switched on vanish unless
    // listed. An empty list therefore hides all eight.
    for (BOOL* s : target.switches) {
        *s = 0;
    }
    std::stringstream items(list);
    std::string item;
    // Empty items, as in "labels,,scale", are skipped. Spaces are not trimmed, so "labels, scale"
    // fails on " scale".
    while (std::getline(items, item, ',')) {
        if (item.empty()) {
            continue;
        }
        // The comparison is by content, since each C string is compared with a std::string, and it
        // is case-sensitive.
        const auto* found = std::find(std::begin(kShowNames), std::end(kShowNames), item);
        if (found == std::end(kShowNames)) {
            err << "zentrova-cli render: --show knows no element '" << item
                << "' (labels, baseline, rettime, scale, border, sample, description, file)\n";
            return false;
        }
        *target.switches[static_cast<size_t>(found - std::begin(kShowNames))] = 1;
    }
    return true;
}

// The border switch belongs to the view and the other seven to the document. The functions capture
// window, view and document by reference, so the target may be used only while these exist.
RenderTarget ChromatogramTarget(HeadlessView& window, CKelvorinDoc& d) {
    CKelvorinView& v = window.View();
    RenderTarget t{{&d.m_bShowPeakLabels, &d.m_bShowBaseline, &d.m_bShowRetTime, &d.m_bShowScale,
                    &v.m_bShowBorder, &d.m_bShowSampleName, &d.m_bShowSampleDesc,
                    &d.m_bShowFileName},
                   [&v](float from, float to) { return v.ShowTimeRange(from, to); },
                   [&v](double top) { v.ShowAbundanceRange(top); },
                   [&window](CDC& dc) { window.Paint(dc); },
                   [&v, &d] {
                       // The metafile path never calls paint, so the trace has to be prepared here
                       // before the export reads it.
                       d.PrepareDisplayTrace();
                       return v.ExportPicture();
                   }};
    return t;
}

// Five switches are the ion view's own, but the sample name, description and file name are the
// document's, as in the chromatogram target. The functions refer to the view, which must outlive
// the target.
RenderTarget IonTarget(CMSIonView& v, CKelvorinDoc& d) {
    RenderTarget t{{&v.m_bShowPeakLabels, &v.m_bShowBaseline, &v.m_bShowRetTime, &v.m_bShowIonScale,
                    &v.m_bShowIonBorder, &d.m_bShowSampleName, &d.m_bShowSampleDesc,
                    &d.m_bShowFileName},
                   [&v](float from, float to) { return v.ShowTimeRange(from, to); },
                   [&v](double top) { v.ShowAbundanceRange(top); },
                   [&v](CDC& dc) {
                       // The background comes first, as erasing later would cover the plot, and
                       // OnPrepareDC sets up the device context before OnDraw uses it.
                       v.OnEraseBkgnd(&dc);
                       v.OnPrepareDC(&dc);
                       v.OnDraw(&dc);
                   },
                   [&v] {
                       // As with the chromatogram, no paint has run on the metafile path, so the
                       // display is prepared before the export.
                       v.PrepareIonDisplay();
                       return v.ExportPicture();
                   }};
    return t;
}

// Prints all messages the session holds, without clearing them. RunRender calls it at most once
// per run, so no message appears twice.
void ReportMessages(const DocumentSession& session, const char* command, std::ostream& err) {
    for (const ShownMessage& m : session.Messages()) {
        err << "zentrova-cli " << command << ": [" << m.caption << "] " << m.text << "\n";
    }
}

// Options are checked before the file is opened, so a usage error costs no loading; only the names
// in --show wait until a window exists, since they set its switches. Then the window is built, the
// switches and ranges are applied, and the picture is written last.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseOptions("render", args,
                                     {{"-o", true},
                                      {"--size", true},
                                      {"--time", true},
                                      {"--abundance", true},
                                      {"--show", true},
                                      {"--mass", true},
                                      {"--ion", true},
                                      {"--sum", true},
                                      {"--user", true}},
                                     err);
    if (!parsed) {
        return kExitUsage;
    }
    if (parsed->positional.size() != 1) {
        err << "zentrova-cli render: "
            << (parsed->positional.empty() ? "no FILE given" : "more than one FILE given")
            << " (see zentrova-cli render --help)\n";
        return kExitUsage;
    }
    const std::optional<std::string> output = parsed->Get("-o");
    if (!output || output->empty()) {
        err << "zentrova-cli render: no output file given (-o OUT)\n";
        return kExitUsage;
    }
    const std::optional<OutputKind> kind = KindOf(*output);
    if (!kind) {
        err << "zentrova-cli render: OUT must end in .png, .svg, .pdf or .wmf, not '" << *output
            << "'\n";
        return kExitUsage;
    }
    CSize size(800, 600);
    if (const auto text = parsed->Get("--size")) {
        const std::optional<CSize> s = ParseSize(*text);
        if (!s) {
            err << "zentrova-cli render: --size needs WIDTHxHEIGHT in whole pixels (1 to "
                   "20000), not '"
                << *text << "'\n";
            return kExitUsage;
        }
        size = *s;
    }
    // Empty means that the option was not given, and the window's own range is then left alone.
    std::optional<std::pair<float, float>> time;
    if (const auto text = parsed->Get("--time")) {
        time = ParseTimeRange(*text);
        if (!time) {
            err << "zentrova-cli render: --time needs FROM:TO in minutes, not '" << *text << "'\n";
            return kExitUsage;
        }
    }
    std::optional<double> abundance;
    if (const auto text = parsed->Get("--abundance")) {
        abundance = ParseNumber(*text);
        // Written as a negated comparison so that NaN, for which every ordering test is false, is
        // refused together with 0 and negative numbers.
        if (!abundance || !(*abundance > 0.0)) {
            err << "zentrova-cli render: --abundance needs a number above 0, not '" << *text
                << "'\n";
            return kExitUsage;
        }
    }
    std::optional<IonChoice> ionChoice;
    // Any one of the three options asks for an ion window, so --sum alone also goes through
    // ParseIonChoice instead of being ignored.
    if (parsed->Has("--mass") || parsed->Has("--ion") || parsed->Has("--sum")) {
        ionChoice = ParseIonChoice("render", parsed->Get("--mass"), parsed->Get("--ion"),
                                   parsed->Get("--sum"), err);
        if (!ionChoice) {
            return kExitUsage;
        }
    }
    IPictureRenderer* renderer = PictureRenderer();
    // A missing renderer matters only for PNG, SVG and PDF. The Render call below relies on this
    // test, as it uses the pointer without another.
    if (*kind != OutputKind::Wmf && !renderer) {
        err << "zentrova-cli render: this build draws metafiles (.wmf) only\n";
        return kExitUsage;
    }

    SessionOptions options;
    options.userName = parsed->Get("--user").value_or("");
    // The default above makes an absent option and an empty name look alike; Has tells them apart,
    // and only the empty name is an error.
    if (parsed->Has("--user") && options.userName.empty()) {
        err << "zentrova-cli render: --user needs a name\n";
        return kExitUsage;
    }
    std::string error;
    auto session = DocumentSession::OnDisk(options, &error);
    if (!session) {
        err << "zentrova-cli render: " << error << "\n";
        return kExitUsage;
    }
    const std::string& file = parsed->positional[0];
    if (!session->Open(file)) {
        // The messages collected while opening go out before the closing line, since they can say
        // why the load failed.
        ReportMessages(*session, "render", err);
        err << "zentrova-cli render: " << file << " could not be loaded\n";
        return kExitFailure;
    }
    CKelvorinDoc& doc = session->Document();
    // This can only be checked after loading, because the document tells whether the run has mass
    // spectra.
    if (ionChoice && !doc.m_bMassSpec) {
        err << "zentrova-cli render: " << file << " is not a GC/MS run; it has no ion windows\n";
        return kExitFailure;
    }
    // One window of the kind asked for; the ion window draws on a window of
    // the size given, as the chromatogram window does.
    std::unique_ptr<HeadlessView> chromatogram;
    // Both pointers are declared outside the branches because the functions in target refer to the
    // window, which must live until the picture is drawn.
    std::unique_ptr<IonWindow> ion;
    HeadlessViewWindow ionClient(size);
    RenderTarget target;
    if (ionChoice) {
        ion = std::make_unique<IonWindow>(*session, *ionChoice);
        // The view gets its client window before any function of the target is called, so ranges
        // and painting work with the size asked for.
        ion->View().m_pWindow = &ionClient;
        target = IonTarget(ion->View(), doc);
    } else {
        chromatogram = std::make_unique<HeadlessView>(*session, size);
        target = ChromatogramTarget(*chromatogram, doc);
    }
    // Applied after the window is built, so the list overrides the switches it started with. An
    // unknown name ends the command before anything is written.
    if (const auto list = parsed->Get("--show"); list && !ApplyShow(*list, target, err)) {
        return kExitUsage;
    }
    bool refused = false;
    if (time) {
        refused = !target.showTimeRange(time->first, time->second);
    }
    // Skipped after a refused time range, as no picture will be drawn.
    if (abundance && !refused) {
        target.showAbundanceRange(*abundance);
    }
    // Messages are printed on success too, and before the refusal line, so a reason shown by the
    // window precedes it.
    ReportMessages(*session, "render", err);
    if (refused) {
        err << "zentrova-cli render: the time range " << *parsed->Get("--time")
            << " was refused; nothing written\n";
        return kExitFailure;
    }

    DiskFileSystem disk;
    if (*kind == OutputKind::Wmf) {
        // The result is the path that was written, and that path is printed below instead of OUT.
        const std::optional<std::string> written =
            WriteMetafile(disk, nullptr, *output, target.exportPicture());
        if (!written) {
            err << "zentrova-cli render: " << CannotWriteMessage(*output, disk.LastWriteError())
                << "\n";
            return kExitFailure;
        }
        out << *written << "\n";
        // The flush shows whether the path reached the standard output; if it did not, the status
        // is 1 although the file exists.
        return out.flush() ? kExitOk : kExitFailure;
    }

    PictureRequest request;
    // Wmf has already returned, so the last arm stands for Pdf. A new OutputKind would fall into
    // it unless given an arm of its own.
    request.format = *kind == OutputKind::Png   ? PictureFormat::Png
                     : *kind == OutputKind::Svg ? PictureFormat::Svg
                                                : PictureFormat::Pdf;
    request.pixels = size;
    // At 96 pixels to the inch of 25.4 mm this is about 3.78 pixels per mm, so 800x600 pixels
    // measure about 211.7 by 158.8 mm.
    request.pixelsPerMm = 96.0 / 25.4;
    request.draw = target.paint;
    // The whole picture is made in memory first, so a drawing that fails leaves an existing OUT
    // untouched.
    const std::optional<Bytes> bytes = renderer->Render(request, &error);
    if (!bytes) {
        err << "zentrova-cli render: the picture could not be drawn: " << error << "\n";
        return kExitFailure;
    }
    if (!disk.WriteFile(*output, *bytes)) {
        err << "zentrova-cli render: " << CannotWriteMessage(*output, disk.LastWriteError())
            << "\n";
        return kExitFailure;
    }
    out << *output << "\n";
    return out.flush() ? kExitOk : kExitFailure;
}

} // namespace

const Subcommand& RenderCommand() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Subcommand command{"render",
                                    "draw a chromatogram window's picture (PNG, SVG, PDF, WMF)",
                                    kRenderHelp, RunRender};
    return command;
}
