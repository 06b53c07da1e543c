#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::ReadFixedHeaderFile() {}
void CKelvorinDoc::ReadAppendedPeaks() {}
