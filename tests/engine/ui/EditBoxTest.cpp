// Edit box: the delegate's sequence, letter case by input flag, filters and limits, opening and closing.
#include "WidgetTestFixture.h"

#include "engine/scene/Label.h"
#include "engine/ui/EditBox.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records what the edit box asks of the platform.
class FakeTextInput : public TextInputBackend {
public:
    void startTextInput(TextInputClient* client, const Rect& area) override {
        active = client;
        lastArea = area;
        calls.push_back("start");
    }
    void stopTextInput(TextInputClient* client) override {
        if (client == active)
            active = nullptr;
        calls.push_back("stop");
    }
    TextInputClient* active = nullptr;
    Rect lastArea;
    std::vector<std::string> calls;
};

class RecordingDelegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void editBoxEditingDidEnd(EditBox*) override { log.push_back("ended"); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    std::vector<std::string> log;
};

} // namespace

class EditBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        TextInputBackend::setInstance(&_backend);
        addFrame("rounded.png", 40, 40);
        _box = makeBox(Vec2(100, 100));
    }
    void TearDown() override {
        TextInputBackend::setInstance(nullptr);
        WidgetTest::TearDown();
    }
    // A 300 × 50 box whose lower-left corner is at `at`.
    EditBox* makeBox(const Vec2& at) {
        EditBox* b = EditBox::create(Size(300, 50), "rounded.png", TextureResType::PLIST);
        b->setAnchorPoint(Vec2::ZERO);
        b->setPosition(at);
        b->setDelegate(&_delegate);
        scene->addChild(b);
        return b;
    }
    FakeTextInput _backend;
    RecordingDelegate _delegate;
    EditBox* _box = nullptr;
};

TEST_F(EditBoxTest, DelegateHearsBeginChangesReturnAndEnd) {
    _box->setInputFlag(EditBox::InputFlag::INITIAL_CAPS_WORD);
    _box->openKeyboard();
    ASSERT_EQ(_backend.active, _box);
    EXPECT_EQ(_backend.lastArea, Rect(100, 100, 300, 50));
    _backend.active->insertText("new york");
    _backend.active->deleteBackward();
    _backend.active->returnPressed();
    _box->closeKeyboard();
    EXPECT_EQ(_delegate.log, (std::vector<std::string>{"began", "changed:New York", "changed:New Yor",
                                                       "changed:New Yor\n", "ended"}));
    EXPECT_EQ(_backend.calls, (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(_box->getText(), "New Yor\n");
    EXPECT_EQ(_box->getTextLabel()->getString(), "New Yor ") << "shown on one line";
}

TEST_F(EditBoxTest, ReturnOutsideModeAnyEndsEditing) {
    _box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    _box->openKeyboard();
    _backend.active->insertText("a\nb");
    _backend.active->returnPressed();
    EXPECT_EQ(_delegate.log, (std::vector<std::string>{"began", "changed:ab", "return", "ended"}));
    EXPECT_FALSE(_box->isEditing());
    EXPECT_EQ(_backend.active, nullptr);
}

TEST_F(EditBoxTest, InputFlagSetsTheLetterCase) {
    struct Case {
        EditBox::InputFlag flag;
        std::vector<std::string> typed; // one insertText call each
        const char* text;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {EditBox::InputFlag::INITIAL_CAPS_WORD, {"h", "i", " ", "t", "o", "m"}, "Hi Tom", "Hi Tom"},
        {EditBox::InputFlag::INITIAL_CAPS_WORD,
         {"\xc3\xa9t\xc3\xa9 \xc3\xa0 rome"},
         "\xc3\x89t\xc3\xa9 \xc3\x80 Rome",
         "\xc3\x89t\xc3\xa9 \xc3\x80 Rome"},
        {EditBox::InputFlag::INITIAL_CAPS_SENTENCE,
         {"hi. there! ok.no"},
         "Hi. There! Ok.no",
         "Hi. There! Ok.no"},
        {EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS, {"abc 1"}, "ABC 1", "ABC 1"},
        {EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS, {"AbC"}, "abc", "abc"},
        {EditBox::InputFlag::SENSITIVE, {"aBc"}, "aBc", "aBc"},
        {EditBox::InputFlag::PASSWORD, {"aB\xc3\xa9"}, "aB\xc3\xa9", "***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        _box->setText("");
        _box->setInputFlag(c.flag);
        _box->openKeyboard();
        for (const std::string& piece : c.typed)
            _backend.active->insertText(piece);
        _box->closeKeyboard();
        EXPECT_EQ(_box->getText(), c.text);
        EXPECT_EQ(_box->getTextLabel()->getString(), c.shown);
    }
}

TEST_F(EditBoxTest, InputModeAndMaximumLengthFilterTypedText) {
    struct Case {
        EditBox::InputMode mode;
        int maxLength;
        const char* typed;
        const char* text;
    };
    const std::vector<Case> cases = {
        {EditBox::InputMode::NUMERIC, 0, "-12a3-4", "-1234"},
        {EditBox::InputMode::DECIMAL, 0, "3.1.4x", "3.14"},
        {EditBox::InputMode::ANY, 3, "\xc3\xa9t\xc3\xa9s", "\xc3\xa9t\xc3\xa9"},
        {EditBox::InputMode::SINGLE_LINE, 0, "a\tb\x01", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        _box->setText("");
        _box->setInputMode(c.mode);
        _box->setMaxLength(c.maxLength);
        _box->openKeyboard();
        _backend.active->insertText(c.typed);
        _box->closeKeyboard();
        EXPECT_EQ(_box->getText(), c.text);
    }
}

TEST_F(EditBoxTest, DeletingRemovesWholeCharacters) {
    _box->openKeyboard();
    _backend.active->insertText("a\xc3\xa9");
    _backend.active->deleteBackward();
    EXPECT_EQ(_box->getText(), "a");
    _backend.active->deleteBackward();
    _backend.active->deleteBackward();
    EXPECT_EQ(_box->getText(), "");
    EXPECT_EQ(_delegate.log.size(), 4u) << "began and two changes: deleting nothing changes nothing";
}

TEST_F(EditBoxTest, TapOpensTheKeyboardAndOnlyOneBoxEditsAtATime) {
    down(150, 120);
    up(150, 120);
    EXPECT_TRUE(_box->isEditing());
    EditBox* other = makeBox(Vec2(100, 300));
    down(150, 320);
    up(150, 320);
    EXPECT_FALSE(_box->isEditing());
    EXPECT_TRUE(other->isEditing());
    EXPECT_EQ(_backend.active, other);
    other->removeFromParent();
    EXPECT_EQ(_backend.active, nullptr) << "leaving the stage ends editing";
    EXPECT_EQ(_delegate.log, (std::vector<std::string>{"began", "ended", "began", "ended"}));
}

TEST_F(EditBoxTest, TextArrivesOnlyWhileEditingAndSetTextTellsNoOne) {
    _box->insertText("x");
    _box->setText("Title");
    _box->setPlaceHolder("Name");
    EXPECT_EQ(_box->getText(), "Title");
    EXPECT_FALSE(_box->getPlaceholderLabel()->isVisible());
    _box->setText("");
    EXPECT_TRUE(_box->getPlaceholderLabel()->isVisible());
    EXPECT_EQ(_box->getPlaceholderLabel()->getString(), "Name");
    EXPECT_TRUE(_delegate.log.empty());
}

TEST_F(EditBoxTest, PlatformClosingTheInputEndsEditing) {
    _box->openKeyboard();
    _backend.active->textInputDismissed();
    EXPECT_FALSE(_box->isEditing());
    EXPECT_EQ(_delegate.log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(_backend.calls, (std::vector<std::string>{"start"}));
}

TEST_F(EditBoxTest, WorksWithoutAPlatformTextInput) {
    TextInputBackend::setInstance(nullptr);
    _box->openKeyboard();
    _box->insertText("ok");
    _box->closeKeyboard();
    EXPECT_EQ(_delegate.log, (std::vector<std::string>{"began", "changed:ok", "ended"}));
}
