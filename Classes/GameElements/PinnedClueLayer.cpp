// PinnedClueLayer: when to pin, the strips, and the copied leaves of the lines in view.
#include "GameElements/PinnedClueLayer.h"

#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/PanZoomLayer.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

#include "engine/render/Renderer.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>

using engine::Rect;
using engine::Vec2;

namespace {

// Less than this past the edge is not worth pinning (rounding of a board shown whole).
constexpr float kSlack = 0.5f;
// Equal to GridRowInfo::kHighlightOpacity, so a pinned line is lit as strongly as the strong end
// of the bar's own gradient.
constexpr std::uint8_t kHighlightOpacity = 117;
// The most of the area's width (row clues) or height (column clues) a pinned strip takes.
constexpr float kMaxStripShare = 0.4f;

// Starts hidden and fully transparent; light() gives it colour and opacity, and place() shows it.
// With the anchor ignored, the position given in place() is the box's lower-left corner.
engine::LayerColor* makeColourLayer() {
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (layer) {
        layer->setIgnoreAnchorPointForPosition(true);
        layer->setVisible(false);
    }
    return layer;
}

void place(engine::LayerColor* layer, const Rect& box) {
    layer->setPosition(box.origin);
    layer->setContentSize(box.size);
    layer->setVisible(true);
}

} // namespace

PinnedClueLayer* PinnedClueLayer::createWith(ColorTheme* theme, PanZoomLayer* board) {
    auto* layer = new PinnedClueLayer();
    return engine::autoreleaseOrDelete(layer, layer->initWith(theme, board));
}

bool PinnedClueLayer::initWith(ColorTheme* theme, PanZoomLayer* board) {
    // Both pointers are used without a check from here on, so a null one must stop the creation
    // here.
    if (theme == nullptr || board == nullptr || !Node::init())
        return false;
    _theme = theme;
    _board = board;
    if (!makeStrip(_rows, 0) || !makeStrip(_columns, 1))
        return false;
    _dayNight.listen([this] { recolour(); });
    return true;
}

bool PinnedClueLayer::makeStrip(Strip& strip, int zOrder) {
    strip.node = engine::ClippingRectangleNode::create();
    if (strip.node == nullptr)
        return false;
    addChild(strip.node, zOrder);
    return true;
}

// Only highlights need this. The copied leaves take their colours from the real ones each frame,
// and a highlight made later asks the theme itself in light().
void PinnedClueLayer::recolour() {
    for (Strip* strip : {&_rows, &_columns})
        for (engine::LayerColor* lit : strip->highlights)
            lit->setColor(_theme->getGridSelectionColor());
}

void PinnedClueLayer::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // Lays the copies out at once, so that they are in place before the first scheduled update.
    refresh();
}

void PinnedClueLayer::onExit() {
    unscheduleUpdate();
    // Gives the board its whole area back; otherwise it would go on leaving out strips that nobody
    // fills. The board must therefore still exist when this layer leaves the stage.
    _board->setCoveredEdges(0.0f, 0.0f);
    Node::onExit();
}

void PinnedClueLayer::update(float) {
    refresh();
}

// Searched anew each frame among the board's direct children, so no pointer to a replaced grid is
// kept. Null means that nothing is pinned.
InformativeGameGrid* PinnedClueLayer::findGrid() const {
    for (engine::Node* child : _board->getChildren())
        if (auto* grid = dynamic_cast<InformativeGameGrid*>(child))
            return grid;
    return nullptr;
}

// Goes through world space, so every pan and zoom between the node and this layer is included,
// wherever the node hangs in the scene.
Vec2 PinnedClueLayer::local(const engine::Node* node, const Vec2& point) const {
    return convertToNodeSpace(node->convertToWorldSpace(point));
}

void PinnedClueLayer::begin(Strip& strip) {
    strip.leaves = 0;
    strip.lit = 0;
}

// Spare copies are hidden, not removed, so the pools only grow. With 12 leaves in the pool and 9
// used, entries 9, 10 and 11 are hidden.
void PinnedClueLayer::end(Strip& strip) {
    for (std::size_t i = strip.leaves; i < strip.pool.size(); ++i) {
        strip.pool[i].picture->setVisible(false);
        strip.pool[i].number->setVisible(false);
    }
    for (std::size_t i = strip.lit; i < strip.highlights.size(); ++i)
        strip.highlights[i]->setVisible(false);
}

// Counts and flags are reset first and pinLines() may raise them again. end() and
// setCoveredEdges() run even when nothing is pinned, since that is how old copies disappear and
// the board gets its edges back.
void PinnedClueLayer::refresh() {
    begin(_rows);
    begin(_columns);
    _rowsPinned = _columnsPinned = false;
    InformativeGameGrid* grid = findGrid();
    const Rect area = _board->GetPanBoundsRect();
    // The pan bounds are in the parent's space. Taking the position off is enough as long as this
    // layer is neither scaled nor turned: an origin of (40, 100) with the layer at (0, 20) becomes
    // (40, 80).
    _clip = Rect(area.origin - getPosition(), area.size);
    // The solved picture shows alone: its bars leave as it moves, and nothing is pinned or cut away.
    if (grid != nullptr && grid->isVisible() && !grid->isShowingVictory() && area.size.width > 0.0f &&
        area.size.height > 0.0f && grid->getRows() > 0 && grid->getColumns() > 0)
        pinLines(grid);
    end(_rows);
    end(_columns);
    // The strips' sizes are worked out for unpinned bars too, so the flags, not the sizes, decide
    // what is covered.
    _board->setCoveredEdges(_rowsPinned ? _rowStrip.size.width : 0.0f,
                            _columnsPinned ? _columnStrip.size.height : 0.0f);
}

void PinnedClueLayer::pinLines(InformativeGameGrid* grid) {
    const Rect& area = _clip;
    const Vec2 block = local(grid, Vec2::ZERO);
    // The length that one grid unit has in this layer, measured along x; the grid is taken to be
    // unrotated and equally scaled both ways.
    const float scale = local(grid, Vec2(1.0f, 0.0f)).x - block.x;
    // Written as a negation so that a NaN is turned away as well as zero; the scale is a divisor
    // below.
    if (!(scale > 0.0f))
        return;
    // One tile and one border. With tiles of 60 and a border of 4 the pitch is 64, line i starts
    // at 4 + 64 * i, and ten rows with the closing border reach 644.
    const float pitch = static_cast<float>(grid->getTileSize()) + grid->getBorderWidth();
    const float border = grid->getBorderWidth();
    const float blockTop = local(grid, Vec2(0.0f, static_cast<float>(grid->getRows()) * pitch + border)).y;

    // Where the bars' outer ends are now. Pinned leaves keep the board's scale unless their strip would
    // then take more than kMaxStripShare of the area; they are made smaller then, still in line.
    float rowScale = scale, stripWidth = 0.0f;
    // The longest bar decides for all rows, so they are pinned together as soon as its outer end
    // leaves the area. Without such a bar the width stays 0 and nothing is pinned.
    if (const GridRowInfo* widest = grid->getLargestRowBar()) {
        const float left = local(widest, Vec2::ZERO).x;
        _rowsPinned = left < area.getMinX() - kSlack;
        const float length = (block.x - left) / scale;
        // In an area 1000 wide the strip may take 400. At scale 1 a length of 500 gives min(1,
        // 0.8), so the leaves shrink to 0.8; a length of 300 keeps scale 1 and a strip of 300. The
        // lower limit of 1 keeps the divisor above zero.
        rowScale = std::min(scale, kMaxStripShare * area.size.width / std::max(length, 1.0f));
        stripWidth = length * rowScale;
    }
    float columnScale = scale, stripHeight = 0.0f;
    if (const GridRowInfo* tallest = grid->getLargestColumnBar()) {
        // Column bars grow upwards from the block, so their outer end is at their full height, and
        // the length is measured from the block's top.
        const float top = local(tallest, Vec2(0.0f, tallest->getContentSize().height)).y;
        _columnsPinned = top > area.getMaxY() + kSlack;
        const float length = (top - blockTop) / scale;
        columnScale = std::min(scale, kMaxStripShare * area.size.height / std::max(length, 1.0f));
        stripHeight = length * columnScale;
    }
    _rowStrip = Rect(area.getMinX(), area.getMinY(), stripWidth, area.size.height);
    _columnStrip = Rect(area.getMinX(), area.getMaxY() - stripHeight, area.size.width, stripHeight);
    // The rows end where a pinned column strip begins, and the columns start where a pinned row
    // strip ends. These limits serve both the clipping and the choice of lines below.
    const float rowsTop = _columnsPinned ? _columnStrip.getMinY() : area.getMaxY();
    const float columnsLeft = _rowsPinned ? _rowStrip.getMaxX() : area.getMinX();
    // Each strip keeps out of the other's and of the corner where they cross.
    _rows.node->setClippingRegion(
        Rect(_rowStrip.getMinX(), area.getMinY(), _rowStrip.size.width, rowsTop - area.getMinY()));
    _columns.node->setClippingRegion(
        Rect(columnsLeft, _columnStrip.getMinY(), area.getMaxX() - columnsLeft, _columnStrip.size.height));
    const float step = pitch * scale;

    if (_rowsPinned) {
        const auto& bars = grid->getRowBars();
        const int count = static_cast<int>(bars.size());
        const int first = std::max(0, static_cast<int>(std::floor((area.getMinY() - block.y) / step)) - 1);
        const int last = std::min(count - 1, static_cast<int>(std::ceil((rowsTop - block.y) / step)));
        for (int i = first; i <= last; ++i) {
            // Row bars are taken in order from the block's lower edge upwards, as i * pitch is
            // added to it.
            const float bottom = block.y + (border + static_cast<float>(i) * pitch) * scale;
            const float top = bottom + (pitch - border) * scale;
            // Drops lines wholly outside; one that is partly in view is kept and cut by the
            // strip's clipping region.
            if (top <= area.getMinY() || bottom >= rowsTop)
                continue;
            const GridRowInfo* bar = bars[static_cast<std::size_t>(i)];
            if (bar->getSelected())
                light(_rows, Rect(_rowStrip.getMinX(), bottom, _rowStrip.size.width, top - bottom));
            // The bar's right end, next to the block, stands at the strip's right edge.
            const float barWidth = bar->getContentSize().width;
            // Only y comes from the real leaf, which keeps the copy in its row even when it is
            // made smaller. The leaf nearest the block has its centre 33 from the bar's end, so
            // with the gap of 5 it stands 38 * rowScale from the strip's right edge.
            copyBar(_rows, bar, true, i, rowScale, [&](const Vec2& centre, const Vec2& real) {
                return Vec2(_rowStrip.getMaxX() - (barWidth + GridRowInfo::kLeafGap - centre.x) * rowScale,
                            real.y);
            });
        }
    }
    if (_columnsPinned) {
        const auto& bars = grid->getColumnBars();
        const int count = static_cast<int>(bars.size());
        // The same generous range as for the rows, along x; columns are counted from the block's
        // left edge.
        const int first = std::max(0, static_cast<int>(std::floor((columnsLeft - block.x) / step)) - 1);
        const int last = std::min(count - 1, static_cast<int>(std::ceil((area.getMaxX() - block.x) / step)));
        for (int i = first; i <= last; ++i) {
            const float left = block.x + (border + static_cast<float>(i) * pitch) * scale;
            const float right = left + (pitch - border) * scale;
            if (right <= columnsLeft || left >= area.getMaxX())
                continue;
            const GridRowInfo* bar = bars[static_cast<std::size_t>(i)];
            if (bar->getSelected())
                light(_columns, Rect(left, _columnStrip.getMinY(), right - left, _columnStrip.size.height));
            // The bar's foot, on the block, stands at the strip's lower edge.
            copyBar(_columns, bar, false, i, columnScale, [&](const Vec2& centre, const Vec2& real) {
                // The real leaf gives x, so the copy stays in its column; y is the leaf's height
                // in the bar, scaled. At a columnScale of 0.5 a centre 100 up the bar stands 50
                // above the strip's edge.
                return Vec2(real.x, _columnStrip.getMinY() + centre.y * columnScale);
            });
        }
    }
}

// Uses the next spare highlight and makes one only when all are taken. If that fails, the line
// goes unlit and the count is left alone, so lit never passes the size of the list.
void PinnedClueLayer::light(Strip& strip, const Rect& box) {
    if (strip.lit == strip.highlights.size()) {
        engine::LayerColor* lit = makeColourLayer();
        if (lit == nullptr)
            return;
        lit->setColor(_theme->getGridSelectionColor());
        lit->setOpacity(kHighlightOpacity);
        // Order 0 puts the highlight under the leaves' pictures (1) and numbers (2).
        strip.node->addChild(lit, 0);
        strip.highlights.push_back(lit);
    }
    place(strip.highlights[strip.lit++], box);
}

// Every visible property is written again each time, because a pool entry may have stood for
// another clue in the frame before.
void PinnedClueLayer::copyBar(Strip& strip, const GridRowInfo* bar, bool row, int line, float scale,
                              const std::function<Vec2(const Vec2&, const Vec2&)>& placeCentre) {
    const auto& leaves = bar->getClueTiles();
    // The bar's own space maps onto this layer's by a shift and the board's scale.
    const Vec2 barOrigin = local(bar, Vec2::ZERO);
    const float barScale = local(bar, Vec2(1.0f, 0.0f)).x - barOrigin.x;
    for (std::size_t k = 0; k < leaves.size(); ++k) {
        const InfoTile* real = leaves[k];
        const engine::Sprite* background = real->getBackground();
        const engine::Label* label = real->getLabel();
        // A leaf lacking either part is passed over before it can take a pool entry.
        if (background == nullptr || label == nullptr)
            continue;
        if (strip.leaves == strip.pool.size()) {
            Leaf fresh;
            fresh.picture = SpriteUtility::spriteWithFrame(InfoTile::kPicture);
            fresh.number = engine::Label::createWithBMFont(label->getBMFontFilePath(), "");
            // Nothing has been added to the pool yet, so it stays whole; the rest of this bar goes
            // uncopied, and the next call tries again.
            if (fresh.picture == nullptr || fresh.number == nullptr)
                return;
            fresh.picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            fresh.number->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            strip.node->addChild(fresh.picture, 1);
            strip.node->addChild(fresh.number, 2);
            strip.pool.push_back(fresh);
        }
        // Taken after push_back, which may move the entries and would leave an earlier reference
        // dangling.
        Leaf& copy = strip.pool[strip.leaves++];
        copy.row = row;
        copy.line = line;
        copy.run = static_cast<int>(k);
        const engine::Size size = real->getContentSize();
        // Row leaves are anchored at their corner and column leaves at their middle, so the anchor
        // has to be worked in. A 66 by 66 leaf at (76, 0) with anchor (0, 0) has its centre at
        // (109, 33); with a middle anchor nothing is added.
        const Vec2 centreInBar = real->getPosition() + Vec2((0.5f - real->getAnchorPoint().x) * size.width,
                                                            (0.5f - real->getAnchorPoint().y) * size.height);
        const Vec2 centre = placeCentre(centreInBar, barOrigin + centreInBar * barScale);
        const bool shown = real->isVisible() && bar->isVisible();
        copy.picture->setPosition(centre);
        // The real picture's own scale fits it to its tile; the strip's scale comes on top of
        // that.
        copy.picture->setScale(background->getScale() * scale);
        copy.picture->setColor(background->getColor());
        copy.picture->setOpacity(background->getOpacity());
        copy.picture->setVisible(shown);
        // An entry may pass from a clue with dark digits to one with light digits, so the font can
        // differ; it is set only when it does.
        if (copy.number->getBMFontFilePath() != label->getBMFontFilePath())
            copy.number->setBMFontFilePath(label->getBMFontFilePath());
        copy.number->setString(label->getString());
        copy.number->setScale(label->getScale() * scale);
        copy.number->setPosition(centre);
        copy.number->setOpacity(label->getOpacity());
        copy.number->setVisible(shown && label->isVisible());
    }
}

// The first `leaves` entries of each pool belong to the current frame, the rest are spares. The
// nodes remain this layer's, and the next refresh() may give them to other clues.
std::vector<PinnedClueLayer::Leaf> PinnedClueLayer::shownLeaves() const {
    std::vector<Leaf> shown(_rows.pool.begin(),
                            _rows.pool.begin() + static_cast<std::ptrdiff_t>(_rows.leaves));
    shown.insert(shown.end(), _columns.pool.begin(),
                 _columns.pool.begin() + static_cast<std::ptrdiff_t>(_columns.leaves));
    return shown;
}

void PinnedClueLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                            std::uint32_t parentFlags) {
    if (!isVisible() || !(_rowsPinned || _columnsPinned))
        return;
    // Adds the position that refresh() took off, because parentTransform expects the parent's
    // space. The scissor must be popped after the children, or it would also cut what is drawn
    // later.
    renderer.pushScissor(parentTransform.applyToRect(Rect(_clip.origin + getPosition(), _clip.size)));
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor();
}
