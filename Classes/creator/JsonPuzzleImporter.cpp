// JsonPuzzleImporter: the "Enter Parameters" button, its dialog, and the picture made from what was typed.
#include "creator/JsonPuzzleImporter.h"

#include "creator/CreateLevel.h"
#include "model/Defaults.h"
#include "tools/creator/CreatorRecords.h"
#include "tools/creator/PrintUtility.h"

#include "engine/ui/Button.h"

using namespace engine;

JsonPuzzleImporter* JsonPuzzleImporter::createWith(LevelDataSource* dataSource, ColorTheme* theme) {
    auto* importer = new JsonPuzzleImporter();
    return autoreleaseOrDelete(importer, importer->initWith(dataSource, theme));
}

bool JsonPuzzleImporter::initWith(LevelDataSource* dataSource, ColorTheme* theme) {
    if (!GameCreator::initWith(dataSource, theme))
        return false;
    _enterButton = addPanelButton("Enter Parameters");
    if (_enterButton == nullptr)
        return false;
    _enterButton->setContentSize(Size(260.0f, 56.0f));
    _enterButton->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED)
            openParametersDialog();
    });
    setContentSize(getContentSize());
    return true;
}

void JsonPuzzleImporter::setContentSize(const Size& size) {
    GameCreator::setContentSize(size);
    if (_enterButton == nullptr)
        return;
    layoutPanelButton(_generateButton, 0.27f * size.width, size.height - 160.0f);
    layoutPanelButton(_enterButton, 0.7f * size.width, size.height - 160.0f);
    if (_parametersDialog)
        _parametersDialog->setContentSize(size);
}

void JsonPuzzleImporter::openParametersDialog() {
    if (_parametersDialog || _dialog)
        return;
    _parametersDialog = ImportParametersDialog::create(_theme);
    if (_parametersDialog == nullptr)
        return;
    _parametersDialog->delegate = this;
    _parametersDialog->setContentSize(getContentSize());
    _level->stopListening();
    addChild(_parametersDialog, 10);
}

void JsonPuzzleImporter::importParametersDialogDone(ImportParametersDialog* dialog, const std::string& width,
                                                    const std::string& cells) {
    if (dialog != _parametersDialog)
        return;
    int columns = 0;
    if (!width.empty() && width.size() <= 3 && width.find_first_not_of("0123456789") == std::string::npos)
        columns = std::stoi(width);
    Matrix picture;
    std::string reason;
    if (!CreatorRecords::pictureFromDigits(cells, columns, picture, reason)) {
        dialog->setMessage(reason);
        return;
    }
    LevelParameters puzzle = CreatorRecords::parametersForPicture(picture);
    puzzle.colorMap = Defaults::starterColorMap();
    PrintUtility::print(picture);
    closeParametersDialog();
    showPuzzle(puzzle);
    showMessage(std::to_string(picture.columns) + " x " + std::to_string(picture.rows) + " picture imported");
}

void JsonPuzzleImporter::importParametersDialogCancelled(ImportParametersDialog* dialog) {
    if (dialog == _parametersDialog)
        closeParametersDialog();
}

void JsonPuzzleImporter::closeParametersDialog() {
    if (_parametersDialog == nullptr)
        return;
    _parametersDialog->delegate = nullptr;
    _parametersDialog->removeFromParent();
    _parametersDialog = nullptr;
    if (isRunning())
        _level->startListening();
}

void JsonPuzzleImporter::onEscape() {
    if (_parametersDialog)
        closeParametersDialog();
    else
        GameCreator::onEscape();
}
