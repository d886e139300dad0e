// The list view: a scroll view that lines its widget items up in one column or one row.
#pragma once

#include "engine/ui/ScrollView.h"

#include <vector>

namespace engine {

// A vertical list stacks its items from the top down, a horizontal one from the left, with the item
// margin between neighbours; the inner container is as long as the items (at least the view). Across
// the list the items are aligned by the gravity: LEFT, RIGHT or CENTER_HORIZONTAL in a vertical list,
// TOP, BOTTOM or CENTER_VERTICAL in a horizontal one. Items keep their anchor points; their bounding
// boxes (size times scale) are lined up. The layout is redone at once when items come and go or the
// margin, gravity, direction or size changes; after an item changes its own size, call doLayout (or
// requestDoLayout, which lays out before the next drawing).
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    // Inserts before the item at `index` (at the end when `index` is past it).
    void insertCustomItem(Widget* item, std::size_t index);
    // Out-of-range indexes are ignored.
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<Widget*>& getItems() const { return _items; }
    // nullptr when out of range.
    Widget* getItem(std::size_t index) const;
    // -1 when the widget is not an item.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const;

    void doLayout();
    void forceDoLayout() { doLayout(); }
    void refreshView() { doLayout(); }
    void requestDoLayout() { _layoutDirty = true; }

    void setDirection(Direction direction) override;
    void setContentSize(const Size& size) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

protected:
    ListView() = default;
    void addItemChild(Node* child);
    void onInnerChildRemoved(Node* child) override;

    std::vector<Widget*> _items;
    float _itemsMargin = 0;
    Gravity _acrossVertical = Gravity::LEFT;
    Gravity _acrossHorizontal = Gravity::CENTER_VERTICAL;
    bool _layoutDirty = false;
};

} // namespace engine
