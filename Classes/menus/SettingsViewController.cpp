// SettingsViewController: the five rows, the switches and the rows that open screens or switch modes.
#include "menus/SettingsViewController.h"

#include "GameElements/ColourSymbols.h"
#include "gameplay/rules/PlayAids.h"
#include "kit/NavigationController.h"
#include "menus/LicensesViewController.h"
#include "menus/MenuDestinations.h"
#include "services/SoundManager.h"
#include "themes/ColorTheme.h"

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

SettingsViewController* SettingsViewController::createWith(ColorTheme* theme) {
    auto* controller = new SettingsViewController();
    return engine::autoreleaseOrDelete(controller, controller->initWith(theme));
}

bool SettingsViewController::initWith(ColorTheme* theme) {
    if (!ListViewController::initWith(theme))
        return false;
    _dayNight.listen([this] { refreshData(); });
    return true;
}

void SettingsViewController::viewDidLoad() {
    ListViewController::viewDidLoad();
    _list->setBounceEnabled(false);
    setReadingBackdrop(true);
    refreshData();
}

engine::Size SettingsViewController::cellSize() const {
    const float w = getContentSize().width;
    return engine::Size(w * 0.9f, w * 0.9f * 0.231f);
}

void SettingsViewController::layoutView() {
    ListViewController::layoutView();
    resizeItems(cellSize());
}

void SettingsViewController::refreshData() {
    if (!isViewLoaded() || _list == nullptr)
        return;
    _list->removeAllItems();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const bool soundOn = !settings->getBoolForKey(UserDefaultsSoundKey);
    const bool musicOn = !settings->getBoolForKey(UserDefaultsMusicKey);
    const SettingsItem rows[] = {
        {"Sound", soundOn ? _theme->getSettingsSoundFile() : _theme->getSettingsSoundOffFile(), true,
         soundOn},
        {"Music", musicOn ? _theme->getSettingsMusicFile() : _theme->getSettingsMusicOffFile(), true,
         musicOn},
        {"Tutorial", _theme->getSettingsTutorialFile(), false, false},
        {"Nightmode", _theme->getSettingsNightModeFile(), false, false},
        {"Licenses", "", false, false},
        {"Check mistakes", "", true, settings->getBoolForKey(PlayAids::CheckMistakesKey)},
        {"Redo button", "", true, settings->getBoolForKey(PlayAids::RedoButtonKey)},
        {kColourSymbolsTitle, _theme->nightMode ? "symbols.png" : "symbols_dark.png", true,
         ColourSymbols::enabled()},
    };
    for (const SettingsItem& item : rows) {
        SettingsCell* cell = SettingsCell::createWith(_theme, item);
        if (cell == nullptr)
            continue;
        cell->delegate = this;
        cell->setTouchEnabled(true);
        cell->setSwallowTouches(false);
        cell->setContentSize(cellSize());
        _list->pushBackCustomItem(cell);
    }
}

void SettingsViewController::onSelectCell(engine::Widget* cell) {
    auto* row = dynamic_cast<SettingsCell*>(cell);
    if (row == nullptr)
        return;
    const std::string title = row->getItem().title;
    if (title == "Tutorial")
        onTutorial();
    else if (title == "Nightmode")
        onNightMode();
    else if (title == "Licenses")
        onLicenses();
    else
        return;
    SoundManager::playEffect("drop.wav");
}

std::vector<FocusItem> SettingsViewController::focusItems() {
    std::vector<FocusItem> items = ListViewController::focusItems();
    for (FocusItem& item : items) {
        auto* row = dynamic_cast<SettingsCell*>(item.node);
        if (row == nullptr || row->getSwitch() == nullptr)
            continue;
        SwitchToggle* toggle = row->getSwitch();
        item.activate = [this, toggle] {
            if (areTapsEnabled())
                toggle->setSwitchOn(!toggle->isSwitchOn());
        };
    }
    return items;
}

void SettingsViewController::cellSwitchChangedValue(SettingsCell* cell, SwitchToggle*) {
    if (cell == nullptr)
        return;
    const std::string& title = cell->getItem().title;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (title == "Sound") {
        onSound();
        cell->setIcon(settings->getBoolForKey(UserDefaultsSoundKey) ? _theme->getSettingsSoundOffFile()
                                                                    : _theme->getSettingsSoundFile());
    } else if (title == "Music") {
        onMusic();
        cell->setIcon(settings->getBoolForKey(UserDefaultsMusicKey) ? _theme->getSettingsMusicOffFile()
                                                                    : _theme->getSettingsMusicFile());
    } else if (title == "Check mistakes") {
        flipSetting(PlayAids::CheckMistakesKey);
    } else if (title == "Redo button") {
        flipSetting(PlayAids::RedoButtonKey);
    } else if (title == kColourSymbolsTitle) {
        flipSetting(ColourSymbols::kSettingKey);
    }
}

void SettingsViewController::flipSetting(const char* key) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey(key, !settings->getBoolForKey(key));
}

void SettingsViewController::onSound() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const bool off = settings->getBoolForKey(UserDefaultsSoundKey);
    settings->setBoolForKey(UserDefaultsSoundKey, !off);
    SoundManager::turnSoundON(off);
}

void SettingsViewController::onMusic() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const bool off = settings->getBoolForKey(UserDefaultsMusicKey);
    settings->setBoolForKey(UserDefaultsMusicKey, !off);
    SoundManager::turnMusicON(off);
}

void SettingsViewController::onTutorial() {
    if (getNavigationController() == nullptr)
        return;
    ViewController* gallery = MenuDestinations::createTutorialGallery(_theme);
    if (gallery == nullptr) {
        engine::log("\nthe tutorial gallery could not be built");
        return;
    }
    getNavigationController()->pushViewController(gallery);
}

void SettingsViewController::onNightMode() {
    _theme->switchToNightMode(!engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsDayNightKey));
}

void SettingsViewController::onLicenses() {
    if (getNavigationController() == nullptr)
        return;
    if (LicensesViewController* licenses = LicensesViewController::createWith(_theme))
        getNavigationController()->pushViewController(licenses);
}
