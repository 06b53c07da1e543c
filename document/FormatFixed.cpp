#include "document/KelvorinDoc.h"
#include "document/NumberText.h"

// Retention times (3 decimals) and ion masses (2 decimals) as the readers
// show them. Values below 0.0001, zero and negative ones included, give the
// empty text: peaks without a time show nothing.
std::string CKelvorinDoc::FormatFixed(double value, int16_t decimals) {
    if (!(value >= 0.0001)) {
        return {};
    }
    return FixedPointText(Fcvt(value, decimals));
}
