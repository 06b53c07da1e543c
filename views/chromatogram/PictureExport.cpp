/*
 * Records a view's picture as placeable metafile bytes and delivers them to a file or to the
 * clipboard. Saving goes from the dialog through WriteMetafile, while copying records the bytes
 * itself and needs no path.
 */
#include "views/chromatogram/PictureExport.h"

#include "document/ExportFile.h"

std::optional<std::string> WriteMetafile(IFileSystem& files, IUserInterface* ui,
                                         const std::string& chosenPath,
                                         const MetafilePicture& picture) {
    CWaitCursor wait(ui);
    // Recording comes before writing, so a drawing that throws never reaches the file.
    const Bytes bytes = RecordPlaceableMetafile(picture);
    const std::string path = paths::WithExtensionIfNone(chosenPath, ".wmf");
    if (!WriteExportFile(files, ui, path, bytes)) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> SaveMetafileAs(IPlatform* platform, IFileSystem& files,
                                          const MetafilePicture& picture) {
    if (!platform) {
        return std::nullopt;
    }
    const std::optional<std::string> chosen = platform->GetSaveFileName(kMetafileFilter, "");
    if (!chosen) {
        return std::nullopt;
    }
    return WriteMetafile(files, platform, *chosen, picture);
}

bool CopyPicture(IPlatform* platform, const MetafilePicture& picture) {
    if (!platform) {
        return false;
    }
    CWaitCursor wait(platform);
    ClipboardPicture clip;
    clip.metafile = RecordPlaceableMetafile(picture);
    // The draw function made by CKelvorinView::ExportPicture captures the view's pointer, so it
    // may run only while that view exists.
    clip.picture = picture;
    clip.widthHundredthsMm = kClipboardWidthHundredthsMm;
    clip.heightHundredthsMm = kClipboardHeightHundredthsMm;
    return platform->SetClipboardPicture(clip);
}
