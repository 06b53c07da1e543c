// zentrova-cli: the viewer's document code without a window, for looking at
// data files from a terminal or a script.
#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "ZentrovaVersion.h"
#include "tools/cli/HeadlessView.h"
#include "tools/cli/Subcommand.h"
#ifdef ZENTROVA_CLI_PICTURES
#include "tools/cli/PictureModule.h"
#endif

// The subcommands, one line each, in the order --help lists them: X(Info)
// stands for `const Subcommand& InfoCommand()`, defined in InfoCommand.cpp.
#define ZENTROVA_CLI_SUBCOMMANDS(X)                                                                \
    X(Info)                                                                                        \
    X(Trace)                                                                                       \
    X(Ions)                                                                                        \
    X(Xic)                                                                                         \
    X(Spectrum)                                                                                    \
    X(Integrate)                                                                                   \
    X(Render)                                                                                      \
    X(Slice)                                                                                       \
    X(Explain)                                                                                     \
    /* end of the list */

#define ZENTROVA_DECLARE(Name) const Subcommand& Name##Command();
// Expanded here at global scope, outside the unnamed namespace below, so that each declaration
// names the externally linked function its own source file defines. Inside that namespace they
// would declare separate internal functions with no definition.
ZENTROVA_CLI_SUBCOMMANDS(ZENTROVA_DECLARE)
#undef ZENTROVA_DECLARE

namespace {

using CommandFactory = const Subcommand& (*)();

#define ZENTROVA_ENTRY(Name) &Name##Command,
// Holds the factories' addresses in list order, so one X(...) line in the list feeds the
// declarations, this table, the usage text and the dispatch in main. The comma left after the last
// entry is valid in a braced initializer.
constexpr CommandFactory kSubcommands[] = {ZENTROVA_CLI_SUBCOMMANDS(ZENTROVA_ENTRY)};
#undef ZENTROVA_ENTRY

void WriteUsage(std::ostream& out) {
    out << "usage: zentrova-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
           "       zentrova-cli COMMAND --help\n"
           "\n"
           "Loads GC and GC/MS data files with the viewer's own readers, without a\n"
           "window, and reports what they hold.\n"
           "\n"
           "Commands:\n";
    for (CommandFactory factory : kSubcommands) {
        const Subcommand& c = factory();
        std::string name = c.name;
        // Pads names to a column of 12 but leaves at least two spaces before the summary: 9
        // letters give max(11, 12) = 12, while 11 letters give 13 and push that one summary to the
        // right.
        name.resize(std::max<size_t>(name.size() + 2, 12), ' ');
        out << "  " << name << c.summary << "\n";
    }
    out << "\n"
           "Options:\n"
           "  -h, --help  show this text\n"
           "  --version   show the version and the commit of the build\n"
           "\n"
           "Exit status: 0 when the command did its work; 3 when it reported a data\n"
           "file that did not load, or loaded with an error or a warning (with its\n"
           "result and messages; the messages also go to the standard error); 1 when\n"
           "it could not do its work (for example,\n"
           "its output could not be written); 2 for a usage error. Errors are written\n"
           "to the standard error.\n";
}

} // namespace

int main(int argc, char** argv) {
#ifdef ZENTROVA_CLI_PICTURES
    // PNG, SVG and PDF need a painting engine: Qt's, in a module of its own
    // that is loaded only when one of them is drawn, so that no other
    // command waits for Qt's libraries to load.
    static PictureModuleRenderer pictures;
    // Has to come before the dispatch below, so that the renderer is in place when a command runs.
    // Being static, the object outlives main's locals and the pointer stays valid until program
    // exit.
    SetPictureRenderer(&pictures);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    // With no command the usage text goes to the standard error, so a script that captures the
    // output gets nothing there, and the status is that of a usage error.
    if (args.empty()) {
        WriteUsage(std::cerr);
        return kExitUsage;
    }
    const std::string command = args.front();
    // Only the first argument is tested here; a help option after a command name is handled in the
    // loop below.
    if (command == "--help" || command == "-h") {
        WriteUsage(std::cout);
        return kExitOk;
    }
    if (command == "--version") {
        std::cout << "zentrova-cli " ZENTROVA_VERSION " (commit " ZENTROVA_COMMIT ")\n";
        // Flushing first forces the buffered text out, so a failed write, such as to a full disk,
        // shows in the stream's state and becomes a failure status.
        return std::cout.flush() ? kExitOk : kExitFailure;
    }
    for (CommandFactory factory : kSubcommands) {
        const Subcommand& c = factory();
        if (command != c.name) {
            continue;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Tested before run, so help is shown even when the other arguments would be rejected.
        if (WantsHelp(rest)) {
            std::cout << c.help;
            return std::cout.flush() ? kExitOk : kExitFailure;
        }
        try {
            // The command's own result becomes the exit status of the process.
            return c.run(rest, std::cout, std::cerr);
        } catch (const std::exception& e) {
            std::cerr << "zentrova-cli " << command << ": " << e.what() << "\n";
            return kExitFailure;
        }
    }
    // An empty argument, as from a quoted but unset shell variable, is reported as an unknown
    // command.
    if (!command.empty() && command[0] == '-') {
        std::cerr << "zentrova-cli: unknown option '" << command << "' (see zentrova-cli --help)\n";
    } else {
        std::cerr << "zentrova-cli: unknown command '" << command
                  << "' (see zentrova-cli --help)\n";
    }
    return kExitUsage;
}
