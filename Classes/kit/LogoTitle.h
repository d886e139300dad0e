// LogoTitle: the game's logo (a leaf, "TAVLIN", "N O N O G R A M" and an underline), and the title
// colours that follow night mode.
#pragma once

#include "kit/DayNightObserver.h"

#include "engine/scene/Node.h"

class ColorTheme;
class SharpText;

namespace engine {
class Scale9Sprite;
class Sprite;
} // namespace engine

class LogoTitle : public engine::Node {
public:
    static LogoTitle* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    void setContentSize(const engine::Size& size) override;

    SharpText* getTitle() const { return _title; }
    SharpText* getSubtitle() const { return _subtitle; }
    engine::Scale9Sprite* getUnderline() const { return _underline; }
    engine::Sprite* getLeaf() const { return _leaf; }

protected:
    LogoTitle() = default;
    // Re-reads the title colours from the theme.
    void applyTheme();

    ColorTheme* _theme = nullptr;
    SharpText* _title = nullptr;
    SharpText* _subtitle = nullptr;
    engine::Scale9Sprite* _underline = nullptr;
    engine::Sprite* _leaf = nullptr;
    DayNightObserver _dayNight;
};
