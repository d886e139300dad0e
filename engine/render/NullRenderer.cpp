// The recording null renderer and its pixel-less textures.
#include "engine/render/NullRenderer.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace engine {

NullTexture* NullTexture::create(int pixelsWide, int pixelsHigh, bool renderTarget) {
    auto* texture = new NullTexture(pixelsWide, pixelsHigh, renderTarget);
    texture->autorelease();
    return texture;
}

void NullRenderer::beginFrame() {
    ++_framesBegun;
}

void NullRenderer::submit(const std::vector<RenderCommand>& commands) {
    _submissions.push_back(commands);
    if (_submissionLimit > 0 && _submissions.size() > _submissionLimit)
        _submissions.erase(_submissions.begin());
}

void NullRenderer::endFrame() {
    ++_framesEnded;
}

const std::vector<RenderCommand>& NullRenderer::getLastSubmission() const {
    static const std::vector<RenderCommand> none;
    return _submissions.empty() ? none : _submissions.back();
}

void NullRenderer::clearRecords() {
    _submissions.clear();
    _loadedPaths.clear();
    _savedPaths.clear();
    _framesBegun = 0;
    _framesEnded = 0;
}

Texture* NullRenderer::loadTexture(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        logWarning("NullRenderer: cannot open texture \"%s\"", fullPath.c_str());
        return nullptr;
    }
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
        !std::equal(signature, signature + 8, header) || !std::equal(header + 12, header + 16, "IHDR")) {
        logWarning("NullRenderer: \"%s\" is not a PNG file", fullPath.c_str());
        return nullptr;
    }
    auto be32 = [&](int at) {
        return static_cast<int>((std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
                                (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]));
    };
    _loadedPaths.push_back(fullPath);
    return NullTexture::create(be32(16), be32(20));
}

Texture* NullRenderer::createTexture(int pixelsWide, int pixelsHigh, const std::vector<unsigned char>&) {
    return NullTexture::create(pixelsWide, pixelsHigh);
}

Texture* NullRenderer::createRenderTarget(int pixelsWide, int pixelsHigh) {
    return NullTexture::create(pixelsWide, pixelsHigh, true);
}

bool NullRenderer::saveTextureToFile(Texture* target, const std::string& fullPath) {
    if (!target || target->getPixelsWide() <= 0 || target->getPixelsHigh() <= 0) {
        logWarning("NullRenderer: no texture to save as \"%s\"", fullPath.c_str());
        return false;
    }
    std::vector<unsigned char> pixels(std::size_t(target->getPixelsWide()) * target->getPixelsHigh() * 4, 0);
    std::vector<unsigned char> png =
        encodePngStored(target->getPixelsWide(), target->getPixelsHigh(), pixels);
    if (!writeFileAtomically(fullPath, png.data(), png.size()))
        return false;
    _savedPaths.push_back(fullPath);
    return true;
}

namespace {

std::uint32_t crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

void putChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

} // namespace

std::vector<unsigned char> encodePngStored(int width, int height, const std::vector<unsigned char>& rgba) {
    std::vector<unsigned char> raw;
    std::size_t stride = std::size_t(width) * 4;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + y * stride, rgba.begin() + (y + 1) * stride);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    std::size_t at = 0;
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", ihdr);
    putChunk(out, "IDAT", z);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace engine
