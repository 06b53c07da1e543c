// CKelvorinDoc: the in-memory model of one opened data file.
//
// Every reader fills it, PrepareDisplayTrace derives the plotted points, name
// labels and marks from it, and both kinds of window draw from it and change
// its zoom state. The fixed tables are allocated once, at their capacities,
// when the document is constructed; the signal array is allocated by the
// reader for the size of the file. Members keep the names and the widths
// (16-bit counts and grid coordinates, 32-bit sample indices, float versus
// double) that the display and the stored settings depend on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentContext.h"
#include "document/FixedTable.h"
#include "document/FreshZeros.h"
#include "document/SignalStorage.h"
#include "platform/Framework.h"
#include "platform/Progress.h"

class CKelvorinDoc : public CDocument {
public:
    // --- Capacities ------------------------------------------------------------
    static constexpr int32_t kScanTimeCapacity = 150000; // m_pfTime
    static constexpr int kTraceCapacity = 18001;         // m_pnTraceX, m_pnTraceY
    static constexpr int kPeakTimingCapacity = 5000;     // times, baselines, m_pnPeakUnnamed
    static constexpr int kPeakTextCapacity = 4000;       // names, texts, labels, marks
    static constexpr int kIonLabelCapacity = 100;        // m_pstrIonLabel
    static constexpr int kIonMassCapacity = 60;          // m_pfIonMass, m_afScanMass (from 1)
    static constexpr int kIonSlotCapacity = 100;         // m_ppnIonAbund, m_pplIonAbund
    static constexpr int kSelectedIonCapacity = 100;     // m_anSelectedIons
    static constexpr int kInfoLineCapacity = 10;         // m_strInfo
    static constexpr int kSampleNameChars = 61;          // m_szSampleName
    // The most peaks a reader keeps. The display reads the entry one past the
    // last peak (it must hold cleared values) and places labels from slot 1,
    // so a table of 4,000 entries holds 3,999 peaks.
    static constexpr int kMaxPeaks = kPeakTextCapacity - 1;
    // The most ions an ion table holds: m_pfIonMass is used from index 1.
    static constexpr int kMaxIons = kIonMassCapacity - 1;
    // The largest signal a reader allocates (doubles), whatever a file claims.
    static constexpr int32_t kMaxSignalPoints = 16000000;
    // The display grid.
    static constexpr int kGrid = 6000;

    explicit CKelvorinDoc(const DocumentContext& context);
    ~CKelvorinDoc() override;
    CKelvorinDoc(const CKelvorinDoc&) = delete;
    CKelvorinDoc& operator=(const CKelvorinDoc&) = delete;

    // --- Operations -------------------------------------------------------------
    // Loads the file at the framework's path: decides the format from the
    // extension and the first bytes and runs one reader. FALSE when the file
    // cannot be opened, its format is not recognised, or a GC/MS scan file
    // was handed on to an ion window.
    BOOL OpenDataFile();
    // Rebuilds the display trace, labels and marks from the signal, the zoom
    // state and the peak table.
    void PrepareDisplayTrace();
    // The largest of m_pdSignal[first .. first + count] (count + 1 values).
    double BucketMax(int32_t first, int32_t count) const;
    // The message of a load that ended with no points (see OpenDataFile).
    std::string NoPointsMessage() const;
    // Fixed-point text in the manner of the C library's fcvt: "" below 0.0001.
    static std::string FormatFixed(double value, int16_t decimals);

    // --- Manual integration ----------------------------------------------------------
    // One peak integrated over samples from..to (inclusive) above a straight
    // baseline from baseStart at the first sample to baseEnd at the last.
    struct PeakIntegral {
        int32_t from = 0, to = 0; // the samples summed, from <= to
        double sum = 0.0;         // of the signal over from..to
        int32_t apex = 0;         // the first sample with the largest value
        double apexValue = 0.0;
        double baseStart = 0.0, baseEnd = 0.0;
        // (sum - trapezoid under the baseline) x interval: signal x seconds.
        // Negative when the baseline lies above the trace.
        int64_t area = 0;
    };
    // The integration of the chromatogram window: the two baseline ends are
    // heights on the 0..6000 scale of the display trace, turned back into
    // signal values through the zoom state. Stores the baseline values, the
    // apex sample and the apex height on that scale, and returns the area;
    // nullopt (outputs untouched) when the signal may not be integrated.
    std::optional<int64_t> IntegratePeak(long lFrom, long lTo, int nBaseStartY, int nBaseEndY,
                                         double* pdBaseStart, double* pdBaseEnd, long* plApex,
                                         int* pnApexY) const;
    // The same sum with the baseline given as signal values (the command-line
    // tool's baseline through the trace at both ends). The ends are swapped
    // when from > to and kept inside the stored samples.
    std::optional<PeakIntegral> IntegrateSamples(long from, long to, double baseStart,
                                                 double baseEnd) const;
    // A height on the 0..6000 scale of the display trace as a signal value,
    // through the zoom state, and back (truncated).
    double SignalAtTraceHeight(int y) const;
    int TraceHeightOf(double value) const;
    // Where the time of a GC run's samples starts: sample `index` lies at
    // `seconds`, each further sample one interval later. Each reader keeps
    // its start time in its own unit and stores its first point at index 0
    // or 1; this gathers those differences in one place.
    struct TimeOrigin {
        int32_t index = 0;
        double seconds = 0.0;
    };
    TimeOrigin SampleTimeOrigin() const;
    // The retention time of a GC sample, minutes.
    double RetentionMinutes(long sample) const;
    // The sample nearest to a retention time in minutes (not bounded).
    int64_t SampleAtRetention(double minutes) const;

    // Readers: each opens m_strPathName (or its companions) itself, fills the
    // members, shows its own messages and keeps what it filled before a failure.
    void ReadAiaChromatogram();
    void ReadAiaMassSpec();
    // The ion tables, read when the ions are first asked for. check is
    // called once per block of scans; when it says stop they return false
    // at once, the table half built (the caller puts back what was there).
    bool BuildAiaIonTable(const ProgressCheck& check = {});
    void ReadType8File();
    void ReadType81File();
    // The typed files of newer data systems ("130", "179", "181"): FALSE
    // when the file is refused (the message has been shown).
    BOOL ReadType130File();
    BOOL ReadType179File();
    BOOL ReadType181File();
    BOOL ReadPeakFile();
    // The CSV peak report that the data system writes beside a signal
    // (REPORTnn.CSV, its number taken from Report00.CSV).
    BOOL ReadSignalReport();
    BOOL ReadScanFile();
    bool ReadScanIons(const ProgressCheck& check = {});
    void ReadAA55File();
    BOOL ReadResultFile();
    void Read9998File();
    void ReadAifFileSet();
    void ReadAifPeaks(const std::string& peakFile);
    void ReadRFileSet();
    void ReadRPeaks(const std::string& peakFile);
    void ReadTextFile();
    void ReadDelimitedText();
    void ReadFixedHeaderFile();
    void ReadAppendedPeaks();

    // Services for the readers and views.
    int MessageBox(const std::string& text, const std::string& caption, UINT type) const;
    LRESULT SendToMainFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    IFileSystem& Files() const { return m_files; }
    IUserInterface* Ui() const { return m_context.ui; }
    IPlatform* Platform() const { return m_context.platform; }
    const CSettings& Settings() const { return m_settings; }
    // Allocates m_pdSignal with n zeroed elements (n bounded by
    // kMaxSignalPoints + 1); returns the size allocated.
    size_t AllocateSignal(int64_t n);
    // The same for a reader that writes elements 1 .. n - 1 itself: element 0
    // is 0.0, the others are left unwritten (a long run is not zeroed first).
    size_t AllocateSignalToWrite(int64_t n);
    bool HasSignal() const { return !m_pdSignal.empty(); }
    // Whether m_pdSignal holds the detector's samples, which manual
    // integration and slice export read: the runs of these readers.
    bool SignalHoldsSamples() const {
        return m_bFromResultFile || m_bFromSeries8 || m_bFromFixedHeader || m_bFromSeries81 ||
               m_bAiaChrom || m_bFrom9998 || m_bFromSeries130 || m_bFromSeries179 ||
               m_bFromSeries181;
    }

    // --- Slice export (the range is m_fSliceStartSec .. m_fSliceStopSec) ---------
    // The save dialog, then WriteSliceFile; Cancel writes nothing.
    void SaveSliceFile(int nDataPoints, int nHeader, int nRecord);
    // Writes the slice file to the path chosen (".SLC" appended when its file
    // name has no point) and returns the path written; nullopt after the
    // message when the file cannot be written.
    std::optional<std::string> WriteSliceFile(const std::string& chosenPath, int nDataPoints,
                                              int nHeader, int nRecord);
    // The file's text, with "\n" line ends. nDataPoints 0: the samples nearest
    // the range's start and stop and those between; otherwise the samples of
    // the current window. nHeader 0 writes the header; nRecord 1 the times.
    std::string SliceFileText(int nDataPoints, int nHeader, int nRecord) const;

    // --- Document commands -----------------------------------------------------
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
    void OnViewSampleInfoBox();
    void SetLineWidth(int16_t width);
    void OnUpdateLineWidth(CCmdUI* pCmdUI, int16_t width);

    // --- Settings location (copied from the application) ------------------------
    std::string m_strIniPath;
    std::string m_strUserName;

    // --- Display options shared by all windows on the document -----------------
    int16_t m_nLineWidth = 2;
    BOOL m_bShowPeakLabels = 0;
    BOOL m_bShowSampleName = 0;
    BOOL m_bShowSampleDesc = 0;
    BOOL m_bShowScale = 1;
    BOOL m_bShowBaseline = 0;
    BOOL m_bSolventExclOnOpen = 0;
    BOOL m_bShowRetTime = 0;
    BOOL m_bShowFileName = 0;

    // --- Kind and source flags -----------------------------------------------------
    BOOL m_bAiaChrom = 0;
    BOOL m_bAiaMS = 0;
    BOOL m_bMassSpec = 0;
    BOOL m_bFromResultFile = 0;
    BOOL m_bFromSeries8 = 0;
    BOOL m_bFrom9998 = 0;
    BOOL m_bFromFixedHeader = 0;
    BOOL m_bFromSeries81 = 0;
    BOOL m_bFromSeries130 = 0;
    BOOL m_bFromSeries179 = 0;
    BOOL m_bFromSeries181 = 0;
    BOOL m_bHasPeaks = 0;

    // --- File and sample information -------------------------------------------
    std::string m_strPathName;
    std::array<std::string, kInfoLineCapacity> m_strInfo;
    int16_t m_nInfoLines = 0;
    char m_szSampleName[kSampleNameChars] = {};
    std::string m_strSampleName;
    std::string m_strSampleDesc;
    std::string m_strMethod; // the method text of GC/MS scan files

    // --- Signal and time axis -----------------------------------------------------
    int32_t m_lPoints = 0;
    SignalValues m_pdSignal;     // empty until a reader allocates it
    float m_fInterval = 0.0f;    // seconds between samples
    ZeroedTable<float> m_pfTime; // [kScanTimeCapacity], minutes, from index 1
    float m_fStartTime = 0.0f;
    double m_dRunTime = 0.0; // minutes
    double m_dSignalMax = 0.0;
    double m_dRangeMax = 0.0;
    double m_dRangeMin = 0.0;
    double m_dShownMax = 0.0;

    // --- Zoom state -------------------------------------------------------------------
    int32_t m_lFirstSample = 0;
    int32_t m_lPointsShown = 0;
    float m_fYZoomOffset = 0.0f;
    float m_fYZoomScale = 1.0f;
    float m_fXZoomOffset = 0.0f;
    float m_fXZoomScale = 1.0f;
    float m_fTimeWindowStart = 0.0f;
    float m_fEndTime = 0.0f;
    CRectTracker m_tracker;

    // --- Slice export range (seconds) ---------------------------------------------
    float m_fSliceStartSec = 0.0f;
    float m_fSliceStopSec = 0.0f;

    // --- Peak table (index i = peak i, from 0) ---------------------------------------
    int16_t m_nPeaks = 0;
    int16_t m_nNamedPeaks = 0;
    FixedTable<std::string> m_pstrPeakLabel;    // [kPeakTextCapacity]
    FixedTable<std::string> m_pstrPeakName;     // [kPeakTextCapacity]
    FixedTable<float> m_pfPeakLabelTime;        // [kPeakTextCapacity]
    FixedTable<float> m_pfPeakTime;             // [kPeakTimingCapacity]
    FixedTable<std::string> m_pstrPeakTimeText; // [kPeakTextCapacity]
    FixedTable<double> m_pdBaseStartTime;       // [kPeakTimingCapacity], minutes
    FixedTable<double> m_pdBaseStopTime;        // [kPeakTimingCapacity], minutes
    FixedTable<double> m_pdBaseStartValue;      // [kPeakTimingCapacity]
    FixedTable<double> m_pdBaseStopValue;       // [kPeakTimingCapacity]
    FixedTable<int16_t> m_pnPeakUnnamed;        // [kPeakTimingCapacity]
    FixedTable<std::string> m_pstrPeakIonText;  // [kPeakTextCapacity]

    // --- Ion data (GC/MS) ------------------------------------------------------------
    int16_t m_nIons = 0;
    std::vector<float> m_pfIonMass;          // [kIonMassCapacity], from index 1
    std::vector<std::string> m_pstrIonLabel; // [kIonLabelCapacity]
    // Ion chromatograms, slot k = ion k: packed 16-bit abundance words (GC/MS
    // scan files; the big-endian word's value, decoded by DecodePackedAbundance
    // in document/PackedAbundance.h) or 32-bit abundances (AIA), m_lPoints + 1
    // each once allocated. The AIA reader writes every element of a slot it
    // allocates (its slots are not cleared first).
    std::array<std::vector<uint16_t>, kIonSlotCapacity> m_ppnIonAbund;
    using IonAbundances = std::vector<int32_t, SignalAllocator<int32_t>>;
    std::array<IonAbundances, kIonSlotCapacity> m_pplIonAbund;
    BOOL m_bIonArrays = 0;
    float m_afScanMass[kIonMassCapacity] = {};
    int16_t m_nIonsPerScan = 0;
    BOOL m_bIonsPending = 1;
    BOOL m_bIonNames = 0;
    int32_t m_lIonDataOffset = 0;
    int32_t m_lMassDataOffset = 0;
    int16_t m_nCurrentIon = 0;
    int16_t m_anSelectedIons[kSelectedIonCapacity] = {};
    int16_t m_nPendingIonWindows = 0;
    BOOL m_bNoIonList = 0;
    float m_fSelectedMass = -1.0f;
    // Full-scan runs: more distinct masses than the ion table holds. Their
    // ions are listed as the whole-number masses that occur (a mass x counts
    // for M when M - 0.3 <= x < M + 0.7, the window an ion window sums), with
    // the number of scans each occurs in, found by one pass over the scans
    // when the ions are first listed.
    BOOL m_bNominalPending = 1;
    BOOL m_bFullScan = 0;
    std::vector<int32_t> m_alNominalMass;
    std::vector<int32_t> m_alNominalScans;
    // Mass windows summed over every scan by the command that asked for
    // their windows, before the windows open (so that the work can be
    // cancelled with nothing opened); each window's first draw takes its own.
    struct MassWindowSums {
        double mass = 0.0;
        std::vector<double> mapMass; // the masses of a scan's pairs by position, from a map
        int32_t scans = 0;           // the scans asked for
        int32_t read = 0;            // the scans read (fewer when the file ends early)
        bool endedEarly = false;
        std::vector<int32_t> abund; // from scan 1; scans after read keep their start value
        std::vector<float> minutes; // from scan 1
    };
    std::vector<MassWindowSums> m_preparedMassWindows;
    // The scan the next mass-spectrum window shows, and the background scan
    // subtracted from every spectrum window's scan (0: none).
    int32_t m_lSpectrumScan = 0;
    int32_t m_lBackgroundScan = 0;

    // --- Display trace (written only by PrepareDisplayTrace) ---------------------------
    int16_t m_nTracePoints = 0;
    int16_t m_nLabelFontHeight = 0;
    float m_fSamplesPerPoint = 0.0f;
    double m_dTraceRangeMax = 0.0;
    float m_fTimeSpan = 0.0f;
    std::vector<int16_t> m_pnTraceX;         // [kTraceCapacity]
    std::vector<int16_t> m_pnTraceY;         // [kTraceCapacity]
    int16_t m_nLabels = 0;                   // slots 1 .. m_nLabels
    FixedTable<std::string> m_pstrLabelText; // [kPeakTextCapacity]
    FixedTable<int16_t> m_pnLabelX;          // [kPeakTextCapacity]
    FixedTable<int16_t> m_pnLabelY;          // [kPeakTextCapacity]
    int16_t m_nBaseMarks = 0;                // sets 0 .. m_nBaseMarks - 1
    FixedTable<int16_t> m_pnBaseStartX, m_pnBaseStartY, m_pnBaseStartTraceY; // [kPeakTextCapacity]
    FixedTable<int16_t> m_pnBaseStopX, m_pnBaseStopY, m_pnBaseStopTraceY;    // [kPeakTextCapacity]
    FixedTable<int16_t> m_pnMarkX, m_pnMarkY;                                // [kPeakTextCapacity]
    FixedTable<std::string> m_pstrMarkText;                                  // [kPeakTextCapacity]

    // --- Header fields of the typed chromatogram files ("8", "3", "81") ------------
    // As stored (texts up to their length byte, clamped to their fields).
    std::string m_strTypeString; // "8", "30", "81", ...
    std::string m_strDataName;
    std::string m_strRawSampleName; // all L characters (m_szSampleName keeps 60)
    std::string m_strDescription;
    std::string m_strOperator;
    std::string m_strDateTime;
    std::string m_strInstrument;
    std::string m_strInlet;
    std::string m_strMethodName;
    int32_t m_lHeaderValue = 0;      // offset 248, not used
    int16_t m_anHeaderWords[3] = {}; // offset 252, not used
    int32_t m_lStoredPoints = 0;     // offset 278; the data define the count
    int32_t m_lStartTimeMs = 0;      // type "8"/"3": offsets 282, 286 (ms)
    int32_t m_lEndTimeMs = 0;
    int32_t m_lLargestRaw = 0; // type "8"/"3": offsets 290, 294
    int32_t m_lBottomRaw = 0;
    float m_fStartTimeMs = 0.0f; // type "81": offsets 282, 286 (ms, singles)
    float m_fEndTimeMs = 0.0f;
    float m_fRunEndTime = 0.0f;       // type "81": end time, minutes; not used
    int32_t m_alType81Values[2] = {}; // type "81": offset 298, not used
    int16_t m_nIntervalNumerator = 0; // type "81": offsets 530, 532
    int16_t m_nIntervalDenominator = 0;

    // --- Header fields of the typed files "130", "179", "181" ---------------------------
    // Their texts (UTF-16 in the file, UTF-8 here) fill m_strTypeString,
    // m_strDataName, m_strRawSampleName, m_strOperator, m_strDateTime,
    // m_strInstrument, m_strInlet and m_strMethodName above; their times
    // m_fStartTimeMs and m_fEndTimeMs ("130" stores whole milliseconds, also
    // kept in m_lStartTimeMs and m_lEndTimeMs).
    std::string m_strSignalName;      // offset 4213, "FID1A, Front Signal"
    std::string m_strSignalUnit;      // offset 4172, "pA", "mAU"
    std::string m_strSystemName;      // offset 3089, the data system's name
    std::string m_strSystemVersion;   // offsets 3601 and 3802, version and revision
    double m_dSignalScale = 0.0;      // offset 4732: the unit per stored count
    int32_t m_lIntervalNumerator = 0; // offsets 4122, 4124: seconds per point as a fraction
    int32_t m_lIntervalDenominator = 0;
    int32_t m_lFirstPointIndex = 0; // the index of the first stored point (its time / interval)

    // --- Header fields of the 0xAA55 files ---------------------------------------------
    // Kept as the data header holds them; only the first signal factor and the
    // first full-scale count are used, for the microvolt scaling.
    double m_adAA55Doubles[4] = {};       // header offset 220
    double m_adAA55SignalFactors[4] = {}; // header offset 252; [0]: volts per count
    int32_t m_alAA55Values[4] = {};       // header offset 482
    float m_afAA55FullScale[4] = {};      // header offset 498; [0]: the full-scale count
    int16_t m_nSampleNameLength = 0;      // characters of m_szSampleName the reader filled
    // The walk over the peak records of a result file or of a result section
    // in the data file, from the file's position. records and named count on
    // from where an earlier section left them. False when the walk stopped on
    // a record it could not use (the message has been shown).
    bool ReadResultRecords(CFile& file, int16_t version, int32_t count, int32_t& records,
                           int32_t& named);

    // --- Header fields of the GC/MS scan files -------------------------------------------
    int32_t m_lScanDirectoryPos = 0;      // offset 260, in 16-bit words
    int32_t m_lScanRecordPos = 0;         // offset 264, in 16-bit words
    int32_t m_lStoredScanCount = 0;       // offset 278 as stored (m_lPoints: the scans kept)
    int32_t m_alScanHeaderValues[3] = {}; // offsets 282, 286, 294, not used

    // --- What the last load did (for the command-line tool's dump) ----------------------
    std::string m_strReaderName; // the reader that OpenDataFile ran, or ""
    // What a reader that found no points was missing (a companion file, a
    // header line, a column), for the message that closes the empty window;
    // "" when it did not say.
    std::string m_strNoPointsReason;
    // Message boxes shown by this document so far: a reader that has said
    // why it refused its file gets no second message on top.
    mutable int m_nMessagesShown = 0;
    // The channel of a multi-channel text export to show, from 1, and the
    // titles of all the channels of the one loaded ("" where untitled).
    int m_nTextChannel = 1;
    std::vector<std::string> m_astrTextChannels;
    // Set once a reader has said that its ion table stopped at the table's
    // capacity, so the message is shown once per document.
    BOOL m_bIonLimitReported = 0;

    // --- Runs spread evenly over a run time (AIF file sets, R file sets) ------------------
    // The point count that the run's header states. The time axis and the
    // peak positions divide the run time by it, also when the raw file holds
    // fewer points or more than the time table takes.
    int32_t m_lRunPoints = 0;

private:
    DocumentContext m_context;
    CSettings m_settings;
    // The context's file system, with the data file held in memory while
    // its reader runs (mutable: holding a file changes no document state).
    mutable HeldFileSystem m_files;
};
