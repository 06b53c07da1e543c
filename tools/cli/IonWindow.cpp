/*
 * Turns the texts of --mass, --ion and --sum into one checked choice, builds the ion view for that
 * choice, and writes the view's state as JSON. ParseIonChoice needs no document and comes first.
 * IonWindow then passes the choice on through the document's m_fSelectedMass and m_nCurrentIon,
 * and drives the view through its first draw and one more for each summed ion. Those fields are
 * shared with the session, which must outlive the window. The writers change nothing in the view
 * and add their members to a JSON object that the caller has begun.
 */
#include "tools/cli/IonWindow.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "tools/cli/Json.h"
#include "views/ion/IonSelection.h"

namespace {

// Takes a whole decimal number from 0 to 32767. The range is tested on the long, before the cast:
// 40000 is refused here, where a cast alone would typically make it -25536. Empty text has its own
// test because strtol reads it as 0, which would quietly name the TIC.
std::optional<int16_t> IonIndex(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || v < 0 ||
        v > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(v);
}

} // namespace

// Returns a choice with either mass or ion set, or nothing after writing the reason to err. The
// summed ions keep their order and their repeats, so "2,2" adds ion 2 twice. Whether an ion exists
// in the run is not checked, as no file is open yet.
std::optional<IonChoice> ParseIonChoice(const std::string& command,
                                        const std::optional<std::string>& mass,
                                        const std::optional<std::string>& ion,
                                        const std::optional<std::string>& sum, std::ostream& err) {
    IonChoice choice;
    // The two being equal covers both mistakes at once: neither option given, and both given.
    if (mass.has_value() == ion.has_value()) {
        err << "zentrova-cli " << command << ": give one of --mass M or --ion K\n";
        return std::nullopt;
    }
    if (mass) {
        char* end = nullptr;
        errno = 0;
        // The range test that follows is written as a negated "inside", because "nan" parses as a
        // number and fails each comparison; asking for m < 0 or m > 9999 would let it through.
        const float m = std::strtof(mass->c_str(), &end);
        // The masses Select Ion accepts.
        if (mass->empty() || errno != 0 || *end != '\0' || !(m >= 0.0f && m <= 9999.0f)) {
            err << "zentrova-cli " << command << ": --mass needs a mass from 0 to 9999, not '"
                << *mass << "'\n";
            return std::nullopt;
        }
        choice.mass = m;
    }
    if (ion) {
        choice.ion = IonIndex(*ion);
        if (!choice.ion) {
            err << "zentrova-cli " << command
                << ": --ion needs an ion number (0 for the TIC), not '" << *ion << "'\n";
            return std::nullopt;
        }
    }
    if (sum) {
        size_t start = 0;
        // The bound is <= so that a trailing comma is noticed. For "2," the second turn starts at
        // 2, the length of the text, takes an empty item and is refused by IonIndex. An empty
        // --sum is refused in the same way on the first turn.
        while (start <= sum->size()) {
            const size_t comma = sum->find(',', start);
            const std::string item =
                sum->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const auto k = IonIndex(item);
            if (!k) {
                err << "zentrova-cli " << command
                    << ": --sum needs ion numbers separated by commas, "
                    << "not '" << *sum << "'\n";
                return std::nullopt;
            }
            choice.summed.push_back(*k);
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    return choice;
}

// The steps follow the life of a window: ion table, choice, view, first draw, then the sums. The
// choice must be in the document before the view is updated, because the view is given the
// settings alone and gets no ion or mass as an argument.
IonWindow::IonWindow(DocumentSession& session, const IonChoice& choice) : m_session(session) {
    CKelvorinDoc& doc = session.Document();
    // A window opened by Select Ion reads the data file itself; the ion
    // table is read when an ion of it is named (List Ions, Sum Ions).
    if (!choice.mass || !choice.summed.empty()) {
        // When this is skipped, for a mass without sums, m_ionReader stays empty and the reports
        // show it as null.
        m_ionReader = session.ReadPendingIons();
    }
    if (choice.mass) {
        doc.m_fSelectedMass = *choice.mass;
    } else {
        // -1 lies outside the 0 to 9999 that --mass accepts, so it cannot be taken for a chosen
        // mass, and it replaces one left from an earlier window on the same document.
        doc.m_fSelectedMass = -1.0f;
        doc.m_nCurrentIon = choice.ion.value_or(CMSIonView::kTicIon);
    }
    m_view = std::make_unique<CMSIonView>(session.Settings());
    // The view is attached before OnInitialUpdate, since it reaches the document through that
    // link.
    doc.AddView(m_view.get());
    m_view->OnInitialUpdate();
    m_view->OnDraw(nullptr); // the first draw: extraction and sample line
    // Each ion is added in a full round of its own: both flags are set again, the ion is named
    // through m_nCurrentIon because AddIonToSum takes no argument, and a draw follows before the
    // next ion replaces it.
    for (int16_t k : choice.summed) {
        m_view->m_bSummed = 1;
        m_view->m_bSumPending = 1;
        doc.m_nCurrentIon = k;
        m_view->AddIonToSum();
        m_view->OnDraw(nullptr);
    }
}

// The document was given a plain pointer to the view, so the view is taken off its list before
// m_view frees it. HasDocument covers a session whose document has gone in the meantime.
IonWindow::~IonWindow() {
    if (m_view && m_session.HasDocument()) {
        m_session.Document().RemoveView(m_view.get());
    }
}

void WriteShownMessages(json::Writer& out, const DocumentSession& session) {
    out.Key("messages").BeginArray();
    for (const ShownMessage& m : session.Messages()) {
        out.BeginObject().Member("title", m.caption).Member("text", m.text).Key("icon");
        const std::string icon = m.IconName();
        // A message without an icon gets null, so that "icon" is present in every entry.
        icon.empty() ? out.Null() : out.String(icon);
        out.EndObject();
    }
    out.EndArray();
}

namespace {

// Writes the first count entries, or as many as the table holds if it is shorter. The array is not
// padded, so its length can fall below the count written beside it.
template <class Table>
void WriteArray(json::Writer& out, const char* name, const Table& v, size_t count) {
    out.Key(name).BeginArray();
    for (size_t i = 0; i < std::min(count, v.size()); ++i) {
        out.Value(v[i]);
    }
    out.EndArray();
}

// Copies by length, not up to a terminator, so marks that are zero bytes stay in the string and
// character i still belongs to scan i.
std::string Marks(const std::vector<char>& marks, size_t count) {
    return std::string(marks.begin(),
                       marks.begin() + static_cast<ptrdiff_t>(std::min(count, marks.size())));
}

} // namespace

void WriteIonWindowMembers(json::Writer& out, const CMSIonView& v) {
    // The tables per scan are written with slot 0, so that a position in the array is the scan's
    // number: 5 points give 6 entries. A negative count is treated as 0 and leaves slot 0 alone.
    const size_t scans = static_cast<size_t>(std::max(v.m_lPoints, 0)) + 1;
    out.Member("m_strTitle", v.m_strTitle)
        .Member("m_strIonText", v.m_strIonText)
        .Member("m_strSampleLine", v.m_strSampleLine)
        .Member("m_strDataPath", v.m_strDataPath)
        .Member("m_bSummed", v.m_bSummed)
        .Member("m_lPoints", v.m_lPoints)
        .Member("m_lMaxAbund", v.m_lMaxAbund)
        .Member("m_lFullMaxAbund", v.m_lFullMaxAbund)
        .Member("m_bHasPeakLabels", v.m_bHasPeakLabels)
        .Member("m_bNoPeakTable", v.m_bNoPeakTable)
        .Member("m_bShowPeakLabels", v.m_bShowPeakLabels)
        .Member("m_bShowBaseline", v.m_bShowBaseline)
        .Member("m_bShowRetTime", v.m_bShowRetTime);
    WriteArray(out, "m_plAbund", v.m_plAbund, scans);
    WriteArray(out, "m_pfTime", v.m_pfTime, scans);
    out.Member("m_pchBaseMark", Marks(v.m_pchBaseMark, scans));
    out.Member("m_pchPeakMark", Marks(v.m_pchPeakMark, scans));
    WriteArray(out, "m_plBaseValue", v.m_plBaseValue, scans);
    WriteArray(out, "m_plPeakIndex", v.m_plPeakIndex, scans);

    // The bound is limited to the capacity of the tables, but m_nPeakRows itself is written as it
    // stands, so a count out of range remains visible in the report. The peaks below are handled
    // alike.
    const size_t rows =
        static_cast<size_t>(std::clamp<int>(v.m_nPeakRows, 0, CMSIonView::kPeakRowCapacity));
    out.Member("m_nPeakRows", v.m_nPeakRows);
    WriteArray(out, "m_pfPeakTime", v.m_pfPeakTime, rows);
    WriteArray(out, "m_pstrPeakIon", v.m_pstrPeakIon, rows);
    WriteArray(out, "m_pstrPeakName", v.m_pstrPeakName, rows);
    WriteArray(out, "m_pfBaseStartTime", v.m_pfBaseStartTime, rows);
    WriteArray(out, "m_pfBaseStopTime", v.m_pfBaseStopTime, rows);
    WriteArray(out, "m_plBaseStartValue", v.m_plBaseStartValue, rows);
    WriteArray(out, "m_plBaseStopValue", v.m_plBaseStopValue, rows);

    const size_t peaks =
        static_cast<size_t>(std::clamp<int>(v.m_nIonPeaks, 0, CMSIonView::kPeakRowCapacity));
    out.Member("m_nIonPeaks", v.m_nIonPeaks);
    WriteArray(out, "m_pfIonPeakTime", v.m_pfIonPeakTime, peaks);
    WriteArray(out, "m_pstrIonPeakName", v.m_pstrIonPeakName, peaks);
    WriteArray(out, "m_pstrIonPeakTimeText", v.m_pstrIonPeakTimeText, peaks);
}

// Writes the view as it was last laid out for drawing, so the values are those left by the latest
// draw. The counts are written unchanged, and the loops below limit them to the room in the
// tables.
void WriteIonDisplay(json::Writer& out, const CMSIonView& v) {
    out.Member("m_strTitle", v.m_strTitle)
        .Member("m_lMaxAbund", v.m_lMaxAbund)
        .Member("m_fXOffset", v.m_fXOffset)
        .Member("m_fXZoom", v.m_fXZoom)
        .Member("m_fYOffset", v.m_fYOffset)
        .Member("m_fYZoom", v.m_fYZoom)
        .Member("m_bShowPeakLabels", v.m_bShowPeakLabels)
        .Member("m_bShowBaseline", v.m_bShowBaseline)
        .Member("m_bShowRetTime", v.m_bShowRetTime)
        .Member("m_nDisplayPoints", v.m_nDisplayPoints);
    const size_t points = static_cast<size_t>(std::max(v.m_nDisplayPoints, 0));
    // The points are split into two arrays of the same length; entry k of "x" and entry k of "y"
    // make one point.
    out.Key("x").BeginArray();
    for (size_t k = 0; k < std::min(points, v.m_pPoints.size()); ++k) {
        out.Value(static_cast<int32_t>(v.m_pPoints[k].x));
    }
    out.EndArray();
    out.Key("y").BeginArray();
    for (size_t k = 0; k < std::min(points, v.m_pPoints.size()); ++k) {
        out.Value(static_cast<int32_t>(v.m_pPoints[k].y));
    }
    out.EndArray();
    out.Member("m_nLabels", v.m_nLabels);
    out.Key("labels").BeginArray();
    // Labels use slots from 1, so the last one allowed is kMarkCapacity - 1. The baseline and
    // retention marks below start at 0 and stop short of kMarkCapacity, which ends on the same
    // last slot.
    for (int n = 1; n <= std::min<int>(v.m_nLabels, CMSIonView::kMarkCapacity - 1); ++n) {
        const size_t i = static_cast<size_t>(n);
        out.BeginObject()
            .Member("slot", n)
            .Member("m_pnLabelX", v.m_pnLabelX[i])
            .Member("m_pnLabelY", v.m_pnLabelY[i])
            .Member("m_pstrLabelText", v.m_pstrLabelText[i])
            .EndObject();
    }
    out.EndArray();
    out.Member("m_nBaseMarks", v.m_nBaseMarks);
    out.Key("baseMarks").BeginArray();
    for (int j = 0; j < std::min<int>(v.m_nBaseMarks, CMSIonView::kMarkCapacity); ++j) {
        const size_t i = static_cast<size_t>(j);
        out.BeginObject()
            .Member("set", j)
            .Member("m_pnBaseStartX", v.m_pnBaseStartX[i])
            .Member("m_pnBaseStartY", v.m_pnBaseStartY[i])
            .Member("m_pnBaseStartTraceY", v.m_pnBaseStartTraceY[i])
            .Member("m_pnBaseStopX", v.m_pnBaseStopX[i])
            .Member("m_pnBaseStopY", v.m_pnBaseStopY[i])
            .Member("m_pnBaseStopTraceY", v.m_pnBaseStopTraceY[i])
            .EndObject();
    }
    out.EndArray();
    out.Member("m_nRetMarks", v.m_nRetMarks);
    out.Key("retMarks").BeginArray();
    for (int j = 0; j < std::min<int>(v.m_nRetMarks, CMSIonView::kMarkCapacity); ++j) {
        const size_t i = static_cast<size_t>(j);
        out.BeginObject()
            .Member("mark", j)
            .Member("m_pnMarkX", v.m_pnMarkX[i])
            .Member("m_pnMarkY", v.m_pnMarkY[i])
            .Member("m_pstrMarkText", v.m_pstrMarkText[i])
            .EndObject();
    }
    out.EndArray();
}
