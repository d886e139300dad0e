// The JSON puzzle importer: its dialog, the picture made from the typed cells, and what it refuses.
#include "CreatorTestFixture.h"

#include "creator/JsonPuzzleImporter.h"
#include "kit/KeyboardFocus.h"
#include "model/Defaults.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"

class JsonPuzzleImporterTest : public CreatorTest {
protected:
    JsonPuzzleImporter* openImporter() {
        open([](LevelDataSource* dataSource, ColorTheme* colorTheme) -> GameCreator* {
            return JsonPuzzleImporter::createWith(dataSource, colorTheme);
        });
        return static_cast<JsonPuzzleImporter*>(creator);
    }
    static void type(engine::EditBox* box, const std::string& text) {
        box->openKeyboard();
        box->insertText(text);
    }
    ImportParametersDialog* openDialog(JsonPuzzleImporter* importer) {
        press(importer->getEnterButton());
        return importer->getParametersDialog();
    }
    void key(engine::KeyCode code, bool shift = false) {
        engine::Director::getInstance()->getEventDispatcher()->handleKeyPressed(
            code, shift ? engine::KeyModifier::SHIFT : engine::KeyModifier::NONE);
        steps(1);
    }
    void TearDown() override {
        KeyboardFocus::setKeyboardActive(false);
        CreatorTest::TearDown();
    }
};

TEST_F(JsonPuzzleImporterTest, DoneShowsThePictureWithTheStarterColoursAndPrintsIt) {
    JsonPuzzleImporter* importer = openImporter();
    EXPECT_EQ(importer->getEnterButton()->getTitleText(), "Enter Parameters");
    press(importer->getEnterButton());
    ImportParametersDialog* dialog = importer->getParametersDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getWidthBox()->isEditing()) << "the width is asked first";
    EXPECT_FALSE(level->isListening());
    type(dialog->getWidthBox(), "3");
    dialog->getWidthBox()->returnPressed();
    EXPECT_TRUE(dialog->getCellsBox()->isEditing()) << "return moves on to the cells";
    type(dialog->getCellsBox(), "120021");
    testing::internal::CaptureStdout();
    press(dialog->getDoneButton());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "\n[1,0]=\"5\" [1,1]=\"11\" [1,2]=\"0\" \n[0,0]=\"0\" [0,1]=\"11\" [0,2]=\"5\" \n");
    EXPECT_EQ(importer->getParametersDialog(), nullptr);
    EXPECT_EQ(level->getPuzzle().data, Matrix({{0, 11, 5}, {5, 11, 0}}));
    EXPECT_EQ(level->getPlayerData(), level->getPuzzle().data);
    EXPECT_EQ(creator->getColorPicker()->getColorMap(), Defaults::starterColorMap());
    EXPECT_TRUE(level->isListening());
    EXPECT_EQ(creator->getColumnLabel()->getString(), "3") << "the sliders show the imported size";
    EXPECT_EQ(creator->getRowLabel()->getString(), "2");
}

TEST_F(JsonPuzzleImporterTest, BadParametersKeepTheDialogOpenWithTheReason) {
    JsonPuzzleImporter* importer = openImporter();
    press(importer->getEnterButton());
    ImportParametersDialog* dialog = importer->getParametersDialog();
    ASSERT_NE(dialog, nullptr);
    const struct {
        const char* width;
        const char* cells;
        const char* reason;
    } cases[] = {
        {"", "1234", "width 0"},
        {"4", "123", "3 cells do not fill rows of 4"},
        {"2", "", "0 cells"},
        {"31", "1", "width 31"},
    };
    for (const auto& c : cases) {
        dialog->getWidthBox()->setText(c.width);
        dialog->getCellsBox()->setText(c.cells);
        dialog->done();
        ASSERT_EQ(importer->getParametersDialog(), dialog) << c.width << " " << c.cells;
        EXPECT_NE(dialog->getMessage()->getString().find(c.reason), std::string::npos)
            << c.width << " " << c.cells << ": " << dialog->getMessage()->getString();
    }
    EXPECT_EQ(level->getPuzzle().data, Matrix({{0}}));
    press(dialog->getCancelButton());
    EXPECT_EQ(importer->getParametersDialog(), nullptr);
    EXPECT_TRUE(level->isListening());
}

TEST_F(JsonPuzzleImporterTest, TheDialogShieldsTheBoard) {
    JsonPuzzleImporter* importer = openImporter();
    press(importer->getEnterButton());
    tapCell(0, 0);
    EXPECT_EQ(cell(0, 0), 0);
    ASSERT_NE(importer->getParametersDialog(), nullptr);
}

TEST_F(JsonPuzzleImporterTest, TheKeyboardMovesOverTheBoxesAndButtonsAndPressesThem) {
    using engine::KeyCode;
    JsonPuzzleImporter* importer = openImporter();
    ImportParametersDialog* dialog = openDialog(importer);
    ASSERT_NE(dialog, nullptr);
    KeyboardFocus& focus = dialog->getKeyboardFocus();
    // The first key shows the ring where the typing is; the next ones move it, and a box it reaches
    // takes the typing.
    key(KeyCode::TAB);
    EXPECT_TRUE(focus.isShown());
    EXPECT_EQ(focus.getFocusedNode(), dialog->getWidthBox());
    dialog->getWidthBox()->insertText("3");
    key(KeyCode::TAB);
    EXPECT_EQ(focus.getFocusedNode(), dialog->getCellsBox());
    EXPECT_TRUE(dialog->getCellsBox()->isEditing());
    dialog->getCellsBox()->insertText("120021");
    key(KeyCode::TAB);
    EXPECT_EQ(focus.getFocusedNode(), dialog->getDoneButton());
    EXPECT_FALSE(dialog->getCellsBox()->isEditing()) << "on a button no box takes the keys";
    testing::internal::CaptureStdout();
    key(KeyCode::ENTER);
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty()) << "the picture is printed";
    EXPECT_EQ(importer->getParametersDialog(), nullptr);
    EXPECT_EQ(level->getPuzzle().data, Matrix({{0, 11, 5}, {5, 11, 0}}));
}

TEST_F(JsonPuzzleImporterTest, TheFocusFollowsTheReturnKeyAndGoesRoundToCancel) {
    using engine::KeyCode;
    JsonPuzzleImporter* importer = openImporter();
    ImportParametersDialog* dialog = openDialog(importer);
    ASSERT_NE(dialog, nullptr);
    KeyboardFocus& focus = dialog->getKeyboardFocus();
    key(KeyCode::TAB);
    dialog->getWidthBox()->returnPressed();
    EXPECT_EQ(focus.getFocusedNode(), dialog->getCellsBox()) << "the return key moved the typing on";
    key(KeyCode::TAB, true);
    key(KeyCode::TAB, true);
    EXPECT_EQ(focus.getFocusedNode(), dialog->getCancelButton()) << "Shift+Tab goes round";
    key(KeyCode::SPACE);
    EXPECT_EQ(importer->getParametersDialog(), nullptr);
    EXPECT_EQ(level->getPuzzle().data, Matrix({{0}}));
    EXPECT_TRUE(level->isListening());
}
