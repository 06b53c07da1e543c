#include "tools/cli/PictureModule.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "ZentrovaVersion.h"

// Set by tools/CMakeLists.txt: the module folder of the install as
// configured, and the same folder relative to the install's bin folder.
#if !defined(ZENTROVA_PICTURES_DIR) || !defined(ZENTROVA_PICTURES_FROM_BINDIR)
#error "the build names the picture module's folders"
#endif

namespace {

// The folder of the running program, from the kernel's own record of it
// (symbolic links resolved); empty if it cannot be read.
std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size() || path[0] != '/') {
        return {};
    }
    path.resize(static_cast<size_t>(n));
    return std::filesystem::path(path).parent_path().string();
}

// dlsym's object pointer as the function it names.
template <typename Function> Function EntryPoint(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    Function f = nullptr;
    static_assert(sizeof(f) == sizeof(symbol));
    std::memcpy(&f, &symbol, sizeof(f));
    return f;
}

} // namespace

const char* PictureModuleBuild() {
    return ZENTROVA_VERSION " (commit " ZENTROVA_COMMIT ")";
}

std::vector<std::string> PictureModuleFolders() {
    std::vector<std::string> folders;
    const auto add = [&folders](const std::filesystem::path& folder) {
        const std::string normal = folder.lexically_normal().string();
        for (const std::string& f : folders) {
            if (f == normal) {
                return;
            }
        }
        folders.push_back(normal);
    };
    if (const std::string exe = ExecutableFolder(); !exe.empty()) {
        // A build tree keeps the module beside the program; an install that
        // was moved as a whole (a prefix chosen at install time) keeps it
        // where it lies from the program's bin folder.
        add(exe);
        add(std::filesystem::path(exe) / ZENTROVA_PICTURES_FROM_BINDIR);
    }
    add(ZENTROVA_PICTURES_DIR);
    return folders;
}

IPictureRenderer* LoadPictureModule(const std::vector<std::string>& folders, std::string* error) {
    const auto fail = [error](std::string why) -> IPictureRenderer* {
        if (error) {
            *error = std::move(why);
        }
        return nullptr;
    };
    std::string looked;
    for (const std::string& folder : folders) {
        if (folder.empty() || folder[0] != '/') {
            continue;
        }
        const std::string path = folder + "/" + kPictureModuleFile;
        looked += (looked.empty() ? "" : ", ") + folder;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            continue;
        }
        // The first module found is the one: a broken or foreign module is
        // reported, not passed over for another. A module that was opened is
        // never closed, whatever it turned out to be: Qt's libraries, once
        // loaded, are not made to unload.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            return fail("the picture module " + path +
                        " could not be loaded: " + (why ? why : "no reason given"));
        }
        const auto build = EntryPoint<const char* (*)()>(handle, kPictureModuleBuildEntry);
        const auto renderer =
            EntryPoint<IPictureRenderer* (*)()>(handle, kPictureModuleRendererEntry);
        if (!build || !renderer) {
            return fail(path + " is not a picture module of zentrova-cli");
        }
        const char* built = build();
        if (!built || std::strcmp(built, PictureModuleBuild()) != 0) {
            return fail("the picture module " + path + " is from Zentrova " +
                        (built ? built : "(unknown)") + ", not from this build, " +
                        PictureModuleBuild());
        }
        IPictureRenderer* r = renderer();
        if (!r) {
            return fail("the picture module " + path + " has no renderer");
        }
        return r;
    }
    return fail(std::string("the picture module ") + kPictureModuleFile +
                " is not installed (looked in " + (looked.empty() ? "no folder" : looked) + ")");
}

std::optional<Bytes> PictureModuleRenderer::Render(const PictureRequest& request,
                                                   std::string* error) {
    if (!m_tried) {
        m_tried = true;
        m_module =
            LoadPictureModule(m_folders.empty() ? PictureModuleFolders() : m_folders, &m_failure);
    }
    if (!m_module) {
        if (error) {
            *error = m_failure;
        }
        return std::nullopt;
    }
    return m_module->Render(request, error);
}
