#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::Read9998File() {}
