// GridRowInfo: leaves and labels, layout, highlight, the done marks from the player's line, the fade-out.
#include "GameElements/RowInfo/GridRowInfo.h"

#include "GameElements/ColourSymbols.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "model/InfoDataUtility.h"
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
    _hasMarkedLine = false;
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
    if (_hasMarkedLine)
        compareAgainstPartialSolution(_markedLine);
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

void GridRowInfo::setAllFinished(bool finished) {
    for (InfoTile* leaf : _clueTiles)
        leaf->setFinished(finished);
}

void GridRowInfo::compareAgainstPartialSolution(std::vector<int> line) {
    _markedLine = line;
    _hasMarkedLine = true;
    setAllFinished(false);
    if (!_horizontalLayout)
        std::reverse(line.begin(), line.end());

    GridDataSet scratch;
    scratch.setOriginalRow(line);
    std::vector<InfoData> played = InfoDataUtility::removeXtags(scratch.runs);

    std::vector<InfoData> clue = _dataSet.runs;
    if (_horizontalLayout)
        std::reverse(clue.begin(), clue.end());

    if (played == clue) {
        setAllFinished(true);
        return;
    }
    if (clue.size() == 1 && clue.front() == InfoData::ZERO) {
        setAllFinished(played.empty());
        return;
    }
    solveTiles(line);
}

void GridRowInfo::solveTiles(std::vector<int> line) {
    markFinishedLeftTop(line);
    markFinishedRightBottom(line);
    std::replace(line.begin(), line.end(), 0, 1);
    std::vector<InfoData> filled = InfoDataUtility::continuousValues(line);
    if (isSolved() && filled.size() != _dataSet.runs.size())
        setAllFinished(false);
}

void GridRowInfo::markFinishedLeftTop(const std::vector<int>& line) {
    markMatchingRuns(line, _horizontalLayout);
}

void GridRowInfo::markFinishedRightBottom(std::vector<int> line) {
    std::reverse(line.begin(), line.end());
    markMatchingRuns(line, !_horizontalLayout);
}

void GridRowInfo::markMatchingRuns(const std::vector<int>& line, bool reverseBarLists) {
    std::vector<InfoData> seen = InfoDataUtility::continuousValues(line);
    std::vector<InfoTile*> leaves = _clueTiles;
    std::vector<InfoData> runs = _dataSet.runs;
    if (reverseBarLists) {
        std::reverse(leaves.begin(), leaves.end());
        std::reverse(runs.begin(), runs.end());
    }
    for (std::size_t k = 0; k < seen.size(); ++k) {
        if (k < runs.size() && seen[k] == runs[k] && k < leaves.size())
            leaves[k]->setFinished(true);
    }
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
