// The settings file reader and writer on a file of any content: a document
// reads every display option from it, as a new window does; then one value
// is written and must read back as written, with every other section of the
// file still there to be read.
#include <cstdlib>
#include <string>

#include "document/KelvorinDoc.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/RecordingUserInterface.h"

namespace fuzz {

namespace {

// A broken promise of the settings code: an abort, which the fuzzer reports.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

void RunSettingsFile(const uint8_t* data, size_t size) {
    // The first byte chooses the file: the application profile (profile
    // integers) or a user's private file (texts such as "255.").
    const bool privateFile = size > 0 && (data[0] & 1) != 0;
    const Bytes file(data + (size > 0 ? 1 : 0), data + size);
    const std::string profile = "/config/zentrova.ini";
    const std::string userFile = "/users/ANNA/zentrova.ini";

    MemoryFileSystem files;
    files.Add(privateFile ? userFile : profile, file);
    RecordingUserInterface ui;
    DocumentContext context;
    context.settings =
        CSettings(&files, profile, privateFile ? "ANNA" : "", privateFile ? userFile : "");
    context.files = &files;
    context.ui = &ui;
    { CKelvorinDoc doc(context); }

    const std::string& path = context.settings.File();
    const auto before = ini::ReadValue(files, path, "Recent File List", "File1");
    Require(context.settings.WriteNumber("Display", "Scale", 7));
    Require(context.settings.ReadInt("Display", "Scale", -1) == 7);
    // Writing one key leaves the others as they were.
    Require(ini::ReadValue(files, path, "Recent File List", "File1") == before);
}

} // namespace fuzz
