// GameCreator: the panel of sliders and buttons, the board and its picker, the uniqueness verdict, the
// three-step text dialog and the saving of the new puzzle.
#include "creator/GameCreator.h"

#include "GameElements/GameBottomBar.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "creator/CreateLevel.h"
#include "creator/DefaultWidgets.h"
#include "kit/ScreenArea.h"
#include "services/SceneNavigator.h"
#include "storage/LevelDataSource.h"
#include "storage/Threading.h"
#include "tools/creator/CreatorRecords.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

const Color4B kBlack(0, 0, 0, 255);

Label* makeLabel(const std::string& text, float size) {
    Label* label = Label::create();
    label->setString(text);
    label->setFontSize(size);
    label->setTextColor(kBlack);
    return label;
}

// The typed text without the line feed that finished it and without surrounding spaces.
std::string answerOf(const TextInputDialog* dialog) {
    std::string text = dialog->getEditBox()->getText();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A whole number from 1 up; 0 for anything else.
int packIdentifierOf(const std::string& text) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(text.c_str());
}

} // namespace

GameCreator* GameCreator::createWith(LevelDataSource* dataSource, ColorTheme* theme) {
    auto* creator = new GameCreator();
    return autoreleaseOrDelete(creator, creator->initWith(dataSource, theme));
}

GameCreator::~GameCreator() = default;

bool GameCreator::initWith(LevelDataSource* dataSource, ColorTheme* theme) {
    if (theme == nullptr)
        return false;
    _dataSource = dataSource;
    _theme = theme;
    _backdrop = LayerColor::create(Color4B(200, 200, 200, 255));
    if (_backdrop == nullptr)
        return false;
    _backdrop->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_backdrop, -1);
    _level = CreateLevel::createWith(theme);
    if (_level == nullptr)
        return false;
    _level->delegate = this;
    _level->getBottomBar()->setHideHintButton(true);
    addChild(_level);

    _columnCaption = makeLabel("Columns", kLabelFontSize);
    _rowCaption = makeLabel("Rows", kLabelFontSize);
    _columnLabel = makeLabel("1", kLabelFontSize);
    _rowLabel = makeLabel("1", kLabelFontSize);
    _messageLabel = makeLabel("", kLabelFontSize);
    for (Label* label : {_columnCaption, _rowCaption, _columnLabel, _rowLabel, _messageLabel})
        addChild(label);

    _columnSlider = DefaultWidgets::newDefaultSlider();
    _rowSlider = DefaultWidgets::newDefaultSlider();
    if (_columnSlider == nullptr || _rowSlider == nullptr)
        return false;
    for (Slider* slider : {_columnSlider, _rowSlider}) {
        slider->setPercent(0);
        slider->addEventListener(
            [this](Ref* sender, Slider::EventType type) { onSlider(static_cast<Slider*>(sender), type); });
        addChild(slider);
    }

    _generateButton = addPanelButton("Generate");
    if (_generateButton == nullptr)
        return false;
    _generateButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED)
            onGenerate();
    });

    _colorPicker = ColorPicker::create();
    if (_colorPicker == nullptr)
        return false;
    _colorPicker->delegate = this;
    addChild(_colorPicker, 1);

    const Size win = Director::getInstance()->getWinSize();
    if (!initWithColor(Color4B(200, 200, 200, 255), win.width, win.height))
        return false;

    _keyListener = EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](KeyCode code, EventKeyboard*) {
        if (code == KeyCode::ESCAPE || code == KeyCode::BACK)
            onEscape();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener, this);
    return true;
}

Button* GameCreator::addPanelButton(const std::string& title) {
    Button* button = DefaultWidgets::newDefaultButton();
    if (button == nullptr)
        return nullptr;
    button->setScale9Enabled(true);
    button->setContentSize(Size(170.0f, 56.0f));
    button->setTitleText(title);
    button->setTitleColor(Color3B(0, 0, 0));
    button->setTitleFontSize(26.0f);
    addChild(button);
    return button;
}

void GameCreator::layoutPanelButton(Button* button, float centreX, float centreY) {
    if (button)
        button->setPosition(Vec2(centreX, centreY));
}

void GameCreator::onEnter() {
    LayerColor::onEnter();
    ScreenArea::cover(_backdrop);
    if (!_loaded) {
        _loaded = true;
        loadFirstPuzzle();
    }
}

void GameCreator::loadFirstPuzzle() {
    showPuzzle(CreatorRecords::newPuzzle());
}

void GameCreator::showBoardSize() {
    const MatrixSize size = _level->getPuzzle().data.getSize();
    _columnLabel->setString(std::to_string(size.columns));
    _rowLabel->setString(std::to_string(size.rows));
    _columnSlider->setPercent(CreatorRecords::percentForSide(size.columns));
    _rowSlider->setPercent(CreatorRecords::percentForSide(size.rows));
}

void GameCreator::showPuzzle(const LevelParameters& puzzle) {
    clearMarks();
    _level->loadLevel(puzzle);
    showBoardSize();
    _level->getColorPicker()->setVisible(false);
    _colorPicker->setColorMap(puzzle.colorMap);
    _level->setPaintValue(_colorPicker->getSelectedColorTag());
    placePicker();
}

void GameCreator::setContentSize(const Size& size) {
    LayerColor::setContentSize(size);
    if (_level == nullptr)
        return;
    ScreenArea::cover(_backdrop);
    const float w = size.width;
    const float h = size.height;
    const float sliderWidth = 0.5f * w;
    const float rows[] = {h - 45.0f, h - 100.0f};
    Label* captions[] = {_columnCaption, _rowCaption};
    Label* values[] = {_columnLabel, _rowLabel};
    Slider* sliders[] = {_columnSlider, _rowSlider};
    for (int i = 0; i < 2; ++i) {
        captions[i]->setAnchorPoint(Vec2(0.0f, 0.5f));
        captions[i]->setPosition(Vec2(0.05f * w, rows[i]));
        sliders[i]->setContentSize(Size(sliderWidth, 24.0f));
        sliders[i]->setPosition(Vec2(0.5f * w, rows[i]));
        values[i]->setAnchorPoint(Vec2(0.0f, 0.5f));
        values[i]->setPosition(Vec2(0.5f * w + sliderWidth * 0.5f + 24.0f, rows[i]));
    }
    layoutPanelButton(_generateButton, 0.5f * w, h - 160.0f);
    _messageLabel->setDimensions(0.9f * w, 0.0f);
    _messageLabel->setHorizontalAlignment(TextHAlignment::CENTER);
    _messageLabel->setPosition(Vec2(0.5f * w, h - 208.0f));
    _level->setPosition(Vec2::ZERO);
    _level->setContentSize(Size(w, std::max(1.0f, h - kPanelHeight)));
    if (_dialog)
        _dialog->setContentSize(size);
    placePicker();
}

// The creator's picker stands where the level's own, hidden picker would.
void GameCreator::placePicker() {
    if (_colorPicker == nullptr || _level == nullptr)
        return;
    ColorPicker* hidden = _level->getColorPicker();
    Node* bar = hidden->getParent();
    if (bar == nullptr)
        return;
    _colorPicker->setAnchorPoint(hidden->getAnchorPoint());
    _colorPicker->setContentSize(hidden->getContentSize());
    _colorPicker->setPosition(convertToNodeSpace(bar->convertToWorldSpace(hidden->getPosition())));
}

void GameCreator::colorPickerSelectedColor(ColorPicker*, const Color3B&, int value) {
    _level->setPaintValue(value);
}

void GameCreator::onSlider(Slider* slider, Slider::EventType type) {
    const int side = CreatorRecords::sideForPercent(slider->getPercent());
    Label* label = slider == _columnSlider ? _columnLabel : _rowLabel;
    if (type == Slider::EventType::ON_PERCENTAGE_CHANGED) {
        label->setString(std::to_string(side));
        return;
    }
    if (type == Slider::EventType::ON_SLIDEBALL_CANCEL) {
        // The board keeps its size: the label and the ball show it again.
        showBoardSize();
        return;
    }
    if (type != Slider::EventType::ON_SLIDEBALL_UP)
        return;
    label->setString(std::to_string(side));
    const LevelParameters& puzzle = _level->getPuzzle();
    const int rows = slider == _rowSlider ? side : puzzle.data.rows;
    const int columns = slider == _columnSlider ? side : puzzle.data.columns;
    showPuzzle(CreatorRecords::resized(puzzle, rows, columns));
    showMessage("");
}

void GameCreator::onGenerate() {
    if (_dialogStep != DialogStep::Closed || _checking)
        return;
    clearMarks();
    const Matrix picture = _level->getPlayerData();
    const UniquenessVerdict quick = UniquenessVerdict::check(picture, _quickCheckSeconds);
    if (!quick.timedOut) {
        showVerdict(quick, picture);
        return;
    }
    _checking = true;
    showMessage("Checking...");
    auto verdict = std::make_shared<UniquenessVerdict>();
    RefPtr<GameCreator> self(this);
    Threading::getInstance()->dispatch(
        [verdict, picture] { *verdict = UniquenessVerdict::check(picture, kFullCheckSeconds); },
        [self, verdict, picture] {
            self->_checking = false;
            if (self->isRunning())
                self->showVerdict(*verdict, picture);
        });
}

void GameCreator::showVerdict(const UniquenessVerdict& verdict, const Matrix& picture) {
    if (_level->getPlayerData() != picture) {
        showMessage("The picture changed while it was checked: press Generate again");
        return;
    }
    _verdict = verdict;
    const std::string colours = UniquenessVerdict::colourWarning(picture, _colorPicker->getColorMap());
    if (!colours.empty())
        _verdict.message += ". " + colours;
    engine::log("\n%s", _verdict.message.c_str());
    if (!_verdict.isUnique())
        engine::log("\nUNSOLVABLE");
    showMessage(_verdict.message);
    if (_verdict.kind == UniquenessVerdict::Kind::Several)
        markCells(_verdict.differingCells);
    if (_verdict.isUnique())
        openDialog();
}

void GameCreator::openDialog() {
    _pending = CreatorRecords::createdRecord(_level->getPuzzle(), _level->getPlayerData(),
                                             _colorPicker->getColorMap());
    if (_verdict.difficulty > 0)
        _pending.difficulty = _verdict.difficulty;
    _dialog = TextInputDialog::create();
    if (_dialog == nullptr)
        return;
    _dialog->delegate = this;
    _dialog->getCaption()->setString("Title");
    _dialog->setContentSize(getContentSize());
    _dialogStep = DialogStep::Title;
    _level->stopListening();
    addChild(_dialog, 10);
}

void GameCreator::textInputFinsihedTyping(TextInputDialog* dialog) {
    if (dialog != _dialog)
        return;
    const std::string answer = answerOf(dialog);
    switch (_dialogStep) {
    case DialogStep::Title:
        if (!answer.empty())
            _pending.name = answer;
        _dialogStep = DialogStep::Creator;
        dialog->getCaption()->setString("Creator");
        dialog->getEditBox()->setText("");
        break;
    case DialogStep::Creator:
        if (!answer.empty())
            _pending.createdBy = answer;
        _dialogStep = DialogStep::PackIdentifier;
        dialog->getCaption()->setString("Pack Identifier");
        dialog->getEditBox()->setText("");
        break;
    case DialogStep::PackIdentifier: {
        const int packId = packIdentifierOf(answer);
        dialog->getEditBox()->setText("");
        if (packId < 1) {
            dialog->getCaption()->setString("Pack Identifier (a whole number from 1)");
            break;
        }
        _pending.packId = packId;
        _dialogStep = DialogStep::Saving;
        dialog->getEditBox()->closeKeyboard();
        createFromCurrentParameters();
        break;
    }
    case DialogStep::Closed:
    case DialogStep::Saving:
        break;
    }
}

void GameCreator::createFromCurrentParameters() {
    if (_dataSource == nullptr) {
        showMessage("Nowhere to save the puzzle");
        closeDialog();
        return;
    }
    RefPtr<GameCreator> self(this);
    LevelDataSource* source = _dataSource;
    _dataSource->getAllPacks([self, source](std::vector<PuzzlePack> packs) {
        GameCreator* creator = self.get();
        LevelParameters record = creator->_pending;
        record.order = CreatorRecords::nextOrder(packs, record.packId);
        record.puzzleIdentifier = CreatorRecords::freeIdentifier(packs, record.packId, record.order);
        creator->_pending = record;
        const bool packExists = std::any_of(packs.begin(), packs.end(), [&record](const PuzzlePack& pack) {
            return pack.identifier == record.packId;
        });
        auto finished = [self, record](bool success) {
            GameCreator* c = self.get();
            if (!success) {
                c->showMessage("Saving into pack " + std::to_string(record.packId) + " failed");
                c->closeDialog();
                return;
            }
            engine::log("\nsaved puzzle %d \"%s\" into pack %d", record.puzzleIdentifier, record.name.c_str(),
                        record.packId);
            c->closeDialog();
            SceneNavigator::getInstance()->popScene();
        };
        if (packExists) {
            source->saveLevel(record, finished);
            return;
        }
        PuzzlePack pack;
        pack.identifier = record.packId;
        pack.name = "Pack " + std::to_string(record.packId);
        pack.order = record.packId;
        pack.puzzles.push_back(record);
        source->createPack(pack, finished);
    });
}

void GameCreator::closeDialog() {
    if (_dialog) {
        _dialog->delegate = nullptr;
        _dialog->removeFromParent();
        _dialog = nullptr;
    }
    _dialogStep = DialogStep::Closed;
    if (isRunning())
        _level->startListening();
}

void GameCreator::onEscape() {
    if (_dialog) {
        if (_dialogStep != DialogStep::Saving)
            closeDialog();
        return;
    }
    SceneNavigator::getInstance()->popScene();
}

void GameCreator::showMessage(const std::string& text) {
    _messageLabel->setString(text);
}

void GameCreator::changedDataMap(const Matrix&) {
    clearMarks();
}

void GameCreator::clearMarks() {
    _markedCells.clear();
    InformativeGameGrid* grid = _level ? _level->getGrid() : nullptr;
    if (grid == nullptr)
        return;
    while (Node* mark = grid->getChildByTag(kMarkTag))
        mark->removeFromParent();
}

void GameCreator::markCells(const std::vector<GridIndex>& cells) {
    InformativeGameGrid* grid = _level->getGrid();
    if (grid == nullptr)
        return;
    const float side = static_cast<float>(grid->getTileSize());
    for (const GridIndex& cell : cells) {
        LayerColor* mark = LayerColor::create(Color4B(230, 30, 60, 150), side * 0.5f, side * 0.5f);
        mark->setPosition(grid->tilePosition(cell.row, cell.column) + Vec2(side * 0.25f, side * 0.25f));
        mark->setTag(kMarkTag);
        grid->addChild(mark, 100);
    }
    _markedCells = cells;
}
