// tavlin-sprites: packs sprite sheets, checks the resource folders for missing pictures, draws contact
// sheets.
#include "ContactSheet.h"
#include "PictureCheck.h"
#include "SpritePacker.h"
#include "SpriteSheetFile.h"

#include "engine/base/ArgumentParser.h"
#include "engine/io/FileIO.h"
#include "kit/PictureNames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sprites;

int usage() {
    std::fprintf(
        stderr,
        "usage: tavlin-sprites pack --scale PX_PER_POINT --out-dir DIR PICTURE.png...\n"
        "       tavlin-sprites check RESOURCE_DIR [--stamp FILE]\n"
        "       tavlin-sprites contact-sheet OUT.png [SHEET.plist...] [--files RESOLUTION_DIR]\n"
        "                                    [--page-height PX]\n"
        "  pack          packs the pictures (named by their file names) into DIR/SpriteSheet.png and\n"
        "                DIR/SpriteSheet.plist\n"
        "  check         fails when a picture the game loads is missing from a resolution folder\n"
        "  contact-sheet draws every frame of the sheets (and, with --files, the pictures the game\n"
        "                reads as files from that folder) on a checkerboard with their names; with\n"
        "                --page-height, cut into OUT-1.png, OUT-2.png, ... of at most PX rows\n");
    return 2;
}

int pack(int argc, char** argv) {
    engine::ArgumentParser arguments;
    std::string error;
    double scale = 0;
    if (!arguments.parse(std::vector<std::string>(argv + 2, argv + argc),
                         {{"--scale", true}, {"--out-dir", true}}, error) ||
        !arguments.numberValue("--scale", scale, error, 0.01, 100.0)) {
        std::fprintf(stderr, "tavlin-sprites: %s\n", error.c_str());
        return usage();
    }
    const std::string outDir = arguments.value("--out-dir");
    if (outDir.empty())
        return usage();
    std::vector<NamedPicture> pictures;
    for (const std::string& path : arguments.operands()) {
        NamedPicture p{fs::path(path).filename().string(), {}};
        if (!p.image.loadPng(path, error)) {
            std::fprintf(stderr, "tavlin-sprites: %s\n", error.c_str());
            return 2;
        }
        pictures.push_back(std::move(p));
    }
    PackedSheet sheet;
    fs::create_directories(outDir);
    if (!SpritePacker::pack(std::move(pictures), sheet, error) ||
        !sheet.texture.savePng((fs::path(outDir) / "SpriteSheet.png").string(), error) ||
        !SpriteSheetFile::write((fs::path(outDir) / "SpriteSheet.plist").string(), "SpriteSheet.png", scale,
                                sheet, error)) {
        std::fprintf(stderr, "tavlin-sprites: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu frames in %dx%d\n", outDir.c_str(), sheet.frames.size(), sheet.texture.width(),
                sheet.texture.height());
    return 0;
}

int check(int argc, char** argv) {
    if (argc < 3)
        return usage();
    std::string root = argv[2], stamp;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--stamp" && i + 1 < argc)
            stamp = argv[++i];
        else
            return usage();
    }
    std::vector<std::string> sheetNames(std::begin(PictureNames::sheetFrames),
                                        std::end(PictureNames::sheetFrames));
    sheetNames.insert(sheetNames.end(), std::begin(PictureNames::symbolFrames),
                      std::end(PictureNames::symbolFrames));
    std::vector<std::string> fileNames(std::begin(PictureNames::filePictures),
                                       std::end(PictureNames::filePictures));
    std::vector<std::string> problems = PictureCheck::run(root, sheetNames, fileNames);
    for (const std::string& p : problems)
        std::fprintf(stderr, "missing picture: %s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "tavlin-sprites: %zu problem(s) in %s\n", problems.size(), root.c_str());
        if (!stamp.empty())
            fs::remove(stamp);
        return 1;
    }
    std::printf("all %zu sheet frames and %zu picture files present in the four resolution folders\n",
                sheetNames.size(), fileNames.size());
    if (!stamp.empty() && !engine::writeFileAtomically(stamp, "ok\n", 3))
        return 1;
    return 0;
}

int contactSheet(int argc, char** argv) {
    if (argc < 3)
        return usage();
    std::string out = argv[2];
    int pageHeight = 0;
    ContactSheet contact;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        std::string error;
        if (arg == "--page-height" && i + 1 < argc) {
            pageHeight = std::atoi(argv[++i]);
            if (pageHeight <= 0)
                return usage();
            continue;
        }
        if (arg == "--files" && i + 1 < argc) {
            fs::path dir = argv[++i];
            contact.addSection("files in " + dir.filename().string());
            for (const char* name : PictureNames::filePictures) {
                RgbaImage picture;
                if (picture.loadPng((dir / name).string(), error))
                    contact.addPicture(name, picture);
                else
                    std::fprintf(stderr, "tavlin-sprites: %s\n", error.c_str());
            }
            continue;
        }
        SheetDescription sheet;
        RgbaImage texture;
        if (!SpriteSheetFile::read(arg, sheet, error) ||
            !texture.loadPng((fs::path(arg).parent_path() / sheet.texture).string(), error)) {
            std::fprintf(stderr, "tavlin-sprites: %s\n", error.c_str());
            return 2;
        }
        contact.addSection(fs::path(arg).parent_path().filename().string() + "/" + sheet.texture + " " +
                           std::to_string(sheet.width) + "X" + std::to_string(sheet.height));
        contact.addSheet(sheet, texture);
    }
    std::string error;
    RgbaImage whole = contact.render();
    if (pageHeight == 0 || whole.height() <= pageHeight) {
        if (!whole.savePng(out, error)) {
            std::fprintf(stderr, "tavlin-sprites: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", out.c_str());
        return 0;
    }
    fs::path stem = fs::path(out).replace_extension();
    for (int top = 0, page = 1; top < whole.height(); top += pageHeight, ++page) {
        RgbaImage part(whole.width(), std::min(pageHeight, whole.height() - top));
        part.copyFrom(whole, 0, -top);
        std::string path = stem.string() + "-" + std::to_string(page) + ".png";
        if (!part.savePng(path, error)) {
            std::fprintf(stderr, "tavlin-sprites: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    std::string command = argv[1];
    if (command == "pack")
        return pack(argc, argv);
    if (command == "check")
        return check(argc, argv);
    if (command == "contact-sheet")
        return contactSheet(argc, argv);
    return usage();
}
