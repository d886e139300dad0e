// The slider widget: a bar, a progress bar up to the ball, and a ball dragged along the bar.
#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {

class Scale9Sprite;
class Sprite;

// The slider is as large as its bar picture until a size is set (or nine-slicing is switched on). The
// percent runs from 0 at the bar's left edge to the maximum percent (100) at its right edge; the progress
// bar covers the bar up to the ball (stretched from its centre). A touch that begins on the bar or the
// ball moves the ball under the finger: ON_SLIDEBALL_DOWN, then ON_PERCENTAGE_CHANGED whenever the
// percent changes while the finger drags (wherever it goes), and ON_SLIDEBALL_UP when it lifts (the
// release) or ON_SLIDEBALL_CANCEL when the touch is cancelled. setPercent tells no listener. A slider
// keeps its drags to itself: it does not hand them on to a scroll view under it.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using SliderCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);
    bool init() override;

    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "",
                              TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed,
                                    TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled,
                                     TextureResType resType = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    void setCapInsetProgressBarRenderer(const Rect& capInsets);

    // Clamped to 0 … the maximum percent.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }

    void addEventListener(const SliderCallback& callback) { _sliderCallback = callback; }

    Scale9Sprite* getBarRenderer() const { return _barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return _progressBarRenderer; }
    Node* getSlidBallRenderer() const { return _slidBallRenderer; }
    Sprite* getSlidBallNormalRenderer() const { return _slidBallNormalRenderer; }
    Sprite* getSlidBallPressedRenderer() const { return _slidBallPressedRenderer; }
    Sprite* getSlidBallDisabledRenderer() const { return _slidBallDisabledRenderer; }

    // The bar's rectangle or the ball's.
    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void setContentSize(const Size& size) override;

protected:
    Slider() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    void updateLayout();
    // The percent under a world point.
    int percentAt(const Vec2& worldPoint) const;
    void changePercentFromTouch(const Vec2& worldPoint);
    void dispatchSliderEvent(EventType type);

    Scale9Sprite* _barRenderer = nullptr;
    Scale9Sprite* _progressBarRenderer = nullptr;
    Node* _slidBallRenderer = nullptr;
    Sprite* _slidBallNormalRenderer = nullptr;
    Sprite* _slidBallPressedRenderer = nullptr;
    Sprite* _slidBallDisabledRenderer = nullptr;
    bool _barTextureLoaded = false;
    bool _progressTextureLoaded = false;
    bool _ballPressedLoaded = false;
    bool _ballDisabledLoaded = false;
    bool _scale9Enabled = false;
    bool _ignoreSize = true;
    Rect _capInsetsBar;
    Rect _capInsetsProgress;
    int _percent = 0;
    int _maxPercent = 100;
    SliderCallback _sliderCallback;
};

} // namespace engine
