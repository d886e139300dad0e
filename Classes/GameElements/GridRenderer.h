// GridRenderer: the thumbnail of a solved puzzle, its solution drawn as coloured squares into a PNG.
#pragma once

#include "model/ColorMap.h"
#include "model/LevelParameters.h"
#include "model/Matrix.h"

#include "engine/scene/Node.h"

#include <string>

// An off-screen node, never shown, that lays a solution out as tinted squares (row 0 at the bottom),
// fits it into a box without distortion and writes it to the writable folder.
class GridRenderer : public engine::Node {
public:
    static constexpr const char* kTilePicture = "square.png";
    static constexpr float kThumbnailWidth = 181.0f;
    static constexpr float kThumbnailHeight = 241.0f;

    static GridRenderer* create();

    void setMatrix(const Matrix& matrix) { _matrix = matrix; }
    const Matrix& getMatrix() const { return _matrix; }
    void setColorMap(const ColorMap& map) { _colorMap = map; }
    const ColorMap& getColorMap() const { return _colorMap; }

    // Lays the tiles out, fits them into `size` and saves the picture as `fileName` + ".png".
    bool render(const engine::Size& size, const std::string& fileName);
    // Renders the puzzle's solution into 181 × 241 under its thumbnail name unless that file exists.
    // True when a picture is there or on its way.
    static bool renderLevelIfNeeded(const LevelParameters& puzzle);
    // Renders the puzzle's thumbnail again over whatever its file holds (a damaged or oversized picture)
    // and makes the texture cache read it anew. True when the picture is on its way.
    static bool renderLevelAgain(const LevelParameters& puzzle);
    // Thumbnails never declare more pixels than this on either side; larger files are not decoded.
    static constexpr int kMaxThumbnailPixels = 1024;
    // Whether the thumbnail file of the puzzle is a whole PNG small enough to decode; false (with a log
    // line) for a missing file, another format, a larger picture or a file cut short.
    static bool thumbnailDecodable(const LevelParameters& puzzle);

protected:
    GridRenderer() = default;

private:
    void layoutTiles();

    Matrix _matrix;
    ColorMap _colorMap;
};
