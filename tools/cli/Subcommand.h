// What every subcommand of zentrova-cli provides, and the option parsing they
// share.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Exit statuses. A file that fails to load still gets its report (with the
// load result and the messages shown); its messages are written to the
// standard error as well, and the status says that it did not load.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the report could not be written
constexpr int kExitUsage = 2;   // unknown option, missing or extra argument
// The report was written, and the data file did not load, or loaded with an
// error or a warning (read only in part, damaged); its messages also go to the
// standard error.
constexpr int kExitNotLoaded = 3;

struct Subcommand {
    const char* name;
    const char* summary; // one line for the tool's --help
    const char* help;    // the text of `zentrova-cli NAME --help`
    // Runs with the arguments after the subcommand's name; --help has been
    // handled already. Errors go to err; returns an exit status.
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Options of one subcommand: "--name" flags and "--name VALUE" (or
// "--name=VALUE") options; everything else is a positional argument, and
// everything after "--" too. Unknown options are refused.
struct OptionDef {
    const char* name; // with its dashes, "--dump"
    bool takesValue;
};

struct ParsedArgs {
    std::map<std::string, std::string> options; // flags map to ""
    std::vector<std::string> positional;
    bool Has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> Get(const std::string& name) const {
        auto it = options.find(name);
        return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Parses args by the known options; nullopt after writing "zentrova-cli COMMAND: ..." to err.
std::optional<ParsedArgs> ParseOptions(const std::string& command,
                                       const std::vector<std::string>& args,
                                       const std::vector<OptionDef>& known, std::ostream& err);

// True when args ask for help ("--help" or "-h" before any "--").
bool WantsHelp(const std::vector<std::string>& args);
