// SharpText: the enlarged label, its scale, the box that hugs the glyphs and the wrap measurement.
#include "kit/SharpText.h"

SharpText* SharpText::create() {
    auto* text = new SharpText();
    return engine::autoreleaseOrDelete(text, text->init());
}

SharpText* SharpText::create(const std::string& text, const std::string& fontName, float fontSize) {
    SharpText* sharp = create();
    if (sharp == nullptr)
        return nullptr;
    sharp->setString(text);
    sharp->setFontName(fontName);
    sharp->setFontSize(fontSize);
    return sharp;
}

bool SharpText::init() {
    if (!engine::Widget::init())
        return false;
    _label = engine::Label::create();
    _label->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    addChild(_label);
    return true;
}

void SharpText::setString(const std::string& text) {
    _label->setString(text);
    setFontSize(_fontSize);
}

std::string SharpText::getString() {
    return _label->getString();
}

void SharpText::setSharpenFactor(float factor) {
    _sharpenFactor = factor;
}

float SharpText::getSharpenFactor() {
    return _sharpenFactor;
}

void SharpText::setFontSize(float size) {
    _fontSize = size;
    recalculateLineHeight();
    _label->setFontSize(size * _sharpenFactor);
    _label->setScale(1.0f / _sharpenFactor);
    const engine::Size& laid = _label->getContentSize();
    float scale = _label->getScale();
    float k = _multiLine ? 1.0f : kSingleLineHeightFactor;
    setContentSize(engine::Size(laid.width * scale, laid.height * scale * k));
}

float SharpText::getFontSize() {
    return _fontSize;
}

void SharpText::setFontName(const std::string& name) {
    _label->setFontName(name);
    recalculateLineHeight();
}

std::string SharpText::getFontName() {
    return _label->getFontName();
}

void SharpText::setTextAreaSize(const engine::Size& size) {
    _label->setDimensions(size.width * _sharpenFactor, size.height * _sharpenFactor);
    setFontSize(_fontSize);
}

void SharpText::setTextHorizontalAlignment(engine::TextHAlignment alignment) {
    _label->setHorizontalAlignment(alignment);
}

void SharpText::setTextColor(const engine::Color4B& color) {
    setColor(engine::Color3B(color));
}

void SharpText::setColor(const engine::Color3B& color) {
    if (_label != nullptr)
        _label->setColor(color);
}

const engine::Color3B& SharpText::getColor() const {
    return _label != nullptr ? _label->getColor() : engine::Widget::getColor();
}

void SharpText::setContentSize(const engine::Size& size) {
    engine::Widget::setContentSize(size);
    if (_label == nullptr)
        return;
    float lift = _multiLine ? 0.0f : size.height * kSingleLineLift;
    _label->setPosition(size.width * 0.5f, size.height + lift);
}

void SharpText::recalculateLineHeight() {
    float areaWidth = _label->getDimensions().width;
    if (areaWidth <= 0.0f)
        return;
    engine::Label* probe =
        engine::Label::createWithTTF(_label->getString(), _label->getFontName(), _label->getFontSize());
    if (probe != nullptr)
        _multiLine = probe->getContentSize().width > areaWidth;
}
