// SelectionCounter: the leaf with a number that follows the finger and counts the cells of a stroke.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class SelectionCounter : public engine::Node {
public:
    static SelectionCounter* create();
    bool init() override;

    void setCount(int count);
    // Tints the leaf; the number turns black on pale colours.
    void setColor(const engine::Color3B& color) override;
    void setGlobalZOrder(float z) override;
    void setContentSize(const engine::Size& size) override;

    // The number's bitmap font for a leaf of this colour.
    static const char* countFontFor(const engine::Color3B& color);

    engine::Sprite* getLeaf() const { return _leaf; }
    engine::Label* getCountLabel() const { return _countLabel; }

protected:
    SelectionCounter() = default;

private:
    engine::Sprite* _leaf = nullptr;
    engine::Label* _countLabel = nullptr;
};
