#pragma once

#include <cstdint>
#include <vector>

namespace corvane {

// A one-byte-per-pixel mask, row by row from the top-left corner: 1 set, 0 clear.
// Loading it from a picture is the application layer's job; this is only the data.
struct ImageMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    ImageMask() = default;
    ImageMask(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h, 0) {}

    // False for every point outside the mask.
    bool at(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < height &&
               bytes[static_cast<std::size_t>(y) * width + x] == 1;
    }
    void set(int x, int y, bool on = true) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            bytes[static_cast<std::size_t>(y) * width + x] = on ? 1 : 0;
    }
};

}  // namespace corvane
