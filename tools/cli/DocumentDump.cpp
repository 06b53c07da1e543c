/*
 * Turns an opened session into one JSON object written straight to a stream. WriteSessionDump
 * writes the frame of path, result, reader and recorded messages, then hands the document to
 * WriteDocumentMembers, which writes scalars first, then texts and tables, and WriteIons last when
 * the options ask for it. The helpers add values to the writer as they go, so each key must be
 * followed by exactly one value and each Begin by its End. Nothing here loads or changes the
 * document, so pending ion data must be read before the call.
 */
#include "tools/cli/DocumentDump.h"

#include <algorithm>
#include <cstring>

#include "document/PackedAbundance.h"

namespace {

// Elements first .. last (inclusive) of a table, as far as the table reaches.
template <class Table>
void WriteElements(json::Writer& out, std::string_view name, const Table& table, int64_t first,
                   int64_t last) {
    out.Key(name).BeginArray();
    // The size is made signed before 1 is taken off: an empty table gives -1 and the loop does not
    // run, where an unsigned size would wrap to a huge bound. With 5 elements, first 1 and last
    // 10, the end is 4 and elements 1 to 4 are written.
    const int64_t end = std::min<int64_t>(last, static_cast<int64_t>(table.size()) - 1);
    for (int64_t i = std::max<int64_t>(first, 0); i <= end; ++i) {
        out.Value(table[static_cast<size_t>(i)]);
    }
    out.EndArray();
}

// An ion's chromatogram, scans 1 .. points, as whole abundances; null when
// its slot was never allocated.
template <class Slot, class Decode>
void WriteChromatogram(json::Writer& out, const Slot& slot, int32_t points, Decode decode) {
    if (slot.empty()) {
        out.Null();
        return;
    }
    out.BeginArray();
    // The lower of the two bounds wins: 3 points in a slot of 4 elements give elements 1 to 3, but
    // in a slot of 3 elements only 1 and 2. An allocated slot without such elements gives an empty
    // array, which a reader of the dump can tell from null.
    const int64_t end = std::min<int64_t>(points, static_cast<int64_t>(slot.size()) - 1);
    for (int64_t i = 1; i <= end; ++i) {
        out.Int(decode(slot[static_cast<size_t>(i)]));
    }
    out.EndArray();
}

void WriteIons(json::Writer& out, const CKelvorinDoc& doc) {
    WriteElements(out, "m_pfIonMass", doc.m_pfIonMass, 1, doc.m_nIons);
    WriteElements(out, "m_pstrIonLabel", doc.m_pstrIonLabel, 1, doc.m_nIons);
    out.Key("ions").BeginArray();
    // Ion k uses slot k and slot 0 is passed over, so the highest usable index is the capacity
    // less one. When m_nIons is larger, this array ends there, although the mass and label arrays
    // above are bounded by their own tables instead.
    const int last = std::min<int>(doc.m_nIons, CKelvorinDoc::kIonSlotCapacity - 1);
    for (int k = 1; k <= last; ++k) {
        // The "abundance" key is left waiting for its value, which WriteChromatogram supplies in
        // both branches below, as an array or as null.
        out.BeginObject().Member("ion", k).Key("abundance");
        const size_t slot = static_cast<size_t>(k);
        if (doc.m_bAiaMS) {
            // AIA documents hold the intensities as 32-bit integers already.
            WriteChromatogram(out, doc.m_pplIonAbund[slot], doc.m_lPoints,
                              [](int32_t v) { return int64_t{v}; });
        } else {
            // Here each element is a packed 16-bit word, so it has to go through the decoder;
            // written raw it would not be an abundance.
            WriteChromatogram(out, doc.m_ppnIonAbund[slot], doc.m_lPoints,
                              [](uint16_t w) { return int64_t{DecodePackedAbundance(w)}; });
        }
        out.EndObject();
    }
    out.EndArray();
}

} // namespace

void WriteDocumentMembers(json::Writer& out, const CKelvorinDoc& doc, const DumpOptions& options) {
    // Each scalar under the member's own name.
#define ZENTROVA_MEMBER(name) out.Member(#name, doc.name)
    // The macro turns its argument into the JSON key as well as the member access, so renaming a
    // document member also renames the key in the output.
    ZENTROVA_MEMBER(m_strPathName);
    ZENTROVA_MEMBER(m_strUserName);
    ZENTROVA_MEMBER(m_strIniPath);

    // Display options.
    ZENTROVA_MEMBER(m_nLineWidth);
    ZENTROVA_MEMBER(m_bShowPeakLabels);
    ZENTROVA_MEMBER(m_bShowSampleName);
    ZENTROVA_MEMBER(m_bShowSampleDesc);
    ZENTROVA_MEMBER(m_bShowScale);
    ZENTROVA_MEMBER(m_bShowBaseline);
    ZENTROVA_MEMBER(m_bSolventExclOnOpen);
    ZENTROVA_MEMBER(m_bShowRetTime);
    ZENTROVA_MEMBER(m_bShowFileName);

    // Kind and source flags.
    ZENTROVA_MEMBER(m_bAiaChrom);
    ZENTROVA_MEMBER(m_bAiaMS);
    ZENTROVA_MEMBER(m_bMassSpec);
    ZENTROVA_MEMBER(m_bFromResultFile);
    ZENTROVA_MEMBER(m_bFromSeries8);
    ZENTROVA_MEMBER(m_bFrom9998);
    ZENTROVA_MEMBER(m_bFromFixedHeader);
    ZENTROVA_MEMBER(m_bFromSeries81);
    ZENTROVA_MEMBER(m_bFromSeries130);
    ZENTROVA_MEMBER(m_bFromSeries179);
    ZENTROVA_MEMBER(m_bFromSeries181);
    ZENTROVA_MEMBER(m_bHasPeaks);

    // Signal and time axis.
    ZENTROVA_MEMBER(m_nInfoLines);
    ZENTROVA_MEMBER(m_lPoints);
    ZENTROVA_MEMBER(m_fInterval);
    ZENTROVA_MEMBER(m_fStartTime);
    ZENTROVA_MEMBER(m_dRunTime);
    ZENTROVA_MEMBER(m_dSignalMax);
    ZENTROVA_MEMBER(m_dRangeMax);
    ZENTROVA_MEMBER(m_dRangeMin);
    ZENTROVA_MEMBER(m_dShownMax);

    // Zoom state and slice range.
    ZENTROVA_MEMBER(m_lFirstSample);
    ZENTROVA_MEMBER(m_lPointsShown);
    ZENTROVA_MEMBER(m_fYZoomOffset);
    ZENTROVA_MEMBER(m_fYZoomScale);
    ZENTROVA_MEMBER(m_fXZoomOffset);
    ZENTROVA_MEMBER(m_fXZoomScale);
    ZENTROVA_MEMBER(m_fTimeWindowStart);
    ZENTROVA_MEMBER(m_fEndTime);
    ZENTROVA_MEMBER(m_fSliceStartSec);
    ZENTROVA_MEMBER(m_fSliceStopSec);

    // Peak table counts.
    ZENTROVA_MEMBER(m_nPeaks);
    ZENTROVA_MEMBER(m_nNamedPeaks);

    // Ion data.
    ZENTROVA_MEMBER(m_nIons);
    ZENTROVA_MEMBER(m_bIonArrays);
    ZENTROVA_MEMBER(m_nIonsPerScan);
    ZENTROVA_MEMBER(m_bIonsPending);
    ZENTROVA_MEMBER(m_bIonNames);
    ZENTROVA_MEMBER(m_lIonDataOffset);
    ZENTROVA_MEMBER(m_lMassDataOffset);
    ZENTROVA_MEMBER(m_nCurrentIon);
    ZENTROVA_MEMBER(m_nPendingIonWindows);
    ZENTROVA_MEMBER(m_bNoIonList);
    ZENTROVA_MEMBER(m_fSelectedMass);
    ZENTROVA_MEMBER(m_bIonLimitReported);

    // Display trace (as last prepared; nothing prepares it here).
    ZENTROVA_MEMBER(m_nTracePoints);
    ZENTROVA_MEMBER(m_nLabelFontHeight);
    ZENTROVA_MEMBER(m_fSamplesPerPoint);
    ZENTROVA_MEMBER(m_dTraceRangeMax);
    ZENTROVA_MEMBER(m_fTimeSpan);
    ZENTROVA_MEMBER(m_nLabels);
    ZENTROVA_MEMBER(m_nBaseMarks);

    // Texts.
    const int infoLines = std::clamp<int>(doc.m_nInfoLines, 0, CKelvorinDoc::kInfoLineCapacity);
    out.Key("m_strInfo").BeginArray();
    for (int i = 0; i < infoLines; ++i) {
        out.String(doc.m_strInfo[static_cast<size_t>(i)]);
    }
    out.EndArray();
    // The characters up to the terminator, or the whole field when a reader
    // left none.
    out.Member("m_szSampleName",
               std::string(doc.m_szSampleName,
                           strnlen(doc.m_szSampleName, CKelvorinDoc::kSampleNameChars)));
    ZENTROVA_MEMBER(m_strSampleName);
    ZENTROVA_MEMBER(m_strSampleDesc);
    ZENTROVA_MEMBER(m_strMethod);

    // The header of the typed files: their type string, and for the types
    // "130", "179" and "181" the data system, the signal, its unit and scale.
    ZENTROVA_MEMBER(m_strTypeString);
    ZENTROVA_MEMBER(m_strDataName);
    ZENTROVA_MEMBER(m_strSystemName);
    ZENTROVA_MEMBER(m_strSystemVersion);
    ZENTROVA_MEMBER(m_strSignalName);
    ZENTROVA_MEMBER(m_strSignalUnit);
    ZENTROVA_MEMBER(m_dSignalScale);
    ZENTROVA_MEMBER(m_lFirstPointIndex);
#undef ZENTROVA_MEMBER

    // Signal and scan times: element 0 too, since some readers store their
    // first sample there and the others keep it 0.0.
    if (doc.HasSignal()) {
        WriteElements(out, "m_pdSignal", doc.m_pdSignal, 0, doc.m_lPoints);
    } else {
        out.Key("m_pdSignal").Null();
    }
    WriteElements(out, "m_pfTime", doc.m_pfTime, 0, doc.m_lPoints);

    // Peak tables, one entry past the counts.
    const int64_t lastPeak = std::max<int64_t>(doc.m_nPeaks, doc.m_nNamedPeaks);
    WriteElements(out, "m_pfPeakTime", doc.m_pfPeakTime, 0, lastPeak);
    WriteElements(out, "m_pfPeakLabelTime", doc.m_pfPeakLabelTime, 0, lastPeak);
    WriteElements(out, "m_pstrPeakTimeText", doc.m_pstrPeakTimeText, 0, lastPeak);
    WriteElements(out, "m_pstrPeakLabel", doc.m_pstrPeakLabel, 0, lastPeak);
    WriteElements(out, "m_pstrPeakName", doc.m_pstrPeakName, 0, lastPeak);
    WriteElements(out, "m_pstrPeakIonText", doc.m_pstrPeakIonText, 0, lastPeak);
    WriteElements(out, "m_pdBaseStartTime", doc.m_pdBaseStartTime, 0, lastPeak);
    WriteElements(out, "m_pdBaseStopTime", doc.m_pdBaseStopTime, 0, lastPeak);
    WriteElements(out, "m_pdBaseStartValue", doc.m_pdBaseStartValue, 0, lastPeak);
    WriteElements(out, "m_pdBaseStopValue", doc.m_pdBaseStopValue, 0, lastPeak);
    WriteElements(out, "m_pnPeakUnnamed", doc.m_pnPeakUnnamed, 0, lastPeak);

    if (options.ions) {
        WriteIons(out, doc);
    }
}

void WriteSessionDump(std::ostream& stream, const DocumentSession& session,
                      const DumpOptions& options) {
    json::Writer out(stream);
    out.BeginObject();
    out.Member("path", session.Path());
    out.Member("result", session.OpenResult());
    // Document() dereferences the session's pointer, so HasDocument() must be asked first; before
    // any Open there is no document and the reader is written as null.
    const std::string reader = session.HasDocument() ? session.Document().m_strReaderName : "";
    out.Key("reader");
    reader.empty() ? out.Null() : out.String(reader);
    // Without the ions option the key is left out altogether, so a null here means that ions were
    // asked for but no ion reader ran.
    if (options.ions) {
        out.Key("ionReader");
        options.ionReader.empty() ? out.Null() : out.String(options.ionReader);
    }

    out.Key("messages").BeginArray();
    for (const ShownMessage& m : session.Messages()) {
        out.BeginObject().Member("title", m.caption).Member("text", m.text).Key("icon");
        const std::string icon = m.IconName();
        icon.empty() ? out.Null() : out.String(icon);
        out.EndObject();
    }
    out.EndArray();

    out.Key("mainFrameMessages").BeginArray();
    for (const DocumentSession::SentMessage& m : session.SentToMainFrame()) {
        out.BeginObject()
            .Member("message", int64_t{m.message})
            .Member("wParam", static_cast<int64_t>(m.wParam))
            .Member("lParam", static_cast<int64_t>(m.lParam))
            .EndObject();
    }
    out.EndArray();

    out.Key("document");
    // A failed load still has a document, because Open creates it before reading the file and
    // keeps it; its members are then dumped as the reader left them. Null means that Open was
    // never called.
    if (session.HasDocument()) {
        out.BeginObject();
        WriteDocumentMembers(out, session.Document(), options);
        out.EndObject();
    } else {
        out.Null();
    }
    out.EndObject();
}
