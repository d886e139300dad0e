// FileGameCrator: reading the import file, showing its puzzles one at a time, rejecting them, and the
// two screening packs.
#include "creator/FileGameCrator.h"

#include "creator/CreateLevel.h"
#include "storage/LevelDataSource.h"
#include "storage/PrintTime.h"
#include "tools/creator/CreatorRecords.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <memory>

using namespace engine;

FileGameCrator* FileGameCrator::createWith(LevelDataSource* dataSource, ColorTheme* theme,
                                           const std::string& fileName) {
    auto* creator = new FileGameCrator();
    return autoreleaseOrDelete(creator, creator->initWithFile(dataSource, theme, fileName));
}

bool FileGameCrator::initWithFile(LevelDataSource* dataSource, ColorTheme* theme,
                                  const std::string& fileName) {
    _fileName = fileName;
    return GameCreator::initWith(dataSource, theme);
}

void FileGameCrator::loadFirstPuzzle() {
    // The board's size comes from the file, not from the sliders.
    _columnSlider->setVisible(false);
    _rowSlider->setVisible(false);
    _columnCaption->setVisible(false);
    _rowCaption->setVisible(false);
    _columnLabel->setVisible(false);
    _rowLabel->setVisible(false);
    _nextButton = addPanelButton("Next");
    _rejectButton = addPanelButton("Reject");
    if (_nextButton)
        _nextButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                onNext();
        });
    if (_rejectButton)
        _rejectButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                onReject();
        });
    setContentSize(getContentSize());
    if (readFile() && !_puzzles.empty())
        showPuzzleAt(0);
    else
        GameCreator::loadFirstPuzzle();
    showStatus();
}

void FileGameCrator::setContentSize(const Size& size) {
    GameCreator::setContentSize(size);
    const float w = size.width;
    const float h = size.height;
    layoutPanelButton(_nextButton, 0.25f * w, h - 80.0f);
    layoutPanelButton(_rejectButton, 0.75f * w, h - 80.0f);
}

bool FileGameCrator::readFile() {
    _puzzles.clear();
    _shownIndex = -1;
    if (_fileName.empty() || _fileName.find('/') != std::string::npos ||
        _fileName.find('\\') != std::string::npos || _fileName == "." || _fileName == "..") {
        showMessage("\"" + _fileName + "\" is not a file name in the data folder");
        return false;
    }
    const std::string path = FileUtils::getInstance()->getWritablePath() + _fileName;
    std::string text;
    std::string reason;
    if (!readWholeFile(path, text, reason)) {
        log("\nthe import file %s cannot be read: %s", path.c_str(), reason.c_str());
        showMessage(_fileName + ": " + reason);
        return false;
    }
    std::vector<std::string> skipped;
    std::string error;
    if (!CreatorRecords::readImportList(text, _puzzles, skipped, error)) {
        printTime("Parse error");
        log("\n%s: %s", _fileName.c_str(), error.c_str());
        showMessage(_fileName + ": " + error);
        return false;
    }
    log("\n arraysize %u", static_cast<unsigned>(_puzzles.size() + skipped.size()));
    for (const std::string& line : skipped)
        log("\n%s: %s (left out)", _fileName.c_str(), line.c_str());
    return true;
}

void FileGameCrator::showPuzzleAt(int index) {
    if (index < 0 || index >= static_cast<int>(_puzzles.size()))
        return;
    _shownIndex = index;
    showPuzzle(_puzzles[static_cast<size_t>(index)]);
    showStatus();
}

void FileGameCrator::showStatus() {
    if (_puzzles.empty()) {
        if (_messageLabel->getString().empty())
            showMessage("No puzzle to screen");
        return;
    }
    showMessage("Puzzle " + std::to_string(_shownIndex + 1) + " of " + std::to_string(_puzzles.size()));
}

void FileGameCrator::onNext() {
    if (_shownIndex + 1 < static_cast<int>(_puzzles.size()))
        showPuzzleAt(_shownIndex + 1);
}

void FileGameCrator::onReject() {
    if (_shownIndex < 0 || _shownIndex >= static_cast<int>(_puzzles.size()))
        return;
    _puzzles.erase(_puzzles.begin() + _shownIndex);
    if (_puzzles.empty()) {
        _shownIndex = -1;
        GameCreator::loadFirstPuzzle();
        showMessage("Every puzzle was rejected");
        return;
    }
    showPuzzleAt(std::min(_shownIndex, static_cast<int>(_puzzles.size()) - 1));
}

void FileGameCrator::onGenerate() {
    if (_dataSource == nullptr)
        return;
    // Two empty packs would replace the screening packs of an earlier run with nothing.
    if (_puzzles.empty()) {
        showMessage("No puzzle to sort: the screening packs stay as they are");
        return;
    }
    // The run is added to what the screening packs hold already: a puzzle saved there stays, and a
    // file screened again adds nothing twice.
    const auto run = CreatorRecords::screeningPacks(_puzzles, _shownIndex);
    RefPtr<FileGameCrator> self(this);
    _dataSource->getAllPacks([self, run](const std::vector<PuzzlePack>& installed) {
        if (self->_dataSource == nullptr)
            return;
        const auto packs = CreatorRecords::mergedScreeningPacks(installed, run);
        auto results = std::make_shared<std::vector<bool>>();
        const size_t accepted = packs.first.puzzles.size();
        const size_t remaining = packs.second.puzzles.size();
        auto finished = [self, results, accepted, remaining](bool success) {
            results->push_back(success);
            if (results->size() < 2)
                return;
            const bool ok = (*results)[0] && (*results)[1];
            self->showMessage(ok ? "Saved " + std::to_string(accepted) + " accepted and " +
                                       std::to_string(remaining) + " remaining puzzles"
                                 : std::string("Saving the packs failed"));
        };
        self->_dataSource->createPack(packs.first, finished);
        self->_dataSource->createPack(packs.second, finished);
    });
}
