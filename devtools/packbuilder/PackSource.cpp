// Parsing a pack description file.
#include "PackSource.h"

#include "tools/HumanSolver.h"

#include <map>

bool PackSource::parse(const std::string& path, const std::vector<SourceLine>& lines, PackSource& out,
                       std::vector<std::string>& errors) {
    out = PackSource();
    out.path = path;
    const size_t errorsBefore = errors.size();
    std::map<std::string, int> seen;
    for (const SourceLine& line : lines) {
        const std::string text = trimmed(line.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::string key;
        std::string value;
        if (!splitKeyValue(text, key, value)) {
            errors.push_back(sourceError(path, line.number, "expected \"key: value\""));
            continue;
        }
        if (seen.count(key)) {
            errors.push_back(sourceError(path, line.number, "\"" + key + "\" is given twice"));
            continue;
        }
        seen[key] = line.number;
        bool ok = true;
        if (key == "identifier") {
            ok = parseInteger(value, out.identifier) && out.identifier >= 0;
            out.identifierLine = line.number;
        } else if (key == "name") {
            out.name = value;
            ok = !value.empty();
        } else if (key == "description") {
            out.description = value;
        } else if (key == "image") {
            out.image = value;
        } else if (key == "order") {
            ok = parseInteger(value, out.order);
        } else if (key == "grade") {
            ok = parseInteger(value, out.grade) && out.grade >= HumanGrade::kLineLogic &&
                 out.grade <= HumanGrade::kHardest;
            out.gradeLine = line.number;
        } else if (key == "scripted") {
            ok = value == "yes" || value == "no";
            out.scripted = value == "yes";
        } else {
            errors.push_back(sourceError(path, line.number, "unknown key \"" + key + "\""));
            continue;
        }
        if (!ok) {
            errors.push_back(
                sourceError(path, line.number, "\"" + key + "\" has a bad value \"" + value + "\""));
        }
    }
    for (const char* key : {"identifier", "name", "order"}) {
        if (!seen.count(key)) {
            errors.push_back(sourceError(path, 1, std::string("\"") + key + "\" is missing"));
        }
    }
    return errors.size() == errorsBefore;
}
