#include "views/ion/IonSelection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

#include "document/NumberText.h"
#include "platform/Framework.h"
#include "readers/scans/ScanAccess.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/ion/MSIonView.h"

// --- The Ion List -------------------------------------------------------------------

void CIonListDlg::FillFrom(const CKelvorinDoc& doc) {
    if (doc.m_bFullScan) {
        const size_t n = std::min<size_t>(doc.m_alNominalMass.size(), INT16_MAX - 1);
        m_nIonCount = static_cast<int>(n);
        m_astrIonLabel.assign(std::max<size_t>(n + 1, kCapacity), std::string());
        for (size_t i = 0; i < n; ++i) {
            const int32_t scans = doc.m_alNominalScans[i];
            m_astrIonLabel[i + 1] = std::to_string(doc.m_alNominalMass[i]) + "    " +
                                    std::to_string(scans) + (scans == 1 ? " scan" : " scans");
        }
        return;
    }
    m_nIonCount = std::clamp<int>(doc.m_nIons, 0, kCapacity - 1);
    for (int i = 1; i <= m_nIonCount; ++i) {
        m_astrIonLabel[static_cast<size_t>(i)] = doc.m_pstrIonLabel[static_cast<size_t>(i)];
    }
}

// A selection sort by the labels' numeric values: at each position the
// smallest remaining value, the first in table order among equal values. A
// label that is not a number counts as 0; values of 10000 or more are never
// chosen.
void CIonListDlg::SortLabels() {
    const int count = std::clamp<int>(m_nIonCount, 0, static_cast<int>(m_astrIonLabel.size()) - 1);
    const double sentinel = LeadingDecimal(kSentinel);
    std::vector<double> value(static_cast<size_t>(count) + 1, sentinel);
    for (int r = 1; r <= count; ++r) {
        value[static_cast<size_t>(r)] = LeadingDecimal(m_astrIonLabel[static_cast<size_t>(r)]);
    }
    m_astrSortedLabel.assign(static_cast<size_t>(count) + 1, std::string());
    m_anOrder.assign(static_cast<size_t>(count) + 1, 0);
    for (int p = 1; p <= count; ++p) {
        std::string candidate = kSentinel;
        double least = sentinel;
        for (int r = 1; r <= count; ++r) {
            if (value[static_cast<size_t>(r)] < least) {
                least = value[static_cast<size_t>(r)];
                candidate = m_astrIonLabel[static_cast<size_t>(r)];
                m_anOrder[static_cast<size_t>(p)] = static_cast<int16_t>(r);
            }
        }
        m_astrSortedLabel[static_cast<size_t>(p)] = candidate;
        const int16_t chosen = m_anOrder[static_cast<size_t>(p)];
        if (chosen > 0) {
            value[static_cast<size_t>(chosen)] = sentinel;
        }
    }
}

bool CIonListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SortLabels();
    if (m_pWindow) {
        m_pWindow->ListResetContent(IDC_IONS);
        for (int p = 1; p <= m_nIonCount; ++p) {
            m_pWindow->ListAddString(IDC_IONS, m_astrSortedLabel[static_cast<size_t>(p)]);
        }
        m_pWindow->ListAddString(IDC_IONS, kTicEntry);
    }
    return true;
}

void CIonListDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ION_MASS, m_strIonMass);
    DDV_MaxChars(pDX, IDC_ION_MASS, m_strIonMass, 20);
}

bool CIonListDlg::OnListNotify(int id, int code) {
    if (id != IDC_IONS || !m_pWindow) {
        return false;
    }
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        const int caret = m_pWindow->ListGetCaretIndex(IDC_IONS);
        if (caret >= 0) {
            m_strIonMass = m_pWindow->ListGetText(IDC_IONS, caret);
            m_pWindow->SetItemText(IDC_ION_MASS, m_strIonMass);
        }
        if (code == LBN_DBLCLK) {
            OnOK();
        }
        return true;
    }
    return false;
}

void CIonListDlg::OnOK() {
    if (!m_pWindow) {
        return;
    }
    std::vector<int> positions = m_pWindow->ListGetSelItems(IDC_IONS);
    if (positions.size() > static_cast<size_t>(CKelvorinDoc::kSelectedIonCapacity)) {
        positions.resize(CKelvorinDoc::kSelectedIonCapacity);
    }
    if (positions.empty()) {
        m_nSelected = 0;
        if (m_pPlatform) {
            m_pPlatform->MessageBox(kNothingChosen, kAppName, MB_ICONEXCLAMATION);
        }
        return;
    }
    m_nSelected = static_cast<int16_t>(positions.size());
    m_anSelected.assign(positions.size(), CMSIonView::kTicIon);
    for (size_t j = 0; j < positions.size(); ++j) {
        const int position = positions[j];
        // The entries after the ions ("TIC") name the run's total ion current.
        m_anSelected[j] = position >= 0 && position < m_nIonCount &&
                                  static_cast<size_t>(position) + 1 < m_anOrder.size()
                              ? m_anOrder[static_cast<size_t>(position) + 1]
                              : CMSIonView::kTicIon;
    }
    CDialog::OnOK();
}

// --- Select Ion ----------------------------------------------------------------------

void CSelectIonDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ION_MASS, m_fIonMass);
    DDV_MinMaxFloat(pDX, IDC_ION_MASS, m_fIonMass, 0.0f, 9999.0f);
}

// --- The commands ----------------------------------------------------------------------

namespace {

// What the ion-table readers change before they finish, kept so that a
// cancelled read leaves the document as it was.
struct IonTableState {
    std::array<std::vector<uint16_t>, CKelvorinDoc::kIonSlotCapacity> packed;
    std::array<CKelvorinDoc::IonAbundances, CKelvorinDoc::kIonSlotCapacity> abund;
    std::vector<float> ionMass;
    decltype(CKelvorinDoc::m_pfTime) time;
    float scanMass[CKelvorinDoc::kIonMassCapacity] = {};
    BOOL arrays = 0;
    BOOL pending = 0;
    int16_t ions = 0;
    int16_t perScan = 0;

    bool aia;

    // The slots the reader makes anew (an AIA file's or a scan file's) are
    // taken; the rest is copied.
    IonTableState(CKelvorinDoc& doc, bool aiaTable)
        : ionMass(doc.m_pfIonMass), time(doc.m_pfTime), arrays(doc.m_bIonArrays),
          pending(doc.m_bIonsPending), ions(doc.m_nIons), perScan(doc.m_nIonsPerScan),
          aia(aiaTable) {
        if (aia) {
            abund = std::move(doc.m_pplIonAbund);
        } else {
            packed = std::move(doc.m_ppnIonAbund);
        }
        std::copy(std::begin(doc.m_afScanMass), std::end(doc.m_afScanMass), scanMass);
    }
    void PutBack(CKelvorinDoc& doc) {
        if (aia) {
            doc.m_pplIonAbund = std::move(abund);
        } else {
            doc.m_ppnIonAbund = std::move(packed);
        }
        doc.m_pfIonMass = std::move(ionMass);
        doc.m_pfTime = std::move(time);
        std::copy(std::begin(scanMass), std::end(scanMass), doc.m_afScanMass);
        doc.m_bIonArrays = arrays;
        doc.m_bIonsPending = pending;
        doc.m_nIons = ions;
        doc.m_nIonsPerScan = perScan;
    }
};

} // namespace

std::string ReadPendingIons(CKelvorinDoc& doc, IUserInterface* ui, bool* cancelled) {
    if (cancelled) {
        *cancelled = false;
    }
    if (!doc.m_bIonsPending || (!doc.m_bAiaMS && !doc.m_bMassSpec)) {
        return {};
    }
    CProgress progress(ui, "Reading the ion table");
    IonTableState before(doc, doc.m_bAiaMS != 0);
    const bool done =
        doc.m_bAiaMS ? doc.BuildAiaIonTable(progress.Check()) : doc.ReadScanIons(progress.Check());
    if (!done) {
        before.PutBack(doc);
        if (cancelled) {
            *cancelled = true;
        }
        return {};
    }
    return doc.m_bAiaMS ? "BuildAiaIonTable" : "ReadScanIons";
}

bool ReadNominalMasses(CKelvorinDoc& doc, IUserInterface* ui, bool* cancelled) {
    if (cancelled) {
        *cancelled = false;
    }
    if (!doc.m_bNominalPending || !doc.m_bMassSpec) {
        return false;
    }
    CProgress progress(ui, "Listing the masses of the scans");
    std::unique_ptr<IScanCursor> cursor = OpenScanCursor(doc);
    if (!cursor) {
        doc.m_bNominalPending = 0;
        return true;
    }
    // A selected-ion run lists the same few masses in every scan; more
    // distinct masses than the ion table holds make a full scan.
    NominalMasses found;
    const auto stop = [cancelled] {
        if (cancelled) {
            *cancelled = true;
        }
        return false; // nothing of the document was changed
    };
    // In one pass over the file's bytes where they lie, a block of scans at a
    // time so that progress is told between blocks; else scan by scan. The
    // AIA passes run in pieces on the machine's cores, which costs something
    // for each block; a scan file's records are walked one after another,
    // which costs nothing, so its list tells every block of scans that the
    // reading scan by scan tells.
    const int32_t kBlock = doc.m_bAiaMS ? 4096 : progress::kScanBlock;
    int32_t read = 0;
    bool direct = true;
    while (read < doc.m_lPoints) {
        const int32_t asked = std::min(kBlock, doc.m_lPoints - read);
        const auto got = cursor->NominalMassesDirect(asked, found);
        if (!got) {
            direct = false;
            break;
        }
        read += *got;
        if (*got < asked) {
            break; // the file ends before the scans asked for
        }
        if (read < doc.m_lPoints && !progress.Step(read, doc.m_lPoints)) {
            return stop();
        }
    }
    if (!direct) {
        found = NominalMasses{};
        if (read > 0) {
            cursor = OpenScanCursor(doc); // the one given has moved on
        }
        std::vector<ScanPair> pairs;
        std::vector<int32_t> inScan;
        for (int32_t s = 1; cursor && s <= doc.m_lPoints; ++s) {
            if (s % progress::kScanBlock == 0 && !progress.Step(s, doc.m_lPoints)) {
                return stop();
            }
            if (!cursor->Next(pairs, nullptr)) {
                break;
            }
            inScan.clear();
            for (const ScanPair& p : pairs) {
                if (!NominalMasses::Counts(p.mass)) {
                    continue;
                }
                found.AddDistinct(static_cast<float>(p.mass));
                inScan.push_back(NominalMasses::WholeNumber(p.mass));
            }
            std::sort(inScan.begin(), inScan.end());
            inScan.erase(std::unique(inScan.begin(), inScan.end()), inScan.end());
            for (int32_t m : inScan) {
                ++found.scansOf[m];
            }
        }
    }
    progress.Step(doc.m_lPoints, doc.m_lPoints);
    doc.m_bNominalPending = 0;
    doc.m_bFullScan = found.distinct.size() > static_cast<size_t>(CKelvorinDoc::kMaxIons) ? 1 : 0;
    doc.m_alNominalMass.clear();
    doc.m_alNominalScans.clear();
    if (doc.m_bFullScan) {
        for (const auto& [mass, scans] : found.scansOf) {
            doc.m_alNominalMass.push_back(mass);
            doc.m_alNominalScans.push_back(scans);
        }
    }
    return true;
}

float NominalMassOf(const CKelvorinDoc& doc, int k) {
    if (k < 1 || static_cast<size_t>(k) > doc.m_alNominalMass.size()) {
        return -1.0f;
    }
    return static_cast<float>(doc.m_alNominalMass[static_cast<size_t>(k) - 1]);
}

void ListIons(CView& view, CKelvorinDoc& doc) {
    bool cancelled = false;
    ReadNominalMasses(doc, view.Platform(), &cancelled);
    if (!cancelled && !doc.m_bFullScan) {
        ReadPendingIons(doc, view.Platform(), &cancelled);
    }
    if (cancelled) {
        return;
    }
    CIonListDlg dlg;
    dlg.FillFrom(doc);
    if (dlg.DoModal(view.Platform()) != IDOK || dlg.m_nSelected < 1) {
        return;
    }
    const int k = std::min<int>(dlg.m_nSelected, CKelvorinDoc::kSelectedIonCapacity);
    // A full-scan run's masses open as mass windows, summed here in one
    // pass before any window opens.
    if (doc.m_bFullScan) {
        std::vector<double> masses;
        for (int j = 0; j < k; ++j) {
            const float mass = NominalMassOf(doc, dlg.m_anSelected[static_cast<size_t>(j)]);
            if (mass >= 0.0f) {
                masses.push_back(mass);
            }
        }
        if (!PrepareMassWindows(doc, masses, view.Platform())) {
            return;
        }
    }
    CWaitCursor wait(view.Platform());
    for (int j = 0; j < k; ++j) {
        doc.m_anSelectedIons[j] = dlg.m_anSelected[static_cast<size_t>(j)];
    }
    // The last chosen ion opens first; each new window opens the one before
    // it in the list, so the first chosen ends on top.
    doc.m_nPendingIonWindows = static_cast<int16_t>(k - 1);
    doc.m_nCurrentIon = doc.m_anSelectedIons[k - 1];
    if (doc.m_bFullScan) {
        doc.m_fSelectedMass = NominalMassOf(doc, doc.m_nCurrentIon);
    }
    doc.SendToMainFrame(WM_OPEN_ION_WINDOW, 0, 0);
}

float SelectIon(CView& view, CKelvorinDoc& doc, float initialMass) {
    CSelectIonDlg dlg;
    dlg.m_fIonMass = initialMass;
    if (dlg.DoModal(view.Platform()) != IDOK ||
        !PrepareMassWindows(doc, {dlg.m_fIonMass}, view.Platform())) {
        return -1.0f;
    }
    doc.m_fSelectedMass = dlg.m_fIonMass;
    return dlg.m_fIonMass;
}
