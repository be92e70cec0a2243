/*
 * Loads the setup file into the options and merges its parameters under those already given, so it
 * must run after the options are read.
 */
#include "app/setup_option.h"

#include "rules/echoed_text.h"
#include "setup/setup_file.h"

std::optional<std::string> ReadSetupOption(CommandLineOptions& o) {
    if (!o.setupFile) return std::nullopt;
    const std::string& name = *o.setupFile;
    SetupReading reading = ReadSetupFile(name == "-" ? "/dev/stdin" : name);
    // Returning before any assignment leaves o as it was when the file is refused.
    if (!reading.setup) return "--setup: " + Quoted(name) + ": " + reading.problem;
    o.setup = std::move(reading.setup);
    // The setup's parameters first, so that a --param of the same name overrides its value.
    ParameterSet parameters = o.setup->parameters;
    // With a=1, b=2 in the setup and --param a=5, the result is a=5, b=2.
    for (const ParameterValue& given : o.parameters.Values())
        parameters.Set(given.name, given.value);
    o.parameters = std::move(parameters);
    for (const std::string& note : reading.notes) {
        o.setupNotes.push_back(Quoted(name) + ": " + note);
    }
    return std::nullopt;
}
