/*
 * Reads a PNG's size from its first 24 bytes without decoding it, and separately judges whether
 * such a size is acceptable. The file reader only fetches those bytes and leaves every check to
 * the memory reader. Failures come back as phrases beginning with "it" or "its", to be completed
 * by the caller's message.
 */
#include "PngHeader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vorn::platform {

namespace {

// The signature, then IHDR's length (13) and type, then its width and height.
constexpr std::size_t kHeaderBytes = 8 + 8 + 8;
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kIhdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::string sizeText(PictureSize s) { return std::to_string(s.width) + " × " + std::to_string(s.height); }

}  // namespace

bool readPngSize(const std::uint8_t* bytes, std::size_t size, PictureSize& out, std::string& problem) {
    if (size < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes)) {
        problem = "it is not a PNG";
        return false;
    }
    // The signature is tested first, so a PNG cut off after 8 bytes is told apart from another
    // kind of file.
    if (size < kHeaderBytes || !std::equal(std::begin(kIhdr), std::end(kIhdr), bytes + 8)) {
        problem = "its PNG header is missing or cut short";
        return false;
    }
    // Set before the range check, so a refused size is still left in `out`.
    out = {bigEndian(bytes + 16), bigEndian(bytes + 20)};
    // PNG sizes are 31-bit and never 0.
    if (out.width == 0 || out.height == 0 || out.width > 0x7fffffffu || out.height > 0x7fffffffu) {
        problem = "its PNG header gives the size " + sizeText(out);
        return false;
    }
    return true;
}

bool readPngFileSize(const std::string& path, PictureSize& out, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "it cannot be opened";
        return false;
    }
    std::uint8_t bytes[kHeaderBytes] = {};
    // A short file just lowers gcount(), and readPngSize then refuses it by size.
    in.read(reinterpret_cast<char*>(bytes), kHeaderBytes);
    return readPngSize(bytes, static_cast<std::size_t>(in.gcount()), out, problem);
}

std::string pictureSizeProblem(PictureSize size) {
    const std::string screen = std::to_string(kReferenceWidth) + " × " + std::to_string(kReferenceHeight);
    if (size.width > kPictureSideFactor * kReferenceWidth || size.height > kPictureSideFactor * kReferenceHeight)
        return sizeText(size) + " pixels, more than " + std::to_string(kPictureSideFactor) + " times the screen's " +
               screen + " on a side";
    // The sides alone do not bound the area: 4320 × 7680 passes the test above but holds 33177600
    // pixels, against a limit of 8294400.
    if (std::uint64_t{size.width} * size.height > kPictureMostPixels)
        return sizeText(size) + " pixels, more than the " + std::to_string(kPictureMostPixels) + " pixels (" +
               std::to_string(kPictureMostPixels / (std::uint64_t{kReferenceWidth} * kReferenceHeight)) + " screens of " +
               screen + ") a picture may hold";
    return {};
}

}  // namespace vorn::platform
