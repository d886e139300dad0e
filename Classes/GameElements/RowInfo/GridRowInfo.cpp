// GridRowInfo: leaves and labels, layout, highlight, the done marks the board gives, the fade-out.
#include "GameElements/RowInfo/GridRowInfo.h"

#include "GameElements/ColourSymbols.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "themes/ColorTheme.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

GridRowInfo* GridRowInfo::createWithRowData(const std::vector<int>& line, ColorTheme* theme) {
    GridDataSet dataSet;
    dataSet.setOriginalRow(line);
    return createWithDataSet(dataSet, theme);
}

GridRowInfo* GridRowInfo::createWithDataSet(const GridDataSet& dataSet, ColorTheme* theme) {
    auto* bar = new GridRowInfo();
    bar->_horizontalLayout = true;
    if (autoreleaseOrDelete(bar, bar->initWith(theme)) == nullptr)
        return nullptr;
    bar->setDataSet(dataSet);
    return bar;
}

bool GridRowInfo::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Node::init())
        return false;
    this->_theme = theme;
    engine::Color3B selection = theme->getGridSelectionColor();
    _highlight = engine::LayerGradient::create(engine::Color4B(selection, 0),
                                               engine::Color4B(selection, kHighlightOpacity));
    if (_highlight == nullptr)
        return false;
    _highlight->setVisible(false);
    addChild(_highlight);
    _dayNight.listen([this] { applyTheme(); });
    return true;
}

GridRowInfo::~GridRowInfo() {
    // The labels belong to the label layer; they leave it with their bar.
    for (const auto& label : _labels) {
        if (label->getParent() != nullptr)
            label->removeFromParent();
    }
}

void GridRowInfo::setDataSet(const GridDataSet& set) {
    _dataSet = set;
    _doneMarks.clear();
    setupContentSize();
    addLabels();
}

void GridRowInfo::setupContentSize() {
    float length = (InfoTile::tileSize().width + kLeafGap) * static_cast<float>(_dataSet.runs.size());
    float thickness = InfoTile::tileSize().height;
    setContentSize(_horizontalLayout ? engine::Size(length, thickness) : engine::Size(thickness, length));
}

void GridRowInfo::setHorizontalLayout(bool horizontal) {
    _horizontalLayout = horizontal;
    setupContentSize();
}

void GridRowInfo::removeLeaves() {
    for (InfoTile* leaf : _clueTiles)
        leaf->removeFromParent();
    for (const auto& label : _labels) {
        if (label->getParent() != nullptr)
            label->removeFromParent();
    }
    _clueTiles.clear();
    _labels.clear();
}

void GridRowInfo::addLabels() {
    removeLeaves();
    if (!_labelLayer)
        return;
    float a = InfoTile::tileSize().width;
    const engine::Size& size = getContentSize();
    _clueTiles.reserve(_dataSet.runs.size());
    _labels.reserve(_dataSet.runs.size());
    for (const InfoData& run : _dataSet.runs) {
        auto found = _colorMap.find(run.value);
        engine::Color3B colour = found != _colorMap.end() ? found->second : engine::Color3B::BLACK;
        // The label starts in the font its leaf's colour asks for, so it is read only once.
        engine::Label* label = engine::Label::createWithBMFont(InfoTile::fontForColor(colour), "");
        if (label == nullptr)
            continue;
        _labelLayer->addChild(label);
        _labels.emplace_back(label);
        InfoTile* leaf = InfoTile::createWithLabel(label);
        if (leaf == nullptr)
            continue;
        leaf->setValue(run.count);
        leaf->setColor(colour);
        leaf->setSymbol(ColourSymbols::symbolIndex(_colorMap, run.value));
        addChild(leaf);
        leaf->setContentSize(leaf->getContentSize());
        _clueTiles.push_back(leaf);
        if (_horizontalLayout) {
            leaf->setAnchorPoint(engine::Vec2::ZERO);
            leaf->setPosition(size.width - a, 0.0f);
        } else {
            leaf->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            leaf->setPosition(size.width * 0.5f, size.height + 33.0f - a);
        }
        a += leaf->getContentSize().width + kLeafGap;
    }
}

void GridRowInfo::onEnter() {
    engine::Node::onEnter();
    addLabels();
    showDoneMarks();
}

void GridRowInfo::onExit() {
    engine::Node::onExit();
    // Leaves exist while the bar is on the stage; its labels leave the label layer with it.
    removeLeaves();
}

void GridRowInfo::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    layoutHighlight();
}

void GridRowInfo::layoutHighlight() {
    if (_highlight == nullptr)
        return;
    const engine::Size& size = getContentSize();
    if (_horizontalLayout) {
        _highlight->setContentSize(engine::Size(kHighlightLength, size.height));
        _highlight->setPosition(size.width - kHighlightLength, 0.0f);
        _highlight->setVector(engine::Vec2(1.0f, 0.0f));
    } else {
        _highlight->setContentSize(engine::Size(size.width, kHighlightLength));
        _highlight->setPosition(0.0f, 0.0f);
        _highlight->setVector(engine::Vec2(0.0f, -1.0f));
    }
}

void GridRowInfo::applyTheme() {
    engine::Color3B selection = _theme->getGridSelectionColor();
    _highlight->setStartColor(selection);
    _highlight->setEndColor(selection);
}

void GridRowInfo::setSelected(bool selected) {
    _highlight->setVisible(selected);
}

bool GridRowInfo::getSelected() const {
    return _highlight->isVisible();
}

bool GridRowInfo::isSolved() const {
    return std::all_of(_clueTiles.begin(), _clueTiles.end(),
                       [](const InfoTile* leaf) { return leaf->isFinished(); });
}

void GridRowInfo::markTile(int k, bool flag) {
    if (k < 0 || k >= static_cast<int>(_clueTiles.size())) {
        engine::log("%s Could not find tile at index %d \n", __FILE__, k);
        return;
    }
    // A lit leaf shows the other look than its resting one, so that a done (faded) leaf lights up too
    // and goes back to faded afterwards.
    InfoTile* leaf = _clueTiles[static_cast<std::size_t>(k)];
    const bool faded = flag != leaf->isFinished();
    leaf->getBackground()->setOpacity(faded ? InfoTile::kFinishedOpacity : 255);
}

void GridRowInfo::setDoneMarks(const std::vector<bool>& marks) {
    // A row bar keeps its runs from the right end of the row.
    const std::size_t count = _dataSet.runs.size();
    _doneMarks.assign(count, false);
    for (std::size_t k = 0; k < marks.size() && k < count; ++k)
        _doneMarks[_horizontalLayout ? count - 1 - k : k] = marks[k];
    showDoneMarks();
}

void GridRowInfo::showDoneMarks() {
    for (std::size_t k = 0; k < _clueTiles.size(); ++k)
        _clueTiles[k]->setFinished(k < _doneMarks.size() && _doneMarks[k]);
}

void GridRowInfo::runGameOverAnimation() {
    for (std::size_t i = 0; i < _clueTiles.size(); ++i) {
        InfoTile* leaf = _clueTiles[i];
        leaf->setCascadeOpacityEnabled(true);
        leaf->runAction(engine::Sequence::create(engine::FadeOut::create(0.25f),
                                                 engine::CallFunc::create([this] { setVisible(false); }),
                                                 nullptr));
        if (engine::Label* label = leaf->getLabel())
            label->runAction(engine::FadeOut::create(0.25f));
    }
}
