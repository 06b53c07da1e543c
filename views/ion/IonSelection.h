// Choosing the ions to look at: the Ion List dialog (several ions at once,
// each in a window of its own), the Select Ion dialog (a typed mass), and
// the commands of both kinds of window that run them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/KelvorinDoc.h"
#include "platform/Dialog.h"

class CIonListDlg : public CDialog {
public:
    static constexpr UINT IDD = 102;
    static constexpr int IDC_ION_MASS = 1034;
    static constexpr int IDC_IONS = 1035;
    static constexpr int kCapacity = 100; // labels from 1
    static constexpr const char* kSentinel = "10000.000";
    static constexpr const char* kTicEntry = "TIC";
    static constexpr const char* kNothingChosen = "Please select ions from the list";

    CIonListDlg() : CDialog(IDD) {}
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    bool OnListNotify(int id, int code) override;

    // Fills the labels from the document's ion table, or for a full-scan
    // run from its whole-number masses ("91    1307 scans").
    void FillFrom(const CKelvorinDoc& doc);
    // Sorts the labels by their numeric value into m_astrSortedLabel and
    // m_anOrder (done by OnInitDialog; callable alone for tests).
    void SortLabels();

    // Entries used from 1; at least kCapacity of them, more for the masses
    // of a full-scan run.
    std::vector<std::string> m_astrIonLabel = std::vector<std::string>(kCapacity);
    int m_nIonCount = 0;
    std::vector<std::string> m_astrSortedLabel;
    std::vector<int16_t> m_anOrder;
    std::string m_strIonMass;
    int16_t m_nSelected = 0;
    // Indices of the chosen entries (ion-table indices, or positions in a
    // full-scan run's mass list) in list order; the "TIC" entry gives
    // CMSIonView::kTicIon.
    std::vector<int16_t> m_anSelected;
};

class CSelectIonDlg : public CDialog {
public:
    static constexpr UINT IDD = 109;
    static constexpr int IDC_ION_MASS = 1005;

    CSelectIonDlg() : CDialog(IDD) {}
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fIonMass = 0.0f;
};

class CView;

// List Ions, in either kind of window: reads the ion data where it is still
// pending, runs the Ion List and asks for a window per chosen ion.
void ListIons(CView& view, CKelvorinDoc& doc);
// Reads the document's ion table when it has not been read yet: the AIA
// ion table or the scan records, with progress shown. Returns the name of
// the reader that ran, or "" when none did or it was cancelled (*cancelled
// then says so, and the document is as it was).
std::string ReadPendingIons(CKelvorinDoc& doc, IUserInterface* ui, bool* cancelled = nullptr);
// The full-scan pass: decides whether the run is full-scan and lists its
// whole-number masses (once per document), with progress shown. Returns
// whether it ran to its end; when cancelled (*cancelled) the document is as
// it was and the pass runs again next time.
bool ReadNominalMasses(CKelvorinDoc& doc, IUserInterface* ui, bool* cancelled = nullptr);
// The mass of entry k of a full-scan run's list (from 1), or -1.
float NominalMassOf(const CKelvorinDoc& doc, int k);

// The scans a mass window of the document sums (half of them for an RTE
// method) and, for named ions of a scan file, the mass of the pair at each
// position of a scan from the map beside the run (mapMissing: the run names
// a map that is not there).
struct MassWindowPlan {
    int32_t scans = 0;
    std::vector<double> mapMass;
    bool mapMissing = false;
};
MassWindowPlan PlanMassWindow(const CKelvorinDoc& doc);
// Sums the mass windows (M - 0.3 <= mass < M + 0.7) of every entry of
// windows over its scans in one pass over the data file, into its abund
// (added to it when add is set; otherwise the scans' times go to its
// minutes too). The pairs take the first entry's mapMass by position.
// False when progress was cancelled; the entries are then half done.
bool SumMassWindows(const CKelvorinDoc& doc, std::vector<CKelvorinDoc::MassWindowSums>& windows,
                    bool add, CProgress* progress);
// The sums of the windows a command is about to open for masses, in one
// pass with progress shown, kept in the document until each window takes
// its own. False when cancelled: the document is then as it was.
bool PrepareMassWindows(CKelvorinDoc& doc, const std::vector<double>& masses, IUserInterface* ui);

// Select Ion with the dialog starting from initialMass; on OK the
// document's m_fSelectedMass takes the mass (the caller then asks for the
// window).
// Returns the mass chosen, or a negative value when cancelled.
float SelectIon(CView& view, CKelvorinDoc& doc, float initialMass);
