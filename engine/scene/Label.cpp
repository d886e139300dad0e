// Label layout (wrapping, alignment, line height), font lookup, and the quads the text draws as.
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/FontBackend.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {

namespace {

std::string& defaultFontName() {
    static std::string name;
    return name;
}

float& renderScale() {
    static float scale = 1.0f;
    return scale;
}

struct FontLookup {
    bool aliasesLoaded = false;
    ValueMap aliases;
    std::map<std::string, std::string> resolved;
    std::set<std::string> reported;
};

FontLookup& fontLookup() {
    static FontLookup lookup;
    return lookup;
}

// The byte length of the UTF-8 sequence starting with `lead` (1 for stray bytes).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead >> 5) == 0x6)
        return 2;
    if ((lead >> 4) == 0xE)
        return 3;
    if ((lead >> 3) == 0x1E)
        return 4;
    return 1;
}

// Decodes the code point at `i` and advances `i`; malformed bytes read as U+FFFD.
std::uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t n = sequenceLength(lead);
    if (n == 1 || i + n > s.size()) {
        ++i;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    std::uint32_t cp = lead & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += n;
    return cp;
}

} // namespace

Label* Label::create() {
    auto* l = new Label();
    return autoreleaseOrDelete(l, l->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* l = new Label();
    if (autoreleaseOrDelete(l, l->init()) == nullptr)
        return nullptr;
    l->_fontName = fontFile;
    l->_fontPath = fullPathForFont(fontFile);
    l->_fontSize = fontSize;
    l->_dimensions = dimensions;
    l->_hAlignment = hAlignment;
    l->_vAlignment = vAlignment;
    l->_text = text;
    l->updateLayout();
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth) {
    auto* l = new Label();
    if (autoreleaseOrDelete(l, l->init()) == nullptr)
        return nullptr;
    l->_hAlignment = hAlignment;
    l->_maxLineWidth = maxLineWidth;
    l->_text = text;
    // A font that cannot be read leaves an empty label that draws nothing, so the screen still builds.
    l->setBMFontFilePath(fntFile);
    l->updateLayout();
    return l;
}

bool Label::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    updateLayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text)
        return;
    _text = text;
    updateLayout();
}

void Label::setFontName(const std::string& fontName) {
    _fontName = fontName;
    _fontPath = fullPathForFont(fontName);
    _bmFont.reset();
    _bmPages.clear();
    _bmFontFile.clear();
    updateLayout();
}

void Label::setFontSize(float size) {
    if (size == _fontSize)
        return;
    _fontSize = size;
    updateLayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    BMFontConfiguration* config = nullptr;
    if (fullPath.empty())
        logWarning("Label: bitmap font \"%s\" not found", fntFile.c_str());
    else
        config = BMFontConfiguration::getOrLoad(fullPath);
    if (!config) {
        if (_bmFontFile.empty())
            _bmFontFile = fntFile;
        updateLayout();
        return false;
    }
    _bmFontFile = fntFile;
    _bmFont = RefPtr<BMFontConfiguration>(config);
    _bmPages.clear();
    for (const std::string& page : config->getPageFiles())
        _bmPages.emplace_back(page.empty() ? nullptr : TextureCache::getInstance()->addImage(page));
    updateLayout();
    return true;
}

void Label::setBMFontSize(float size) {
    _bmFontSize = size;
    updateLayout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateLayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width;
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    updateLayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
    updateLayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlignment = h;
    _vAlignment = v;
    updateLayout();
}

void Label::setLineHeight(float height) {
    _lineHeight = height;
    updateLayout();
}

float Label::bmScale() const {
    if (!_bmFont || _bmFontSize <= 0 || _bmFont->getFontSize() <= 0)
        return 1.0f;
    return _bmFontSize / _bmFont->getFontSize();
}

float Label::getLineHeight() const {
    if (_lineHeight > 0)
        return _lineHeight;
    if (_bmFont)
        return _bmFont->getLineHeight() * bmScale();
    return _fontLineHeight;
}

float Label::measure(const std::string& text) const {
    if (text.empty())
        return 0;
    if (_bmFont) {
        float s = bmScale();
        float pen = 0, right = 0;
        std::uint32_t previous = 0;
        for (std::size_t i = 0; i < text.size();) {
            std::uint32_t cp = nextCodePoint(text, i);
            const BMFontGlyph* g = _bmFont->glyph(cp);
            if (!g)
                continue;
            if (previous)
                pen += _bmFont->kerning(previous, cp) * s;
            right = std::max(right, pen + (g->xOffset + g->rect.size.width) * s);
            pen += g->xAdvance * s;
            previous = cp;
        }
        return std::max(pen, right);
    }
    FontBackend* backend = FontBackend::getInstance();
    if (!backend || _fontPath.empty())
        return 0;
    return backend->lineWidth(_fontPath, _fontSize, text);
}

void Label::wrapParagraph(const std::string& paragraph, float maxWidth) {
    if (maxWidth <= 0) {
        _lines.push_back({paragraph, measure(paragraph)});
        return;
    }
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', start);
        if (space == std::string::npos)
            space = paragraph.size();
        words.push_back(paragraph.substr(start, space - start));
        start = space + 1;
    }
    std::string line;
    bool lineStarted = false;
    auto flush = [&] {
        _lines.push_back({line, measure(line)});
        line.clear();
        lineStarted = false;
    };
    for (const std::string& word : words) {
        std::string candidate = lineStarted ? line + " " + word : word;
        if (measure(candidate) <= maxWidth) {
            line = candidate;
            lineStarted = true;
            continue;
        }
        if (lineStarted)
            flush();
        if (measure(word) <= maxWidth) {
            line = word;
            lineStarted = true;
            continue;
        }
        // A word wider than the line is cut between characters; each line holds at least one.
        std::string piece;
        for (std::size_t i = 0; i < word.size();) {
            std::size_t from = i;
            nextCodePoint(word, i);
            std::string next = piece + word.substr(from, i - from);
            if (!piece.empty() && measure(next) > maxWidth) {
                line = piece;
                flush();
                piece = word.substr(from, i - from);
            } else {
                piece = next;
            }
        }
        line = piece;
        lineStarted = true;
    }
    flush();
}

void Label::updateLayout() {
    _lines.clear();
    _glyphs.clear();
    _lineTops.clear();
    _lineLefts.clear();
    _texturesDirty = true;

    // A TrueType label made before the default font was chosen finds its font on the first change.
    if (!_bmFont && _bmFontFile.empty() && _fontPath.empty())
        _fontPath = fullPathForFont(_fontName);
    FontBackend* backend = FontBackend::getInstance();
    FontMetrics metrics;
    if (!_bmFont && backend && !_fontPath.empty() && backend->metrics(_fontPath, _fontSize, metrics))
        _fontLineHeight = metrics.lineHeight;
    else if (!_bmFont)
        _fontLineHeight = 0;

    bool drawable = _bmFont || (backend && !_fontPath.empty() && _fontLineHeight > 0);
    if (drawable && !_text.empty()) {
        float maxWidth = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
        std::size_t start = 0;
        while (true) {
            std::size_t nl = _text.find('\n', start);
            wrapParagraph(_text.substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                          maxWidth);
            if (nl == std::string::npos)
                break;
            start = nl + 1;
        }
    }

    float lineHeight = drawable ? getLineHeight() : 0;
    float textWidth = 0;
    for (const Line& l : _lines)
        textWidth = std::max(textWidth, l.width);
    float textHeight = lineHeight * static_cast<float>(_lines.size());
    float width = _dimensions.width > 0 ? _dimensions.width : textWidth;
    float height = _dimensions.height > 0 ? _dimensions.height : textHeight;

    float top = height;
    if (_vAlignment == TextVAlignment::CENTER)
        top = (height + textHeight) * 0.5f;
    else if (_vAlignment == TextVAlignment::BOTTOM)
        top = textHeight;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        float left = 0;
        if (_hAlignment == TextHAlignment::CENTER)
            left = (width - _lines[i].width) * 0.5f;
        else if (_hAlignment == TextHAlignment::RIGHT)
            left = width - _lines[i].width;
        _lineLefts.push_back(left);
        _lineTops.push_back(top - lineHeight * static_cast<float>(i));
    }
    if (_bmFont)
        layoutBitmapGlyphs();
    Node::setContentSize(Size(width, height));
}

void Label::layoutBitmapGlyphs() {
    float s = bmScale();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        float pen = _lineLefts[i];
        float lineTop = _lineTops[i];
        std::uint32_t previous = 0;
        const std::string& text = _lines[i].text;
        for (std::size_t k = 0; k < text.size();) {
            std::uint32_t cp = nextCodePoint(text, k);
            const BMFontGlyph* g = _bmFont->glyph(cp);
            if (!g)
                continue;
            if (previous)
                pen += _bmFont->kerning(previous, cp) * s;
            if (g->rect.size.width > 0 && g->rect.size.height > 0) {
                Glyph glyph;
                glyph.local = Rect(pen + g->xOffset * s, lineTop - (g->yOffset + g->rect.size.height) * s,
                                   g->rect.size.width * s, g->rect.size.height * s);
                glyph.source = g->rect;
                glyph.page = g->page;
                _glyphs.push_back(glyph);
            }
            pen += g->xAdvance * s;
            previous = cp;
        }
    }
}

void Label::rasterizeLines() {
    _lineTextures.clear();
    _texturesDirty = false;
    _texturesScale = renderScale();
    FontBackend* backend = FontBackend::getInstance();
    Renderer* renderer = TextureCache::getInstance()->getRenderer();
    if (!backend || !renderer || _fontPath.empty())
        return;
    float scale = _texturesScale;
    float lineHeight = getLineHeight();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (_lines[i].text.empty())
            continue;
        TextImage image;
        if (!backend->rasterizeLine(_fontPath, _fontSize * scale, _lines[i].text, image))
            continue;
        Texture* texture = renderer->createTexture(image.pixelsWide, image.pixelsHigh, image.rgba);
        if (!texture)
            continue;
        float w = static_cast<float>(image.pixelsWide) / scale;
        float h = static_cast<float>(image.pixelsHigh) / scale;
        // The glyphs' box is centred in a line taller or shorter than the font's own.
        float top = _lineTops[i] - (lineHeight - _fontLineHeight) * 0.5f;
        _lineTextures.push_back({RefPtr<Texture>(texture), Rect(_lineLefts[i], top - h, w, h)});
    }
}

bool Label::getDrawBounds(Rect& bounds) const {
    if (!_bmFont && (_texturesDirty || _texturesScale != renderScale()))
        return false;
    bool any = false;
    auto add = [&bounds, &any](const Rect& r) {
        bounds = any ? bounds.unionWithRect(r) : r;
        any = true;
    };
    if (_bmFont) {
        for (const Glyph& g : _glyphs)
            add(g.local);
    } else {
        for (const LineTexture& line : _lineTextures)
            add(line.local);
    }
    return any;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t) {
    if (_lines.empty() || _displayedOpacity == 0)
        return;
    Color4B tint(static_cast<std::uint8_t>(_displayedColor.r * _textColor.r / 255),
                 static_cast<std::uint8_t>(_displayedColor.g * _textColor.g / 255),
                 static_cast<std::uint8_t>(_displayedColor.b * _textColor.b / 255),
                 static_cast<std::uint8_t>(_displayedOpacity * _textColor.a / 255));
    if (_bmFont) {
        for (const Glyph& g : _glyphs) {
            if (g.page < 0 || static_cast<std::size_t>(g.page) >= _bmPages.size() || !_bmPages[g.page])
                continue;
            renderer.addCommand(RenderCommand::quad(_bmPages[g.page].get(), g.source,
                                                    RenderCommand::transformedCorners(transform, g.local),
                                                    tint));
        }
        return;
    }
    if (_texturesDirty || _texturesScale != renderScale())
        rasterizeLines();
    for (const LineTexture& line : _lineTextures) {
        Texture* t = line.texture.get();
        renderer.addCommand(RenderCommand::quad(t, Rect(Vec2::ZERO, t->getContentSizeInPixels()),
                                                RenderCommand::transformedCorners(transform, line.local),
                                                tint));
    }
}

void Label::setDefaultFontName(const std::string& fontName) {
    defaultFontName() = fontName;
}

const std::string& Label::getDefaultFontName() {
    return defaultFontName();
}

std::string Label::fullPathForFont(const std::string& requested) {
    std::string name = requested.empty() ? defaultFontName() : requested;
    if (name.empty())
        return std::string();
    FontLookup& lookup = fontLookup();
    auto known = lookup.resolved.find(name);
    if (known != lookup.resolved.end())
        return known->second;
    FileUtils* files = FileUtils::getInstance();
    if (!lookup.aliasesLoaded) {
        lookup.aliasesLoaded = true;
        std::string table = files->fullPathForFilename("FontAliases.plist");
        if (!table.empty())
            lookup.aliases = plist::readDictionary(table);
    }
    std::string path;
    auto alias = lookup.aliases.find(name);
    if (alias != lookup.aliases.end() && alias->second.isString()) {
        std::string target = alias->second.asString();
        std::string root = files->getResourceRoot();
        if (!root.empty() && root.back() != '/')
            root += '/';
        if (!FileUtils::isAbsolutePath(target) && files->isFileExist(root + target))
            path = root + target;
        else
            path = files->fullPathForFilename(target);
    }
    if (path.empty())
        path = files->fullPathForFilename(name);
    if (path.empty())
        path = files->fullPathForFilename("fonts/" + name);
    if (path.empty() && name != defaultFontName() && !defaultFontName().empty()) {
        if (lookup.reported.insert(name).second)
            logWarning("Label: font \"%s\" not found; using \"%s\"", name.c_str(), defaultFontName().c_str());
        path = fullPathForFont(defaultFontName());
    } else if (path.empty() && lookup.reported.insert(name).second) {
        logWarning("Label: font \"%s\" not found; its text is not drawn", name.c_str());
    }
    lookup.resolved[name] = path;
    return path;
}

void Label::resetFontLookup() {
    fontLookup() = FontLookup();
}

void Label::setRenderScale(float pixelsPerPoint) {
    renderScale() = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

float Label::getRenderScale() {
    return renderScale();
}

} // namespace engine
