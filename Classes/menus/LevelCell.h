// LevelCell: one puzzle in the puzzle list: the thumbnail and name of a solved puzzle, or a question mark
// and "Level N" for an unsolved one, with the puzzle's size (columns × rows) in one corner and the best
// time of a solved one in the other.
#pragma once

#include "model/LevelParameters.h"

#include "engine/ui/Widget.h"

#include <string>

class ColorTheme;
class SharpText;

namespace engine {
class Scale9Sprite;
class Sprite;
} // namespace engine

// A thumbnail that is missing or cannot be read shows the question mark instead. The picture is fitted
// into the room the two labels leave, kInset from the sides, and centred on the cell.
class LevelCell : public engine::Widget {
public:
    static constexpr float kWidth = 181.0f;
    static constexpr float kHeight = 241.0f;
    static constexpr float kInset = 15.0f;

    static LevelCell* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    // Nothing when `puzzle` is identical to the cell's puzzle.
    void setLevel(const LevelParameters& puzzle);
    const LevelParameters& getLevel() const { return _puzzle; }
    void updateVisuals();
    void drawLevelInGrid();
    void drawUnsolved();
    void updateSpriteScale();
    // Whether the picture shows the thumbnail (else the question mark or nothing).
    bool isShowingThumbnail() const { return _showingThumbnail; }

    void setContentSize(const engine::Size& size) override;

    engine::Scale9Sprite* getBackground() const { return _background; }
    engine::Sprite* getPicture() const { return _picture; }
    SharpText* getSizeLabel() const { return _sizeLabel; }
    SharpText* getTitleLabel() const { return _titleLabel; }
    SharpText* getBestTimeLabel() const { return _bestTimeLabel; }
    // "7 × 6": columns, then rows.
    static std::string sizeText(const LevelParameters& puzzle);

protected:
    LevelCell() = default;

private:
    LevelParameters _puzzle;
    engine::Scale9Sprite* _background = nullptr;
    engine::Sprite* _picture = nullptr;
    SharpText* _sizeLabel = nullptr;
    SharpText* _titleLabel = nullptr;
    SharpText* _bestTimeLabel = nullptr;
    bool _showingThumbnail = false;
};
