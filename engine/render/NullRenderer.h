// A Renderer that draws nothing and records what it was asked, for headless runs and tests.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace engine {

// A texture without pixels: only its size.
class NullTexture : public Texture {
public:
    static NullTexture* create(int pixelsWide, int pixelsHigh, bool renderTarget = false);
    void* getBackendHandle() const override { return nullptr; }
    bool isRenderTarget() const override { return _renderTarget; }

private:
    NullTexture(int w, int h, bool renderTarget) : Texture(w, h), _renderTarget(renderTarget) {}
    bool _renderTarget;
};

class NullRenderer : public Renderer {
public:
    void beginFrame() override;
    void submit(const std::vector<RenderCommand>& commands) override;
    void endFrame() override;
    // Reads the size from a PNG file's header; nullptr and a log line when the file is missing or no PNG.
    Texture* loadTexture(const std::string& fullPath) override;
    Texture* createTexture(int pixelsWide, int pixelsHigh, const std::vector<unsigned char>& rgba) override;
    Texture* createRenderTarget(int pixelsWide, int pixelsHigh) override;
    // Writes a transparent PNG of the target's size.
    bool saveTextureToFile(Texture* target, const std::string& fullPath) override;

    // What was recorded: every submitted list, the last one, and frame counts.
    const std::vector<std::vector<RenderCommand>>& getSubmissions() const { return _submissions; }
    const std::vector<RenderCommand>& getLastSubmission() const;
    int getFramesBegun() const { return _framesBegun; }
    int getFramesEnded() const { return _framesEnded; }
    const std::vector<std::string>& getLoadedPaths() const { return _loadedPaths; }
    const std::vector<std::string>& getSavedPaths() const { return _savedPaths; }
    // Forgets what was recorded (also keeps memory bounded in long headless runs).
    void clearRecords();
    // How many submissions are kept; older ones are dropped. 0 keeps all.
    void setSubmissionLimit(std::size_t limit) { _submissionLimit = limit; }

private:
    std::vector<std::vector<RenderCommand>> _submissions;
    std::vector<std::string> _loadedPaths;
    std::vector<std::string> _savedPaths;
    std::size_t _submissionLimit = 64;
    int _framesBegun = 0;
    int _framesEnded = 0;
};

// Encodes RGBA8 pixels (rows top to bottom) as an uncompressed PNG file image.
std::vector<unsigned char> encodePngStored(int width, int height, const std::vector<unsigned char>& rgba);

} // namespace engine
