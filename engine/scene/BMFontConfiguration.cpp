// Reads text BMFont files: "info", "common", "page", "char" and "kerning" lines of key=value pairs.
#include "engine/scene/BMFontConfiguration.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {

std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> entries;
    return entries;
}

// Splits one line into its tag and key=value pairs; values may be quoted and hold spaces.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;

    bool has(const char* key) const { return values.count(key) != 0; }
    float number(const char* key, float fallback = 0) const {
        auto it = values.find(key);
        if (it == values.end())
            return fallback;
        char* end = nullptr;
        double v = std::strtod(it->second.c_str(), &end);
        return end == it->second.c_str() ? fallback : static_cast<float>(v);
    }
    std::string text(const char* key) const {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

FntLine splitLine(const std::string& line) {
    FntLine out;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpace();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        out.tag += line[i++];
    while (true) {
        skipSpace();
        if (i >= line.size())
            break;
        std::string key;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            key += line[i++];
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                ++i;
                while (i < line.size() && line[i] != '"')
                    value += line[i++];
                if (i < line.size())
                    ++i;
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    value += line[i++];
            }
        }
        if (!key.empty())
            out.values[key] = value;
    }
    return out;
}

std::uint64_t pairKey(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fullPath) {
    auto& entries = cache();
    auto found = entries.find(fullPath);
    if (found != entries.end())
        return found->second.get();
    std::ifstream in(fullPath, std::ios::binary);
    BMFontConfiguration* config = nullptr;
    if (!in) {
        logWarning("BMFont: cannot open \"%s\"", fullPath.c_str());
    } else {
        std::stringstream text;
        text << in.rdbuf();
        config = createWithString(text.str(), directoryOf(fullPath), fullPath);
    }
    // A failure is remembered too, so a missing font is reported once.
    entries[fullPath] = RefPtr<BMFontConfiguration>(config);
    return config;
}

BMFontConfiguration* BMFontConfiguration::createWithString(const std::string& text,
                                                           const std::string& directory,
                                                           const std::string& nameForLog) {
    auto* config = new BMFontConfiguration();
    return autoreleaseOrDelete(config, config->parse(text, directory, nameForLog));
}

void BMFontConfiguration::purgeCache() {
    cache().clear();
}

const BMFontGlyph* BMFontConfiguration::glyph(std::uint32_t id) const {
    auto it = _glyphs.find(id);
    return it == _glyphs.end() ? nullptr : &it->second;
}

float BMFontConfiguration::kerning(std::uint32_t first, std::uint32_t second) const {
    if (_kerning.empty())
        return 0;
    auto it = _kerning.find(pairKey(first, second));
    return it == _kerning.end() ? 0 : it->second;
}

bool BMFontConfiguration::parse(const std::string& text, const std::string& directory,
                                const std::string& nameForLog) {
    std::istringstream lines(text);
    std::string line;
    bool sawCommon = false;
    while (std::getline(lines, line)) {
        FntLine l = splitLine(line);
        if (l.tag == "info") {
            _face = l.text("face");
            _fontSize = std::abs(l.number("size"));
        } else if (l.tag == "common") {
            sawCommon = true;
            _lineHeight = l.number("lineHeight");
            _base = l.number("base");
            _pageSize = Size(l.number("scaleW"), l.number("scaleH"));
        } else if (l.tag == "page") {
            int id = static_cast<int>(l.number("id", -1));
            std::string file = l.text("file");
            if (id < 0 || id > 255 || file.empty()) {
                logWarning("BMFont: \"%s\": a page line without a usable id or file", nameForLog.c_str());
                continue;
            }
            if (static_cast<std::size_t>(id) >= _pageFiles.size())
                _pageFiles.resize(static_cast<std::size_t>(id) + 1);
            _pageFiles[static_cast<std::size_t>(id)] = directory + file;
        } else if (l.tag == "char") {
            if (!l.has("id"))
                continue;
            BMFontGlyph g;
            double id = l.number("id", -1);
            if (id < 0)
                continue;
            g.id = static_cast<std::uint32_t>(id);
            g.rect = Rect(l.number("x"), l.number("y"), l.number("width"), l.number("height"));
            g.xOffset = l.number("xoffset");
            g.yOffset = l.number("yoffset");
            g.xAdvance = l.number("xadvance");
            g.page = static_cast<int>(l.number("page"));
            _glyphs[g.id] = g;
        } else if (l.tag == "kerning") {
            double first = l.number("first", -1);
            double second = l.number("second", -1);
            if (first < 0 || second < 0)
                continue;
            _kerning[pairKey(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second))] =
                l.number("amount");
        }
    }
    if (!sawCommon || _glyphs.empty() || _pageFiles.empty()) {
        logWarning("BMFont: \"%s\" is not a text BMFont file (no common line, page or glyph)",
                   nameForLog.c_str());
        return false;
    }
    if (_lineHeight <= 0)
        _lineHeight = _fontSize;
    return true;
}

} // namespace engine
