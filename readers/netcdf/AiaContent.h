// Which AIA reader a netCDF file belongs to, by the variables it holds.
//
// The open sequence's first rule looks at one byte of the record count,
// which tells the two kinds apart only when the record dimension is in use:
// an MS file whose points lie on a fixed dimension (record count 0) looks
// like a chromatogram by that rule. The variables say what the file is.
#pragma once

#include <string>

#include "platform/Files.h"
#include "readers/netcdf/NetcdfClassic.h"

namespace aia {

enum class Content {
    Neither,      // the variables do not say (or the header could not be read)
    MassSpec,     // scan_index with mass_values or intensity_values, or
                  // total_intensity with scan_acquisition_time
    Chromatogram, // ordinate_values
};

Content ContentOf(const netcdf::NcHeader& header);
// The header of file, read from its start; Neither when it cannot be read.
Content ContentOfFile(CFile& file);

// A netCDF-4 file is an HDF5 file: its signature at offset 0 (or after a
// user block of 512, 1024, 2048, ... bytes).
bool IsHdf5(const Bytes& data);
inline const char* const kNetcdf4Message =
    "This is a netCDF-4 (HDF5) file, which this viewer does not read. Convert it to the "
    "classic netCDF format first, for example with: nccopy -k classic IN.cdf OUT.cdf";

} // namespace aia
