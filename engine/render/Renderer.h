// The Renderer interface: collects a frame's draw commands from the scene graph and hands them, ordered, to
// a back end that rasterises them and makes textures.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderCommand.h"

#include <string>
#include <vector>

namespace engine {

class Texture;

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    // Back end: a frame is beginFrame, one or more submit calls, endFrame. `submit` may also be called
    // outside a frame (a render texture drawn at once so it can be saved).
    virtual void beginFrame() = 0;
    virtual void submit(const std::vector<RenderCommand>& commands) = 0;
    virtual void endFrame() = 0;

    // Textures come back autoreleased; nullptr (and one log line) when the file is missing or unreadable.
    virtual Texture* loadTexture(const std::string& fullPath) = 0;
    // `rgba` holds `pixelsWide * pixelsHigh` RGBA8 pixels, rows from top to bottom.
    virtual Texture* createTexture(int pixelsWide, int pixelsHigh,
                                   const std::vector<unsigned char>& rgba) = 0;
    // A texture that RENDER_TARGET_BEGIN can draw into, cleared to transparent.
    virtual Texture* createRenderTarget(int pixelsWide, int pixelsHigh) = 0;
    // Writes a render target's pixels as a PNG file (atomically); false on failure.
    virtual bool saveTextureToFile(Texture* target, const std::string& fullPath) = 0;
    Size textureSize(const Texture* texture) const;

    // Collection, called by nodes while the scene graph is visited. Commands take the global z-order set
    // with setCurrentGlobalZOrder (visit sets it to the drawing node's).
    void setCurrentGlobalZOrder(float z) { _currentGlobalZOrder = z; }
    float getCurrentGlobalZOrder() const { return _currentGlobalZOrder; }
    void addCommand(RenderCommand command);
    // Clips the commands added until the matching popScissor to `rect` (design points). Clipping follows
    // the commands through the z-order sort, so a clipped child with another global z-order stays clipped.
    void pushScissor(const Rect& rect);
    void popScissor();
    // The part of the design plane the screen shows (design points); the zero rectangle when not known.
    void setScreenArea(const Rect& area) { _screenArea = area; }
    const Rect& getScreenArea() const { return _screenArea; }
    // Whether drawing that stays inside `bounds` (design points, or a render target's points) can show
    // nothing: it lies wholly outside the innermost scissor or, on the screen, outside the screen area.
    // Nodes make no commands then. A little slack keeps the back end's pixel rounding out of it.
    bool isCulled(const Rect& bounds) const;
    // Commands added until the matching endRenderTarget draw into `target`; each target's commands are
    // submitted before the screen's so the frame can already show what was drawn into it.
    void beginRenderTarget(Texture* target, bool clear, const Color4B& clearColor, float pixelsPerPoint);
    void endRenderTarget();

    // The commands collected since the last call, ordered: every finished render target (each framed by
    // its begin/end commands), then the screen's commands sorted by global z-order (stable, so the visit
    // order decides among equals) with SCISSOR_PUSH/POP placed around the runs they clip. A pushed rect is
    // already intersected with the enclosing ones. Unbalanced push/begin calls are closed with a log line.
    std::vector<RenderCommand> takeCommands();
    // submit(takeCommands()) when anything was collected. Meant for outside a scene visit.
    void flush();
    // Submits only the finished render targets, leaving the screen's commands to the frame; safe at any
    // time, so a render texture can be drawn (and then saved) at once.
    void flushRenderTargets();
    bool hasPendingCommands() const;

private:
    struct ClipNode {
        Rect rect;
        int parent;
    };
    struct Entry {
        RenderCommand command;
        int clip;
    };
    struct Group {
        RenderCommand begin;
        std::vector<Entry> entries;
        std::vector<int> clipStack;
    };

    Group& currentGroup();
    int currentClip();
    void appendSorted(Group& group, std::vector<RenderCommand>& out) const;
    std::vector<RenderCommand> takeTargetCommands();

    float _currentGlobalZOrder = 0.0f;
    Rect _screenArea;
    std::vector<ClipNode> _clips;
    Group _screen;
    std::vector<Group> _openTargets;
    std::vector<Group> _finishedTargets;
};

} // namespace engine
