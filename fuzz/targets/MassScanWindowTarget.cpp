// The mass spectrum window of a GC/MS run, drawn without a display: the
// window opens on a scan (with a background scan subtracted, as Shift and the
// middle button set it), draws into a recording surface, zooms by dragged
// boxes, steps to the scans beside it, goes back out of a zoom and draws its
// picture as Save Metafile does. The input is a file set (FuzzInput.h); the
// head's zoom bytes choose the scans, the window's size, the drags and keys.
#include "fuzz/targets/FuzzTargets.h"
#include "fuzz/targets/GcMsRun.h"
#include "platform/testing/RecordingDC.h"
#include "platform/testing/ScriptedPlatform.h"
#include "views/massscan/MassScanView.h"

namespace fuzz {

namespace {

// Client areas: the usual, a minimised window, one pixel, extreme shapes.
const CRect kClients[] = {{0, 0, 720, 600}, {0, 0, 0, 0},       {0, 0, 1, 1},   {0, 0, 32767, 2},
                          {0, 0, 3, 32767}, {0, 0, 1200, 1200}, {0, 0, 66, 60}, {0, 0, 10000, 9}};

// Drag corners in pixels of a 720 x 600 window and beyond it.
const CPoint kCorners[] = {{65, 50},  {100, 500}, {400, 100}, {401, 101},    {720, 600}, {-50, -50},
                           {66, 549}, {700, 60},  {360, 300}, {362, 300},    {0, 0},     {9999, 9},
                           {120, 0},  {65, 600},  {64, 549},  {30000, 30000}};

void Draw(CMassSpectrumView& view, const CRect& client) {
    RecordingDC dc({client.Width(), client.Height()});
    view.OnPrepareDC(&dc);
    view.OnEraseBkgnd(&dc);
    view.OnDraw(&dc);
}

} // namespace

void RunSpectrumWindow(const uint8_t* data, size_t size) {
    const auto run = OpenGcMsRun(data, size);
    if (!run) {
        return;
    }
    const auto& head = run->input.head;
    CKelvorinDoc& doc = run->session->Document();
    doc.m_lSpectrumScan = ScanFromTable(doc, head[kPointsShown]);
    doc.m_lBackgroundScan =
        (head[kPointsShown] & 0x80) ? ScanFromTable(doc, head[kPointsShown] >> 3) : 0;

    const CRect client = kClients[head[kLetterCase] % 8];
    TestViewWindow window(client);
    CMassSpectrumView view(run->session->Settings());
    view.m_pWindow = &window;
    doc.AddView(&view);
    view.OnInitialUpdate();
    Draw(view, client);

    // Up to three boxes, each from one corner to another (or cancelled).
    const unsigned drags = head[kTraceSwitches] & 3;
    for (unsigned k = 0; k < drags; ++k) {
        const uint8_t corners = head[kZoomOffsets + (k & 1)] >> (k & 2 ? 4 : 0);
        const CPoint from = kCorners[(corners + head[kFirstSample]) % 16];
        const CPoint to = kCorners[(corners * 7 + k + 3) % 16];
        window.m_bandEnds.push_back((head[kFirstSample] >> k) & 0x10 ? std::nullopt
                                                                     : std::optional(to));
        view.OnLButtonDown(MK_LBUTTON, from);
        Draw(view, client);
    }
    // The arrow keys step through the scans; the window keeps its masses.
    for (unsigned k = 0; k < 2; ++k) {
        const unsigned key = (head[kTraceSwitches] >> (2 + 2 * k)) & 3;
        if (key != 0) {
            view.OnKeyDown(key == 1 ? 0x25 : key == 2 ? 0x27 : 0x26);
            Draw(view, client);
        }
    }
    // A background set from another window, then cleared.
    if (head[kTraceSwitches] & 0x40) {
        doc.m_lBackgroundScan = ScanFromTable(doc, head[kZoomScales]);
        Draw(view, client);
        view.OnClearBackground();
    }
    if (head[kTraceSwitches] & 0x80) {
        view.OnLButtonDblClk(0, {1, 1});
    } else {
        view.OnViewFull();
    }
    Draw(view, client);
    // The picture that Save Metafile and Copy record.
    RecordingDC picture({7200, 7200}, false, true);
    view.ExportPicture().draw(picture);
    doc.RemoveView(&view);
}

} // namespace fuzz
