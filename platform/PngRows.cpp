#include "platform/PngRows.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <vector>

namespace Platform {

namespace {

// The decoder reports a fault by a long jump back to the call that set it up; no C++ object may live between
// that call and the fault, so each call into the decoder is a function of its own with plain locals.
class PngRows final : public TextureSource::Rows {
public:
    PngRows() = default;
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;
    ~PngRows() override {
        if (_png != nullptr) {
            png_destroy_read_struct(&_png, _info != nullptr ? &_info : nullptr, nullptr);
        }
        if (_file != nullptr) {
            SDL_RWclose(_file);
        }
    }

    // False where the picture is not read in bands, or cannot be read at all.
    bool Open(const std::string& file) {
        _file = SDL_RWFromFile(file.c_str(), "rb");
        if (_file == nullptr) {
            return false;
        }
        _png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &_problem, Fault, Warning);
        _info = _png != nullptr ? png_create_info_struct(_png) : nullptr;
        return _info != nullptr && ReadHeader() && _problem.empty();
    }

    [[nodiscard]] int Width() const override { return _width; }
    [[nodiscard]] int Height() const override { return _height; }
    [[nodiscard]] const std::string& Problem() const override { return _problem; }

    bool Read(std::uint8_t* pixels, int count, int pitch) override {
        if (!_problem.empty()) {
            return false;
        }
        if (count <= 0 || count > _height - _read) {
            _problem = "more rows asked for than the picture has";
            return false;
        }
        _rows.resize(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row) {
            _rows[static_cast<std::size_t>(row)] = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        }
        if (!ReadRows(_rows.data(), static_cast<png_uint_32>(count))) {
            return false;
        }
        _read += count;
        return true;
    }

private:
    [[noreturn]] static void Fault(png_structp png, png_const_charp message) {
        static_cast<std::string*>(png_get_error_ptr(png))->assign(message);
        png_longjmp(png, 1);
    }
    // Warnings are of what the decoder mends or leaves out (a colour profile it does not use, say).
    static void Warning(png_structp, png_const_charp) {}
    static void ReadData(png_structp png, png_bytep data, std::size_t length) {
        if (SDL_RWread(static_cast<SDL_RWops*>(png_get_io_ptr(png)), data, 1, length) != length) {
            png_error(png, "the file ends before the picture does, or cannot be read");
        }
    }

    bool ReadHeader() {
        if (setjmp(png_jmpbuf(_png)) != 0) {
            return false;
        }
        png_set_read_fn(_png, _file, ReadData);
        png_read_info(_png, _info);
        const int type = png_get_color_type(_png, _info);
        if (png_get_interlace_type(_png, _info) != PNG_INTERLACE_NONE ||
            (type != PNG_COLOR_TYPE_PALETTE && png_get_valid(_png, _info, PNG_INFO_tRNS) != 0)) {
            return false;
        }
        // The whole decode's steps, then to four channels.
        png_set_strip_16(_png);
        png_set_packing(_png);
        png_set_expand(_png);
        png_set_gray_to_rgb(_png);
        png_set_add_alpha(_png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(_png, _info);
        if (png_get_channels(_png, _info) != 4 || png_get_bit_depth(_png, _info) != 8) {
            return false;
        }
        _width = static_cast<int>(png_get_image_width(_png, _info));
        _height = static_cast<int>(png_get_image_height(_png, _info));
        return true;
    }

    bool ReadRows(png_bytepp rows, png_uint_32 count) {
        if (setjmp(png_jmpbuf(_png)) != 0) {
            return false;
        }
        png_read_rows(_png, rows, nullptr, count);
        return true;
    }

    SDL_RWops* _file = nullptr;
    png_structp _png = nullptr;
    png_infop _info = nullptr;
    int _width = 0;
    int _height = 0;
    int _read = 0;
    std::string _problem;
    std::vector<png_bytep> _rows;
};

} // namespace

std::unique_ptr<TextureSource::Rows> OpenPngRows(const std::string& file) {
    auto rows = std::make_unique<PngRows>();
    if (!rows->Open(file)) {
        return nullptr;
    }
    return rows;
}

} // namespace Platform
