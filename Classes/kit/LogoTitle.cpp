// LogoTitle: its parts, their layout from the logo's size, and the night-mode restyle.
#include "kit/LogoTitle.h"

#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

LogoTitle* LogoTitle::createWith(ColorTheme* theme) {
    auto* logo = new LogoTitle();
    return engine::autoreleaseOrDelete(logo, logo->initWith(theme));
}

bool LogoTitle::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Node::init())
        return false;
    _theme = theme;
    _title = SharpText::create("TAVLIN", theme->getFontName(), 84);
    _subtitle = SharpText::create("N O N O G R A M", theme->getFontName(), 24);
    _underline = SpriteUtility::scale9WithFrame("square.png");
    _underline->setColor(theme->getLogoLineColor());
    _leaf = SpriteUtility::spriteWithFrame("leafright.png");
    _leaf->setColor(theme->getLogoColor());
    applyTheme();

    addChild(_title);
    addChild(_subtitle);
    addChild(_underline);
    addChild(_leaf);
    _title->setAnchorPoint(engine::Vec2(0, 0));
    _subtitle->setAnchorPoint(engine::Vec2(0, 1));
    _underline->setAnchorPoint(engine::Vec2(0, 0));
    _leaf->setAnchorPoint(engine::Vec2(0, 1));
    _dayNight.listen([this] { applyTheme(); });
    return true;
}

void LogoTitle::applyTheme() {
    _title->setTextColor(_theme->getLogoTitleColor());
    _subtitle->setTextColor(_theme->getLogoSubTitleColor());
}

void LogoTitle::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    if (_leaf == nullptr)
        return;
    float w = size.width;
    float h = size.height;
    _underline->setPosition(0, 0);
    _underline->setContentSize(engine::Size(w, h * 0.06f));
    _leaf->setPosition(0, h);
    float own = _leaf->getContentSize().height;
    float s = own > 0.0f ? (h * 0.8f) / own : 1.0f;
    _leaf->setScale(s);
    float leafSide = s * own;
    _title->setPosition(leafSide + 20.0f, h - leafSide);
    _subtitle->setPosition(_title->getPositionX(), h);
}
