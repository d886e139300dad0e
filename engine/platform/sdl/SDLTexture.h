// A texture held by an SDL_Renderer.
#pragma once

#include "engine/render/Texture.h"

struct SDL_Texture;

namespace engine {

class SDLRenderer;

class SDLTexture : public Texture {
public:
    SDLTexture(SDLRenderer* owner, SDL_Texture* texture, int pixelsWide, int pixelsHigh, bool renderTarget);
    ~SDLTexture() override;

    void* getBackendHandle() const override { return _texture; }
    bool isRenderTarget() const override { return _renderTarget; }
    SDL_Texture* sdlTexture() const { return _texture; }

private:
    friend class SDLRenderer;
    // Called when the renderer goes away first: SDL has freed the texture with it.
    void detach();

    SDLRenderer* _owner;
    SDL_Texture* _texture;
    bool _renderTarget;
};

} // namespace engine
