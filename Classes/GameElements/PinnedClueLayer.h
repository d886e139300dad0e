// PinnedClueLayer: the clues of the rows and columns in view, kept at the board area's left and top edges
// while the board is zoomed or panned so that its own clue bars leave the area.
#pragma once

#include "kit/DayNightObserver.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <functional>
#include <vector>

class ColorTheme;
class GridRowInfo;
class InformativeGameGrid;
class PanZoomLayer;

namespace engine {
class ClippingRectangleNode;
class Label;
class LayerColor;
class Sprite;
} // namespace engine

// Lies over the board in the space of the board's parent and draws, clipped to the board's pan bounds,
// copies of the leaves of the clue bars whose line shows: when the row bars' left end has left the
// area, the visible rows' leaves stand at its left edge; when the column bars' top has left it, the
// visible columns' leaves stand at its top edge. The copies keep the size, colour, number, done look
// and hover highlight of the real leaves and line up with their rows and columns as the board moves; the
// board is not drawn under them (its layer leaves their strips out), so they stand on the scene's own
// background and take no touch meant for a tile. Everything is read from the board each frame, so
// touches, the mouse wheel, keys and animations all move them in step. A held board (whole at full size)
// or one shown whole pins nothing.
class PinnedClueLayer : public engine::Node {
public:
    // One copied leaf.
    struct Leaf {
        engine::Sprite* picture = nullptr;
        engine::Label* number = nullptr;
        bool row = true;
        int line = 0;
        int run = 0;
    };

    static PinnedClueLayer* createWith(ColorTheme* theme, PanZoomLayer* board);
    bool initWith(ColorTheme* theme, PanZoomLayer* board);

    // Lays the copies out again from the board; run every frame while on stage.
    void refresh();
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

    bool rowsPinned() const { return _rowsPinned; }
    bool columnsPinned() const { return _columnsPinned; }
    // The leaves shown now, rows first.
    std::vector<Leaf> shownLeaves() const;
    // The row clues' strip, in this layer's space (meaningful while rows are pinned).
    const engine::Rect& getRowStrip() const { return _rowStrip; }
    // The highlights shown now (one per highlighted line in view).
    std::size_t shownHighlights() const { return _rows.lit + _columns.lit; }

protected:
    PinnedClueLayer() = default;

private:
    // The copies along one edge: their highlights and leaves, reused from frame to frame.
    struct Strip {
        engine::ClippingRectangleNode* node = nullptr;
        std::vector<Leaf> pool;
        std::vector<engine::LayerColor*> highlights;
        std::size_t leaves = 0;
        std::size_t lit = 0;
    };

    InformativeGameGrid* findGrid() const;
    bool makeStrip(Strip& strip, int zOrder);
    // Starts a frame: nothing of the strip is counted as shown.
    static void begin(Strip& strip);
    // Hides what the frame did not use.
    static void end(Strip& strip);
    // Copies the leaves of `bar` (line `line`) at `scale`; `placeCentre` maps a leaf's centre in the bar
    // and its real centre in this layer's space to the copy's centre.
    void copyBar(Strip& strip, const GridRowInfo* bar, bool row, int line, float scale,
                 const std::function<engine::Vec2(const engine::Vec2&, const engine::Vec2&)>& placeCentre);
    void light(Strip& strip, const engine::Rect& box);
    engine::Vec2 local(const engine::Node* node, const engine::Vec2& point) const;
    // Decides what to pin and copies the leaves of the lines in view.
    void pinLines(InformativeGameGrid* grid);
    void recolour();

    ColorTheme* _theme = nullptr;
    PanZoomLayer* _board = nullptr;
    Strip _rows;
    Strip _columns;
    bool _rowsPinned = false;
    bool _columnsPinned = false;
    // The pan bounds in this layer's space, and the strips within them.
    engine::Rect _clip;
    engine::Rect _rowStrip;
    engine::Rect _columnStrip;
    DayNightObserver _dayNight;
};
