/*
 * Records drawing as a list of commands, then compares, hashes or replays them by index. The Add
 * methods append commands, and a batch of quads keeps its corners and indices in two arrays shared
 * by the whole list, with the command holding only offsets and counts. Those offsets tie the three
 * vectors together, so they are cleared and swapped as one. Same and Hash read commands without a
 * renderer; Execute turns one into SDL calls and puts back the blend mode, scale and texture
 * modulation it changed.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// Quads arrive four vertices at a time, so one batch holds at most 65536 / 4 = 16384 of them; the
// next quad starts a new command.
constexpr std::size_t MaxBatchVertices = 65536;

// The upright box around a rectangle turned about its centre. The absolute sine and cosine make it
// hold for every quadrant. A 100 by 20 target at (0, 0) turned by 90 degrees gives w = 20 and h =
// 100 around the centre (50, 10), so the box starts at (40, -40).
SDL_FRect BoundsOf(const SDL_FRect& target, double angle) {
    if (angle == 0) {
        return target;
    }
    const double radians = angle * M_PI / 180.0;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const double w = target.w * c + target.h * s;
    const double h = target.w * s + target.h * c;
    const double cx = target.x + target.w / 2.0;
    const double cy = target.y + target.h / 2.0;
    return {static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2), static_cast<float>(w),
            static_cast<float>(h)};
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// FNV-1a over the bytes of plain values.
class Hasher {
public:
    // Takes the value's stored bytes, so a struct with padding would bring in bytes that mean
    // nothing; Hash therefore passes single fields.
    template <class T> void Add(const T& value) noexcept {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            _hash = (_hash ^ b) * 1099511628211ULL;
        }
    }
    [[nodiscard]] std::uint64_t Value() const noexcept { return _hash; }

private:
    std::uint64_t _hash = 14695981039346656037ULL;
};

} // namespace

DrawList::DrawList() {
    // Starting room only, the vectors still grow: 4096 vertices are 1024 quads, which need 1024 *
    // 6 = 6144 indices.
    _commands.reserve(1024);
    _vertices.reserve(4096);
    _indices.reserve(6144);
}

// Clearing a vector keeps its capacity, so a list filled again each frame soon stops allocating.
void DrawList::Clear() noexcept {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
}

void DrawList::AddFill(const SDL_FRect& rect, SDL_Color color) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Fill;
    command.color = color;
    command.target = rect;
    command.bounds = rect;
    _commands.push_back(command);
}

// The list keeps the bare texture pointer and does not own it: the texture must still exist when
// the command is executed.
void DrawList::AddCopy(SDL_Texture* texture, std::uint64_t content, const SDL_Rect& source,
                       const SDL_FRect& target, double angle, SDL_RendererFlip flip, SDL_Color color) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Copy;
    command.texture = texture;
    command.content = content;
    command.source = source;
    command.target = target;
    command.angle = angle;
    command.flip = flip;
    command.color = color;
    command.bounds = BoundsOf(target, angle);
    _commands.push_back(command);
}

void DrawList::AddUnscaledCopy(SDL_Texture* texture, std::uint64_t content, const SDL_Rect& pixels,
                               const SDL_FRect& bounds, SDL_Color color) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::Copy;
    command.unscaled = true;
    command.texture = texture;
    command.content = content;
    // The source has the target's size, so one texel lands on one output pixel. The logical bounds
    // come from the caller because the renderer's scale is not known here.
    command.source = {0, 0, pixels.w, pixels.h};
    command.target = {static_cast<float>(pixels.x), static_cast<float>(pixels.y),
                      static_cast<float>(pixels.w), static_cast<float>(pixels.h)};
    command.color = color;
    command.bounds = bounds;
    _commands.push_back(command);
}

void DrawList::AddQuad(SDL_Texture* texture, std::uint64_t content, const SDL_Vertex (&corners)[4]) {
    // Only the last command can grow. A fill or copy in between starts a new batch, which keeps
    // the drawing order and leaves each batch's vertices in one unbroken run.
    const bool extends = !_commands.empty() && _commands.back().kind == DrawCommand::Kind::Triangles &&
                         _commands.back().texture == texture && _commands.back().content == content &&
                         static_cast<std::size_t>(_commands.back().vertexCount) + 4 <= MaxBatchVertices;
    if (!extends) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Triangles;
        command.texture = texture;
        command.content = content;
        command.firstVertex = static_cast<int>(_vertices.size());
        command.firstIndex = static_cast<int>(_indices.size());
        // An empty box at the first corner; starting from (0, 0) would stretch the bounds to the
        // screen's origin.
        command.bounds = {corners[0].position.x, corners[0].position.y, 0, 0};
        _commands.push_back(command);
    }
    // Taken after the push above, which may move the commands in memory.
    DrawCommand& batch = _commands.back();
    // Indices count from the batch's own first vertex, as Execute passes a pointer to it. The
    // second quad of a batch has base 4 and adds 4, 5, 6, 4, 6, 7.
    const int base = batch.vertexCount;
    float left = batch.bounds.x;
    float top = batch.bounds.y;
    float right = batch.bounds.x + batch.bounds.w;
    float bottom = batch.bounds.y + batch.bounds.h;
    for (const SDL_Vertex& corner : corners) {
        _vertices.push_back(corner);
        left = std::min(left, corner.position.x);
        top = std::min(top, corner.position.y);
        right = std::max(right, corner.position.x);
        bottom = std::max(bottom, corner.position.y);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(base + i);
    }
    batch.vertexCount += 4;
    batch.indexCount += 6;
    batch.bounds = {left, top, right - left, bottom - top};
}

// Neither index is checked against its list's size. The offsets are left out of the comparison,
// since equal batches may lie at different places in their lists; equal vertex counts keep the
// loop within both runs.
bool DrawList::Same(std::size_t i, const DrawList& other, std::size_t j) const noexcept {
    const DrawCommand& a = _commands[i];
    const DrawCommand& b = other._commands[j];
    if (a.kind != b.kind || a.flip != b.flip || a.unscaled != b.unscaled || !SameColor(a.color, b.color) ||
        a.texture != b.texture || a.content != b.content || !SameRect(a.source, b.source) ||
        !SameRect(a.target, b.target) || a.angle != b.angle || a.vertexCount != b.vertexCount) {
        return false;
    }
    // A batch's indices follow one pattern, so its vertices say everything.
    for (int v = 0; v < a.vertexCount; ++v) {
        if (!SameVertex(_vertices[static_cast<std::size_t>(a.firstVertex + v)],
                        other._vertices[static_cast<std::size_t>(b.firstVertex + v)])) {
            return false;
        }
    }
    return true;
}

std::uint64_t DrawList::Hash(std::size_t i) const noexcept {
    const DrawCommand& c = _commands[i];
    Hasher hash;
    hash.Add(c.kind);
    hash.Add(c.flip);
    hash.Add(c.unscaled);
    hash.Add(c.color.r);
    hash.Add(c.color.g);
    hash.Add(c.color.b);
    hash.Add(c.color.a);
    // The pointer's value goes in, so hashes mean something only within one run of the program.
    hash.Add(c.texture);
    hash.Add(c.content);
    hash.Add(c.source.x);
    hash.Add(c.source.y);
    hash.Add(c.source.w);
    hash.Add(c.source.h);
    hash.Add(c.target.x);
    hash.Add(c.target.y);
    hash.Add(c.target.w);
    hash.Add(c.target.h);
    hash.Add(c.angle);
    hash.Add(c.vertexCount);
    // A list without quads has no vertex to read at offset 0.
    if (c.vertexCount > 0) {
        // The first vertex is enough to tell most batches apart; Same decides.
        const SDL_Vertex& v = _vertices[static_cast<std::size_t>(c.firstVertex)];
        hash.Add(v.position.x);
        hash.Add(v.position.y);
    }
    return hash.Value();
}

bool DrawList::Execute(SDL_Renderer* renderer, std::size_t i) const {
    const DrawCommand& c = _commands[i];
    switch (c.kind) {
    case DrawCommand::Kind::Fill: {
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        // An opaque colour gives the same pixels blended or not; unblended, the software renderer fills at
        // the speed of a memory fill instead of blending every pixel.
        const bool opaque = c.color.a == 255;
        if (opaque) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        }
        const bool filled = SDL_RenderFillRectF(renderer, &c.target) == 0;
        if (opaque) {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }
        return filled;
    }
    case DrawCommand::Kind::Copy: {
        // Modulation belongs to the texture and outlasts this draw, so it is set back to 255
        // below; otherwise the tint would show wherever the texture is drawn next without setting
        // its own.
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        // The scale alone goes: the viewport and a clip are already kept in output pixels.
        float scaleX = 1;
        float scaleY = 1;
        if (c.unscaled) {
            // At a scale of 2, a target 100 wide would cover 200 output pixels. The old scale is
            // read first so that it can be restored for the commands that follow.
            SDL_RenderGetScale(renderer, &scaleX, &scaleY);
            SDL_RenderSetScale(renderer, 1, 1);
        }
        const bool copied =
            SDL_RenderCopyExF(renderer, c.texture, &c.source, &c.target, c.angle, nullptr, c.flip) == 0;
        if (c.unscaled) {
            SDL_RenderSetScale(renderer, scaleX, scaleY);
        }
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        return copied;
    }
    case DrawCommand::Kind::Triangles:
        // The colours come from the vertices; the command's own colour is not used here.
        return SDL_RenderGeometry(renderer, c.texture, _vertices.data() + c.firstVertex, c.vertexCount,
                                  _indices.data() + c.firstIndex, c.indexCount) == 0;
    }
    return false;
}

bool DrawList::ExecuteAll(SDL_Renderer* renderer) const {
    bool all = true;
    for (std::size_t i = 0; i < _commands.size(); ++i) {
        // Execute stands on the left of the && so that it still runs after an earlier command has
        // failed.
        all = Execute(renderer, i) && all;
    }
    return all;
}

// Exchanges the buffers without copying any elements; each command's offsets stay right because
// its vertices and indices move along with it.
void DrawList::Swap(DrawList& other) noexcept {
    _commands.swap(other._commands);
    _vertices.swap(other._vertices);
    _indices.swap(other._indices);
}

} // namespace Platform
