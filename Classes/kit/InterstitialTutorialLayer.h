// InterstitialTutorialLayer: a full-screen picture card that covers the screen until it is tapped.
#pragma once

#include "engine/event/EventKeyboard.h"
#include "engine/scene/LayerColor.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
} // namespace engine

// A grey card holding one picture that fills the card's width, centred. It fades in when made; a tap
// anywhere, Space, Enter or Escape fades card and picture out and removes the card. While it takes
// touches it swallows them and every key press, so nothing below it sees them.
class InterstitialTutorialLayer : public engine::LayerColor {
public:
    static constexpr float kFadeDuration = 0.25f;

    static InterstitialTutorialLayer* createWith(const std::string& pictureFile);
    virtual bool initWithPicture(const std::string& pictureFile);

    // Space, Enter, Escape and the back key close a card.
    static bool closesCard(engine::KeyCode code);

    virtual void show();
    virtual void hide();

    // The card covers the visible area; its picture fits the portrait column in the middle.
    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void onVisibleAreaChanged() override;

    engine::Sprite* getPicture() const { return _picture; }
    const std::vector<engine::Node*>& getFadeNodes() const { return _fadeNodes; }
    bool isDismissable() const { return _dismissable; }
    void setDismissable(bool flag) { _dismissable = flag; }

protected:
    InterstitialTutorialLayer() = default;

    engine::Sprite* _picture = nullptr;
    std::vector<engine::Node*> _fadeNodes;
    bool _dismissable = true;

private:
    void layoutPicture();

    bool _hiding = false;
};
