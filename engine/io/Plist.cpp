// XML property list reader (on pugixml's DOM) and writer (straight into a string).
#include "engine/io/Plist.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace engine {
namespace plist {

namespace {

// CDATA sections, character and entity references, line-end normalisation, and white space kept when it
// is all a <string> holds. Comments, processing instructions and the DOCTYPE are skipped.
constexpr unsigned parseFlags =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_ws_pcdata_single;

// Deeper documents are refused rather than risking the stack.
constexpr int maxDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(const char* text) {
    for (; *text; ++text)
        if (!isSpace(*text))
            return false;
    return true;
}

// The text inside an element: its character data and CDATA sections joined.
void elementText(pugi::xml_node element, std::string& out) {
    pugi::xml_node child = element.first_child();
    if (child && !child.next_sibling() &&
        (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)) {
        out.assign(child.value());
        return;
    }
    out.clear();
    for (; child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out.append(child.value());
}

void trim(const char*& begin, const char*& end) {
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
}

const char* trimmedText(pugi::xml_node element, const char*& end) {
    const char* begin = element.child_value();
    end = begin + std::strlen(begin);
    trim(begin, end);
    return begin;
}

bool parseInteger(const char* begin, const char* end, std::int64_t& out) {
    const char* start = begin;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end || (begin != start && *begin == '-'))
        return false;
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end;
}

bool parseReal(const char* begin, const char* end, double& out) {
    const char* start = begin;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end || (begin != start && *begin == '-'))
        return false;
    auto result = std::from_chars(begin, end, out);
    if (result.ec == std::errc::result_out_of_range && result.ptr == end) {
        // Too large or too small for a double: take the nearest, as strtod does.
        out = std::strtod(std::string(start, end).c_str(), nullptr);
        return true;
    }
    return result.ec == std::errc() && result.ptr == end;
}

class Reader {
public:
    std::string reason;

    bool read(pugi::xml_node element, Value& out, int depth) {
        if (depth > maxDepth)
            return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
        const char* name = element.name();
        switch (name[0]) {
        case 'd':
            if (std::strcmp(name, "dict") == 0)
                return readDict(element, out, depth);
            if (std::strcmp(name, "data") == 0)
                return readData(element, out);
            if (std::strcmp(name, "date") == 0) {
                const char* end;
                const char* begin = trimmedText(element, end);
                out = Value(std::string(begin, end));
                return true;
            }
            break;
        case 'a':
            if (std::strcmp(name, "array") == 0)
                return readArray(element, out, depth);
            break;
        case 's':
            if (std::strcmp(name, "string") == 0) {
                std::string text;
                elementText(element, text);
                out = Value(std::move(text));
                return true;
            }
            break;
        case 'i':
            if (std::strcmp(name, "integer") == 0) {
                const char* end;
                const char* begin = trimmedText(element, end);
                std::int64_t number = 0;
                if (!parseInteger(begin, end, number))
                    return fail("bad <integer> \"" + std::string(begin, end) + "\"");
                out = Value(number);
                return true;
            }
            break;
        case 'r':
            if (std::strcmp(name, "real") == 0) {
                const char* end;
                const char* begin = trimmedText(element, end);
                double number = 0.0;
                if (!parseReal(begin, end, number))
                    return fail("bad <real> \"" + std::string(begin, end) + "\"");
                out = Value(number);
                return true;
            }
            break;
        case 't':
            if (std::strcmp(name, "true") == 0) {
                out = Value(true);
                return true;
            }
            break;
        case 'f':
            if (std::strcmp(name, "false") == 0) {
                out = Value(false);
                return true;
            }
            break;
        default:
            break;
        }
        return fail(std::string("unknown element <") + name + ">");
    }

private:
    bool fail(std::string why) {
        reason = std::move(why);
        return false;
    }

    // Stray character data inside a container: white space is layout, anything else is an error.
    bool checkText(pugi::xml_node node, const char* container) {
        if (node.type() == pugi::node_pcdata && isBlank(node.value()))
            return true;
        if (node.type() == pugi::node_element)
            return true;
        return fail(std::string("text outside any element in <") + container + ">");
    }

    bool readDict(pugi::xml_node element, Value& out, int depth) {
        ValueMap map;
        std::string key;
        pugi::xml_node child = element.first_child();
        while (child) {
            if (!checkText(child, "dict"))
                return false;
            if (child.type() != pugi::node_element) {
                child = child.next_sibling();
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0)
                return fail(std::string("<") + child.name() + "> where a <key> was expected in <dict>");
            elementText(child, key);
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) {
                if (!checkText(valueNode, "dict"))
                    return false;
                valueNode = valueNode.next_sibling();
            }
            if (!valueNode)
                return fail("key \"" + key + "\" has no value");
            auto slot = map.insert_or_assign(map.end(), key, Value());
            if (!read(valueNode, slot->second, depth + 1))
                return false;
            child = valueNode.next_sibling();
        }
        out = Value(std::move(map));
        return true;
    }

    bool readArray(pugi::xml_node element, Value& out, int depth) {
        ValueVector vector;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (!checkText(child, "array"))
                return false;
            if (child.type() != pugi::node_element)
                continue;
            vector.emplace_back();
            if (!read(child, vector.back(), depth + 1))
                return false;
        }
        out = Value(std::move(vector));
        return true;
    }

    bool readData(pugi::xml_node element, Value& out) {
        std::string text;
        elementText(element, text);
        std::string compact;
        compact.reserve(text.size());
        for (char c : text)
            if (!isSpace(c))
                compact.push_back(c);
        out = Value(std::move(compact));
        return true;
    }
};

bool parseDocument(const pugi::xml_document& document, const pugi::xml_parse_result& result, Value& out,
                   std::string& reason) {
    if (!result) {
        if (result.status == pugi::status_no_document_element)
            reason = "no XML element in the file";
        else
            reason = std::string("malformed XML: ") + result.description() + " at byte " +
                     std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node first = root.first_child();
        while (first && first.type() != pugi::node_element)
            first = first.next_sibling();
        if (!first) {
            reason = "<plist> holds no value";
            return false;
        }
        root = first;
    }
    Reader reader;
    if (!reader.read(root, out, 0)) {
        reason = std::move(reader.reason);
        out = Value();
        return false;
    }
    return true;
}

// `scratch` allows parsing in place, when the caller no longer needs the text.
bool parseBuffer(const std::string& xml, Value& out, std::string& reason, std::string* scratch = nullptr) {
    out = Value();
    if (isBlank(xml.c_str()) && std::strlen(xml.c_str()) == xml.size()) {
        reason = xml.empty() ? "the file is empty" : "the file holds only white space";
        return false;
    }
    if (xml.compare(0, 6, "bplist") == 0) {
        reason = "a binary property list (only XML ones are read)";
        return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result result =
        scratch
            ? document.load_buffer_inplace(scratch->data(), scratch->size(), parseFlags, pugi::encoding_auto)
            : document.load_buffer(xml.data(), xml.size(), parseFlags, pugi::encoding_auto);
    return parseDocument(document, result, out, reason);
}

bool loadFile(const std::string& path, Value& out, std::string& reason) {
    std::string contents;
    if (!readWholeFile(path, contents, reason))
        return false;
    return parseBuffer(contents, out, reason, &contents);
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
