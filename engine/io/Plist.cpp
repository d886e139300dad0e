// XML property lists: reading through PlistReader, writing straight into a string.
#include "engine/io/Plist.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/PlistReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace plist {

namespace {

bool isBlank(const std::string& text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    return true;
}

bool parseBuffer(const std::string& xml, Value& out, std::string& reason) {
    out = Value();
    if (isBlank(xml)) {
        reason = xml.empty() ? "the file is empty" : "the file holds only white space";
        return false;
    }
    if (xml.compare(0, 6, "bplist") == 0) {
        reason = "a binary property list (only XML ones are read)";
        return false;
    }
    PlistReader reader;
    return reader.read(xml, out, reason);
}

bool loadFile(const std::string& path, Value& out, std::string& reason) {
    std::string contents;
    if (!readWholeFile(path, contents, reason))
        return false;
    return parseBuffer(contents, out, reason);
}

const char* kindName(const Value& value) {
    switch (value.getType()) {
    case Value::Type::MAP:
        return "a dictionary";
    case Value::Type::VECTOR:
        return "an array";
    case Value::Type::STRING:
        return "a string";
    case Value::Type::INTEGER:
        return "an integer";
    case Value::Type::REAL:
        return "a real";
    case Value::Type::BOOLEAN:
        return "a boolean";
    case Value::Type::NONE:
        break;
    }
    return "nothing";
}

template <typename Container>
bool takeRoot(Value& root, Value::Type wanted, Container& out, std::string& reason, const char* wantedName) {
    if (root.getType() != wanted) {
        reason = std::string("the root is ") + kindName(root) + ", not " + wantedName;
        return false;
    }
    if constexpr (std::is_same_v<Container, ValueMap>)
        out = std::move(root.asValueMap());
    else
        out = std::move(root.asValueVector());
    return true;
}

} // namespace

bool parse(const std::string& xml, Value& out, std::string& reason) {
    return parseBuffer(xml, out, reason);
}

bool loadDictionary(const std::string& path, ValueMap& out, std::string& reason) {
    out.clear();
    Value root;
    return loadFile(path, root, reason) && takeRoot(root, Value::Type::MAP, out, reason, "a dictionary");
}

ValueMap readDictionary(const std::string& path) {
    ValueMap map;
    std::string reason;
    if (!loadDictionary(path, map, reason))
        log("plist \"%s\": %s; reading it as an empty dictionary", path.c_str(), reason.c_str());
    return map;
}

ValueVector readArray(const std::string& path) {
    ValueVector vector;
    Value root;
    std::string reason;
    if (!loadFile(path, root, reason) || !takeRoot(root, Value::Type::VECTOR, vector, reason, "an array"))
        log("plist \"%s\": %s; reading it as an empty array", path.c_str(), reason.c_str());
    return vector;
}

ValueMap parseDictionary(const std::string& xml, const std::string& nameForLog) {
    ValueMap map;
    Value root;
    std::string reason;
    if (!parseBuffer(xml, root, reason) || !takeRoot(root, Value::Type::MAP, map, reason, "a dictionary"))
        log("plist \"%s\": %s; reading it as an empty dictionary", nameForLog.c_str(), reason.c_str());
    return map;
}

ValueVector parseArray(const std::string& xml, const std::string& nameForLog) {
    ValueVector vector;
    Value root;
    std::string reason;
    if (!parseBuffer(xml, root, reason) || !takeRoot(root, Value::Type::VECTOR, vector, reason, "an array"))
        log("plist \"%s\": %s; reading it as an empty array", nameForLog.c_str(), reason.c_str());
    return vector;
}

namespace {

void appendEscaped(std::string& out, const std::string& text) {
    const char* data = text.data();
    std::size_t size = text.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        const char* replacement = nullptr;
        char numeric[8];
        if (c == '&')
            replacement = "&amp;";
        else if (c == '<')
            replacement = "&lt;";
        else if (c == '>')
            replacement = "&gt;";
        else if (c < 0x20 && c != '\t' && c != '\n') {
            // A carriage return would be folded into a line feed by any reader; other controls have
            // no literal form in XML.
            std::snprintf(numeric, sizeof numeric, "&#%u;", static_cast<unsigned>(c));
            replacement = numeric;
        } else
            continue;
        out.append(data + start, i - start);
        out.append(replacement);
        start = i + 1;
    }
    out.append(data + start, size - start);
}

void appendReal(std::string& out, double number) {
    if (std::isnan(number)) {
        out.append("nan");
        return;
    }
    if (std::isinf(number)) {
        out.append(number > 0 ? "+infinity" : "-infinity");
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

void appendValue(std::string& out, const Value& value, int depth) {
    out.append(static_cast<std::size_t>(depth), '\t');
    switch (value.getType()) {
    case Value::Type::MAP: {
        const ValueMap& map = value.asValueMap();
        bool any = false;
        for (const auto& entry : map) {
            if (entry.second.isNull())
                continue;
            if (!any)
                out.append("<dict>\n");
            any = true;
            out.append(static_cast<std::size_t>(depth + 1), '\t');
            out.append("<key>");
            appendEscaped(out, entry.first);
            out.append("</key>\n");
            appendValue(out, entry.second, depth + 1);
        }
        if (!any) {
            out.append("<dict/>\n");
            return;
        }
        out.append(static_cast<std::size_t>(depth), '\t');
        out.append("</dict>\n");
        return;
    }
    case Value::Type::VECTOR: {
        const ValueVector& vector = value.asValueVector();
        bool any = false;
        for (const Value& item : vector) {
            if (item.isNull())
                continue;
            if (!any)
                out.append("<array>\n");
            any = true;
            appendValue(out, item, depth + 1);
        }
        if (!any) {
            out.append("<array/>\n");
            return;
        }
        out.append(static_cast<std::size_t>(depth), '\t');
        out.append("</array>\n");
        return;
    }
    case Value::Type::STRING:
        out.append("<string>");
        appendEscaped(out, value.asString());
        out.append("</string>\n");
        return;
    case Value::Type::INTEGER: {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value.asInt64());
        out.append("<integer>");
        out.append(buffer, result.ptr);
        out.append("</integer>\n");
        return;
    }
    case Value::Type::REAL:
        out.append("<real>");
        appendReal(out, value.asDouble());
        out.append("</real>\n");
        return;
    case Value::Type::BOOLEAN:
        out.append(value.asBool() ? "<true/>\n" : "<false/>\n");
        return;
    case Value::Type::NONE:
        out.append("<dict/>\n");
        return;
    }
}

} // namespace

std::string serialize(const Value& root) {
    std::string out;
    out.reserve(4096);
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n");
    appendValue(out, root, 0);
    out.append("</plist>\n");
    return out;
}

bool writeFile(const Value& root, const std::string& path) {
    std::string text = serialize(root);
    return writeFileAtomically(path, text.data(), text.size());
}

} // namespace plist
} // namespace engine
