// PngWriter: RGBA8 pixels (top row first) to a PNG file, for screenshots and render-test pictures.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class PngWriter {
public:
    /// Writes `rgba` (width * height * 4 bytes, top row first) to `path`. Returns false and sets
    /// `error` (naming the path and the reason) when the size is wrong or the file cannot be written.
    static bool Write(const std::string& path, int width, int height, std::span<const uint8_t> rgba,
                      std::string& error);
};

} // namespace platform
