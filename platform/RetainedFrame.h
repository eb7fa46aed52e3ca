#pragma once
// A window's picture kept from frame to frame. Each frame's draw list is compared with the one before; only
// where commands came, went or changed is the picture drawn again (every command that reaches there, in
// order, clipped to it). The pixels are those of drawing the whole list: where no changed command reaches,
// the same commands drew the same pixels in the same order the frame before.
//
// Where the picture is kept: a software renderer draws into the window's own surface, which keeps its pixels
// from one frame to the next, so the picture stays there and a frame in which nothing changed draws nothing.
// What an OpenGL window shows after presenting is undefined, so there the picture is kept in a texture of the
// window's size and copied to the window each frame. Either way Present sets every pixel of the window.
//
// SDL's software renderer scales a picture differently when a clip cuts it, so there a part to draw again
// is widened until no scaled picture crosses its edge.

#include "platform/DrawList.h"

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform {

class RetainedFrame {
public:
    // Automatic: in the software renderer's own target, else in a texture; InTexture: always in a texture.
    enum class Keep { Automatic, InTexture };

    explicit RetainedFrame(Keep keep = Keep::Automatic);
    RetainedFrame(const RetainedFrame&) = delete;
    RetainedFrame& operator=(const RetainedFrame&) = delete;
    ~RetainedFrame();

    // Draws the frame's list into the renderer's window, whose logical screen is logicalWidth by
    // logicalHeight (as SDL_RenderSetLogicalSize set it), and keeps the list (swapped with `frame`, which
    // holds an old list afterwards). `surfaceFormat` is the pixel format of the window's surface, which a
    // software renderer's texture of the picture (Keep::InTexture) takes so that it blends exactly as the
    // window would.
    void Present(SDL_Renderer* renderer, int logicalWidth, int logicalHeight, Uint32 surfaceFormat,
                 DrawList& frame);
    // The next frame is drawn whole (the renderer lost its textures, the window its surface, or a test asks).
    void Invalidate() noexcept { _whole = true; }
    // Lets go of the texture, if any; call before the renderer is destroyed.
    void Forget(SDL_Renderer* renderer);

    // What the last Present drew: the parts drawn again (logical pixels) and whether it drew everything.
    struct Stats {
        bool whole = false;
        int parts = 0;
        long area = 0;
        int commands = 0;
    };
    [[nodiscard]] const Stats& LastStats() const noexcept { return _stats; }

private:
    bool Prepare(SDL_Renderer* renderer, Uint32 surfaceFormat);
    void FindChanges(const DrawList& frame);
    void Widen(const DrawList& frame);
    void Merge();
    // The part of the screen that a command's bounds reach, margin included (empty when off the screen).
    [[nodiscard]] SDL_Rect Reach(const SDL_FRect& bounds) const;
    void DrawParts(SDL_Renderer* renderer, const DrawList& frame);

    Keep _keep;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _picture = nullptr;
    // The picture is the renderer's own target (no texture).
    bool _direct = false;
    int _width = 0;
    int _height = 0;
    int _logicalWidth = 0;
    int _logicalHeight = 0;
    bool _software = false;
    bool _whole = true;
    float _margin = 0;
    DrawList _previous;
    Stats _stats;
    // Working lists, kept so that a frame allocates nothing once warm.
    std::vector<std::pair<std::uint64_t, int>> _hashes;
    std::vector<int> _match;
    std::vector<char> _used;
    std::vector<char> _keptOld;
    std::vector<char> _keptNew;
    std::vector<int> _tails;
    std::vector<int> _tailIndex;
    std::vector<int> _parent;
    std::vector<SDL_Rect> _parts;
};

} // namespace Platform
