// An off-screen picture that nodes are drawn into, shown as a sprite or saved as a PNG.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>

namespace engine {

class Renderer;
class Texture;

// Draw into it between begin (or beginWithClear) and end, e.g. `rt->begin(); rt->drawNode(node);
// rt->end();`: the drawing happens in the coming frame, before the screen's. As a node it shows what was
// drawn (its content size is the target's size in points).
class RenderTexture : public Node {
public:
    // `width` × `height` points at `pixelsPerPoint` (whole pixels, at least one). nullptr when the renderer
    // cannot make the target.
    static RenderTexture* create(int width, int height, float pixelsPerPoint = 1.0f);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` (and its children) as if the target were its parent's space.
    void drawNode(Node* node);
    void end();

    // Writes the picture as a PNG with alpha to `fileName` inside the writable folder, after the current
    // frame has been drawn. False at once when the name leaves the writable folder or nothing can be
    // saved; otherwise `done` (if any) later learns the full path and whether the file was written.
    bool saveToFile(const std::string& fileName,
                    std::function<void(RenderTexture*, const std::string& fullPath, bool written)> done = {});

    Texture* getTexture() const { return _texture.get(); }
    Sprite* getSprite() const { return _sprite; }
    float getPixelsPerPoint() const { return _pixelsPerPoint; }

protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height, float pixelsPerPoint);

private:
    Renderer* renderer() const;

    RefPtr<Texture> _texture;
    Sprite* _sprite = nullptr;
    float _pixelsPerPoint = 1.0f;
    bool _drawing = false;
};

} // namespace engine
