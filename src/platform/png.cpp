/*
 * Decodes a PNG held in memory to four bytes per pixel, making black transparent when the file has
 * no alpha.
 */
#include <png.h>

#include <cstring>

#include "platform/screen.h"

bool DecodePng(const unsigned char* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // Has to be read before the next line overwrites the format with the one wanted.
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // Width and height are already set when this fails, so callers must go by the return value.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    if (!hasAlpha) {
        // Masked loading: pure black is transparent, everything else opaque.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            // Only exact zeros count: a pixel of 0, 0, 1 stays opaque.
            const bool black = rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
            rgba[i + 3] = black ? 0 : 255;
        }
    }
    return true;
}
