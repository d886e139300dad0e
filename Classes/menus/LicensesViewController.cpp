// LicensesViewController: reading the licence list and one cell per licence.
#include "menus/LicensesViewController.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

LicensesViewController* LicensesViewController::createWith(ColorTheme* theme) {
    auto* controller = new LicensesViewController();
    return engine::autoreleaseOrDelete(controller, controller->initWith(theme));
}

std::vector<LicenseItem> LicensesViewController::getAllLicences(const std::string& fileName) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (path.empty()) {
        engine::log("\nno licence list \"%s\"; the licences screen stays empty", fileName.c_str());
        return {};
    }
    return licencesFromMap(files->getValueMapFromFile(path));
}

std::vector<LicenseItem> LicensesViewController::licencesFromMap(const engine::ValueMap& root) {
    auto found = root.find("Licenses");
    if (found == root.end() || found->second.getType() != engine::Value::Type::VECTOR) {
        engine::log("\nthe licence list has no \"Licenses\" array; the licences screen stays empty");
        return {};
    }
    std::vector<LicenseItem> items;
    for (const engine::Value& entry : found->second.asValueVector()) {
        if (entry.getType() == engine::Value::Type::MAP)
            items.push_back(createFromMap(entry.asValueMap()));
        else
            items.emplace_back();
    }
    return items;
}

LicenseItem LicensesViewController::createFromMap(const engine::ValueMap& map) {
    LicenseItem item;
    auto title = map.find("Title");
    if (title != map.end() && title->second.isString())
        item.title = title->second.asString();
    auto text = map.find("Text");
    if (text != map.end() && text->second.isString())
        item.text = text->second.asString();
    return item;
}

void LicensesViewController::viewDidLoad() {
    ListViewController::viewDidLoad();
    _list->setBounceEnabled(true);
    // Running text is cut off half a margin below the title bar's line, not right at it.
    _list->setTopInset(0.5f * kListMargin);
    setReadingBackdrop(true);
    refreshData();
}

void LicensesViewController::layoutView() {
    ListViewController::layoutView();
    if (_list == nullptr)
        return;
    const float w = getContentSize().width;
    for (engine::Widget* item : _list->getItems())
        item->setContentSize(engine::Size(w * 0.9f, 2.0f * w));
    _list->doLayout();
}

void LicensesViewController::refreshData() {
    _list->removeAllItems();
    const float w = getContentSize().width;
    for (const LicenseItem& item : getAllLicences()) {
        LicenseCell* cell = LicenseCell::createWith(_theme, item);
        if (cell == nullptr)
            continue;
        cell->setContentSize(engine::Size(w * 0.9f, 2.0f * w));
        _list->pushBackCustomItem(cell);
    }
    _list->doLayout();
}

void LicensesViewController::onSelectCell(engine::Widget*) {}
