// Rasterises render commands with SDL_Renderer: textured and coloured quads as geometry, clip rectangles,
// render targets, screenshots.
#include "engine/platform/sdl/SDLRenderer.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/SDLImage.h"
#include "engine/platform/sdl/SDLTexture.h"
#include "engine/scene/FontBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

int roundToInt(float v) {
    return static_cast<int>(std::lround(v));
}

// SDL's software renderer cuts the fractions off geometry's positions (towards zero) before it
// rasterises. Whether the four points so cut are the corners, in turn, of an axis-aligned rectangle of at
// least a pixel; `area` is that rectangle then, which the geometry covers exactly.
bool truncatedRect(const SDL_Vertex (&v)[4], SDL_Rect& area) {
    int x[4], y[4];
    for (std::size_t i = 0; i < 4; ++i) {
        x[i] = static_cast<int>(v[i].position.x);
        y[i] = static_cast<int>(v[i].position.y);
    }
    const int minX = std::min({x[0], x[1], x[2], x[3]}), maxX = std::max({x[0], x[1], x[2], x[3]});
    const int minY = std::min({y[0], y[1], y[2], y[3]}), maxY = std::max({y[0], y[1], y[2], y[3]});
    if (maxX <= minX || maxY <= minY)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t next = (i + 1) % 4;
        if ((x[i] != minX && x[i] != maxX) || (y[i] != minY && y[i] != maxY) ||
            (x[i] == x[next]) == (y[i] == y[next]))
            return false;
    }
    area = SDL_Rect{minX, minY, maxX - minX, maxY - minY};
    return true;
}

std::uint32_t packed(const SDL_Color& c) {
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

} // namespace

SDLTexture::SDLTexture(SDLRenderer* owner, SDL_Texture* texture, int pixelsWide, int pixelsHigh,
                       bool renderTarget)
    : Texture(pixelsWide, pixelsHigh), _owner(owner), _texture(texture), _renderTarget(renderTarget) {}

SDLTexture::~SDLTexture() {
    if (_owner)
        _owner->forget(this);
    if (_texture)
        SDL_DestroyTexture(_texture);
}

void SDLTexture::detach() {
    _owner = nullptr;
    _texture = nullptr;
}

bool SDLRenderer::TextKey::operator<(const TextKey& o) const {
    if (text != o.text)
        return text < o.text;
    if (font != o.font)
        return font < o.font;
    return size < o.size;
}

bool SDLRenderer::GradientKey::operator<(const GradientKey& o) const {
    return std::tie(corners, colors) < std::tie(o.corners, o.colors);
}

std::unique_ptr<SDLRenderer> SDLRenderer::createForWindow(SDL_Window* window, bool software) {
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer)
            logWarning("SDL: no accelerated renderer (%s); drawing in software", SDL_GetError());
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        logWarning("SDL: cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SDLRenderer>(renderer);
}

SDLRenderer::SDLRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) == 0)
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    setDesignSize(_designSize);
}

SDLRenderer::~SDLRenderer() {
    _textCache.clear();
    _textUsed.clear();
    _gradientCache.clear();
    _gradientUsed.clear();
    // Textures still referenced elsewhere outlive the renderer as empty shells.
    for (SDLTexture* t : _liveTextures) {
        if (t->_texture)
            SDL_DestroyTexture(t->_texture);
        t->detach();
    }
    _liveTextures.clear();
    SDL_DestroyRenderer(_renderer);
}

void SDLRenderer::setDesignSize(const Size& designSize, const Vec2& origin) {
    _designSize = designSize;
    _designOrigin = origin;
    setScreenArea(Rect(origin, designSize));
    SDL_SetRenderTarget(_renderer, nullptr);
    if (SDL_GetRendererOutputSize(_renderer, &_outputWide, &_outputHigh) != 0) {
        _outputWide = roundToInt(designSize.width);
        _outputHigh = roundToInt(designSize.height);
    }
    _pixelsPerPoint = designSize.width > 0 ? static_cast<float>(_outputWide) / designSize.width : 1.0f;
}

void SDLRenderer::setTextSupport(FontBackend* backend,
                                 std::function<std::string(const std::string&)> resolveFont) {
    _fontBackend = backend;
    _resolveFont = std::move(resolveFont);
}

void SDLRenderer::requestScreenshot(const std::string& path, std::function<void(bool)> done) {
    _pendingShots.push_back({path, std::move(done)});
}

SDLTexture* SDLRenderer::wrap(SDL_Texture* texture, int w, int h, bool target) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    auto* t = new SDLTexture(this, texture, w, h, target);
    _liveTextures.insert(t);
    t->autorelease();
    return t;
}

Texture* SDLRenderer::loadTexture(const std::string& fullPath) {
    if (!decodingAllowed(fullPath))
        return nullptr;
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) {
        logWarning("SDL: cannot load the picture \"%s\": %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        logWarning("SDL: cannot make a texture of \"%s\": %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    return wrap(texture, w, h, false);
}

Texture* SDLRenderer::createTexture(int pixelsWide, int pixelsHigh, const std::vector<unsigned char>& rgba) {
    if (pixelsWide <= 0 || pixelsHigh <= 0 ||
        rgba.size() < static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh) * 4)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             pixelsWide, pixelsHigh);
    if (!texture) {
        logWarning("SDL: cannot make a %dx%d texture: %s", pixelsWide, pixelsHigh, SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), pixelsWide * 4);
    return wrap(texture, pixelsWide, pixelsHigh, false);
}

Texture* SDLRenderer::createRenderTarget(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                             pixelsWide, pixelsHigh);
    if (!texture) {
        logWarning("SDL: cannot make a %dx%d render target: %s", pixelsWide, pixelsHigh, SDL_GetError());
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, texture);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetRenderTarget(_renderer, previous);
    return wrap(texture, pixelsWide, pixelsHigh, true);
}

bool SDLRenderer::readPixels(std::vector<unsigned char>& rgba, int w, int h) {
    rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        logWarning("SDL: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SDLRenderer::saveTextureToFile(Texture* target, const std::string& fullPath) {
    auto* t = dynamic_cast<SDLTexture*>(target);
    if (!t || !t->sdlTexture() || !t->isRenderTarget()) {
        logWarning("SDL: \"%s\" not written: the texture is not a render target", fullPath.c_str());
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, t->sdlTexture());
    std::vector<unsigned char> rgba;
    bool ok = readPixels(rgba, t->getPixelsWide(), t->getPixelsHigh());
    SDL_SetRenderTarget(_renderer, previous);
    if (!_targets.empty())
        applyClip(_targets.back());
    // Blending into a transparent target leaves colours multiplied by their coverage; the file holds
    // plain colours with alpha.
    for (std::size_t i = 0; ok && i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (std::size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<unsigned char>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a));
    }
    return ok && writePng(fullPath, t->getPixelsWide(), t->getPixelsHigh(), rgba);
}

bool SDLRenderer::readScreenPixels(std::vector<unsigned char>& rgba, int& pixelsWide, int& pixelsHigh) {
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, nullptr);
    pixelsWide = _outputWide;
    pixelsHigh = _outputHigh;
    bool ok = readPixels(rgba, pixelsWide, pixelsHigh);
    SDL_SetRenderTarget(_renderer, previous);
    if (!_targets.empty())
        applyClip(_targets.back());
    return ok;
}

void SDLRenderer::beginFrame() {
    _drawCalls = 0;
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    SDL_RenderClear(_renderer);
}

void SDLRenderer::bindTarget(const TargetState& state) {
    SDL_SetRenderTarget(_renderer, state.texture ? state.texture->sdlTexture() : nullptr);
    applyClip(state);
}

void SDLRenderer::applyClip(const TargetState& state) {
    if (state.clips.empty() || state.clips.back().w <= 0 || state.clips.back().h <= 0) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const auto& c = state.clips.back();
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(_renderer, &r);
}

bool SDLRenderer::clippedOut(const TargetState& state) const {
    return !state.clips.empty() && (state.clips.back().w <= 0 || state.clips.back().h <= 0);
}

void SDLRenderer::submit(const std::vector<RenderCommand>& commands) {
    _targets.clear();
    TargetState screen;
    screen.pixelsPerPoint = _pixelsPerPoint;
    screen.heightInPoints = _designSize.height;
    screen.origin = _designOrigin;
    _targets.push_back(screen);
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);

    for (const RenderCommand& c : commands) {
        TargetState& state = _targets.back();
        switch (c.type) {
        case RenderCommand::Type::QUAD:
            if (!clippedOut(state))
                drawQuad(c, state);
            break;
        case RenderCommand::Type::FILLED_RECT:
            if (!clippedOut(state))
                drawColoured(c, state, false);
            break;
        case RenderCommand::Type::GRADIENT_RECT:
            if (!clippedOut(state))
                drawColoured(c, state, true);
            break;
        case RenderCommand::Type::TEXT:
            if (!clippedOut(state))
                drawText(c, state);
            break;
        case RenderCommand::Type::SCISSOR_PUSH: {
            const Vec2 topLeft = state.toPixels(Vec2(c.rect.getMinX(), c.rect.getMaxY()));
            const Vec2 bottomRight = state.toPixels(Vec2(c.rect.getMaxX(), c.rect.getMinY()));
            int left = roundToInt(topLeft.x);
            int right = roundToInt(bottomRight.x);
            int top = roundToInt(topLeft.y);
            int bottom = roundToInt(bottomRight.y);
            TargetState::Clip clip{left, top, std::max(0, right - left), std::max(0, bottom - top)};
            if (!state.clips.empty()) {
                const auto& outer = state.clips.back();
                int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
                int x1 = std::min(clip.x + clip.w, outer.x + outer.w);
                int y1 = std::min(clip.y + clip.h, outer.y + outer.h);
                clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            }
            state.clips.push_back(clip);
            applyClip(state);
            break;
        }
        case RenderCommand::Type::SCISSOR_POP:
            if (!state.clips.empty())
                state.clips.pop_back();
            applyClip(state);
            break;
        case RenderCommand::Type::RENDER_TARGET_BEGIN: {
            auto* t = dynamic_cast<SDLTexture*>(c.texture);
            TargetState target;
            target.texture = (t && t->sdlTexture() && t->isRenderTarget()) ? t : nullptr;
            if (!target.texture) {
                logWarning(
                    "SDL: drawing into something that is not a render target; its commands are skipped");
                target.clips.push_back({0, 0, 0, 0});
                _targets.push_back(target);
                break;
            }
            target.pixelsPerPoint = c.pixelsPerPoint > 0 ? c.pixelsPerPoint : 1.0f;
            target.heightInPoints = static_cast<float>(t->getPixelsHigh()) / target.pixelsPerPoint;
            _targets.push_back(target);
            bindTarget(_targets.back());
            if (c.clear) {
                SDL_SetRenderDrawColor(_renderer, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(_renderer);
            }
            break;
        }
        case RenderCommand::Type::RENDER_TARGET_END:
            if (_targets.size() > 1) {
                _targets.pop_back();
                bindTarget(_targets.back());
            }
            break;
        }
    }
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    _targets.clear();
}

void SDLRenderer::drawQuad(const RenderCommand& c, const TargetState& state) {
    auto* t = dynamic_cast<SDLTexture*>(c.texture);
    if (!t || !t->sdlTexture() || c.color.a == 0)
        return;
    float tw = static_cast<float>(t->getPixelsWide());
    float th = static_cast<float>(t->getPixelsHigh());
    if (tw <= 0 || th <= 0)
        return;
    const Rect& s = c.sourceRect;
    const SDL_FPoint uv[4] = {{s.getMinX() / tw, s.getMaxY() / th},
                              {s.getMaxX() / tw, s.getMaxY() / th},
                              {s.getMaxX() / tw, s.getMinY() / th},
                              {s.getMinX() / tw, s.getMinY() / th}};
    SDL_Vertex v[4];
    SDL_Color color = toSdl(c.color);
    for (int i = 0; i < 4; ++i) {
        const Vec2 at = state.toPixels(c.corners[i]);
        v[i].position = {at.x, at.y};
        v[i].color = color;
        v[i].tex_coord = uv[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    // SDL's software renderer draws an axis-aligned quad of geometry as a picture copy that keeps the
    // picture upright; a quad turned or mirrored on screen goes as two separate triangles instead.
    bool upright = v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
                   v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                   v[0].position.x < v[1].position.x && v[0].position.y > v[3].position.y;
    // Whole-pixel source rectangles of upright quads go as plain copies, the software renderer's fast path.
    bool wholePixels = s.getMinX() == std::floor(s.getMinX()) && s.getMinY() == std::floor(s.getMinY()) &&
                       s.size.width == std::floor(s.size.width) && s.size.height == std::floor(s.size.height);
    if (upright && _software && wholePixels) {
        SDL_SetTextureColorMod(t->sdlTexture(), color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(t->sdlTexture(), color.a);
        SDL_Rect src{static_cast<int>(s.getMinX()), static_cast<int>(s.getMinY()),
                     static_cast<int>(s.size.width), static_cast<int>(s.size.height)};
        // The copy truncates its position and its size separately; rounding both edges first keeps quads
        // that share an edge (the slices of a nine-slice) free of a seam between them.
        float left = std::round(v[3].position.x);
        float top = std::round(v[3].position.y);
        SDL_FRect dst{left, top, std::round(v[1].position.x) - left, std::round(v[1].position.y) - top};
        SDL_RenderCopyF(_renderer, t->sdlTexture(), &src, &dst);
        // The copy took the tint with it; geometry drawn later with this texture is tinted by its vertices.
        SDL_SetTextureColorMod(t->sdlTexture(), 255, 255, 255);
        SDL_SetTextureAlphaMod(t->sdlTexture(), 255);
        ++_drawCalls;
        return;
    }
    if (upright || !_software) {
        SDL_RenderGeometry(_renderer, t->sdlTexture(), v, 4, indices, 6);
        ++_drawCalls;
        return;
    }
    SDL_RenderGeometry(_renderer, t->sdlTexture(), v, 4, indices, 3);
    SDL_RenderGeometry(_renderer, t->sdlTexture(), v, 4, indices + 3, 3);
    _drawCalls += 2;
}

void SDLRenderer::drawColoured(const RenderCommand& c, const TargetState& state, bool gradient) {
    SDL_Vertex v[4];
    bool visible = false;
    for (int i = 0; i < 4; ++i) {
        const Vec2 at = state.toPixels(c.corners[i]);
        v[i].position = {at.x, at.y};
        v[i].color = toSdl(gradient ? c.colors[i] : c.color);
        v[i].tex_coord = {0, 0};
        visible = visible || v[i].color.a > 0;
    }
    if (!visible)
        return;
    // SDL's software renderer blends geometry pixel by pixel, which costs milliseconds on a full screen.
    SDL_Rect area;
    if (_software && truncatedRect(v, area) &&
        (gradient ? copyCachedGradient(v, area, state) : fillOpaqueRect(c.color, area))) {
        ++_drawCalls;
        return;
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, v, 4, indices, 6);
    ++_drawCalls;
}

bool SDLRenderer::fillOpaqueRect(const Color4B& color, const SDL_Rect& area) {
    if (color.a != 255)
        return false;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool SDLRenderer::copyCachedGradient(const SDL_Vertex (&v)[4], const SDL_Rect& area,
                                     const TargetState& state) {
    // Opaque corners make pixels that do not depend on what lies below, so they can be drawn once.
    GradientKey key{};
    SDL_Vertex shifted[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (v[i].color.a != 255)
            return false;
        // The same whole-pixel corners as on the screen, moved by whole pixels: the same pixels.
        shifted[i] = v[i];
        shifted[i].position.x = static_cast<float>(static_cast<int>(v[i].position.x) - area.x);
        shifted[i].position.y = static_cast<float>(static_cast<int>(v[i].position.y) - area.y);
        key.corners[2 * i] = shifted[i].position.x;
        key.corners[2 * i + 1] = shifted[i].position.y;
        key.colors[i] = packed(v[i].color);
    }
    RefPtr<Texture> texture;
    auto cached = _gradientCache.find(key);
    if (cached != _gradientCache.end()) {
        texture = cached->second;
    } else {
        texture = RefPtr<Texture>(createRenderTarget(area.w, area.h));
        auto* target = dynamic_cast<SDLTexture*>(texture.get());
        if (!target)
            return false;
        SDL_SetRenderTarget(_renderer, target->sdlTexture());
        SDL_RenderSetClipRect(_renderer, nullptr);
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(_renderer, nullptr, shifted, 4, indices, 6);
        SDL_SetTextureBlendMode(target->sdlTexture(), SDL_BLENDMODE_NONE);
        bindTarget(state);
    }
    _gradientUsed[key] = texture;
    auto* t = dynamic_cast<SDLTexture*>(texture.get());
    if (!t || !t->sdlTexture())
        return false;
    SDL_RenderCopy(_renderer, t->sdlTexture(), nullptr, &area);
    return true;
}

void SDLRenderer::drawText(const RenderCommand& c, const TargetState& state) {
    if (!_fontBackend || c.text.empty() || c.fontSize <= 0)
        return;
    std::string font = _resolveFont ? _resolveFont(c.fontName) : c.fontName;
    if (font.empty())
        return;
    float pixelSize = c.fontSize * state.pixelsPerPoint;
    TextKey key{c.text, font, pixelSize};
    RefPtr<Texture> texture;
    auto cached = _textCache.find(key);
    if (cached != _textCache.end()) {
        texture = cached->second;
    } else {
        TextImage image;
        if (!_fontBackend->rasterizeLine(font, pixelSize, c.text, image))
            return;
        texture = RefPtr<Texture>(createTexture(image.pixelsWide, image.pixelsHigh, image.rgba));
    }
    _textUsed[key] = texture;
    if (!texture)
        return;
    // The line sits at the top of the box, placed by the alignment across the box's width.
    Vec2 bottomLeft = c.corners[0], bottomRight = c.corners[1], topLeft = c.corners[3];
    float boxWidth = bottomLeft.distance(bottomRight);
    float boxHeight = bottomLeft.distance(topLeft);
    if (boxWidth <= 0 || boxHeight <= 0)
        return;
    float w = static_cast<float>(texture->getPixelsWide()) / state.pixelsPerPoint;
    float h = static_cast<float>(texture->getPixelsHigh()) / state.pixelsPerPoint;
    float x = 0;
    if (c.alignment == RenderCommand::TextAlignment::CENTER)
        x = (boxWidth - w) * 0.5f;
    else if (c.alignment == RenderCommand::TextAlignment::RIGHT)
        x = boxWidth - w;
    Vec2 ux = (bottomRight - bottomLeft) / boxWidth;
    Vec2 uy = (topLeft - bottomLeft) / boxHeight;
    Vec2 lineBottomLeft = bottomLeft + ux * x + uy * (boxHeight - h);
    RenderCommand q = RenderCommand::quad(
        texture.get(),
        Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
             static_cast<float>(texture->getPixelsHigh())),
        {lineBottomLeft, lineBottomLeft + ux * w, lineBottomLeft + ux * w + uy * h, lineBottomLeft + uy * h},
        c.color);
    drawQuad(q, state);
}

void SDLRenderer::endFrame() {
    for (PendingShot& shot : _pendingShots) {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        bool ok = readScreenPixels(rgba, w, h) && writePng(shot.path, w, h, rgba);
        if (!ok)
            logWarning("SDL: screenshot \"%s\" not written", shot.path.c_str());
        if (shot.done)
            shot.done(ok);
    }
    _pendingShots.clear();
    SDL_RenderPresent(_renderer);
    _drawCallsLastFrame = _drawCalls;
    // Text and gradients drawn this frame stay cached for the next one; the rest is let go.
    _textCache.swap(_textUsed);
    _textUsed.clear();
    _gradientCache.swap(_gradientUsed);
    _gradientUsed.clear();
}

} // namespace engine
