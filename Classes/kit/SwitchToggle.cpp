// SwitchToggle: children from the theme, the knob positions and the tap that toggles.
#include "kit/SwitchToggle.h"

#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "services/SoundManager.h"
#include "themes/ColorTheme.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"

SwitchToggle* SwitchToggle::createWith(ColorTheme* theme) {
    auto* toggle = new SwitchToggle();
    return engine::autoreleaseOrDelete(toggle, toggle->initWith(theme));
}

bool SwitchToggle::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Node::init())
        return false;
    _background = SpriteUtility::scale9WithFrame(theme->getSwitchBackgroundFile());
    _onKnob = SpriteUtility::scale9WithFrame(theme->getSwitchOnFile());
    _offKnob = SpriteUtility::scale9WithFrame(theme->getSwitchOffFile());
    for (engine::Scale9Sprite* sprite : {_background, _onKnob, _offKnob})
        SpriteUtility::stretchFromCentre(sprite);
    _title = SharpText::create("On", theme->getFontName(), 36);
    _title->setTextColor(theme->getSwitchTitleColor());
    // The state shows by colour as well as by side: the knob takes the theme's accent while on.
    _onColor = theme->getLeafColor1();

    addChild(_background);
    addChild(_title);
    addChild(_onKnob);
    addChild(_offKnob);

    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        engine::Vec2 local = convertToNodeSpace(touch->getLocation());
        return engine::Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(local);
    };
    _listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        setSwitchOn(!_on);
        SoundManager::playEffect("drop.wav");
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(), this);
    setupElementPositions();
    return true;
}

SwitchToggle::~SwitchToggle() {
    if (_listener)
        getEventDispatcher()->removeEventListener(_listener.get());
}

void SwitchToggle::setSwitchOn(bool on) {
    if (on == _on)
        return;
    _on = on;
    setupElementPositions();
    if (delegate != nullptr)
        delegate->switchChangedValue(this);
}

void SwitchToggle::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    if (_background == nullptr)
        return;
    _background->setContentSize(size);
    _background->setPosition(size.width * 0.5f, size.height * 0.5f);
    _onKnob->setContentSize(engine::Size(size.width * 0.5f, size.height - 10.0f));
    _offKnob->setContentSize(_onKnob->getContentSize());
    setupElementPositions();
}

void SwitchToggle::setupElementPositions() {
    float w = _contentSize.width;
    float h = _contentSize.height;
    float titleX;
    if (_on) {
        _onKnob->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        _onKnob->setPosition(w - 5.0f, h * 0.5f);
        titleX = w * 0.25f;
    } else {
        _onKnob->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        _onKnob->setPosition(5.0f, h * 0.5f);
        titleX = w * 0.75f;
    }
    _title->setPosition(titleX, h * 0.5f);
    _offKnob->setVisible(!_on);
    _onKnob->setColor(_on ? _onColor : engine::Color3B::WHITE);
    _offKnob->setAnchorPoint(_onKnob->getAnchorPoint());
    _offKnob->setPosition(_onKnob->getPosition());
    _title->setString(_on ? "On" : "Off");
}
