// The painting engine of zentrova-cli lives in a module of its own,
// zentrova-pictures.so, which links Qt; the program loads it only when it
// draws a PNG, SVG or PDF picture. Every other command starts without Qt, so
// it starts as fast as a small C program does.
//
// The module is looked for in fixed folders only: the program's own folder
// (the build tree) and the install's module folder, found from the
// program's own path and as configured. Never from an environment variable,
// the working directory or a relative path: a picture command run in a
// folder of downloaded files must not run code from there.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Picture.h"

// The module's file name, and the two functions it exports with C names.
inline constexpr char kPictureModuleFile[] = "zentrova-pictures.so";
// const char* zentrova_pictures_build(): the build the module is from, as
// PictureModuleBuild() gives it; a module of another build is not used,
// since the renderer's interface is C++ and may have changed.
inline constexpr char kPictureModuleBuildEntry[] = "zentrova_pictures_build";
// IPictureRenderer* zentrova_pictures_renderer(): the module's renderer,
// which lives as long as the process.
inline constexpr char kPictureModuleRendererEntry[] = "zentrova_pictures_renderer";

// The version and commit of this build ("1.5 (commit abc1234)").
const char* PictureModuleBuild();

// The folders the module is looked for in, in order.
std::vector<std::string> PictureModuleFolders();

// Loads the module from the first of `folders` that holds it and returns its
// renderer; null with the reason in *error when none holds it, or the one
// found cannot be loaded or is of another build. Folders that are not
// absolute paths are passed over.
IPictureRenderer* LoadPictureModule(const std::vector<std::string>& folders, std::string* error);

// The renderer that the program sets: it loads the module on the first
// picture and hands every picture to it; when the module cannot be loaded,
// each picture fails with the reason.
class PictureModuleRenderer : public IPictureRenderer {
public:
    explicit PictureModuleRenderer(std::vector<std::string> folders = {})
        : m_folders(std::move(folders)) {}
    std::optional<Bytes> Render(const PictureRequest& request, std::string* error) override;

private:
    std::vector<std::string> m_folders; // empty: PictureModuleFolders()
    bool m_tried = false;
    IPictureRenderer* m_module = nullptr;
    std::string m_failure;
};
