// Shared objects in the place of the picture module, for the loader's
// refusals: one of another build (ZENTROVA_STAND_IN_FOREIGN), one without
// the entry points (ZENTROVA_STAND_IN_NO_ENTRIES).
class IPictureRenderer;

#define ZENTROVA_STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(ZENTROVA_STAND_IN_NO_ENTRIES)
ZENTROVA_STAND_IN_EXPORT int zentrova_stand_in() {
    return 0;
}
#elif defined(ZENTROVA_STAND_IN_FOREIGN)
ZENTROVA_STAND_IN_EXPORT const char* zentrova_pictures_build() {
    return "0.1 (commit 0000000)";
}

// Never called: a module of another build is refused before.
ZENTROVA_STAND_IN_EXPORT IPictureRenderer* zentrova_pictures_renderer() {
    __builtin_trap();
}
#endif
