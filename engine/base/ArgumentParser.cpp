// The one command-line option parser of the game and the tools.
#include "engine/base/ArgumentParser.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// "0.25", "4": a bound as a person writes it.
std::string shortNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

bool ArgumentParser::parse(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                           std::string& error) {
    _values.clear();
    _operands.clear();
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            _operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto option = std::find_if(specs.begin(), specs.end(), [&name](const OptionSpec& candidate) {
            return candidate.name == name || (!candidate.alias.empty() && candidate.alias == name) ||
                   (!candidate.formerName.empty() && candidate.formerName == name);
        });
        if (option == specs.end()) {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                error = option->name + " takes no value";
                return false;
            }
            _values[option->name] = "";
        } else if (equals != std::string::npos) {
            _values[option->name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            _values[option->name] = args[++i];
        } else {
            error = option->name + " needs a value";
            return false;
        }
    }
    return true;
}

std::string ArgumentParser::value(const std::string& name) const {
    const auto found = _values.find(name);
    return found == _values.end() ? std::string() : found->second;
}

bool ArgumentParser::intValue(const std::string& name, int& out, std::string& error, int min, int max) const {
    const std::string text = value(name);
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || parsed < min || parsed > max) {
        error = name + " needs a whole number";
        if (min > -2147483647 || max < 2147483647)
            error += " from " + std::to_string(min) + " to " + std::to_string(max);
        error += ", not \"" + text + "\"";
        return false;
    }
    out = static_cast<int>(parsed);
    return true;
}

bool ArgumentParser::unsignedValue(const std::string& name, std::uint64_t& out, std::string& error) const {
    const std::string text = value(name);
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0) {
        error = name + " needs a whole number of 0 or more, not \"" + text + "\"";
        return false;
    }
    out = parsed;
    return true;
}

bool ArgumentParser::numberValue(const std::string& name, double& out, std::string& error, double min,
                                 double max) const {
    const std::string text = value(name);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(parsed) || parsed < min ||
        parsed > max) {
        error = name + " needs a number from " + shortNumber(min) + " to " + shortNumber(max) + ", not \"" +
                text + "\"";
        return false;
    }
    out = parsed;
    return true;
}

bool ArgumentParser::secondsValue(const std::string& name, double& out, std::string& error) const {
    const std::string text = value(name);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(parsed) || parsed <= 0) {
        error = name + " needs a positive number of seconds, not \"" + text + "\"";
        return false;
    }
    out = parsed;
    return true;
}

std::string ArgumentParser::describe(const std::vector<OptionSpec>& specs) {
    std::vector<std::string> heads;
    std::size_t width = 0;
    for (const OptionSpec& option : specs) {
        std::string head = option.alias.empty() ? option.name : option.alias + ", " + option.name;
        if (option.takesValue)
            head += " " + (option.valueName.empty() ? std::string("VALUE") : option.valueName);
        width = std::max(width, head.size());
        heads.push_back(head);
    }
    std::string text;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        text += "  " + heads[i];
        if (!specs[i].help.empty())
            text += std::string(width - heads[i].size() + 2, ' ') + specs[i].help;
        text += "\n";
    }
    return text;
}

} // namespace engine
