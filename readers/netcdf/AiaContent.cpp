/*
 * Sorts a netCDF file into mass-spectrometry or chromatogram data by the variables its header
 * declares, and separately recognises an HDF5 file by comparing raw bytes at a few offsets.
 */
#include "readers/netcdf/AiaContent.h"

#include <cstring>

namespace aia {

Content ContentOf(const netcdf::NcHeader& header) {
    const auto has = [&header](const char* name) { return header.FindVariable(name) != nullptr; };
    // Tested before ordinate_values, so a file that holds both kinds of variables counts as
    // MassSpec.
    if ((has("scan_index") && (has("mass_values") || has("intensity_values"))) ||
        (has("total_intensity") && has("scan_acquisition_time"))) {
        return Content::MassSpec;
    }
    if (has("ordinate_values")) {
        return Content::Chromatogram;
    }
    return Content::Neither;
}

Content ContentOfFile(CFile& file) {
    const netcdf::NcReadResult result = netcdf::ReadNcHeader(file);
    // Rewinds after a failed read too, so the caller gets the file back at its start.
    file.Seek(0);
    return result.status == netcdf::NcStatus::Ok ? ContentOf(result.header) : Content::Neither;
}

bool IsHdf5(const Bytes& data) {
    static const uint8_t kSignature[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1A, '\n'};
    // The user block before the signature is 0 or a power of two from 512;
    // a few sizes cover every writer seen.
    for (size_t offset = 0; offset <= (size_t{1} << 20); offset = offset ? offset * 2 : 512) {
        // Offsets only grow, so once the signature no longer fits, no later one can match.
        if (offset + sizeof kSignature > data.size()) {
            return false;
        }
        if (std::memcmp(data.data() + offset, kSignature, sizeof kSignature) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace aia
