// The document as loaded, as one JSON object: what `info --dump` prints.
#pragma once

#include <ostream>

#include "tools/cli/DocumentSession.h"
#include "tools/cli/Json.h"

struct DumpOptions {
    // Also the ion table and every ion's chromatogram (after the pending ion
    // data has been read; see DocumentSession::ReadPendingIons).
    bool ions = false;
    // The name of the ion reader that ran for this dump, or "" (written as null).
    std::string ionReader;
};

// The members of the document under their own names: every scalar, the
// information texts, the signal and scan times (elements 0 .. m_lPoints), and
// the peak tables (elements 0 .. max(m_nPeaks, m_nNamedPeaks), one past the
// counts because the display reads that entry), each bounded by the table's
// size. With options.ions also m_pfIonMass and m_pstrIonLabel (elements
// 1 .. m_nIons) and, per ion, the chromatogram decoded to whole abundances.
void WriteDocumentMembers(json::Writer& out, const CKelvorinDoc& doc, const DumpOptions& options);

// The whole report: path, result, reader, messages, main-frame requests and
// the document.
void WriteSessionDump(std::ostream& out, const DocumentSession& session,
                      const DumpOptions& options);
