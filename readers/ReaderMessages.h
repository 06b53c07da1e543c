// The words every reader uses when a file holds more than the viewer's
// tables take, or gives no time axis for its points: one text each, so that
// every format says the same thing the same way (exclamation icon, the
// application's name as the caption).
#pragma once

#include <cstdint>
#include <string>

#include "document/KelvorinDoc.h"

namespace readermsg {

inline std::string PeakLimitText() {
    return "The peak table holds at most " + std::to_string(CKelvorinDoc::kMaxPeaks) +
           " peaks; the peaks after them are not shown.";
}

// capacity: the points the run's signal (or time) array takes.
inline std::string SignalLimitText(int64_t capacity) {
    return "This file holds more points than the signal array takes (" + std::to_string(capacity) +
           "); the points after them are not shown.";
}

// quantity: what the file should have given, such as "sampling interval",
// "sampling rate" or "run time".
inline std::string NoTimeAxisText(const std::string& quantity) {
    return "This file gives no usable " + quantity +
           "; its points cannot be placed in time and are not shown.";
}

// what: the part of the file that is missing or incomplete, such as "its
// 1024-byte header is cut short" or "12 of 40 points were read".
inline std::string EndsEarlyText(const std::string& what) {
    return "This file ends early: " + what + "; only what it holds is shown.";
}

// A companion file (what: such as "header file"; file: its name, such as
// "RUN7.i11") shorter than the part of it that the run cannot be read without.
inline std::string CompanionCutShortText(const std::string& what, const std::string& file,
                                         int64_t held, int64_t needed) {
    return "This run's " + what + " " + file + " ends early: it holds " + std::to_string(held) +
           " of its " + std::to_string(needed) +
           " bytes; without them nothing of the run can be shown.";
}

inline std::string PointsReadText(int64_t read, int64_t claimed) {
    return std::to_string(read) + " of the " + std::to_string(claimed) +
           " points its header counts were read";
}

inline std::string IonLimitText() {
    return "This run has more ions than the ion table holds; the first " +
           std::to_string(CKelvorinDoc::kMaxIons) + " ions are kept and the others are left out.";
}

// Once per document, however often its ion table is built.
inline void ReportIonLimit(CKelvorinDoc& doc) {
    if (!doc.m_bIonLimitReported) {
        doc.m_bIonLimitReported = 1;
        doc.MessageBox(IonLimitText(), kAppName, MB_ICONEXCLAMATION);
    }
}

inline void ReportPeakLimit(const CKelvorinDoc& doc) {
    doc.MessageBox(PeakLimitText(), kAppName, MB_ICONEXCLAMATION);
}

inline void ReportSignalLimit(const CKelvorinDoc& doc, int64_t capacity) {
    doc.MessageBox(SignalLimitText(capacity), kAppName, MB_ICONEXCLAMATION);
}

inline void ReportEndsEarly(const CKelvorinDoc& doc, const std::string& what) {
    doc.MessageBox(EndsEarlyText(what), kAppName, MB_ICONEXCLAMATION);
}

inline void ReportCompanionCutShort(const CKelvorinDoc& doc, const std::string& what,
                                    const std::string& file, int64_t held, int64_t needed) {
    doc.MessageBox(CompanionCutShortText(what, file, held, needed), kAppName, MB_ICONEXCLAMATION);
}

inline void ReportNoTimeAxis(const CKelvorinDoc& doc, const std::string& quantity) {
    doc.MessageBox(NoTimeAxisText(quantity), kAppName, MB_ICONEXCLAMATION);
}

} // namespace readermsg
