#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::ReadAiaMassSpec() {}
void CKelvorinDoc::BuildAiaIonTable() {}
