// Sprite frames by name, loaded from sprite-sheet property lists.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

#include <map>
#include <set>
#include <string>

namespace engine {

// A sheet file is a dictionary: "texture" (the picture file beside it), "scale" (pixels per point),
// "size" ([w, h] pixels) and "frames": name → { "rect" [x, y, w, h] (pixels, top-left origin),
// "rotated", "offset" [x, y], "sourceSize" [w, h] }.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of the sheet (a name for the file lookup or a full path). False, with one log line,
    // when the sheet or its picture is missing or broken; frames with bad entries are skipped and
    // reported. Loading the same sheet again does nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or nullptr; a missing name is reported once.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t frameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    std::set<std::string> _loadedSheets;
    std::set<std::string> _reportedMissing;
};

} // namespace engine
