// GameCreator: the puzzle creator's screen: a board of 1 × 1 to 30 × 30 cells painted with the starter
// colours, the size sliders, and Generate, which checks the picture and saves it as a new puzzle.
#pragma once

#include "GameElements/ColorPicker.h"
#include "gameplay/LevelDelegate.h"
#include "kit/TextInputDialog.h"
#include "model/LevelParameters.h"
#include "tools/creator/UniquenessVerdict.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Slider.h"

#include <string>
#include <vector>

class ColorTheme;
class CreateLevel;
class LevelDataSource;

namespace engine {
class Button;
class Label;
class EventListenerKeyboard;
} // namespace engine

// Generate asks the fast solver whether the painted picture (crosses count as empty) has exactly one
// solution and shows the verdict above the board; with several, the cells where the first two solutions
// differ are marked on the board. Only a unique picture goes on to the text dialog, which asks for the
// title, the author and the pack identifier; then the puzzle is saved into that pack (made when it does
// not exist) and the scene is popped. Escape closes the dialog, or leaves the screen.
class GameCreator : public engine::LayerColor,
                    public ColorPickerDelegate,
                    public TextInputDelegate,
                    public LevelDelegate {
public:
    static constexpr float kLabelFontSize = 20.0f;
    static constexpr float kPanelHeight = 230.0f;
    static constexpr int kMarkTag = 0x4d41;
    // Generate answers at once when the solver decides within kQuickCheckSeconds (nearly every picture
    // does); otherwise the check goes on in the background for up to kFullCheckSeconds.
    static constexpr double kQuickCheckSeconds = 0.03;
    static constexpr double kFullCheckSeconds = 20.0;

    // The dialog's steps, in order.
    enum class DialogStep { Closed, Title, Creator, PackIdentifier, Saving };

    // `dataSource` receives the saved puzzles; it and the theme must outlive the creator.
    static GameCreator* createWith(LevelDataSource* dataSource, ColorTheme* theme);
    virtual bool initWith(LevelDataSource* dataSource, ColorTheme* theme);
    ~GameCreator() override;

    void onEnter() override;
    void setContentSize(const engine::Size& size) override;

    void colorPickerSelectedColor(ColorPicker* picker, const engine::Color3B& color, int value) override;
    void textInputFinsihedTyping(TextInputDialog* dialog) override;
    void finishedLevel(Level*) override {}
    void changedDataMap(const Matrix& data) override;

    // The slider's label follows it while it moves; its release resizes the board.
    void onSlider(engine::Slider* slider, engine::Slider::EventType type);
    // Checks the picture on the board; a unique one goes on to the dialog.
    virtual void onGenerate();
    // Shows the verdict on `picture` (marks included) and opens the dialog when it is unique and still on
    // the board.
    void showVerdict(const UniquenessVerdict& verdict, const Matrix& picture);
    // A check is going on in the background.
    bool isChecking() const { return _checking; }
    void setQuickCheckSeconds(double seconds) { _quickCheckSeconds = seconds; }
    // Saves the puzzle being made (after the dialog), then pops the scene.
    void createFromCurrentParameters();
    // Loads `puzzle` into the board and gives the creator's picker its colour map; the sliders and
    // their labels show its size.
    void showPuzzle(const LevelParameters& puzzle);
    void showBoardSize();
    void closeDialog();
    void showMessage(const std::string& text);

    CreateLevel* getLevel() const { return _level; }
    engine::Label* getColumnLabel() const { return _columnLabel; }
    engine::Label* getRowLabel() const { return _rowLabel; }
    engine::Slider* getColumnSlider() const { return _columnSlider; }
    engine::Slider* getRowSlider() const { return _rowSlider; }
    engine::Button* getGenerateButton() const { return _generateButton; }
    ColorPicker* getColorPicker() const { return _colorPicker; }
    engine::Label* getMessageLabel() const { return _messageLabel; }
    TextInputDialog* getDialog() const { return _dialog; }
    DialogStep getDialogStep() const { return _dialogStep; }
    const LevelParameters& getPendingPuzzle() const { return _pending; }
    const UniquenessVerdict& getVerdict() const { return _verdict; }
    // The cells marked as ambiguous on the board.
    const std::vector<GridIndex>& getMarkedCells() const { return _markedCells; }

protected:
    GameCreator() = default;
    // The first entrance loads the blank 1 × 1 puzzle; the file importer shows its list instead.
    virtual void loadFirstPuzzle();
    // A button of the creator's panel, with a black title.
    engine::Button* addPanelButton(const std::string& title);
    void layoutPanelButton(engine::Button* button, float centreX, float centreY);
    void clearMarks();
    void markCells(const std::vector<GridIndex>& cells);

    LevelDataSource* _dataSource = nullptr;
    ColorTheme* _theme = nullptr;
    // The grey beyond the design area on windows wider or taller than it.
    engine::LayerColor* _backdrop = nullptr;
    CreateLevel* _level = nullptr;
    engine::Label* _columnLabel = nullptr;
    engine::Label* _rowLabel = nullptr;
    engine::Label* _columnCaption = nullptr;
    engine::Label* _rowCaption = nullptr;
    engine::Slider* _columnSlider = nullptr;
    engine::Slider* _rowSlider = nullptr;
    engine::Button* _generateButton = nullptr;
    ColorPicker* _colorPicker = nullptr;
    engine::Label* _messageLabel = nullptr;
    TextInputDialog* _dialog = nullptr;
    DialogStep _dialogStep = DialogStep::Closed;
    LevelParameters _pending;
    UniquenessVerdict _verdict;
    std::vector<GridIndex> _markedCells;
    engine::EventListenerKeyboard* _keyListener = nullptr;
    bool _loaded = false;
    bool _checking = false;
    double _quickCheckSeconds = kQuickCheckSeconds;

    // Escape: closes the dialog, or leaves the screen.
    virtual void onEscape();

private:
    void placePicker();
    void openDialog();
};
