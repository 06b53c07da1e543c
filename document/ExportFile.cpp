/*
 * Writes an exported file in one call and turns a failed write into a message and a false result.
 */
#include "document/ExportFile.h"

std::string CannotWriteMessage(const std::string& path, const std::string& reason) {
    std::string text = "Cannot write the file " + path;
    text += reason.empty() ? "." : ": " + reason + ".";
    return text;
}

bool WriteExportFile(IFileSystem& files, IUserInterface* ui, const std::string& path,
                     const Bytes& bytes) {
    if (files.WriteFile(path, bytes)) {
        return true;
    }
    // Without a user interface, the false result alone reports the failure.
    if (ui) {
        ui->MessageBox(CannotWriteMessage(path, files.LastWriteError()), "Error", MB_ICONSTOP);
    }
    return false;
}
