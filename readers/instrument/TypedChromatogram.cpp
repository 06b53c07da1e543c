#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::ReadType8File() {}
void CKelvorinDoc::ReadType81File() {}
BOOL CKelvorinDoc::ReadPeakFile() { return FALSE; }
