// The text input dialog: the caption over the edit box, the keyboard opened on entering the stage, and
// the typing told to its delegate (a line feed finishes it).
#include "kit/TextInputDialog.h"

#include "KitTestFixture.h"

#include "engine/scene/Label.h"

#include <string>

namespace {

struct RecordingDelegate : TextInputDelegate {
    void textInputChangedText(TextInputDialog* dialog) override {
        calls += "C(" + dialog->getEditBox()->getText() + ")";
    }
    void textInputFinsihedTyping(TextInputDialog*) override { calls += "F"; }
    std::string calls;
};

} // namespace

class TextInputDialogTest : public KitTest {};

TEST_F(TextInputDialogTest, CaptionStandsOnTheLineTheEditBoxHangsFrom) {
    TextInputDialog* dialog = TextInputDialog::create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(dialog->getOpacity(), 240);
    EXPECT_EQ(dialog->getEditBox()->getDelegate(), dialog);
    EXPECT_EQ(dialog->getEditBox()->getInputFlag(), engine::EditBox::InputFlag::INITIAL_CAPS_WORD);
    EXPECT_EQ(dialog->getCaption()->getTextColor(), engine::Color4B(0, 0, 255, 255));

    dialog->setContentSize(engine::Size(600, 900));
    engine::EditBox* box = dialog->getEditBox();
    EXPECT_EQ(box->getContentSize(), engine::Size(300, 50));
    engine::Rect boxRect = box->getBoundingBox();
    EXPECT_FLOAT_EQ(boxRect.getMaxY(), 600);
    EXPECT_FLOAT_EQ(boxRect.getMidX(), 300);
    engine::Label* caption = dialog->getCaption();
    caption->setString("Puzzle name");
    engine::Rect captionRect = caption->getBoundingBox();
    EXPECT_FLOAT_EQ(captionRect.getMinY(), 600);
    EXPECT_FLOAT_EQ(captionRect.getMidX(), 300);
    EXPECT_FLOAT_EQ(captionRect.size.width, 600);
}

TEST_F(TextInputDialogTest, EnteringTheStageOpensTheKeyboard) {
    TextInputDialog* dialog = TextInputDialog::create();
    EXPECT_FALSE(dialog->getEditBox()->isEditing());
    stage()->addChild(dialog);
    EXPECT_TRUE(dialog->getEditBox()->isEditing());
    dialog->removeFromParent();
    EXPECT_FALSE(dialog->getEditBox()->isEditing());
}

TEST_F(TextInputDialogTest, ChangesAreToldAndALineFeedFinishes) {
    RecordingDelegate delegate;
    TextInputDialog* dialog = TextInputDialog::create();
    dialog->delegate = &delegate;
    stage()->addChild(dialog);
    engine::EditBox* box = dialog->getEditBox();
    box->insertText("big ");
    box->insertText("leaf");
    box->deleteBackward();
    box->returnPressed();
    EXPECT_EQ(delegate.calls, "C(Big )C(Big Leaf)C(Big Lea)F");
    EXPECT_EQ(box->getText(), "Big Lea\n");
}

TEST_F(TextInputDialogTest, TypingWithoutADelegateIsHarmless) {
    TextInputDialog* dialog = TextInputDialog::create();
    stage()->addChild(dialog);
    dialog->getEditBox()->insertText("x");
    dialog->getEditBox()->returnPressed();
    EXPECT_EQ(dialog->getEditBox()->getText(), "X\n");
}
