// Draws the pictures that manifests describe: vorn-genart [--svg FOLDER] OUTDIR MANIFEST.json...
// Drawings named by a manifest come from FOLDER (default: content/art/svg of the working folder).
// vorn-genart --sizes DIR stores every picture of DIR in its cheapest layout and at half size.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "Art.h"
#include "Sizes.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
    std::string svgFolder = "content/art/svg";
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--svg") svgFolder = argv[2], first = 3;
    if (argc <= first) {
        std::fprintf(stderr, "usage: vorn-genart [--svg FOLDER] OUTDIR [MANIFEST.json...]\n");
        return 2;
    }
    std::vector<std::string> errors;
    if (std::string(argv[1]) == "--sizes") {
        if (argc != 3) {
            std::fprintf(stderr, "usage: vorn-genart --sizes DIR\n");
            return 2;
        }
        vorn::tools::makePictureSizes(argv[2], errors);
        for (auto& e : errors) std::fprintf(stderr, "vorn-genart: %s\n", e.c_str());
        return errors.empty() ? 0 : 1;
    }
    std::vector<vorn::tools::PictureSpec> pictures;
    for (int i = first + 1; i < argc; ++i) {
        std::string text, error;
        if (!vorn::platform::readTextFile(argv[i], text, error)) {
            errors.push_back(error);
            continue;
        }
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            errors.push_back(std::string(argv[i]) + ": not valid JSON");
            continue;
        }
        auto more = vorn::content::readManifest(doc, argv[i], errors);
        pictures.insert(pictures.end(), more.begin(), more.end());
    }
    vorn::content::checkNamesOnce(pictures, errors);
    if (errors.empty()) vorn::tools::writePictures(pictures, argv[first], svgFolder, errors);
    for (auto& e : errors) std::fprintf(stderr, "vorn-genart: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
