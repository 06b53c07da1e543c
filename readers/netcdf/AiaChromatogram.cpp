#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::ReadAiaChromatogram() {}
