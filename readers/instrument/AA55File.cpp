#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::ReadAA55File() {}
BOOL CKelvorinDoc::ReadResultFile() { return FALSE; }
