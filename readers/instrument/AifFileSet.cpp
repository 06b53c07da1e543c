#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::ReadAifFileSet() {}
void CKelvorinDoc::ReadAifPeaks(const std::string&) {}
