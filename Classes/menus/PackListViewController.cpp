// PackListViewController: the lock rule, the cells, the star totals and the choice of a pack.
#include "menus/PackListViewController.h"

#include "kit/AlertDialog.h"
#include "kit/NavigationController.h"
#include "menus/PackCell.h"
#include "menus/PuzzleListViewController.h"
#include "storage/LevelDataSource.h"

#include <algorithm>

PackListViewController::Listing PackListViewController::listPacks(std::vector<PuzzlePack> packs) {
    std::sort(packs.begin(), packs.end(), [](const PuzzlePack& a, const PuzzlePack& b) {
        return a.order != b.order ? a.order < b.order : a.identifier < b.identifier;
    });
    Listing listing;
    std::vector<std::string> unfinished;
    for (PuzzlePack& pack : packs) {
        const int count = static_cast<int>(pack.puzzles.size());
        if (count == 0)
            continue;
        if (!pack.isShipped()) {
            pack.locked = false;
            listing.packs.push_back(pack);
            continue;
        }
        const int before = listing.maximum;
        listing.maximum += count;
        listing.stars += pack.solvedCount();
        const auto opens = [before](int stars) {
            return static_cast<float>(stars) / static_cast<float>(before) >= kUnlockShare;
        };
        pack.locked = pack.identifier != 1 && before > 0 && !opens(listing.stars);
        if (pack.locked) {
            Unlock unlock;
            unlock.from = unfinished;
            while (!opens(listing.stars + unlock.needed))
                ++unlock.needed;
            listing.unlocks[pack.identifier] = unlock;
        }
        if (!pack.isCompleted())
            unfinished.push_back(pack.name);
        listing.packs.push_back(pack);
    }
    return listing;
}

std::string PackListViewController::unlockMessage(const std::string& packName, const Unlock& unlock) {
    std::string from;
    for (std::size_t i = 0; i < unlock.from.size(); ++i) {
        if (i > 0)
            from += i + 1 == unlock.from.size() ? " or " : ", ";
        from += unlock.from[i];
    }
    const std::string puzzles = unlock.needed == 1 ? " more puzzle" : " more puzzles";
    return "Solve " + std::to_string(unlock.needed) + puzzles + (from.empty() ? "" : " of " + from) +
           " to open " + packName + ".";
}

PackListViewController* PackListViewController::createWith(ColorTheme* theme) {
    auto* controller = new PackListViewController();
    return engine::autoreleaseOrDelete(controller, controller->initWith(theme));
}

void PackListViewController::viewDidLoad() {
    ListViewController::viewDidLoad();
    _list->setItemsMargin(30.0f);
}

engine::Size PackListViewController::cellSize() const {
    const float w = getContentSize().width;
    return engine::Size(w * 0.9f, w * 0.9f * 0.244f);
}

void PackListViewController::layoutView() {
    ListViewController::layoutView();
    resizeItems(cellSize());
    unifyDescriptionSizes();
}

void PackListViewController::unifyDescriptionSizes() {
    if (_list == nullptr)
        return;
    float size = PackCell::kDescriptionSize;
    for (engine::Widget* item : _list->getItems())
        if (auto* cell = dynamic_cast<PackCell*>(item))
            size = std::min(size, cell->getFittingDescriptionSize());
    for (engine::Widget* item : _list->getItems())
        if (auto* cell = dynamic_cast<PackCell*>(item))
            cell->setDescriptionFontSize(size);
}

void PackListViewController::onEnter() {
    ListViewController::onEnter();
    if (_dataSource == nullptr)
        return;
    engine::RefPtr<PackListViewController> self(this);
    _dataSource->getAllPacks([self](const std::vector<PuzzlePack>& packs) { self->showPacks(packs); });
}

void PackListViewController::showPacks(const std::vector<PuzzlePack>& packs) {
    getView();
    _list->removeAllItems();
    Listing listing = listPacks(packs);
    _unlocks = std::move(listing.unlocks);
    for (const PuzzlePack& pack : listing.packs) {
        PackCell* cell = PackCell::createWith(_theme);
        if (cell == nullptr)
            continue;
        cell->setTouchEnabled(true);
        cell->setSwallowTouches(false);
        cell->setContentSize(cellSize());
        cell->setPack(pack);
        _list->pushBackCustomItem(cell);
    }
    unifyDescriptionSizes();
    _titleBar->setMaxStars(listing.maximum);
    _titleBar->setStars(listing.stars);
}

void PackListViewController::onSelectCell(engine::Widget* cell) {
    ListViewController::onSelectCell(cell);
    auto* packCell = dynamic_cast<PackCell*>(cell);
    if (packCell == nullptr)
        return;
    const PuzzlePack& pack = packCell->getPack();
    if (pack.locked) {
        packCell->lockBlink();
        auto unlock = _unlocks.find(pack.identifier);
        if (unlock != _unlocks.end()) {
            if (AlertDialog* dialog =
                    AlertDialog::create("Locked", unlockMessage(pack.name, unlock->second), _theme, {"OK"}))
                dialog->show();
        }
        return;
    }
    if (getNavigationController() == nullptr)
        return;
    setTapsEnabled(false);
    PuzzleListViewController* puzzles = PuzzleListViewController::create(pack.identifier, _theme);
    if (puzzles == nullptr)
        return;
    puzzles->setDataSource(_dataSource);
    getNavigationController()->pushViewController(puzzles);
}
