// Collection and ordering of a frame's draw commands.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

Size Renderer::textureSize(const Texture* texture) const {
    return texture ? texture->getContentSizeInPixels() : Size::ZERO;
}

Renderer::Group& Renderer::currentGroup() {
    return _openTargets.empty() ? _screen : _openTargets.back();
}

int Renderer::currentClip() {
    Group& group = currentGroup();
    return group.clipStack.empty() ? -1 : group.clipStack.back();
}

void Renderer::addCommand(RenderCommand command) {
    command.globalZOrder = _currentGlobalZOrder;
    int clip = currentClip();
    currentGroup().entries.push_back({std::move(command), clip});
}

bool Renderer::isCulled(const Rect& bounds) const {
    constexpr float kSlack = 2.0f;
    const Group& group = _openTargets.empty() ? _screen : _openTargets.back();
    auto outside = [&bounds](const Rect& area) {
        return bounds.getMaxX() < area.getMinX() - kSlack || bounds.getMinX() > area.getMaxX() + kSlack ||
               bounds.getMaxY() < area.getMinY() - kSlack || bounds.getMinY() > area.getMaxY() + kSlack;
    };
    if (!group.clipStack.empty() && outside(_clips[static_cast<std::size_t>(group.clipStack.back())].rect))
        return true;
    return _openTargets.empty() && !_screenArea.equals(Rect::ZERO) && outside(_screenArea);
}

void Renderer::pushScissor(const Rect& rect) {
    int parent = currentClip();
    Rect clipped = parent >= 0 ? _clips[parent].rect.intersection(rect) : rect;
    _clips.push_back({clipped, parent});
    currentGroup().clipStack.push_back(static_cast<int>(_clips.size()) - 1);
}

void Renderer::popScissor() {
    Group& group = currentGroup();
    if (group.clipStack.empty()) {
        logWarning("Renderer: popScissor without a matching pushScissor");
        return;
    }
    group.clipStack.pop_back();
}

void Renderer::beginRenderTarget(Texture* target, bool clear, const Color4B& clearColor,
                                 float pixelsPerPoint) {
    Group group;
    group.begin.type = RenderCommand::Type::RENDER_TARGET_BEGIN;
    group.begin.texture = target;
    group.begin.clear = clear;
    group.begin.color = clearColor;
    group.begin.pixelsPerPoint = pixelsPerPoint;
    _openTargets.push_back(std::move(group));
}

void Renderer::endRenderTarget() {
    if (_openTargets.empty()) {
        logWarning("Renderer: endRenderTarget without a matching beginRenderTarget");
        return;
    }
    _finishedTargets.push_back(std::move(_openTargets.back()));
    _openTargets.pop_back();
}

bool Renderer::hasPendingCommands() const {
    return !_screen.entries.empty() || !_finishedTargets.empty() || !_openTargets.empty();
}

void Renderer::appendSorted(Group& group, std::vector<RenderCommand>& out) const {
    auto byZ = [](const Entry& l, const Entry& r) { return l.command.globalZOrder < r.command.globalZOrder; };
    // Most frames draw everything at one global z-order: nothing to move then.
    if (!std::is_sorted(group.entries.begin(), group.entries.end(), byZ))
        std::stable_sort(group.entries.begin(), group.entries.end(), byZ);
    std::vector<int> open;
    int openClip = -1;
    for (Entry& entry : group.entries) {
        if (entry.clip != openClip) {
            std::vector<int> wanted;
            for (int clip = entry.clip; clip >= 0; clip = _clips[clip].parent)
                wanted.push_back(clip);
            std::reverse(wanted.begin(), wanted.end());
            std::size_t common = 0;
            while (common < open.size() && common < wanted.size() && open[common] == wanted[common])
                ++common;
            for (std::size_t i = open.size(); i > common; --i) {
                RenderCommand pop;
                pop.type = RenderCommand::Type::SCISSOR_POP;
                out.push_back(pop);
            }
            for (std::size_t i = common; i < wanted.size(); ++i) {
                RenderCommand push;
                push.type = RenderCommand::Type::SCISSOR_PUSH;
                push.rect = _clips[wanted[i]].rect;
                out.push_back(push);
            }
            open = std::move(wanted);
            openClip = entry.clip;
        }
        out.push_back(std::move(entry.command));
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
        RenderCommand pop;
        pop.type = RenderCommand::Type::SCISSOR_POP;
        out.push_back(pop);
    }
}

std::vector<RenderCommand> Renderer::takeTargetCommands() {
    std::vector<RenderCommand> out;
    for (Group& target : _finishedTargets) {
        out.push_back(target.begin);
        appendSorted(target, out);
        RenderCommand end;
        end.type = RenderCommand::Type::RENDER_TARGET_END;
        end.texture = target.begin.texture;
        out.push_back(end);
    }
    _finishedTargets.clear();
    return out;
}

void Renderer::flushRenderTargets() {
    if (_finishedTargets.empty())
        return;
    submit(takeTargetCommands());
}

std::vector<RenderCommand> Renderer::takeCommands() {
    if (!_openTargets.empty()) {
        logWarning("Renderer: %zu render target(s) left open at the end of the frame", _openTargets.size());
        while (!_openTargets.empty())
            endRenderTarget();
    }
    if (!_screen.clipStack.empty())
        logWarning("Renderer: %zu scissor(s) left open at the end of the frame", _screen.clipStack.size());
    std::vector<RenderCommand> out = takeTargetCommands();
    out.reserve(out.size() + _screen.entries.size() + 8);
    appendSorted(_screen, out);
    // Keep the entries' room for the next frame, which usually draws about as much.
    _screen.entries.clear();
    _screen.clipStack.clear();
    _clips.clear();
    return out;
}

void Renderer::flush() {
    if (!hasPendingCommands())
        return;
    submit(takeCommands());
}

} // namespace engine
