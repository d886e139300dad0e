// The one command-line option parser of the game and the tools: "--name value", "--name=value", "--".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One option a program takes. `valueName` and `help` only feed the help text.
struct OptionSpec {
    std::string name;            // "--timeout"
    bool takesValue = false;     // "--timeout 5" or "--timeout=5"
    std::string alias = {};      // "-t", or empty
    std::string valueName = {};  // "SECONDS" in the help text
    std::string help = {};       // one line for the help text
    std::string formerName = {}; // an older spelling still taken ("--out" for "--output"), not shown
};

// Options and operands of one command line. Operands are the arguments that are not options: anything
// after "--", a lone "-" (standard input) and every argument that does not begin with "-". An option
// given twice keeps its last value.
class ArgumentParser {
public:
    // False with `error` set for an unknown option, a missing value or a value given to a flag.
    bool parse(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
               std::string& error);

    bool has(const std::string& name) const { return _values.count(name) > 0; }
    std::string value(const std::string& name) const;
    const std::vector<std::string>& operands() const { return _operands; }

    // The option's value read as a number. Each is false with `error` ("--name needs ..., not "x"")
    // when the text is not a number of that kind or lies outside [min, max].
    bool intValue(const std::string& name, int& out, std::string& error, int min = -2147483647,
                  int max = 2147483647) const;
    bool unsignedValue(const std::string& name, std::uint64_t& out, std::string& error) const;
    bool numberValue(const std::string& name, double& out, std::string& error, double min, double max) const;
    // A positive, finite number of seconds.
    bool secondsValue(const std::string& name, double& out, std::string& error) const;

    // The options as help lines: "  --name VALUE   help", aligned, one an option, in the given order.
    static std::string describe(const std::vector<OptionSpec>& specs);

private:
    std::map<std::string, std::string> _values;
    std::vector<std::string> _operands;
};

} // namespace engine
