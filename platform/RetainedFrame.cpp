#include "platform/RetainedFrame.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// More parts than this are merged, least growth first: each part walks the whole list.
constexpr std::size_t MaxParts = 8;
// Past this share of the screen, drawing everything is no dearer than drawing the parts.
constexpr double WholeShare = 0.5;
// Widening for the software renderer stops here and draws everything.
constexpr int MaxWidenings = 32;

bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

long Area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

// Parts that touch become one, so that no command is drawn twice into one pixel.
void MergeTouching(std::vector<SDL_Rect>& parts) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < parts.size(); ++a) {
            for (std::size_t b = a + 1; b < parts.size();) {
                if (Touch(parts[a], parts[b])) {
                    parts[a] = Union(parts[a], parts[b]);
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                } else {
                    ++b;
                }
            }
        }
    }
}

} // namespace

RetainedFrame::RetainedFrame(Keep keep) : _keep(keep) {
    _hashes.reserve(1024);
    _match.reserve(1024);
    _used.reserve(1024);
    _keptOld.reserve(1024);
    _keptNew.reserve(1024);
    _tails.reserve(1024);
    _tailIndex.reserve(1024);
    _parent.reserve(1024);
    _parts.reserve(256);
}

RetainedFrame::~RetainedFrame() {
    Forget(_renderer);
}

void RetainedFrame::Forget(SDL_Renderer* renderer) {
    if (renderer != nullptr && renderer == _renderer && _picture != nullptr) {
        SDL_DestroyTexture(_picture);
    }
    if (renderer == _renderer) {
        _picture = nullptr;
        _renderer = nullptr;
        _direct = false;
        _previous.Clear();
        _whole = true;
    }
}

bool RetainedFrame::Prepare(SDL_Renderer* renderer, Uint32 surfaceFormat) {
    int width = 0;
    int height = 0;
    SDL_RendererInfo info{};
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0 ||
        SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const bool direct = software && _keep == Keep::Automatic;
    if (!direct && !SDL_RenderTargetSupported(renderer)) {
        return false;
    }
    if (renderer == _renderer && direct == _direct && (direct || _picture != nullptr) && width == _width &&
        height == _height) {
        return true;
    }
    if (renderer == _renderer && _picture != nullptr) {
        SDL_DestroyTexture(_picture);
    }
    // A texture made for another renderer went with it.
    _picture = nullptr;
    _renderer = renderer;
    _software = software;
    _direct = direct;
    _width = width;
    _height = height;
    _whole = true;
    if (direct) {
        return true;
    }
    const Uint32 format = _software && surfaceFormat != SDL_PIXELFORMAT_UNKNOWN
                              ? surfaceFormat
                              : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    _picture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (_picture == nullptr) {
        _renderer = nullptr;
        return false;
    }
    SDL_SetTextureBlendMode(_picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_picture, SDL_ScaleModeNearest);
    return true;
}

void RetainedFrame::Present(SDL_Renderer* renderer, int logicalWidth, int logicalHeight, Uint32 surfaceFormat,
                            DrawList& frame) {
    _stats = {};
    if (!Prepare(renderer, surfaceFormat)) {
        // Nowhere to keep the picture: the whole list, straight into the window.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        frame.ExecuteAll(renderer);
        _stats = {true, 0, static_cast<long>(logicalWidth) * logicalHeight, static_cast<int>(frame.Size())};
        _previous.Clear();
        _whole = true;
        return;
    }
    if (logicalWidth != _logicalWidth || logicalHeight != _logicalHeight) {
        _logicalWidth = logicalWidth;
        _logicalHeight = logicalHeight;
        _whole = true;
    }
    // The margin covers the pixels that filtering and SDL's rounding to whole pixels of the window add
    // around a command's rectangle, in the window's pixels (at most 3) as logical ones.
    const float scale = std::min(static_cast<float>(_width) / static_cast<float>(logicalWidth),
                                 static_cast<float>(_height) / static_cast<float>(logicalHeight));
    _margin = 2 + std::ceil(3 / scale);

    if (!_direct) {
        SDL_SetRenderTarget(renderer, _picture);
        // The same logical screen as the window's, so that every command lands on the same pixels.
        SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
    }
    if (!_whole) {
        FindChanges(frame);
        if (_software) {
            Widen(frame);
        }
        long area = 0;
        for (const SDL_Rect& part : _parts) {
            area += Area(part);
        }
        _whole = _whole || static_cast<double>(area) > WholeShare * logicalWidth * logicalHeight;
    }
    if (_whole) {
        // Letterbox bars included.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        frame.ExecuteAll(renderer);
        _stats = {true, 1, static_cast<long>(logicalWidth) * logicalHeight, static_cast<int>(frame.Size())};
    } else {
        DrawParts(renderer, frame);
    }
    if (!_direct) {
        SDL_SetRenderTarget(renderer, nullptr);
        // Pixel for pixel over the whole window, letterbox bars included.
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        SDL_RenderCopy(renderer, _picture, nullptr, nullptr);
        SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
    }
    _whole = false;
    _previous.Swap(frame);
}

void RetainedFrame::FindChanges(const DrawList& frame) {
    const DrawList& old = _previous;
    const std::size_t newCount = frame.Size();
    const std::size_t oldCount = old.Size();
    _parts.clear();

    // Each new command is matched with the first unused old command that draws the same.
    _hashes.clear();
    for (std::size_t i = 0; i < oldCount; ++i) {
        _hashes.emplace_back(old.Hash(i), static_cast<int>(i));
    }
    std::sort(_hashes.begin(), _hashes.end());
    _used.assign(oldCount, 0);
    _match.assign(newCount, -1);
    for (std::size_t j = 0; j < newCount; ++j) {
        const std::uint64_t hash = frame.Hash(j);
        auto it = std::lower_bound(_hashes.begin(), _hashes.end(), std::make_pair(hash, 0));
        for (; it != _hashes.end() && it->first == hash; ++it) {
            const auto i = static_cast<std::size_t>(it->second);
            if (_used[i] == 0 && frame.Same(j, old, i)) {
                _used[i] = 1;
                _match[j] = it->second;
                break;
            }
        }
    }

    // The matches that keep their order (the longest increasing run of old positions) drew the same pixels
    // in the same order; every other command, old or new, changed what lies under it.
    _tails.clear();
    _tailIndex.clear();
    _parent.assign(newCount, -1);
    for (std::size_t j = 0; j < newCount; ++j) {
        if (_match[j] < 0) {
            continue;
        }
        const auto position = static_cast<std::size_t>(
            std::lower_bound(_tails.begin(), _tails.end(), _match[j]) - _tails.begin());
        _parent[j] = position > 0 ? _tailIndex[position - 1] : -1;
        if (position == _tails.size()) {
            _tails.push_back(_match[j]);
            _tailIndex.push_back(static_cast<int>(j));
        } else {
            _tails[position] = _match[j];
            _tailIndex[position] = static_cast<int>(j);
        }
    }
    _keptNew.assign(newCount, 0);
    _keptOld.assign(oldCount, 0);
    for (int j = _tailIndex.empty() ? -1 : _tailIndex.back(); j >= 0;
         j = _parent[static_cast<std::size_t>(j)]) {
        _keptNew[static_cast<std::size_t>(j)] = 1;
        _keptOld[static_cast<std::size_t>(_match[static_cast<std::size_t>(j)])] = 1;
    }

    auto add = [this](const SDL_FRect& bounds) {
        if (const SDL_Rect reach = Reach(bounds); reach.w > 0 && reach.h > 0) {
            _parts.push_back(reach);
        }
    };
    for (std::size_t j = 0; j < newCount; ++j) {
        if (_keptNew[j] == 0) {
            add(frame[j].bounds);
        }
    }
    for (std::size_t i = 0; i < oldCount; ++i) {
        if (_keptOld[i] == 0) {
            add(old[i].bounds);
        }
    }
    Merge();
}

SDL_Rect RetainedFrame::Reach(const SDL_FRect& bounds) const {
    // Past the screen's edges by the margin too: SDL rounds a clip to whole pixels of the window edge by
    // edge, which can leave the last row or column out of a clip that ends at the edge. Beyond the logical
    // screen it clips nothing, since it is cut to the screen's viewport.
    const int edge = static_cast<int>(_margin);
    const int left = std::max(-edge, static_cast<int>(std::floor(bounds.x - _margin)));
    const int top = std::max(-edge, static_cast<int>(std::floor(bounds.y - _margin)));
    const int right =
        std::min(_logicalWidth + edge, static_cast<int>(std::ceil(bounds.x + bounds.w + _margin)));
    const int bottom =
        std::min(_logicalHeight + edge, static_cast<int>(std::ceil(bounds.y + bounds.h + _margin)));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void RetainedFrame::Merge() {
    MergeTouching(_parts);
    while (_parts.size() > MaxParts) {
        std::size_t bestA = 0;
        std::size_t bestB = 1;
        long bestGrowth = -1;
        for (std::size_t a = 0; a < _parts.size(); ++a) {
            for (std::size_t b = a + 1; b < _parts.size(); ++b) {
                const long growth = Area(Union(_parts[a], _parts[b])) - Area(_parts[a]) - Area(_parts[b]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        _parts[bestA] = Union(_parts[bestA], _parts[bestB]);
        _parts.erase(_parts.begin() + static_cast<std::ptrdiff_t>(bestB));
        MergeTouching(_parts);
    }
}

void RetainedFrame::Widen(const DrawList& frame) {
    // Only fills and unscaled copies are cut by a clip exactly as drawn whole; a scaled, turned or
    // triangulated picture must lie wholly inside a part or wholly outside it.
    for (int round = 0; round < MaxWidenings; ++round) {
        bool widened = false;
        for (SDL_Rect& part : _parts) {
            for (std::size_t j = 0; j < frame.Size(); ++j) {
                const DrawCommand& command = frame[j];
                if (command.kind == DrawCommand::Kind::Fill || command.unscaled) {
                    continue;
                }
                const SDL_Rect reach = Reach(command.bounds);
                if (reach.w <= 0 || reach.h <= 0) {
                    continue;
                }
                if (Touch(part, reach) && !Contains(part, reach)) {
                    part = Union(part, reach);
                    widened = true;
                }
            }
        }
        if (!widened) {
            return;
        }
        Merge();
    }
    _whole = true;
}

void RetainedFrame::DrawParts(SDL_Renderer* renderer, const DrawList& frame) {
    _stats.parts = static_cast<int>(_parts.size());
    for (const SDL_Rect& part : _parts) {
        _stats.area += Area(part);
        SDL_RenderSetClipRect(renderer, &part);
        for (std::size_t j = 0; j < frame.Size(); ++j) {
            const SDL_FRect& b = frame[j].bounds;
            if (b.x - _margin < static_cast<float>(part.x + part.w) &&
                b.x + b.w + _margin > static_cast<float>(part.x) &&
                b.y - _margin < static_cast<float>(part.y + part.h) &&
                b.y + b.h + _margin > static_cast<float>(part.y)) {
                frame.Execute(renderer, j);
                ++_stats.commands;
            }
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace Platform
