// Files the user exports (metafiles, slice files) are written whole through
// the file system, which writes a temporary beside the target and renames it
// over the target: a failed or interrupted write leaves the old file as it
// was and no half-written one in its place.
#pragma once

#include <string>

#include "platform/Files.h"
#include "platform/UserInterface.h"

// The message for a file that could not be written: its path and the
// system's reason.
std::string CannotWriteMessage(const std::string& path, const std::string& reason);

// Writes bytes to path; on failure shows CannotWriteMessage (caption
// "Error", stop icon) through ui and returns false.
bool WriteExportFile(IFileSystem& files, IUserInterface* ui, const std::string& path,
                     const Bytes& bytes);
