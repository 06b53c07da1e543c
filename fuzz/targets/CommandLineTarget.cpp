// The command lines of both programs: the viewer's "-i", "-u" and "-f"
// options over the arguments joined by blanks (and over a forwarded line,
// where only blanks tell where arguments start), the ion mass that a new
// document takes from the "-i" text, and the tool's option parser.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ZentrovaApp.h"
#include "document/KelvorinDoc.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/RecordingUserInterface.h"
#include "tools/cli/Subcommand.h"

namespace fuzz {

void RunCommandLine(const uint8_t* data, size_t size) {
    // The arguments, separated by zero bytes as in argv.
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }

    CZentrovaApp app;
    app.m_locations = {"/config/zentrova.ini", "/users"};
    app.SetCommandLine(args);
    const std::string file = app.ParseOwnCommandLine();
    (void)file;

    CZentrovaApp forwarded;
    forwarded.m_locations = app.m_locations;
    (void)forwarded.ParseCommandLine(app.m_strCommandLine);

    MemoryFileSystem files;
    RecordingUserInterface ui;
    DocumentContext context;
    context.settings =
        CSettings(&files, app.m_locations.profilePath, app.m_strUserName, app.m_strIniPath);
    context.ionArg = app.m_strIonArg;
    context.files = &files;
    context.ui = &ui;
    { CKelvorinDoc doc(context); }

    std::ostringstream err;
    (void)WantsHelp(args);
    (void)ParseOptions(
        "info", args,
        {{"--dump", false}, {"--ions", false}, {"--user", true}, {"--ion-mass", true}}, err);
}

} // namespace fuzz
