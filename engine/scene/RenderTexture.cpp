// Render targets: the commands drawn into them and the PNG written after the frame.
#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, float pixelsPerPoint) {
    auto* rt = new RenderTexture();
    return autoreleaseOrDelete(rt, rt->initWithSize(width, height, pixelsPerPoint));
}

Renderer* RenderTexture::renderer() const {
    return TextureCache::getInstance()->getRenderer();
}

bool RenderTexture::initWithSize(int width, int height, float pixelsPerPoint) {
    if (!Node::init())
        return false;
    _pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
    int pixelsWide = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * _pixelsPerPoint)));
    int pixelsHigh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * _pixelsPerPoint)));
    Renderer* r = renderer();
    Texture* texture = r ? r->createRenderTarget(pixelsWide, pixelsHigh) : nullptr;
    if (!texture) {
        logWarning("RenderTexture: cannot make a %dx%d render target", pixelsWide, pixelsHigh);
        return false;
    }
    _texture = RefPtr<Texture>(texture);
    // What was drawn shows through a sprite child, the target's pixels as they are.
    _sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(
        texture, Rect(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)), false,
        Vec2::ZERO, Size::ZERO, _pixelsPerPoint));
    _sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_sprite);
    setContentSize(_sprite->getContentSize());
    return true;
}

void RenderTexture::begin() {
    if (_drawing)
        return;
    _drawing = true;
    renderer()->beginRenderTarget(_texture.get(), false, Color4B::TRANSPARENT, _pixelsPerPoint);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (_drawing)
        return;
    _drawing = true;
    renderer()->beginRenderTarget(_texture.get(), true, Color4B(Color4F(r, g, b, a)), _pixelsPerPoint);
}

void RenderTexture::drawNode(Node* node) {
    if (!_drawing || !node)
        return;
    node->visit(*renderer(), AffineTransform::IDENTITY, 0);
}

void RenderTexture::end() {
    if (!_drawing)
        return;
    _drawing = false;
    renderer()->endRenderTarget();
}

namespace {

// Writes the file once the frame that draws the target is complete, asking again each frame until then.
struct SaveJob {
    RefPtr<RenderTexture> target;
    std::string fullPath;
    std::function<void(RenderTexture*, const std::string&, bool)> done;
    unsigned long drawnBy;

    void operator()() const {
        Director* director = Director::getInstance();
        if (director->getTotalFrames() < drawnBy) {
            director->getScheduler()->performFunctionInMainThread(*this);
            return;
        }
        Renderer* r = TextureCache::getInstance()->getRenderer();
        bool written = r && r->saveTextureToFile(target->getTexture(), fullPath);
        if (!written)
            logWarning("RenderTexture: \"%s\" not written", fullPath.c_str());
        if (done)
            done(target.get(), fullPath, written);
    }
};

} // namespace

bool RenderTexture::saveToFile(const std::string& fileName,
                               std::function<void(RenderTexture*, const std::string&, bool)> done) {
    std::string fullPath = FileUtils::getInstance()->writableFilePath(fileName);
    if (fullPath.empty())
        return false;
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        SaveJob{RefPtr<RenderTexture>(this), fullPath, std::move(done),
                Director::getInstance()->getTotalFrames() + 1});
    return true;
}

} // namespace engine
