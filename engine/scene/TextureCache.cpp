// The shared texture cache.
#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Renderer* TextureCache::getRenderer() const {
    return _renderer ? _renderer : Director::getInstance()->getRenderer();
}

Texture* TextureCache::addImage(const std::string& nameOrPath, std::string* fullPathOut) {
    if (nameOrPath.empty())
        return nullptr;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(nameOrPath);
    if (fullPath.empty()) {
        if (_reportedMissing.insert(nameOrPath).second)
            logWarning("TextureCache: picture \"%s\" not found; it is not drawn", nameOrPath.c_str());
        return nullptr;
    }
    if (fullPathOut)
        *fullPathOut = fullPath;
    auto found = _textures.find(fullPath);
    if (found != _textures.end())
        return found->second.get();
    if (_reportedMissing.count(fullPath))
        return nullptr;
    Renderer* renderer = getRenderer();
    Texture* texture = renderer ? renderer->loadTexture(fullPath) : nullptr;
    if (!texture) {
        // The renderer has said why; the picture is not tried again.
        _reportedMissing.insert(fullPath);
        return nullptr;
    }
    _textures[fullPath] = RefPtr<Texture>(texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& fullPath) const {
    auto found = _textures.find(fullPath);
    return found == _textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& fullPath) {
    _textures.erase(fullPath);
    _reportedMissing.erase(fullPath);
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    _reportedMissing.clear();
}

float TextureCache::pixelsPerPointForPath(const std::string& fullPath) {
    static const struct {
        const char* folder;
        float scale;
    } folders[] = {{"/resources-1x/", 0.5f},
                   {"/resources-2x/", 1.0f},
                   {"/resources-3x/", 1.5f},
                   {"/resources-4x/", 2.0f}};
    std::string path = "/" + fullPath;
    for (const auto& f : folders)
        if (path.find(f.folder) != std::string::npos)
            return f.scale;
    return 1.0f;
}

} // namespace engine
