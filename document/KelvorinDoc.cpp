/*
 * Brings a document to the state that a reader expects: options are copied from the settings into
 * members, and the fixed tables get their full size with cleared entries. The signal array stays
 * empty until a reader asks for it through one of the two allocation methods, which share one
 * upper bound. Messages to the user and the main frame pass through here too, so readers need not
 * test whether either exists.
 */
#include "document/KelvorinDoc.h"

#include "document/NumberText.h"

#include <algorithm>
#include <cstdlib>

CKelvorinDoc::CKelvorinDoc(const DocumentContext& context)
    : m_context(context), m_settings(context.settings), m_files(context.files) {
    m_strUserName = m_settings.UserName();
    m_strIniPath = m_settings.IniPath();

    // Display options shared by every window on this document.
    m_nLineWidth = static_cast<int16_t>(m_settings.ReadInt("Metafile", "Line Width", 2));
    // These options are read once: a later change to the settings reaches this document only when
    // its member is set as well, as SetLineWidth does.
    m_bShowPeakLabels = static_cast<BOOL>(m_settings.ReadInt("Peak Label", "Label", 0));
    m_bShowSampleName = static_cast<BOOL>(m_settings.ReadInt("Display", "Sample Info", 0));
    m_bShowSampleDesc = static_cast<BOOL>(m_settings.ReadInt("Display", "Sample Description", 0));
    m_bShowScale = static_cast<BOOL>(m_settings.ReadInt("Display", "Scale", 1));
    m_bShowBaseline = static_cast<BOOL>(m_settings.ReadInt("Display", "Baseline", 0));
    m_bSolventExclOnOpen = static_cast<BOOL>(m_settings.ReadInt("Display", "Solvent Exclusion", 0));
    m_bShowRetTime = static_cast<BOOL>(m_settings.ReadInt("Display", "Retention Time", 0));
    m_bShowFileName = static_cast<BOOL>(m_settings.ReadInt("Display", "File Name", 0));

    // The ion that the next ion window shows: the "-i" text as a number
    // (atof: leading number, 0 when there is none; "-1" by default).
    m_fSelectedMass = static_cast<float>(LeadingDecimal(context.ionArg));
    m_nTextChannel = std::max(context.textChannel, 1);

    // The fixed tables, at their capacities, cleared (the scan times' pages
    // taken as the reader reaches them).
    m_pfTime = ZeroedTable<float>(kScanTimeCapacity);
    m_pnTraceX.assign(kTraceCapacity, 0);
    m_pnTraceY.assign(kTraceCapacity, 0);

    m_pstrPeakLabel.assign(kPeakTextCapacity, {});
    m_pstrPeakName.assign(kPeakTextCapacity, {});
    m_pfPeakLabelTime.assign(kPeakTextCapacity, 0.0f);
    // Timing tables hold 5000 entries but text tables 4000, so an index used on both must stay
    // below 4000.
    m_pfPeakTime.assign(kPeakTimingCapacity, 0.0f);
    m_pstrPeakTimeText.assign(kPeakTextCapacity, {});
    m_pdBaseStartTime.assign(kPeakTimingCapacity, 0.0);
    m_pdBaseStopTime.assign(kPeakTimingCapacity, 0.0);
    m_pdBaseStartValue.assign(kPeakTimingCapacity, 0.0);
    m_pdBaseStopValue.assign(kPeakTimingCapacity, 0.0);
    m_pnPeakUnnamed.assign(kPeakTimingCapacity, 0);
    m_pstrPeakIonText.assign(kPeakTextCapacity, {});

    m_pfIonMass.assign(kIonMassCapacity, 0.0f);
    m_pstrIonLabel.assign(kIonLabelCapacity, {});

    m_pstrLabelText.assign(kPeakTextCapacity, {});
    m_pnLabelX.assign(kPeakTextCapacity, 0);
    m_pnLabelY.assign(kPeakTextCapacity, 0);
    // These eight share the capacity of m_pstrMarkText, so one set index checked against it fits
    // them all.
    for (auto* table : {&m_pnBaseStartX, &m_pnBaseStartY, &m_pnBaseStartTraceY, &m_pnBaseStopX,
                        &m_pnBaseStopY, &m_pnBaseStopTraceY, &m_pnMarkX, &m_pnMarkY}) {
        table->assign(kPeakTextCapacity, 0);
    }
    m_pstrMarkText.assign(kPeakTextCapacity, {});

    // The drag zoom's rubber band.
    m_tracker.m_nStyle = CRectTracker::dottedLine;
    m_tracker.m_rect = CRect(0, 0, 5, 5);
}

CKelvorinDoc::~CKelvorinDoc() = default;

int CKelvorinDoc::MessageBox(const std::string& text, const std::string& caption, UINT type) const {
    // Counted even when no box can be shown; the answer is then IDOK, whatever buttons type asks
    // for.
    ++m_nMessagesShown;
    return m_context.ui ? m_context.ui->MessageBox(text, caption, type) : IDOK;
}

LRESULT CKelvorinDoc::SendToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) const {
    // A result of 0 can also mean that there is no main frame.
    return m_context.mainFrame ? m_context.mainFrame->SendMessage(message, wParam, lParam) : 0;
}

size_t CKelvorinDoc::AllocateSignal(int64_t n) {
    // A negative n gives an empty array and 20,000,000 gives 16,000,001 elements, so callers must
    // keep to the returned size, not to n.
    const int64_t bounded = std::clamp<int64_t>(n, 0, int64_t{kMaxSignalPoints} + 1);
    m_pdSignal.assign(static_cast<size_t>(bounded), 0.0);
    return m_pdSignal.size();
}

size_t CKelvorinDoc::AllocateSignalToWrite(int64_t n) {
    const int64_t bounded = std::clamp<int64_t>(n, 0, int64_t{kMaxSignalPoints} + 1);
    // The temporary takes over the old array and frees it at the end of this statement, before the
    // new one is allocated, so two long runs are not held at once.
    SignalValues().swap(m_pdSignal); // the old values are not copied into the new array
    m_pdSignal.resize(static_cast<size_t>(bounded));
    // With n at 0 or below there is no element 0 to set.
    if (!m_pdSignal.empty()) {
        m_pdSignal[0] = 0.0;
    }
    return m_pdSignal.size();
}
