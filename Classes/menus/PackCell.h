// PackCell: one pack in the pack list: its picture (or a padlock), name, description and progress.
#pragma once

#include "model/PuzzlePack.h"

#include "engine/ui/Widget.h"

class ColorTheme;
class SharpText;

namespace engine {
class Scale9Sprite;
class Sprite;
} // namespace engine

// The picture stands in the top-right corner, 15 points in, as high as the cell less 30 points; the name
// hangs from the top-left corner; the progress ("solved/all" with a star before it) sits on the bottom
// edge and ends 15 points left of the picture, and the description wraps in the room left of the star,
// its text made smaller when it would reach the name. A name too long for the room left of the picture
// is made smaller until it ends 15 points before the picture.
class PackCell : public engine::Widget {
public:
    static constexpr float kInset = 15.0f;
    static constexpr float kDescriptionSize = 26.0f;
    static constexpr float kSmallestDescriptionSize = 16.0f;
    static constexpr float kDescriptionGap = 4.0f;
    static constexpr float kBlinkDuration = 0.25f;
    static constexpr float kNameSize = 48.0f;
    static constexpr float kSmallestNameSize = 30.0f;

    static PackCell* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    // Nothing when `pack` is identical to the cell's pack.
    void setPack(const PuzzlePack& pack);
    const PuzzlePack& getPack() const { return _pack; }
    // Flashes the background red and fades it back to white.
    void lockBlink();

    void setContentSize(const engine::Size& size) override;

    engine::Scale9Sprite* getBackground() const { return _background; }
    engine::Sprite* getPicture() const { return _picture; }
    SharpText* getNameLabel() const { return _nameLabel; }
    SharpText* getDescriptionLabel() const { return _descriptionLabel; }
    SharpText* getProgressLabel() const { return _progressLabel; }
    engine::Sprite* getStar() const { return _star; }

    // The largest description size (at most kDescriptionSize) at which this cell's description fits.
    float getFittingDescriptionSize() const { return _fittingDescriptionSize; }
    // Sets the description in `size`, at most the fitting one, so a list can give all its cells one size.
    void setDescriptionFontSize(float size);

protected:
    PackCell() = default;

private:
    PuzzlePack _pack;
    engine::Scale9Sprite* _background = nullptr;
    engine::Sprite* _picture = nullptr;
    SharpText* _nameLabel = nullptr;
    SharpText* _descriptionLabel = nullptr;
    SharpText* _progressLabel = nullptr;
    engine::Sprite* _star = nullptr;
    float _fittingDescriptionSize = kDescriptionSize;
};
