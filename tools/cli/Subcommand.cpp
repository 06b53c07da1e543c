/*
 * Sorts a subcommand's arguments into options and positional names by a table of known options,
 * and tells whether they ask for help. ParseOptions stops at the first bad argument after writing
 * one line to err, so a caller that gets nullopt has nothing to add. Both functions take "--" as
 * the end of the options.
 */
#include "tools/cli/Subcommand.h"

std::optional<ParsedArgs> ParseOptions(const std::string& command,
                                       const std::vector<std::string>& args,
                                       const std::vector<OptionDef>& known, std::ostream& err) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg); // "-" alone is a name too
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto eq = arg.find('=');
        // Without a '=' eq is npos and substr returns the whole argument; "--time=1:2" gives
        // "--time".
        const std::string name = arg.substr(0, eq);
        const OptionDef* def = nullptr;
        for (const OptionDef& d : known) {
            if (name == d.name) {
                def = &d;
            }
        }
        if (!def) {
            err << "zentrova-cli " << command << ": unknown option '" << name
                << "' (see zentrova-cli " << command << " --help)\n";
            return std::nullopt;
        }
        if (!def->takesValue) {
            if (eq != std::string::npos) {
                err << "zentrova-cli " << command << ": option '" << name << "' takes no value\n";
                return std::nullopt;
            }
            parsed.options[name] = "";
            continue;
        }
        if (eq != std::string::npos) {
            // Only the first '=' splits, so a value may contain more of them. A repeated option
            // keeps its last value.
            parsed.options[name] = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken even if it starts with a dash, so "--first -5" works; ++i
            // keeps it from being read again as an option.
            parsed.options[name] = args[++i];
        } else {
            err << "zentrova-cli " << command << ": option '" << name << "' needs a value\n";
            return std::nullopt;
        }
    }
    return parsed;
}

bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            return false;
        }
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}
