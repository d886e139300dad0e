// SaveFailureNotice: the strip, its text and the watch that keeps it on the running scene.
#include "kit/SaveFailureNotice.h"

#include "storage/SaveProblems.h"

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// White on this red is above 7:1.
const Color4B kStripColor(150, 28, 28, 235);
const Color4B kTextColor(255, 255, 255, 255);
const float kFontSize = 24.0f;
const char* const kWatchKey = "SaveFailureNoticeWatch";

// Never destroyed: the notice may outlive the scenes at the end of the process.
RefPtr<SaveFailureNotice>& shown() {
    static auto* notice = new RefPtr<SaveFailureNotice>();
    return *notice;
}

int watchTarget = 0;

} // namespace

SaveFailureNotice* SaveFailureNotice::create() {
    auto* notice = new SaveFailureNotice();
    return autoreleaseOrDelete(notice, notice->init());
}

bool SaveFailureNotice::init() {
    if (!initWithColor(kStripColor, Director::getInstance()->getVisibleSize().width, kHeight))
        return false;
    _label = Label::createWithTTF("", Label::getDefaultFontName(), kFontSize);
    if (_label == nullptr)
        return false;
    _label->setTextColor(kTextColor);
    addChild(_label);
    return true;
}

std::string SaveFailureNotice::textFor(const std::string& reason) {
    return "Progress can't be saved: " + reason;
}

void SaveFailureNotice::setReason(const std::string& reason) {
    const std::string text = textFor(reason);
    if (_label->getString() != text)
        _label->setString(text);
}

const std::string& SaveFailureNotice::getText() const {
    return _label->getString();
}

void SaveFailureNotice::layoutOnScreen() {
    const Rect visible = Director::getInstance()->getVisibleRect();
    const Size size(visible.size.width, kHeight);
    if (getContentSize() != size)
        setContentSize(size);
    setPosition(Vec2(visible.origin.x, visible.origin.y + visible.size.height - kHeight));
    _label->setMaxLineWidth(size.width - 24.0f);
    _label->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

void SaveFailureNotice::watch() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(kWatchKey, &watchTarget))
        return;
    scheduler->schedule([](float) { update(Director::getInstance()->getRunningScene()); }, &watchTarget, 0.0f,
                        false, kWatchKey);
}

void SaveFailureNotice::update(Scene* scene) {
    RefPtr<SaveFailureNotice>& notice = shown();
    const SaveProblems::State state = SaveProblems::state();
    if (!state.failing || scene == nullptr) {
        if (notice) {
            notice->removeFromParent();
            notice = nullptr;
        }
        return;
    }
    if (!notice) {
        notice = SaveFailureNotice::create();
        if (!notice)
            return;
    }
    notice->setReason(state.reason);
    if (notice->getParent() != scene) {
        notice->removeFromParent();
        scene->addChild(notice.get(), kZOrder);
    }
    notice->layoutOnScreen();
}

SaveFailureNotice* SaveFailureNotice::current() {
    return shown().get();
}
