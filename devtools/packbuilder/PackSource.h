// A pack's own description file ("pack.txt" in the pack's source folder).
#pragma once

#include "SourceText.h"

#include <string>
#include <vector>

// identifier, name, description, image and order as "key: value" lines; "scripted: yes" marks a pack
// whose puzzle identifiers are fixed by tutorial scripts rather than taken from the pack's block of a
// thousand; "grade: N" is the hardest human grade (HumanGrade, 1 to 5) a puzzle of the pack may need.
struct PackSource {
    std::string path;
    int identifier = -1;
    std::string name;
    std::string description;
    std::string image;
    int order = 0;
    bool scripted = false;
    int grade = kDefaultGrade;
    int identifierLine = 0;
    int gradeLine = 0;

    // Without a "grade" line: trials, but no guessing.
    static constexpr int kDefaultGrade = 4;

    // False with one "file:line: reason" per fault appended to `errors`.
    static bool parse(const std::string& path, const std::vector<SourceLine>& lines, PackSource& out,
                      std::vector<std::string>& errors);
};
