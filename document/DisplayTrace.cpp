#include "document/KelvorinDoc.h"

// Not yet written.
void CKelvorinDoc::PrepareDisplayTrace() {}
double CKelvorinDoc::BucketMax(int32_t, int32_t) const { return 0.0; }
