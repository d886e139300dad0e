// The single-pass plist reader against the pugixml-based reader it replaced, over generated documents in
// every form XML allows and over damaged ones; then the places and forms only it reports.
#include "engine/io/PlistReader.h"
#include "engine/io/Plist.h"
#include "engine/io/PugiPlistReference.h"
#include "engine/io/XmlText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <string>

using namespace std::string_literals;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace plist = engine::plist;

namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : _random(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }
    bool chance(int percent) { return below(100) < percent; }

    Value value(int depth) {
        switch (below(depth > 3 ? 4 : 7)) {
        case 0:
            return Value(text());
        case 1:
            return Value(integer());
        case 2:
            return Value(real());
        case 3:
            return Value(chance(50));
        case 4: {
            ValueVector vector;
            for (int i = below(6); i > 0; --i)
                vector.push_back(value(depth + 1));
            return Value(std::move(vector));
        }
        default: {
            ValueMap map;
            for (int i = below(5); i > 0; --i)
                map[text()] = value(depth + 1);
            return Value(std::move(map));
        }
        }
    }

    std::string text() {
        static const char* const pieces[] = {"a",  "plain", " ",     "\t", "\n",   "<",    ">",    "&",
                                             "\"", "'",     "]]>",   "ü",  "日本", "🧩", "\x07", "\r",
                                             "--", "?>",    "&amp;", "0",  "-12",  "=",    "/",    "x y"};
        std::string out;
        for (int i = below(5); i > 0; --i)
            out += pieces[below(static_cast<int>(std::size(pieces)))];
        return out;
    }

    std::int64_t integer() {
        switch (below(4)) {
        case 0:
            return std::numeric_limits<std::int64_t>::min() + below(3);
        case 1:
            return std::numeric_limits<std::int64_t>::max() - below(3);
        case 2:
            return below(20) - 10;
        default:
            return std::uniform_int_distribution<std::int64_t>()(_random);
        }
    }

    double real() {
        switch (below(3)) {
        case 0:
            return below(1000) / 8.0 - 50.0;
        case 1:
            return std::uniform_real_distribution<double>(-1e300, 1e300)(_random);
        default:
            return std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(_random), below(2000) - 1000);
        }
    }

private:
    std::mt19937 _random;
};

// Writes a value in a form of XML chosen at random: layout, comments and processing instructions
// between the elements, attributes, open-and-close pairs for empty elements, text split into plain,
// referenced and CDATA parts, CR LF line ends, signs and spaces around numbers.
class NoisyWriter {
public:
    explicit NoisyWriter(Generator& random) : _random(random) {}

    std::string document(const Value& root) {
        std::string out;
        if (_random.chance(20))
            out += "\xEF\xBB\xBF";
        if (_random.chance(70))
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + lineEnd();
        if (_random.chance(50))
            out += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\"" +
                   std::string(_random.chance(30) ? " [<!ENTITY e \"a>b\"> <!-- c> --> <?p x?>]" : "") + ">";
        between(out);
        const bool wrapped = _random.chance(80);
        if (wrapped) {
            out += "<plist" + attributes() + ">";
            if (_random.chance(20))
                out += "text the reader passes over";
            between(out);
        }
        value(out, root);
        if (wrapped) {
            between(out);
            out += "</plist>";
        }
        between(out);
        return out;
    }

private:
    std::string lineEnd() { return _random.chance(30) ? "\r\n" : "\n"; }

    std::string attributes() {
        std::string out;
        for (int i = _random.below(3); i > 0; --i)
            out += _random.chance(50) ? " version=\"1.0\"" : " x-y = 'a>b\"'";
        return out;
    }

    void between(std::string& out) {
        for (int i = _random.below(3); i > 0; --i) {
            switch (_random.below(4)) {
            case 0:
                out += "<!-- a comment - with > inside -->";
                break;
            case 1:
                out += "<?target some data?>";
                break;
            default:
                out += _random.chance(50) ? lineEnd() + "\t\t" : "  ";
                break;
            }
        }
    }

    std::string open(const char* name) { return std::string("<") + name + attributes() + ">"; }
    std::string close(const char* name) {
        return std::string("</") + name + (_random.chance(20) ? " >" : ">");
    }

    void empty(std::string& out, const char* name) {
        if (_random.chance(50))
            out += std::string("<") + name + attributes() + (_random.chance(50) ? "/>" : " />");
        else
            out += open(name) + close(name);
    }

    void escapedChar(std::string& out, char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && _random.chance(15)) {
            out += _random.chance(50) ? "&#" + std::to_string(u) + ";" : "&#x" + hex(u) + ";";
            return;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += _random.chance(50) ? "&gt;" : ">";
            return;
        case '"':
            out += _random.chance(50) ? "&quot;" : "\"";
            return;
        case '\'':
            out += _random.chance(50) ? "&apos;" : "'";
            return;
        case '\n':
            out += lineEnd();
            return;
        default:
            if (u < 0x20 && c != '\t')
                out += "&#" + std::to_string(u) + ";";
            else
                out += c;
        }
    }

    static std::string hex(unsigned value) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        do {
            out.insert(out.begin(), digits[value % 16]);
            value /= 16;
        } while (value);
        return out;
    }

    void text(std::string& out, const std::string& text) {
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t length = 1 + static_cast<std::size_t>(_random.below(6));
            // Whole characters only.
            while (at + length < text.size() &&
                   (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
                ++length;
            std::string piece = text.substr(at, length);
            at += piece.size();
            if (_random.chance(20) && piece.find("]]>") == std::string::npos &&
                piece.find('\r') == std::string::npos && piece.find_first_of("\x07") == std::string::npos &&
                piece.back() != ']') {
                out += "<![CDATA[" + piece + "]]>";
            } else {
                for (char c : piece)
                    escapedChar(out, c);
            }
            if (_random.chance(10))
                out += _random.chance(50) ? "<!--between-->" : "<?pi?>";
        }
    }

    void value(std::string& out, const Value& value) {
        switch (value.getType()) {
        case Value::Type::MAP:
            if (value.asValueMap().empty() && _random.chance(70)) {
                empty(out, "dict");
                return;
            }
            out += open("dict");
            for (const auto& entry : value.asValueMap()) {
                between(out);
                if (entry.first.empty() && _random.chance(50)) {
                    empty(out, "key");
                } else {
                    out += open("key");
                    text(out, entry.first);
                    out += close("key");
                }
                between(out);
                this->value(out, entry.second);
            }
            between(out);
            out += close("dict");
            return;
        case Value::Type::VECTOR:
            if (value.asValueVector().empty() && _random.chance(70)) {
                empty(out, "array");
                return;
            }
            out += open("array");
            for (const Value& item : value.asValueVector()) {
                between(out);
                this->value(out, item);
            }
            between(out);
            out += close("array");
            return;
        case Value::Type::STRING:
            if (value.asString().empty() && _random.chance(50)) {
                empty(out, "string");
                return;
            }
            out += open("string");
            text(out, value.asString());
            out += close("string");
            return;
        case Value::Type::INTEGER: {
            std::string number = std::to_string(value.asInt64());
            if (number[0] != '-' && _random.chance(20))
                number = "+" + number;
            out += open("integer") + (_random.chance(20) ? " " : "") + number +
                   (_random.chance(20) ? "\n" : "") + close("integer");
            return;
        }
        case Value::Type::REAL: {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, _random.chance(50) ? "%.17g" : "%.17E", value.asDouble());
            out += open("real") + buffer + close("real");
            return;
        }
        case Value::Type::BOOLEAN:
            empty(out, value.asBool() ? "true" : "false");
            return;
        case Value::Type::NONE:
            return;
        }
    }

    Generator& _random;
};

std::string utf16(const std::string& utf8, bool little) {
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code;
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= extra; ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        if (code >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : units) {
        char low = static_cast<char>(unit & 0xFF);
        char high = static_cast<char>(unit >> 8);
        out += little ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

struct Outcome {
    bool ok;
    Value value;
    std::string reason;
};

Outcome ours(const std::string& xml) {
    Outcome outcome;
    outcome.ok = plist::parse(xml, outcome.value, outcome.reason);
    return outcome;
}

Outcome reference(const std::string& xml) {
    Outcome outcome;
    outcome.ok = enginetest::referencePlistParse(xml, outcome.value, outcome.reason);
    return outcome;
}

// Both readers take the document the same way: both read it, to the same value, or both refuse it and
// leave the value null.
void expectSameReading(const std::string& xml) {
    Outcome a = ours(xml);
    Outcome b = reference(xml);
    ASSERT_EQ(a.ok, b.ok) << "ours: " << a.reason << "\nreference: " << b.reason << "\n" << xml;
    if (a.ok) {
        ASSERT_EQ(a.value, b.value) << xml;
    } else {
        EXPECT_TRUE(a.value.isNull());
        EXPECT_FALSE(a.reason.empty());
        // A fault in the XML is named as such by both.
        EXPECT_EQ(a.reason.rfind("malformed XML", 0) == 0, b.reason.rfind("malformed XML", 0) == 0)
            << "ours: " << a.reason << "\nreference: " << b.reason << "\n"
            << xml;
    }
}

} // namespace

// The value as the writer puts it down: every key and string as XML 1.0 text (xmltext::repaired).
Value asWritten(const Value& value) {
    bool changed = false;
    if (value.isString())
        return Value(engine::xmltext::repaired(value.asString().data(), value.asString().size(), changed));
    if (value.isVector()) {
        ValueVector vector;
        for (const Value& item : value.asValueVector())
            vector.push_back(asWritten(item));
        return Value(std::move(vector));
    }
    if (value.isMap()) {
        ValueMap map;
        for (const auto& entry : value.asValueMap())
            map[engine::xmltext::repaired(entry.first.data(), entry.first.size(), changed)] =
                asWritten(entry.second);
        return Value(std::move(map));
    }
    return value;
}

TEST(PlistReader, ReadsOurWritingBackExactly) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Generator random(seed);
        Value original = random.value(0);
        if (!original.isMap() && !original.isVector())
            original = Value(ValueVector{original});
        Outcome a = ours(plist::serialize(original));
        ASSERT_TRUE(a.ok) << a.reason;
        ASSERT_EQ(a.value, asWritten(original)) << "seed " << seed;
    }
}

TEST(PlistReader, ReadsEveryFormOfXmlAsTheTreeReaderDid) {
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        Generator random(seed);
        Value original = random.value(0);
        NoisyWriter writer(random);
        std::string xml = writer.document(original);
        if (seed % 7 == 0)
            xml = utf16(xml, seed % 2 == 0);
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectSameReading(xml);
        if (HasFatalFailure())
            return;
    }
}

// Damaged copies of generated documents: characters that matter to XML put in, taken out or replaced.
TEST(PlistReader, RefusesDamagedDocumentsAsTheTreeReaderDid) {
    static const char marks[] = "<>/&;#!-?[]\"'= \nxa0-+.CDATAkeyintegerdict";
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        Generator random(seed);
        NoisyWriter writer(random);
        std::string xml = writer.document(random.value(0));
        for (int i = 1 + random.below(3); i > 0 && !xml.empty(); --i) {
            std::size_t at = static_cast<std::size_t>(random.below(static_cast<int>(xml.size())));
            const char mark = marks[random.below(sizeof marks - 1)];
            switch (random.below(3)) {
            case 0:
                xml.erase(at, 1 + static_cast<std::size_t>(random.below(4)));
                break;
            case 1:
                xml.insert(at, 1, mark);
                break;
            default:
                xml[at] = mark;
                break;
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectSameReading(xml);
        if (HasFatalFailure())
            return;
    }
}

// Hand-written documents at the edges, where both readers must agree.
TEST(PlistReader, EdgesReadAsTheTreeReaderDid) {
    auto nested = [](int depth) {
        std::string text = "<plist>";
        for (int i = 0; i < depth; ++i)
            text += "<array>";
        text += "<true/>";
        for (int i = 0; i < depth; ++i)
            text += "</array>";
        return text + "</plist>";
    };
    const std::string cases[] = {
        nested(256),
        nested(257),
        "<plist><array><integer>-9223372036854775808</integer><integer>9223372036854775807</integer>"
        "<integer>-0</integer><integer>00000000000000000000042</integer></array></plist>",
        "<plist><array><integer>9223372036854775808</integer></array></plist>",
        "<plist><array><integer>-9223372036854775809</integer></array></plist>",
        "<plist><array><integer>1<!-- c -->2</integer><integer><x/> 7</integer></array></plist>",
        "<plist><array><string>  </string><string> <![CDATA[x]]> </string><string><!--c--> </string>"
        "<string> <!--c--></string><string> a<b>ignored</b> c </string></array></plist>",
        "<plist><dict>&#32;&#x9;<key>k</key>&#10;<true/></dict></plist>",
        "<plist><dict>&#65;<key>k</key><true/></dict></plist>",
        "<plist><dict><![CDATA[]]><key>k</key><true/></dict></plist>",
        "<plist><dict><key>k</key><key>j</key></dict></plist>",
        "<plist>junk<![CDATA[x]]><dict/><array>ignored</array></plist>",
        "<plist></plist>",
        "<plist/>",
        "<dict/><array><unclosed></array>",
        "<plist><dict/></plist>\0\0\0\0"s,
        "<plist><dict>\0</dict></plist>"s,
        "<plist><dict><key>a</key><float/></dict><oops></plist>",
        "<plist><real>1e999</real></plist>",
        "<plist><real>-inf</real></plist>",
        "<plist><real> +2.5 </real></plist>",
        "<plist><array><integer>+7</integer><integer>+-7</integer></array></plist>",
        "<plist><array><integer>+ 7</integer></array></plist>",
        "<plist><array><integer>0x10</integer></array></plist>",
        "<plist><array><integer>1e3</integer></array></plist>",
        "<plist><array><real>.5</real><real>5.</real><real>1.5E+3</real><real>1e-400</real></array></plist>",
        "<plist><array><real>0x1p3</real></array></plist>",
        "<plist><array><real>- 1</real></array></plist>",
        "<plist><array><real>1.5.5</real></array></plist>",
        "<plist><data>YW Jj\nZA==</data></plist>",
        "<!DOCTYPE x [<!ELEMENT a (#PCDATA)> <![IGNORE[ <!ELEMENT b ANY> ]]>]><plist><true/></plist>",
        "<plist><dict><!DOCTYPE x></dict></plist>",
        "<?xml version='1.0'?><plist><array a='1'b='2'/></plist>",
        "<plist><array a = \"1\" ></array ></plist>",
        "</plist>",
        "text only",
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml);
        expectSameReading(xml);
    }
}

TEST(PlistReader, ReadsUtf16AndLatin1Documents) {
    const std::string xml = "<plist><dict><key>ü</key><string>日本 🧩 &amp; é</string></dict></plist>";
    const Value wanted(ValueMap{{"ü", "日本 🧩 & é"}});
    for (bool little : {true, false}) {
        Outcome a = ours(utf16(xml, little));
        ASSERT_TRUE(a.ok) << a.reason;
        EXPECT_EQ(a.value, wanted);
        // Without the byte order mark, the first characters tell the byte order.
        a = ours(utf16(xml, little).substr(2));
        ASSERT_TRUE(a.ok) << a.reason;
        EXPECT_EQ(a.value, wanted);
    }
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>";
    Outcome a = ours(latin1);
    ASSERT_TRUE(a.ok) << a.reason;
    EXPECT_EQ(a.value, Value("caf\xC3\xA9"));
    expectSameReading(latin1);
}

// A reference to no character, or not a reference at all, stays as written (the tree reader wrote
// surrogates out as broken UTF-8).
TEST(PlistReader, KeepsReferencesToNoCharacterAsWritten) {
    const std::string kept[] = {"&#xD800;", "&#1114112;", "&#99999999999999;", "&#;",     "&#x;",
                                "&#X41;",   "&#12a;",     "&bogus;",           "& alone", "&amp"};
    for (const std::string& text : kept) {
        Outcome a = ours("<plist><string>" + text + "</string></plist>");
        ASSERT_TRUE(a.ok) << a.reason;
        EXPECT_EQ(a.value, Value(text));
    }
    Outcome a = ours("<plist><string>&#x10FFFF;&#x1F9E9;&#233;</string></plist>");
    ASSERT_TRUE(a.ok) << a.reason;
    EXPECT_EQ(a.value, Value("\xF4\x8F\xBF\xBF🧩é"));
}

// The reason names the line of the fault, and for a fault in the XML its byte; a fault in the XML is
// reported before a wrong element earlier in the file.
TEST(PlistReader, ReasonsGiveTheLineAndByte) {
    struct Case {
        std::string xml;
        std::string reason;
    } cases[] = {
        {"<plist><dict>\n<key>a</key>\n<integer>x</integer></dict></plist>", "bad <integer> \"x\" at line 3"},
        {"<plist>\n<dict>\n</array></plist>",
         "malformed XML: an end tag that does not match its start tag at line 3, byte 15"},
        {"<plist>\n<dict><key>a</key><float/></dict>\n<oops></plist>", "malformed XML:"},
        {"\xEF\xBB\xBF<plist>\r\n<array>\r\n<foo/></array></plist>", "unknown element <foo> at line 3"},
        {"<plist><array>\n\n<dict>x</dict></array></plist>", "text outside any element in <dict> at line 3"},
        {"<plist>\n<dict>\n<key>a</key>\n</dict></plist>", "key \"a\" has no value at line 3"},
    };
    for (const Case& c : cases) {
        Outcome a = ours(c.xml);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.reason.rfind(c.reason, 0), 0u) << a.reason;
    }
}

// Text XML 1.0 does not allow, written out or as a reference, is refused with the element, the fault
// and its place, never stored; read repairing, it comes back as the writer would have put it.
TEST(PlistReader, RefusesTextXmlDoesNotAllow) {
    struct Case {
        std::string text;
        std::string fault;
        std::string repaired;
    } cases[] = {
        {"a&#0;b", "U+0000", "ab"},
        {"a&#1;b", "U+0001", "ab"},
        {"bell\x07", "U+0007", "bell"},
        {"&#xFFFE;", "U+FFFE", ""},
        {"caf\xE9", "invalid UTF-8", "caf\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "invalid UTF-8", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "invalid UTF-8", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every element read as text, dates and data included: what is read must write back as it was.
        for (const std::string& xml : {"<plist><string>" + c.text + "</string></plist>",
                                       "<plist><dict><key>" + c.text + "</key><true/></dict></plist>",
                                       "<plist><date>2024-05-06T07:08" + c.text + "09Z</date></plist>",
                                       "<plist><data>VGF2" + c.text + "bGlu</data></plist>"}) {
            Outcome a = ours(xml);
            EXPECT_FALSE(a.ok);
            EXPECT_TRUE(a.value.isNull());
            EXPECT_NE(a.reason.find(c.fault), std::string::npos) << a.reason;
            EXPECT_NE(a.reason.find(" at line 1"), std::string::npos) << a.reason;
        }
        plist::PlistReader reader;
        reader.setRepairText(true);
        const std::string xml = "<plist><string>" + c.text + "</string></plist>";
        Value value;
        std::string reason;
        ASSERT_TRUE(reader.read(xml.c_str(), xml.size(), value, reason)) << reason;
        EXPECT_TRUE(reader.textRepaired());
        EXPECT_EQ(value, Value(c.repaired));
    }
}
