// PackCell: its parts, the pack's texts and picture, the layout from the cell's size and the lock blink.
#include "menus/PackCell.h"

#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

#include "engine/action/ActionInterval.h"

#include <algorithm>
#include <string>

using engine::Size;
using engine::Vec2;

namespace {
const engine::Color3B kDarkText(66, 73, 84);
const engine::Color3B kLightText(100, 109, 120);
const engine::Color3B kBlinkColor(255, 63, 96);
} // namespace

PackCell* PackCell::createWith(ColorTheme* theme) {
    auto* cell = new PackCell();
    return engine::autoreleaseOrDelete(cell, cell->initWith(theme));
}

bool PackCell::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Widget::init())
        return false;
    _background = SpriteUtility::scale9WithFrame("pack_cell_background.png");
    _background->setAnchorPoint(Vec2::ZERO);
    SpriteUtility::stretchFromCentre(_background);
    _picture = engine::Sprite::create();
    _picture->setAnchorPoint(Vec2(1.0f, 1.0f));
    _nameLabel = SharpText::create("Default", theme->getFontName(), kNameSize);
    _nameLabel->setAnchorPoint(Vec2(0.0f, 1.0f));
    _nameLabel->setColor(kDarkText);
    _descriptionLabel = SharpText::create("Default", theme->getFontName(), kDescriptionSize);
    _descriptionLabel->setAnchorPoint(Vec2::ZERO);
    _descriptionLabel->setColor(kLightText);
    _progressLabel = SharpText::create("Default", theme->getFontName(), 36);
    _progressLabel->setAnchorPoint(Vec2(1.0f, 0.0f));
    _progressLabel->setColor(kDarkText);
    _star = SpriteUtility::spriteWithFrame("star.png");
    _star->setAnchorPoint(Vec2(1.0f, 0.0f));
    addChild(_background);
    addChild(_picture);
    addChild(_nameLabel);
    addChild(_descriptionLabel);
    addChild(_progressLabel);
    addChild(_star);
    return true;
}

void PackCell::setPack(const PuzzlePack& pack) {
    if (pack.identical(_pack))
        return;
    _pack = pack;
    _nameLabel->setString(pack.name);
    _progressLabel->setString(std::to_string(pack.solvedCount()) + "/" + std::to_string(pack.puzzles.size()));
    _descriptionLabel->setString(pack.description);
    SpriteUtility::setSpriteFile(_picture, pack.locked || pack.image.empty() ? "padlock.png" : pack.image);
    setContentSize(getContentSize());
}

void PackCell::setContentSize(const Size& size) {
    engine::Widget::setContentSize(size);
    if (_star == nullptr)
        return;
    const float w = size.width;
    const float h = size.height;
    _picture->setPosition(Vec2(w - kInset, h - kInset));
    const float own = _picture->getContentSize().height;
    const float s = own > 0.0f ? (h - 2.0f * kInset) / own : 1.0f;
    _picture->setScale(s);
    _background->setPosition(Vec2::ZERO);
    _background->setContentSize(size);
    _nameLabel->setPosition(Vec2(kInset, h - kInset));
    const float nameRoom = w - s * _picture->getContentSize().width - 3.0f * kInset;
    float nameSize = kNameSize;
    _nameLabel->setFontSize(nameSize);
    while (_nameLabel->getContentSize().width > nameRoom && nameSize > kSmallestNameSize) {
        nameSize -= 1.0f;
        _nameLabel->setFontSize(nameSize);
    }
    _progressLabel->setPosition(Vec2(w - s * _picture->getContentSize().width - 2.0f * kInset, kInset));
    const Size progress = _progressLabel->getContentSize();
    _star->setPosition(Vec2(_progressLabel->getPositionX() - progress.width,
                            _progressLabel->getPositionY() + 0.1f * progress.height));
    const float starOwn = _star->getContentSize().height;
    const float starScale = starOwn > 0.0f ? progress.height / starOwn : 1.0f;
    _star->setScale(starScale);
    // The description wraps in the room left of the star, under the name.
    const float room = _star->getPositionX() - starScale * _star->getContentSize().width - 2.0f * kInset;
    _descriptionLabel->setTextAreaSize(Size(std::max(0.0f, room), 0.0f));
    _descriptionLabel->setPosition(Vec2(kInset, kInset));
    // A long description gets smaller until it fits between the bottom edge and the name.
    const float height = h - 2.0f * kInset - _nameLabel->getContentSize().height - kDescriptionGap;
    float fontSize = kDescriptionSize;
    _descriptionLabel->setFontSize(fontSize);
    while (_descriptionLabel->getContentSize().height > height && fontSize > kSmallestDescriptionSize) {
        fontSize -= 1.0f;
        _descriptionLabel->setFontSize(fontSize);
    }
    _fittingDescriptionSize = fontSize;
}

void PackCell::setDescriptionFontSize(float size) {
    const float chosen = std::min(size, _fittingDescriptionSize);
    if (chosen != _descriptionLabel->getFontSize())
        _descriptionLabel->setFontSize(chosen);
}

void PackCell::lockBlink() {
    _background->stopAllActions();
    _background->setColor(kBlinkColor);
    _background->runAction(engine::TintTo::create(kBlinkDuration, engine::Color3B::WHITE));
}
