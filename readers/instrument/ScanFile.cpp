#include "document/KelvorinDoc.h"

// Not yet written.
BOOL CKelvorinDoc::ReadScanFile() { return TRUE; }
void CKelvorinDoc::ReadScanIons() {}
