// The Renderer back end over SDL_Renderer (hardware where available, software otherwise).
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

class FontBackend;
class SDLTexture;

class SDLRenderer : public Renderer {
public:
    // A renderer for `window`: accelerated unless `software` is set or no accelerated driver works, in
    // which case SDL's software renderer draws into the window surface. nullptr (with a log line) when
    // neither can be made.
    static std::unique_ptr<SDLRenderer> createForWindow(SDL_Window* window, bool software);
    // Takes ownership of `renderer`.
    explicit SDLRenderer(SDL_Renderer* renderer);
    ~SDLRenderer() override;

    SDL_Renderer* sdlRenderer() const { return _renderer; }
    bool isSoftware() const { return _software; }
    // The screen in design points, with `origin` the design point at its bottom-left corner; its pixel
    // size is the renderer's output size. Call again after the window changes size.
    void setDesignSize(const Size& designSize, const Vec2& origin = Vec2::ZERO);
    Size getDesignSize() const { return _designSize; }
    int getOutputPixelsWide() const { return _outputWide; }
    int getOutputPixelsHigh() const { return _outputHigh; }
    // Pixels per design point on the screen.
    float getPixelsPerPoint() const { return _pixelsPerPoint; }
    void setClearColor(const Color4B& color) { _clearColor = color; }

    // Draws TEXT commands with `backend`; `resolveFont` turns a command's font name into a full path.
    void setTextSupport(FontBackend* backend, std::function<std::string(const std::string&)> resolveFont);

    // Writes the screen to `path` as a PNG once the current frame's commands are drawn (at endFrame,
    // before it is shown). `done` learns whether the file was written.
    void requestScreenshot(const std::string& path, std::function<void(bool)> done = {});
    bool hasPendingScreenshots() const { return !_pendingShots.empty(); }
    // The screen's pixels as drawn so far (RGBA8, rows top to bottom).
    bool readScreenPixels(std::vector<unsigned char>& rgba, int& pixelsWide, int& pixelsHigh);

    // Number of draw calls handed to SDL during the last submit calls of the frame.
    std::size_t drawCallsLastFrame() const { return _drawCallsLastFrame; }

    void beginFrame() override;
    void submit(const std::vector<RenderCommand>& commands) override;
    void endFrame() override;
    Texture* loadTexture(const std::string& fullPath) override;
    Texture* createTexture(int pixelsWide, int pixelsHigh, const std::vector<unsigned char>& rgba) override;
    Texture* createRenderTarget(int pixelsWide, int pixelsHigh) override;
    bool saveTextureToFile(Texture* target, const std::string& fullPath) override;

private:
    friend class SDLTexture;
    struct TargetState {
        SDLTexture* texture = nullptr; // nullptr: the screen
        float pixelsPerPoint = 1.0f;
        float heightInPoints = 0.0f;
        // The design point at the target's bottom-left corner.
        Vec2 origin;
        Vec2 toPixels(const Vec2& point) const {
            return Vec2((point.x - origin.x) * pixelsPerPoint,
                        (heightInPoints - (point.y - origin.y)) * pixelsPerPoint);
        }
        // Clip rectangles in the target's pixels; an empty one hides everything.
        struct Clip {
            int x, y, w, h;
        };
        std::vector<Clip> clips;
    };
    struct TextKey {
        std::string text, font;
        float size;
        bool operator<(const TextKey& o) const;
    };
    // A gradient's pixels, keyed by its corners (relative to its rectangle's top-left pixel) and colours.
    struct GradientKey {
        std::array<float, 8> corners;
        std::array<std::uint32_t, 4> colors;
        bool operator<(const GradientKey& o) const;
    };
    struct PendingShot {
        std::string path;
        std::function<void(bool)> done;
    };

    void forget(SDLTexture* texture) { _liveTextures.erase(texture); }
    SDLTexture* wrap(SDL_Texture* texture, int w, int h, bool target);
    void bindTarget(const TargetState& state);
    void applyClip(const TargetState& state);
    bool clippedOut(const TargetState& state) const;
    void drawQuad(const RenderCommand& c, const TargetState& state);
    void drawColoured(const RenderCommand& c, const TargetState& state, bool gradient);
    // The software renderer's fast ways, with the pixels its geometry would make, for opaque colour on
    // the axis-aligned rectangle `area`: a fill, and a gradient rasterised once into a texture that is
    // then copied. False when the command is drawn as geometry instead.
    bool fillOpaqueRect(const Color4B& color, const SDL_Rect& area);
    bool copyCachedGradient(const SDL_Vertex (&v)[4], const SDL_Rect& area, const TargetState& state);
    void drawText(const RenderCommand& c, const TargetState& state);
    bool readPixels(std::vector<unsigned char>& rgba, int w, int h);

    SDL_Renderer* _renderer;
    bool _software = false;
    Size _designSize{640, 960};
    Vec2 _designOrigin;
    int _outputWide = 0;
    int _outputHigh = 0;
    float _pixelsPerPoint = 1.0f;
    Color4B _clearColor = Color4B::BLACK;
    std::vector<TargetState> _targets;
    std::set<SDLTexture*> _liveTextures;
    std::vector<PendingShot> _pendingShots;
    std::size_t _drawCalls = 0;
    std::size_t _drawCallsLastFrame = 0;
    FontBackend* _fontBackend = nullptr;
    std::function<std::string(const std::string&)> _resolveFont;
    std::map<TextKey, RefPtr<Texture>> _textCache;
    std::map<TextKey, RefPtr<Texture>> _textUsed;
    std::map<GradientKey, RefPtr<Texture>> _gradientCache;
    std::map<GradientKey, RefPtr<Texture>> _gradientUsed;
};

} // namespace engine
