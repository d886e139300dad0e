// ListTitleBar: its parts, their layout from the bar's size, the star counter and the night-mode restyle.
#include "kit/ListTitleBar.h"

#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

#include <algorithm>
#include <string>

using engine::Size;
using engine::Vec2;

namespace {
engine::Color3B rgb(const engine::Color4B& color) {
    return engine::Color3B(color.r, color.g, color.b);
}

// The uniform scale that gives `node` this height on screen (1 for a node without height).
float scaleToHeight(const engine::Node* node, float height) {
    const float own = node->getContentSize().height;
    return own > 0.0f ? height / own : 1.0f;
}
} // namespace

ListTitleBar* ListTitleBar::createWith(ColorTheme* theme) {
    auto* bar = new ListTitleBar();
    return engine::autoreleaseOrDelete(bar, bar->initWith(theme));
}

bool ListTitleBar::initWith(ColorTheme* theme) {
    if (theme == nullptr)
        return false;
    _theme = theme;
    _backButton = ClickButton::create("square.png");
    if (_backButton == nullptr)
        return false;
    _backButton->loadTextureNormal("");
    _backButton->setScale9Enabled(true);
    _backArrow = SpriteUtility::spriteWithFrame("back.png");
    _backTitle = SharpText::create("Back", theme->getFontName(), kBackTitleSize);
    _backButton->addChild(_backArrow);
    _backButton->addChild(_backTitle);
    _line = SpriteUtility::scale9WithFrame("square.png");
    _star = SpriteUtility::spriteWithFrame("star.png");
    _starCounter = SharpText::create("0", theme->getFontName(), kCounterSize);
    addChild(_backButton);
    addChild(_line);
    addChild(_star);
    addChild(_starCounter);
    if (!engine::Node::init())
        return false;

    _backButton->setAnchorPoint(Vec2(0.0f, 0.5f));
    _backArrow->setAnchorPoint(Vec2(0.0f, 0.5f));
    _backTitle->setAnchorPoint(Vec2(1.0f, 0.5f));
    _line->setAnchorPoint(Vec2::ZERO);
    _line->setColor(theme->getLogoLineColor());
    _star->setAnchorPoint(Vec2(1.0f, 0.5f));
    _starCounter->setAnchorPoint(Vec2(1.0f, 0.5f));
    applyTheme();
    _backButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::Widget::TouchEventType kind) { onBackButton(sender, kind); });
    _dayNight.listen([this] { applyTheme(); });
    refreshStarTitle();
    return true;
}

void ListTitleBar::applyTheme() {
    const engine::Color4B color = _theme->getListTitleColor();
    _backTitle->setTextColor(color);
    _starCounter->setTextColor(color);
    _backArrow->setColor(rgb(color));
}

void ListTitleBar::onBackButton(engine::Ref* sender, engine::Widget::TouchEventType kind) {
    if (delegate != nullptr)
        delegate->onBackButton(sender, kind);
}

void ListTitleBar::setMaxStars(int maximum) {
    _maxStars = maximum;
    refreshStarTitle();
}

void ListTitleBar::setStars(int stars) {
    _stars = std::min(stars, _maxStars);
    refreshStarTitle();
}

void ListTitleBar::refreshStarTitle() {
    if (_starCounter == nullptr)
        return;
    const bool shown = _maxStars > 0;
    _starCounter->setVisible(shown);
    _star->setVisible(shown);
    if (!shown)
        return;
    _starCounter->setString(std::to_string(_stars) + "/" + std::to_string(_maxStars));
    const Size size = getContentSize();
    _star->setPosition(
        Vec2(size.width - _starCounter->getContentSize().width - kStarGap, size.height * 0.5f));
}

void ListTitleBar::setContentSize(const Size& size) {
    engine::Node::setContentSize(size);
    if (_backButton == nullptr)
        return;
    const float w = size.width;
    const float h = size.height;
    _backButton->setPosition(Vec2(0.0f, h * 0.5f));
    _backArrow->setScale(scaleToHeight(_backArrow, 1.2f * _backTitle->getContentSize().height));
    // The title ends at the button's right edge; the button widens when that would bring the title
    // closer to the arrow than a quarter of its height.
    const Size title = _backTitle->getContentSize();
    const float arrow = _backArrow->getScale() * _backArrow->getContentSize().width;
    _backButton->setContentSize(Size(std::max(w * 0.233f, arrow + 0.25f * title.height + title.width), h));
    const Size button = _backButton->getContentSize();
    _backTitle->setPosition(Vec2(button.width, button.height * 0.5f));
    _backArrow->setPosition(Vec2(0.0f, button.height * 0.5f));
    _line->setPosition(Vec2::ZERO);
    _line->setContentSize(Size(w, h * 0.06f));
    _starCounter->setPosition(Vec2(w, h * 0.5f));
    _star->setScale(scaleToHeight(_star, h * 0.5f));
    refreshStarTitle();
}
