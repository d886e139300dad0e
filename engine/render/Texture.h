// The platform-neutral texture: its size in pixels and an opaque handle the back end draws with.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// A picture in video memory (or in a test double). Back ends derive from it and keep their own object
// behind `getBackendHandle`; the scene graph only passes the pointer on in render commands.
class Texture : public Ref {
public:
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const {
        return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    }
    // The back end's own object (an SDL_Texture*, for example); never dereferenced by the engine.
    virtual void* getBackendHandle() const = 0;
    // True for textures made to be drawn into (render targets).
    virtual bool isRenderTarget() const { return false; }

protected:
    Texture(int pixelsWide, int pixelsHigh) : _pixelsWide(pixelsWide), _pixelsHigh(pixelsHigh) {}
    void setPixelSize(int pixelsWide, int pixelsHigh) {
        _pixelsWide = pixelsWide;
        _pixelsHigh = pixelsHigh;
    }

private:
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
};

} // namespace engine
