// Reading sprite sheets into the frame cache.
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/Texture.h"
#include "engine/scene/TextureCache.h"

#include <cmath>

namespace engine {

namespace {

// Reads a numeric array of exactly `count` entries.
bool numbers(const Value& value, std::size_t count, float* out) {
    if (!value.isVector())
        return false;
    const ValueVector& v = value.asValueVector();
    if (v.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!v[i].isNumber() || !std::isfinite(v[i].asDouble()))
            return false;
        out[i] = v[i].asFloat();
    }
    return true;
}

const Value& member(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return !fullPath.empty() && _loadedSheets.count(fullPath) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty()) {
        logWarning("SpriteFrameCache: sprite sheet \"%s\" not found", plist.c_str());
        return false;
    }
    if (_loadedSheets.count(fullPath))
        return true;
    ValueMap sheet = plist::readDictionary(fullPath);
    if (sheet.empty())
        return false;
    const Value& textureName = member(sheet, "texture");
    const Value& frames = member(sheet, "frames");
    if (!textureName.isString() || textureName.asString().empty() || !frames.isMap()) {
        logWarning("SpriteFrameCache: \"%s\" has no \"texture\" name or no \"frames\" dictionary",
                   fullPath.c_str());
        return false;
    }
    float scale = member(sheet, "scale").isNumber() ? member(sheet, "scale").asFloat() : 0.0f;
    if (!(scale > 0) || !std::isfinite(scale))
        scale = TextureCache::pixelsPerPointForPath(fullPath);
    std::string directory = fullPath.substr(0, fullPath.find_last_of('/') + 1);
    Texture* texture = TextureCache::getInstance()->addImage(directory + textureName.asString());
    if (!texture) {
        logWarning("SpriteFrameCache: the picture of \"%s\" cannot be loaded; its frames are left out",
                   fullPath.c_str());
        return false;
    }
    float textureW = static_cast<float>(texture->getPixelsWide());
    float textureH = static_cast<float>(texture->getPixelsHigh());
    std::size_t skipped = 0;
    for (const auto& entry : frames.asValueMap()) {
        const ValueMap& f = entry.second.asValueMap();
        float rect[4], offset[2] = {0, 0}, source[2] = {0, 0};
        bool ok = entry.second.isMap() && numbers(member(f, "rect"), 4, rect);
        bool rotated = member(f, "rotated").isBool() && member(f, "rotated").asBool();
        if (ok && !member(f, "offset").isNull())
            ok = numbers(member(f, "offset"), 2, offset);
        if (ok && !member(f, "sourceSize").isNull())
            ok = numbers(member(f, "sourceSize"), 2, source);
        // A rotated frame occupies its height across and its width down in the texture.
        float spanW = rotated ? rect[3] : rect[2];
        float spanH = rotated ? rect[2] : rect[3];
        ok = ok && rect[0] >= 0 && rect[1] >= 0 && rect[2] > 0 && rect[3] > 0 &&
             rect[0] + spanW <= textureW && rect[1] + spanH <= textureH;
        if (!ok) {
            ++skipped;
            logWarning("SpriteFrameCache: \"%s\": frame \"%s\" has a bad rectangle or size; left out",
                       fullPath.c_str(), entry.first.c_str());
            continue;
        }
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, Rect(rect[0], rect[1], rect[2], rect[3]), rotated,
                                           Vec2(offset[0], offset[1]), Size(source[0], source[1]), scale);
        _frames[entry.first] = RefPtr<SpriteFrame>(frame);
        _reportedMissing.erase(entry.first);
    }
    _loadedSheets.insert(fullPath);
    return skipped == 0 || skipped < frames.asValueMap().size();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame)
        _frames[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it != _frames.end())
        return it->second.get();
    if (_reportedMissing.insert(name).second)
        logWarning("SpriteFrameCache: no sprite frame \"%s\"; it is not drawn", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _loadedSheets.clear();
    _reportedMissing.clear();
}

} // namespace engine
