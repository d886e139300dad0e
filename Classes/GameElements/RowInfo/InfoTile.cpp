// InfoTile: the leaf's picture, number, done look, font choice and the label kept at its centre.
#include "GameElements/RowInfo/InfoTile.h"

#include "GameElements/ColourSymbols.h"
#include "kit/SpriteUtility.h"
#include "model/ClueContrast.h"

#include "engine/scene/Label.h"

#include <string>

InfoTile* InfoTile::createWithLabel(engine::Label* label) {
    auto* tile = new InfoTile();
    return engine::autoreleaseOrDelete(tile, tile->initWithLabel(label));
}

bool InfoTile::initWithLabel(engine::Label* label) {
    if (!engine::Node::init())
        return false;
    _label = label;
    _background = SpriteUtility::spriteWithFrame(kPicture);
    _background->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    addChild(_background);
    _symbol = ColourSymbols::createSprite();
    if (_symbol == nullptr)
        return false;
    addChild(_symbol);
    setContentSize(tileSize());
    return true;
}

void InfoTile::setValue(int value) {
    _value = value;
    if (_label != nullptr)
        _label->setString(std::to_string(value));
}

void InfoTile::setSymbol(int index) {
    _symbolIndex = index;
    ColourSymbols::show(_symbol, index, getColor(), _contentSize.width * kSymbolShare);
    placeLabel();
}

bool InfoTile::showsSymbol() const {
    return _symbol != nullptr && _symbol->isVisible();
}

void InfoTile::setFinished(bool finished) {
    _finished = finished;
    _background->setOpacity(finished ? kFinishedOpacity : 255);
    _symbol->setOpacity(finished ? kFinishedOpacity : 255);
}

const char* InfoTile::fontForColor(const engine::Color3B& color) {
    return ClueContrast::usesDarkDigits(color) ? kDarkFont : kLightFont;
}

void InfoTile::setColor(const engine::Color3B& color) {
    engine::Node::setColor(color);
    if (_label != nullptr) {
        const char* font = fontForColor(color);
        if (_label->getBMFontFilePath() != font)
            _label->setBMFontFilePath(font);
    }
    if (_background != nullptr)
        _background->setColor(color);
    if (_symbol != nullptr && _symbolIndex >= 0)
        _symbol->setColor(ClueContrast::digitColor(color));
}

void InfoTile::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    if (_background != nullptr) {
        _background->setPosition(size.width * 0.5f, size.height * 0.5f);
        float pictureWidth = _background->getContentSize().width;
        if (pictureWidth > 0.0f)
            _background->setScale(size.width / pictureWidth);
    }
    if (_symbol != nullptr)
        _symbol->setPosition(size.width * kSymbolCentreX, size.height * 0.5f);
    placeLabel();
}

void InfoTile::setPosition(const engine::Vec2& position) {
    engine::Node::setPosition(position);
    placeLabel();
}

void InfoTile::placeLabel() {
    if (_label == nullptr || _label->getParent() == nullptr)
        return;
    const float shift = showsSymbol() ? kSymbolLabelShift : 0.0f;
    engine::Vec2 centre(_contentSize.width * (0.5f - shift), _contentSize.height * 0.5f);
    _label->setPosition(_label->getParent()->convertToNodeSpace(convertToWorldSpace(centre)));
}
