// Save Metafile and Copy for any view: each view hands over its picture (its
// placeable header, its mapping and its export drawing, see
// platform/wmf/PlaceableMetafile.h) and these do the rest.
#pragma once

#include <optional>
#include <string>

#include "platform/Framework.h"
#include "platform/wmf/PlaceableMetafile.h"

// m_bExporting of a view is set only while its plot is drawn into a
// metafile picture, and cleared however the drawing ends.
class ExportingScope {
public:
    explicit ExportingScope(BOOL& flag) : m_flag(flag) { m_flag = 1; }
    ~ExportingScope() { m_flag = 0; }
    ExportingScope(const ExportingScope&) = delete;
    ExportingScope& operator=(const ExportingScope&) = delete;

private:
    BOOL& m_flag;
};

inline constexpr const char* kMetafileFilter =
    "Windows MetaFiles(*.wmf) |*.wmf| All Files (*.*) | *.* ||";

// The clipboard picture's suggested size: 120 mm x 90 mm.
constexpr int kClipboardWidthHundredthsMm = 12000;
constexpr int kClipboardHeightHundredthsMm = 9000;

// Records the picture and writes the placeable metafile to the path chosen,
// with ".wmf" appended when its file name has no point. Returns the path
// written, or nullopt after telling the user why it could not be written.
std::optional<std::string> WriteMetafile(IFileSystem& files, IUserInterface* ui,
                                         const std::string& chosenPath,
                                         const MetafilePicture& picture);

// Save Metafile: the save dialog, then WriteMetafile. Cancel writes nothing.
std::optional<std::string> SaveMetafileAs(IPlatform* platform, IFileSystem& files,
                                          const MetafilePicture& picture);

// Copy: the picture on the clipboard as a placeable metafile, with the same
// drawing in other formats where the platform paints them. False when the
// clipboard was not set.
bool CopyPicture(IPlatform* platform, const MetafilePicture& picture);
