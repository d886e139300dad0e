// The button widget: normal, pressed and disabled pictures, nine-slice stretching, a title, zoom on press.
#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;
class Scale9Sprite;

// Until a size is set (or nine-slicing is switched on) the button is as large as its normal picture;
// after that the pictures stretch to the button's size (whole, or nine-sliced when enabled). An empty
// picture name shows no picture. While pressed, the pressed picture shows when there is one; the shown
// picture and the title zoom to 1 + zoom scale when the pressed action is enabled, and always when there
// is no pressed picture. Disabled shows the disabled picture, or the normal one greyed. The button's colour
// tints its pictures (not the title and not children added by others). The look hooks
// (onPressStateChangedTo…) are virtual: subclasses call the base and add their own look.
class Button : public Widget {
public:
    static constexpr float kZoomActionDuration = 0.05f;
    static constexpr int kZoomActionTag = 0x5a4f;

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "",
                          TextureResType texType = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage,
                      const std::string& disableImage, TextureResType texType);

    void loadTextures(const std::string& normal, const std::string& selected,
                      const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    bool isNormalTextureLoaded() const { return _normalTextureLoaded; }
    bool isPressedTextureLoaded() const { return _pressedTextureLoaded; }
    bool isDisabledTextureLoaded() const { return _disabledTextureLoaded; }
    // The normal picture's own size in points (zero without one).
    Size getNormalTextureSize() const;

    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Cap insets in points of the picture (x left, y top, width and height of the centre); Rect::ZERO
    // cuts the picture in thirds. They apply to pictures loaded later too.
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    // True: the button's size follows the normal picture. Setting a size or nine-slicing turns it off.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // How much the picture grows while pressed: 0.1 makes it 110 %.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // The title, a TrueType label centred on the button (made at the first title call).
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    Label* getTitleRenderer();
    Label* getTitleLabel() const { return _titleRenderer; }

    Scale9Sprite* getRendererNormal() const { return _buttonNormalRenderer; }
    Scale9Sprite* getRendererClicked() const { return _buttonClickedRenderer; }
    Scale9Sprite* getRendererDisabled() const { return _buttonDisabledRenderer; }

    void setContentSize(const Size& size) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

protected:
    Button() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    // Places and sizes the pictures and the title for the current size.
    void updateLayout();
    void zoom(Node* node, float scale);
    void loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType,
                  const Rect& capInsets, bool& loaded);
    void applyInsets(Scale9Sprite* renderer, const Rect& capInsets);
    // The pictures take the displayed colour (the normal one greyed while it stands in when disabled).
    void updateRendererColors();

    Scale9Sprite* _buttonNormalRenderer = nullptr;
    Scale9Sprite* _buttonClickedRenderer = nullptr;
    Scale9Sprite* _buttonDisabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    bool _normalTextureLoaded = false;
    bool _pressedTextureLoaded = false;
    bool _disabledTextureLoaded = false;
    bool _normalGreyed = false;
    bool _scale9Enabled = false;
    bool _ignoreSize = true;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    Rect _capInsetsNormal;
    Rect _capInsetsPressed;
    Rect _capInsetsDisabled;
};

} // namespace engine
