// GridRowInfo: the clue bar of one row or column, its leaves, highlight and the marking of done clues.
#pragma once

#include "kit/DayNightObserver.h"
#include "model/ColorMap.h"
#include "model/GridDataSet.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

class ColorTheme;
class InfoTile;

namespace engine {
class Label;
class LayerGradient;
} // namespace engine

// Shows the runs of a solution line as a row (row bar, left of the block) or a column (column bar,
// above it) of numbered leaves, in the order of its data set: a row bar is built from its row reversed,
// so its first leaf (the rightmost run) stands next to the block; a column bar from its column read top
// down, so its first leaf (the topmost run) stands at the top. The number labels live in a separate label
// layer so that they draw above every leaf; without one no leaves are built.
class GridRowInfo : public engine::Node {
public:
    static constexpr float kLeafGap = 5.0f;
    static constexpr float kHighlightLength = 500.0f;
    static constexpr std::uint8_t kHighlightOpacity = 117;

    static GridRowInfo* createWithRowData(const std::vector<int>& line, ColorTheme* theme);
    static GridRowInfo* createWithDataSet(const GridDataSet& dataSet, ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);
    ~GridRowInfo() override;

    void setDataSet(const GridDataSet& dataSet);
    const GridDataSet& getDataSet() const { return _dataSet; }
    // Sizes the bar from its number of runs: (71 n) × 66 for a row bar, 66 × (71 n) for a column bar.
    void setupContentSize();
    void setHorizontalLayout(bool horizontal);
    bool isHorizontalLayout() const { return _horizontalLayout; }
    void setColorMap(const ColorMap& map) { _colorMap = map; }
    void setLabelLayer(engine::Node* layer) { _labelLayer = engine::RefPtr<engine::Node>(layer); }
    engine::Node* getLabelLayer() const { return _labelLayer.get(); }

    // Rebuilds the leaves and their labels; also run each time the bar enters the stage (with the done
    // marks last shown). Leaving the stage removes them.
    void addLabels();
    const std::vector<InfoTile*>& getClueTiles() const { return _clueTiles; }

    void setSelected(bool selected);
    bool getSelected() const;
    engine::LayerGradient* getHighlight() const { return _highlight; }

    // True when every leaf is done (also for a bar without leaves).
    bool isSolved() const;
    // Lights leaf k (flag true: a leaf not yet done is dimmed, a done one shown fully) or gives it back
    // its resting look, without changing whether it is done.
    void markTile(int k, bool flag);

    // Shows which clues are done, given in the line's reading order (a row from left to right, a column
    // from the top down); the board decides them. Marks past the end of either list are ignored.
    void setDoneMarks(const std::vector<bool>& marks);

    // Fades every leaf and its number out, then hides the bar.
    void runGameOverAnimation();

    void setContentSize(const engine::Size& size) override;
    void onEnter() override;
    void onExit() override;

protected:
    GridRowInfo() = default;

private:
    void showDoneMarks();
    void layoutHighlight();
    void applyTheme();
    void removeLeaves();

    std::vector<InfoTile*> _clueTiles;
    std::vector<engine::RefPtr<engine::Label>> _labels;
    ColorTheme* _theme = nullptr;
    engine::RefPtr<engine::Node> _labelLayer;
    ColorMap _colorMap;
    bool _horizontalLayout = true;
    GridDataSet _dataSet;
    engine::LayerGradient* _highlight = nullptr;
    // The done marks in leaf order, so that leaves rebuilt on entering the stage show them again.
    std::vector<bool> _doneMarks;

    DayNightObserver _dayNight;
};
