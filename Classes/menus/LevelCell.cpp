// LevelCell: its parts, the solved and unsolved looks and the picture's fit.
#include "menus/LevelCell.h"

#include "GameElements/GridRenderer.h"
#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "model/Utility.h"
#include "themes/ColorTheme.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrame.h"

#include <algorithm>
#include <string>

using engine::Size;
using engine::Vec2;

namespace {
const char* const kQuestionPicture = "question.png";
} // namespace

LevelCell* LevelCell::createWith(ColorTheme* theme) {
    auto* cell = new LevelCell();
    return engine::autoreleaseOrDelete(cell, cell->initWith(theme));
}

bool LevelCell::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Widget::init())
        return false;
    _background = SpriteUtility::scale9WithFrame("level_cell_background.png");
    SpriteUtility::stretchFromCentre(_background);
    _background->setAnchorPoint(Vec2(0.5f, 0.5f));
    _picture = engine::Sprite::create();
    _picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    _sizeLabel = SharpText::create("Size", theme->getFontName(), 24);
    _sizeLabel->setAnchorPoint(Vec2(1.0f, 0.0f));
    _sizeLabel->setColor(engine::Color3B(100, 109, 120));
    _titleLabel = SharpText::create("Title", theme->getFontName(), 24);
    _titleLabel->setAnchorPoint(Vec2(0.5f, 1.0f));
    _titleLabel->setColor(engine::Color3B(66, 73, 84));
    addChild(_background);
    addChild(_picture);
    addChild(_sizeLabel);
    _bestTimeLabel = SharpText::create("", theme->getFontName(), 24);
    _bestTimeLabel->setAnchorPoint(Vec2(0.0f, 0.0f));
    _bestTimeLabel->setColor(engine::Color3B(100, 109, 120));
    addChild(_titleLabel);
    addChild(_bestTimeLabel);
    return true;
}

void LevelCell::setLevel(const LevelParameters& puzzle) {
    if (puzzle.identical(_puzzle))
        return;
    _puzzle = puzzle;
    updateVisuals();
}

void LevelCell::updateVisuals() {
    if (_puzzle.name.empty())
        return;
    _sizeLabel->setString(sizeText(_puzzle));
    const double best = _puzzle.bestTime();
    _bestTimeLabel->setString(
        _puzzle.completed && best >= 0.0 ? Utility::formattedTime(static_cast<long>(best)) : std::string());
    if (_puzzle.completed) {
        _titleLabel->setString(_puzzle.name);
        drawLevelInGrid();
    } else {
        _titleLabel->setString("Level " + std::to_string(_puzzle.order));
        drawUnsolved();
    }
}

std::string LevelCell::sizeText(const LevelParameters& puzzle) {
    return std::to_string(puzzle.getColumns()) + " \u00d7 " + std::to_string(puzzle.getRows());
}

void LevelCell::drawLevelInGrid() {
    const std::string path = Utility::pngPath(_puzzle.imageFileName());
    engine::SpriteFrame* thumbnail =
        GridRenderer::thumbnailDecodable(_puzzle) ? engine::SpriteFrame::create(path) : nullptr;
    if (thumbnail == nullptr) {
        // A solved puzzle's picture is drawn again from its solution; the list shows it from its next
        // visit on, once the file is written.
        engine::log("\nno readable thumbnail for puzzle %d; showing the question mark and drawing it again",
                    _puzzle.puzzleIdentifier);
        GridRenderer::renderLevelAgain(_puzzle);
        drawUnsolved();
        return;
    }
    _picture->setSpriteFrame(thumbnail);
    _showingThumbnail = true;
    updateSpriteScale();
}

void LevelCell::drawUnsolved() {
    SpriteUtility::setSpriteFile(_picture, kQuestionPicture);
    _showingThumbnail = false;
    updateSpriteScale();
}

void LevelCell::updateSpriteScale() {
    const Size own = _picture->getContentSize();
    const float p = std::max(own.width, own.height);
    const Size size = getContentSize();
    if (p > 0.0f) {
        const float room = size.height - _titleLabel->getContentSize().height -
                           _sizeLabel->getContentSize().height - 3.0f * kInset;
        // Inset from the card's sides as from its labels: a wide board does not run edge to edge.
        _picture->setScale(std::max(0.0f, std::min(size.width - 2.0f * kInset, room)) / p);
    }
    _picture->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

void LevelCell::setContentSize(const Size& size) {
    engine::Widget::setContentSize(size);
    if (_titleLabel == nullptr)
        return;
    _background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    _background->setContentSize(size);
    _sizeLabel->setPosition(Vec2(size.width - kInset, kInset));
    _bestTimeLabel->setPosition(Vec2(kInset, kInset));
    _titleLabel->setPosition(Vec2(size.width * 0.5f, size.height - kInset));
    updateSpriteScale();
}
