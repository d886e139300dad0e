// The pugixml-based plist reader the product used before its single-pass reader, kept for the tests as
// the reference the new reader is compared with.
#include "engine/io/PugiPlistReference.h"

#include "engine/io/XmlText.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace enginetest {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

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

// Numbers are read with the C library, on their own, so that a fault in the product's number reading
// shows up as a difference. A whole number: an optional sign, then decimal digits only, in range.
bool parseInteger(const char* begin, const char* end, std::int64_t& out) {
    const std::string text(begin, end);
    const std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    out = value;
    return true;
}

// A real: an optional sign, then a decimal number with an optional exponent, "inf" or "nan"; no white
// space and no hexadecimal form. Beyond a double's range it reads as the nearest one.
bool parseReal(const char* begin, const char* end, double& out) {
    const std::string text(begin, end);
    const std::size_t body = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (body == text.size() || std::isspace(static_cast<unsigned char>(text[body])) ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    const double value = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size())
        return false;
    out = value;
    return true;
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
                if (!allowedText(text))
                    return fail("<string> holds text XML 1.0 does not allow");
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
    static bool allowedText(const std::string& text) {
        std::string what;
        return engine::xmltext::firstFault(text.data(), text.size(), what) == std::string::npos;
    }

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
            if (!allowedText(key))
                return fail("<key> holds text XML 1.0 does not allow");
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

} // namespace

bool referencePlistParse(const std::string& xml, Value& out, std::string& reason) {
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
        document.load_buffer(xml.data(), xml.size(), parseFlags, pugi::encoding_auto);
    return parseDocument(document, result, out, reason);
}

} // namespace enginetest
