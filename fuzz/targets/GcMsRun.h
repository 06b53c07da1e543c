// A GC/MS run of a file set (FuzzInput.h), opened as the command-line tool
// opens it, for the harnesses of the mass spectrum: the head's name byte
// chooses a scan file or an AIA file, and its zoom bytes the scans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/targets/FuzzInput.h"
#include "tools/cli/DocumentSession.h"

namespace fuzz {

struct OpenedGcMsRun {
    FileSetInput input;
    MemoryFileSystem files;
    std::unique_ptr<DocumentSession> session; // the data file opened in it
};

// The run of the input; null when no session can be made.
std::unique_ptr<OpenedGcMsRun> OpenGcMsRun(const uint8_t* data, size_t size);

// A scan number from the edges of what the spectrum takes (choice picks
// one of eight): the first scans, 0, the last scan, the one after it, the
// largest number, 100.
int32_t ScanFromTable(const CKelvorinDoc& doc, unsigned choice);

} // namespace fuzz
