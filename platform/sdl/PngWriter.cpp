/*
 * Encodes pixels with stb and streams the result through a callback into a file opened here, then
 * turns a failure at any stage into one message. A picture counts as written only if encoding, the
 * writes and the close all succeeded.
 */
#include "platform/sdl/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <stb/stb_image_write.h>

namespace platform {
namespace {

struct Sink {
    std::FILE* file;
    bool failed = false;
};

// The callback returns nothing to stb, so a short write is remembered in the sink and later chunks
// are dropped.
void WriteChunk(void* context, void* data, int size) {
    auto& sink = *static_cast<Sink*>(context);
    if (sink.failed || size <= 0) return;
    if (std::fwrite(data, 1, static_cast<size_t>(size), sink.file) != static_cast<size_t>(size)) sink.failed = true;
}

} // namespace

bool PngWriter::Write(const std::string& path, int width, int height, std::span<const uint8_t> rgba,
                      std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error =
            fmt::format("cannot write {}: {} bytes do not make a {}x{} RGBA picture", path, rgba.size(), width, height);
        return false;
    }
    // stb reports no reason for a failure, so the file is opened here, where errno still tells it.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = fmt::format("cannot write {}: {}", path, std::strerror(errno));
        return false;
    }
    Sink sink{file};
    const int encoded = stbi_write_png_to_func(WriteChunk, &sink, width, height, 4, rgba.data(), width * 4);
    // Saved before fclose, which may change errno.
    const int writeErrno = errno;
    // fclose flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (encoded && !sink.failed && closed) return true;
    error = fmt::format("cannot write {}: {}", path, encoded ? std::strerror(writeErrno) : "PNG encoding failed");
    // Leaves no truncated picture behind.
    std::remove(path.c_str());
    return false;
}

} // namespace platform
