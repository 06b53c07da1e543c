#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::ReadRFileSet() {}
void CKelvorinDoc::ReadRPeaks(const std::string&) {}
