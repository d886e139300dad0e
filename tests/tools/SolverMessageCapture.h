// Collects the solvers' messages for a test, with the figures that change from run to run blanked out.
#pragma once

#include "tools/GameSolver.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

class MessageCapture {
public:
    // A word whose following number is replaced: {"elapsed", "N"} turns "elapsed 12" into "elapsed N".
    using Blank = std::pair<std::string, std::string>;

    MessageCapture() {
        SolverMessages::setSink([this](const std::string& text) { messages.push_back(text); });
    }
    ~MessageCapture() { SolverMessages::setSink({}); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<std::string> blanked(const std::vector<Blank>& blanks) const {
        std::vector<std::string> out;
        for (std::string m : messages) {
            for (const Blank& blank : blanks)
                m = blankNumbersAfter(m, blank.first + " ", blank.second);
            out.push_back(m);
        }
        return out;
    }
    // The messages with the elapsed milliseconds blanked out.
    std::vector<std::string> withoutTimes() const { return blanked({{"elapsed", "N"}}); }

    std::vector<std::string> messages;

private:
    static std::string blankNumbersAfter(const std::string& text, const std::string& word,
                                         const std::string& replacement) {
        std::string out;
        std::size_t at = 0;
        for (std::size_t found; (found = text.find(word, at)) != std::string::npos;) {
            std::size_t digits = found + word.size();
            std::size_t end = digits;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            out.append(text, at, digits - at);
            if (end > digits)
                out.append(replacement);
            at = end;
        }
        out.append(text, at, std::string::npos);
        return out;
    }
};
