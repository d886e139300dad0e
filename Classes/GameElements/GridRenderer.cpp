// GridRenderer: tiles of the solution, the fit into the thumbnail box, and the file.
#include "GameElements/GridRenderer.h"

#include "GameElements/NodeUtility.h"
#include "kit/SpriteUtility.h"
#include "model/Utility.h"

#include "engine/base/Log.h"
#include "engine/io/ImageHeader.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>

GridRenderer* GridRenderer::create() {
    auto* renderer = new GridRenderer();
    return engine::autoreleaseOrDelete(renderer, renderer->init());
}

void GridRenderer::layoutTiles() {
    removeAllChildren();
    engine::Size tile = SpriteUtility::spriteWithFile(kTilePicture)->getContentSize();
    for (int r = 0; r < _matrix.rows; ++r) {
        for (int c = 0; c < _matrix.columns; ++c) {
            engine::Sprite* square = SpriteUtility::spriteWithFile(kTilePicture);
            square->setAnchorPoint(engine::Vec2::ZERO);
            addChild(square);
            int value = _matrix[r][c];
            // A value the map does not know is drawn black, and remembered as black.
            auto colour = _colorMap.emplace(value, engine::Color3B::BLACK).first;
            square->setColor(colour->second);
            square->setPosition(static_cast<float>(c) * tile.width, static_cast<float>(r) * tile.height);
        }
    }
    setContentSize(engine::Size(static_cast<float>(_matrix.columns) * tile.width,
                                static_cast<float>(_matrix.rows) * tile.height));
}

bool GridRenderer::render(const engine::Size& size, const std::string& fileName) {
    layoutTiles();
    const engine::Size& own = getContentSize();
    if (own.width <= 0.0f || own.height <= 0.0f)
        return false;
    float scale = std::min(size.width / own.width, size.height / own.height);
    setScale(scale);
    setContentSize(engine::Size(scale * own.width, scale * own.height));
    return NodeUtility::renderNodeToFile(this, fileName);
}

bool GridRenderer::renderLevelIfNeeded(const LevelParameters& puzzle) {
    if (Utility::pngExists(puzzle.imageFileName()))
        return true;
    return renderLevelAgain(puzzle);
}

bool GridRenderer::renderLevelAgain(const LevelParameters& puzzle) {
    const std::string name = puzzle.imageFileName();
    engine::TextureCache::getInstance()->removeTextureForKey(Utility::pngPath(name));
    GridRenderer* renderer = GridRenderer::create();
    if (renderer == nullptr)
        return false;
    renderer->setColorMap(puzzle.colorMap);
    renderer->setMatrix(puzzle.data);
    return renderer->render(engine::Size(kThumbnailWidth, kThumbnailHeight), name);
}

bool GridRenderer::thumbnailDecodable(const LevelParameters& puzzle) {
    const std::string path = Utility::pngPath(puzzle.imageFileName());
    int wide = 0;
    int high = 0;
    std::string reason;
    // A thumbnail is a few kilobytes: a file far larger is not a thumbnail.
    if (engine::readCompletePngSize(path, std::size_t{4} * 1024 * 1024, wide, high, reason) &&
        engine::decodedSizeAllowed(wide, high, kMaxThumbnailPixels, kMaxThumbnailPixels, reason))
        return true;
    engine::log("\nthe thumbnail %s of puzzle %d is not shown: it %s", path.c_str(), puzzle.puzzleIdentifier,
                reason.c_str());
    return false;
}
