// zentrova-pictures.so: the Qt painting engine of zentrova-cli, which the
// program loads only when it draws a PNG, SVG or PDF picture (see
// tools/cli/PictureModule.h). Only the two functions below are exported.
#include "ZentrovaVersion.h"
#include "platform/qt/QtPictureRenderer.h"
#include "tools/cli/PictureModule.h"

#define ZENTROVA_PICTURES_EXPORT extern "C" __attribute__((visibility("default")))

ZENTROVA_PICTURES_EXPORT const char* zentrova_pictures_build() {
    // The same text as the program's PictureModuleBuild(), from the same
    // version header.
    return ZENTROVA_VERSION " (commit " ZENTROVA_COMMIT ")";
}

ZENTROVA_PICTURES_EXPORT IPictureRenderer* zentrova_pictures_renderer() {
    // The program has no Qt application: the renderer starts the offscreen
    // one on its first picture.
    return &QtPictureRenderer::Headless();
}
