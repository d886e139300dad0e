// PackTable: per-pack figures gathered from the builder's reports, and the README splice.
#include "PackTable.h"

#include <algorithm>
#include <map>
#include <set>

std::string PackTable::markdown(const PackBuilder& builder) {
    std::map<int, const PackBuilder::PuzzleReport*> reports;
    for (const PackBuilder::PuzzleReport& report : builder.reports()) {
        reports[report.identifier] = &report;
    }
    std::vector<const PuzzlePack*> packs;
    for (const PuzzlePack& pack : builder.packs()) {
        packs.push_back(&pack);
    }
    std::stable_sort(packs.begin(), packs.end(),
                     [](const PuzzlePack* a, const PuzzlePack* b) { return a->order < b->order; });
    std::string text =
        "| Pack | Name | Puzzles | Sizes (rows x columns) | Colours | Grade 1 | Grade 2 | Grade 3 | "
        "Grade 4 | Grade 5 | Grade allowed |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|\n";
    int total = 0;
    for (const PuzzlePack* pack : packs) {
        std::set<std::pair<int, int>> sizes;
        int fewest = 0;
        int most = 0;
        int counts[HumanGrade::kHardest] = {};
        for (const LevelParameters& puzzle : pack->puzzles) {
            sizes.insert({puzzle.getRows(), puzzle.getColumns()});
            auto found = reports.find(puzzle.puzzleIdentifier);
            if (found == reports.end()) {
                continue;
            }
            const int colours = found->second->colours;
            fewest = fewest == 0 ? colours : std::min(fewest, colours);
            most = std::max(most, colours);
            const int grade = found->second->grade.grade;
            if (grade >= 1 && grade <= HumanGrade::kHardest) {
                ++counts[grade - 1];
            }
        }
        std::string sizeText;
        for (const auto& [rows, columns] : sizes) {
            sizeText += (sizeText.empty() ? "" : ", ") + std::to_string(rows) + "x" + std::to_string(columns);
        }
        const std::string colourText =
            fewest == most ? std::to_string(most) : std::to_string(fewest) + "-" + std::to_string(most);
        text += "| " + std::to_string(pack->identifier) + " | " + pack->name + " | " +
                std::to_string(pack->puzzles.size()) + " | " + sizeText + " | " + colourText + " |";
        for (int count : counts) {
            text += " " + std::to_string(count) + " |";
        }
        text += " " + std::to_string(builder.gradeAllowed(pack->identifier)) + " |\n";
        total += static_cast<int>(pack->puzzles.size());
    }
    text += "\n" + std::to_string(total) + " puzzles in " + std::to_string(packs.size()) + " packs.\n";
    return text;
}

std::string PackTable::replaced(const std::string& document, const std::string& table) {
    const std::string begin = kBegin;
    const std::string end = kEnd;
    const size_t from = document.find(begin);
    const size_t to = from == std::string::npos ? std::string::npos : document.find(end, from);
    if (from == std::string::npos || to == std::string::npos) {
        std::string out = document;
        if (!out.empty() && out.back() != '\n') {
            out += "\n";
        }
        return out + "\n" + begin + "\n" + table + end + "\n";
    }
    return document.substr(0, from) + begin + "\n" + table + document.substr(to);
}
