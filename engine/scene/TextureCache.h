// Textures loaded from picture files, shared by full path.
#pragma once

#include "engine/base/Ref.h"

#include <map>
#include <set>
#include <string>

namespace engine {

class Renderer;
class Texture;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a picture, loaded once per full path. `nameOrPath` goes through the file lookup
    // (search paths and resolution folders; full paths pass through). A picture that cannot be found or
    // read gives nullptr and is reported once per name; the caller draws nothing. `fullPath`, when given,
    // receives the path the texture was read from.
    Texture* addImage(const std::string& nameOrPath, std::string* fullPath = nullptr);
    // A texture already loaded under this full path, or nullptr.
    Texture* getTextureForKey(const std::string& fullPath) const;
    // Forgets the texture under this full path, and that it could not be read: the next request reads
    // the file again.
    void removeTextureForKey(const std::string& fullPath);
    // Drops every texture and forgets which names were reported missing.
    void removeAllTextures();
    std::size_t textureCount() const { return _textures.size(); }

    // The renderer that makes textures; the Director's when none was set.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const;

    // Pixels per point of a picture: 0.5, 1, 1.5 or 2 when the path runs through "resources-1x" ..
    // "resources-4x", 1 otherwise. A sprite's size in points is its pixel size divided by this.
    static float pixelsPerPointForPath(const std::string& fullPath);

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture>> _textures;
    std::set<std::string> _reportedMissing;
    Renderer* _renderer = nullptr;
};

} // namespace engine
