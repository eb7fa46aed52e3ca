/*
 * Decodes a label's UTF-8 text, breaks it into lines, places one quad per visible glyph and hands
 * the quads to the painter. Setters only mark the layout stale; the work waits until GetTextInfo,
 * reached directly or through TextBounds or Draw, finds the mark or a changed input and calls
 * Rebuild. Rebuild runs LayOut once, or repeatedly while automatic sizing shrinks the text, and
 * each LayOut goes through BreakLines, MeasureLines and PlaceGlyphs in that order, since each
 * reads what the one before stored. Line breaking and measuring work in atlas pixels, placing in
 * local units.
 */
#include "platform/ui/Text.h"

#include "platform/Painter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Decodes UTF-8; a malformed sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0xFFFD;
        int length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            length = 2;
        } else if ((c >> 4) == 0xE) {
            length = 3;
        } else if ((c >> 3) == 0x1E) {
            length = 4;
        }
        // The lead byte gives its low bits and each continuation byte adds six: E2 82 AC goes 0x2,
        // 0x82, 0x20AC. If a continuation is missing, only the bytes accepted so far are consumed,
        // so E2 82 followed by "A" gives one U+FFFD and then the "A".
        if (length > 1) {
            // A cut or broken sequence is one replacement for the bytes it has.
            cp = length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k < length; ++k) {
                if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                    cp = 0xFFFD;
                    length = k;
                    break;
                }
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        out.push_back(cp);
        i += length;
    }
}

// A no-break space (U+00A0) counts too, so a line may break after it. The newline is absent
// because BreakLines and MeasureLines handle it on their own.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0xA0;
}

} // namespace

void Text::MarkChanged() noexcept {
    _layoutDirty = true;
    _havePropertiesChanged = true;
}

// Assigning an equal string changes nothing, so a caller may do it every frame without losing
// moved vertices. The other setters mark a change even when the value is the same.
void Text::SetText(std::string_view value) {
    if (text != value) {
        text.assign(value);
        MarkChanged();
    }
}

void Text::SetFont(std::shared_ptr<Font> value) {
    font = std::move(value);
    MarkChanged();
}

void Text::SetFontSize(float size) {
    fontSize = size;
    MarkChanged();
}

void Text::SetAlignment(TextAlignment value) {
    alignment = value;
    MarkChanged();
}

void Text::SetWordWrapping(bool value) {
    wordWrapping = value;
    MarkChanged();
}

void Text::SetLineSpacing(float value) {
    lineSpacing = value;
    MarkChanged();
}

// Passing false lowers only this flag; a pending layout stays pending. Passing true also forces
// the next GetTextInfo to lay out again.
void Text::SetHavePropertiesChanged(bool value) noexcept {
    _havePropertiesChanged = value;
    if (value) {
        _layoutDirty = true;
    }
}

int Text::PixelSize() const {
    return PixelSize(fontSize);
}

// The glyph size in screen pixels: 36 units at a canvas scale of 1.5 give 54. The minimum of 1
// keeps LayOut from dividing by zero when it computes its scale.
int Text::PixelSize(float size) const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

// The inputs are public fields and can change without a setter, so they are compared with the
// copies Rebuild took. The pixel size is compared as well because the canvas scale can change
// while every field stays the same.
bool Text::InputsChanged() const {
    const Rect r = GetRectTransform().GetRect();
    return text != _laidOutText || font.get() != _laidOutFont || r.Size() != _laidOutSize ||
           fontSize != _laidOutFontSize || alignment != _laidOutAlignment ||
           wordWrapping != _laidOutWrapping || lineSpacing != _laidOutLineSpacing ||
           autoSize != _laidOutAutoSize || fontSizeMin != _laidOutFontSizeMin ||
           (font && PixelSize() != _laidOutPixelSize);
}

TextInfo& Text::GetTextInfo() {
    if (_layoutDirty || InputsChanged()) {
        // A change found only by comparison has not raised the flag yet. A marked one raised it
        // when it was marked, and a caller may have lowered it since.
        if (!_layoutDirty) {
            _havePropertiesChanged = true;
        }
        Rebuild();
    }
    return _info;
}

Rect Text::TextBounds() {
    (void)GetTextInfo();
    return _bounds;
}

// Lays out even when no input changed, which is what puts moved vertices back. Unlike GetTextInfo,
// it also lowers the changed flag.
void Text::ForceMeshUpdate() {
    Rebuild();
    _havePropertiesChanged = false;
}

void Text::Rebuild() {
    // Every input that InputsChanged compares has to be recorded here, or it would report a change
    // on each call and rebuild endlessly. The font is kept as a bare pointer for comparing
    // identity only.
    _layoutDirty = false;
    const Rect rect = GetRectTransform().GetRect();
    _laidOutText = text;
    _laidOutFont = font.get();
    _laidOutSize = rect.Size();
    _laidOutFontSize = fontSize;
    _laidOutAlignment = alignment;
    _laidOutWrapping = wordWrapping;
    _laidOutLineSpacing = lineSpacing;
    _laidOutAutoSize = autoSize;
    _laidOutFontSizeMin = fontSizeMin;

    float size = fontSize;
    LayOut(rect, size);
    if (autoSize) {
        // Smaller until it fits; a wrapped text breaks anew at each size, so it may take a few steps.
        for (int step = 0; step < 8 && size > fontSizeMin && !Fits(rect); ++step) {
            // The tighter of the two ratios sets the next size, and the 0.95 cap guarantees
            // progress when wrapping makes the ratio misleading. A block 160 wide in a width of
            // 100 gives 0.625, so 36 becomes 22.5 and then 22. The text may still overflow once
            // the minimum size or the last step is reached.
            const float shrink = std::min(rect.width / std::max(_blockSize.x, 0.001f),
                                          rect.height / std::max(_blockSize.y, 0.001f));
            size = std::max(fontSizeMin, std::floor(size * std::min(shrink, 0.95f)));
            LayOut(rect, size);
        }
    }
    // Taken from fontSize rather than the shrunken size, because InputsChanged computes it the
    // same way; otherwise shrunken text would look changed on every call.
    _laidOutPixelSize = font ? PixelSize() : 0;
}

bool Text::Fits(const Rect& rect) const {
    // Half a unit of slack: a block 100.4 wide still fits a width of 100.
    return _blockSize.x <= rect.width + 0.5f && _blockSize.y <= rect.height + 0.5f;
}

// Starts from cleared results each time, so Rebuild can call it again at a smaller size.
void Text::LayOut(const Rect& rect, float size) {
    _effectiveFontSize = size;
    DecodeUtf8(text, _codePoints);
    const std::size_t n = _codePoints.size();
    _info.characterCount = static_cast<int>(n);
    _info.characterInfo.resize(n);
    _info.meshInfo.resize(1);
    _info.meshInfo[0].vertices.clear();
    _quadGlyphs.clear();
    _bounds = {};
    _blockSize = {0, 0};
    _info.lineCount = 0;
    // With nothing to lay out, each character still gets an entry, so characterInfo matches
    // characterCount. The null atlas makes Draw return early.
    if (!font || n == 0 || size <= 0) {
        _info.meshInfo[0].vertexCount = 0;
        _atlas = nullptr;
        for (std::size_t i = 0; i < n; ++i) {
            _info.characterInfo[i] = TextCharacterInfo{_codePoints[i]};
        }
        return;
    }
    const int pixelSize = PixelSize(size);
    _atlas = &font->Atlas(pixelSize);
    const float k = size / static_cast<float>(pixelSize); // local units per atlas pixel

    // The width is divided by k to put the limit in atlas pixels, the unit of the glyph advances.
    // The count must be stored before MeasureLines, which sizes its widths by it; it is at least
    // 1, so the maximum below has an element to find.
    _info.lineCount = BreakLines(*_atlas, rect.width / k);
    MeasureLines();
    const float lines = static_cast<float>(_info.lineCount - 1);
    _blockSize = {*std::max_element(_lineWidths.begin(), _lineWidths.end()) * k,
                  (_atlas->Ascent() - _atlas->Descent() + _atlas->LineSkip() * lineSpacing * lines) * k};
    PlaceGlyphs(*_atlas, rect, k);
}

int Text::BreakLines(GlyphAtlas& atlas, float limit) {
    // Pen positions per line, in atlas pixels, breaking at spaces when a character would pass the right edge.
    const std::size_t n = _codePoints.size();
    _penX.assign(n, 0.0f);
    _glyphs.assign(n, nullptr);
    int line = 0;
    std::size_t lineStart = 0;
    std::ptrdiff_t lastSpace = -1;
    float pen = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = _codePoints[i];
        auto& info = _info.characterInfo[i];
        info = TextCharacterInfo{c};
        // The newline belongs to the line it ends and keeps a null glyph. Text ending in one
        // therefore has an empty last line: "a\n" counts as two lines.
        if (c == U'\n') {
            _penX[i] = pen;
            info.lineNumber = line;
            ++line;
            lineStart = i + 1;
            lastSpace = -1;
            pen = 0;
            previous = 0;
            continue;
        }
        const Glyph* glyph = atlas.Get(c);
        _glyphs[i] = glyph;
        const float advance = glyph != nullptr ? glyph->advance : 0;
        float x = pen + atlas.Kerning(previous, c);
        // Spaces may hang past the edge without causing a break. The first character of a line
        // stays even when it is wider than the limit, so no empty line is made for it.
        if (wordWrapping && !IsSpace(c) && i > lineStart && x + advance > limit + 0.01f) {
            if (lastSpace >= static_cast<std::ptrdiff_t>(lineStart)) {
                // The word moves down whole.
                const std::size_t first = static_cast<std::size_t>(lastSpace) + 1;
                // With advances of 10, no kerning and a limit of 45, "aa bb" overflows at the last
                // b, where x is 40. The word starts at pen 30, so its first b moves to 0 and the
                // last to 10. When the overflowing character itself starts the word, the shift is
                // x and it lands at 0.
                const float shift = first < i ? _penX[first] : x;
                ++line;
                for (std::size_t j = first; j < i; ++j) {
                    _penX[j] -= shift;
                    _info.characterInfo[j].lineNumber = line;
                }
                lineStart = first;
                x -= shift;
            } else {
                // No space to break at on this line, so the word is split before this character.
                ++line;
                lineStart = i;
                x = 0;
            }
            lastSpace = -1;
        }
        _penX[i] = x;
        info.lineNumber = line;
        pen = x + advance;
        if (IsSpace(c)) {
            lastSpace = static_cast<std::ptrdiff_t>(i);
        }
        previous = c;
    }
    return line + 1;
}

void Text::MeasureLines() {
    // A line is as wide as its last visible glyph reaches; trailing spaces do not count.
    _lineWidths.assign(static_cast<std::size_t>(_info.lineCount), 0.0f);
    for (std::size_t i = 0; i < _codePoints.size(); ++i) {
        const char32_t c = _codePoints[i];
        if (c != U'\n' && !IsSpace(c) && _glyphs[i] != nullptr) {
            float& width = _lineWidths[static_cast<std::size_t>(_info.characterInfo[i].lineNumber)];
            width = std::max(width, _penX[i] + _glyphs[i]->advance);
        }
    }
}

void Text::PlaceGlyphs(const GlyphAtlas& atlas, const Rect& rect, float k) {
    const int lineCount = _info.lineCount;
    const float ascent = atlas.Ascent() * k;
    const float descent = atlas.Descent() * k; // negative
    const float lineHeight = atlas.LineSkip() * lineSpacing * k;
    const float blockHeight = ascent - descent + lineHeight * static_cast<float>(lineCount - 1);
    // Relies on TextAlignment listing its values row by row, three to a row: Right is 5, giving
    // column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float firstBaseline = 0;
    if (row == 0) {
        firstBaseline = rect.YMax() - ascent;
    } else if (row == 1) {
        // With the centre at 0, ascent 8, descent -2, line height 12 and two lines, the block is
        // 22 high. The baselines fall at 3 and -9, and the text spans 11 to -11.
        firstBaseline = rect.Center().y + blockHeight / 2 - ascent;
    } else {
        firstBaseline = rect.YMin() - descent + lineHeight * static_cast<float>(lineCount - 1);
    }

    auto& vertices = _info.meshInfo[0].vertices;
    bool any = false;
    for (std::size_t i = 0; i < _codePoints.size(); ++i) {
        auto& info = _info.characterInfo[i];
        const float baseline = firstBaseline - lineHeight * static_cast<float>(info.lineNumber);
        const float lineWidth = _lineWidths[static_cast<std::size_t>(info.lineNumber)] * k;
        const float lineX = column == 0   ? rect.XMin()
                            : column == 1 ? rect.Center().x - lineWidth / 2
                                          : rect.XMax() - lineWidth;
        info.baseLine = baseline;
        // Set for invisible characters too, where it is the index the next visible quad will get,
        // possibly the end of the list. Check isVisible before using it.
        info.vertexIndex = static_cast<int>(vertices.size());
        const Glyph* glyph = _glyphs[i];
        const float left = lineX + _penX[i] * k;
        if (glyph == nullptr || !glyph->visible || info.character == U'\n') {
            info.bottomLeft = info.topRight = {left, baseline};
            continue;
        }
        const float x0 = left + glyph->left * k;
        const float x1 = x0 + static_cast<float>(glyph->width) * k;
        const float y1 = baseline + glyph->top * k;
        const float y0 = y1 - static_cast<float>(glyph->height) * k;
        info.isVisible = true;
        info.bottomLeft = {x0, y0};
        info.topRight = {x1, y1};
        vertices.push_back({x0, y0, 0});
        vertices.push_back({x0, y1, 0});
        vertices.push_back({x1, y1, 0});
        vertices.push_back({x1, y0, 0});
        // Pushed together with the four vertices, so quad q owns vertices 4q to 4q + 3; Draw
        // depends on this pairing.
        _quadGlyphs.push_back(glyph);
        // The first quad sets the box; merging it with the empty rectangle would pull the origin
        // into the bounds.
        if (!any) {
            _bounds = Rect::MinMax(x0, y0, x1, y1);
            any = true;
        } else {
            _bounds = Rect::MinMax(std::min(_bounds.XMin(), x0), std::min(_bounds.YMin(), y0),
                                   std::max(_bounds.XMax(), x1), std::max(_bounds.YMax(), y1));
        }
    }
    _info.meshInfo[0].vertexCount = static_cast<int>(vertices.size());
}

void Text::Draw(Painter& painter, const Matrix4& toScreen, float groupAlpha) {
    const Color c = DrawColor(groupAlpha);
    if (c.a <= 0) {
        return;
    }
    (void)GetTextInfo();
    if (_atlas == nullptr || _quadGlyphs.empty()) {
        return;
    }
    const auto& vertices = _info.meshInfo[0].vertices;
    const float w = static_cast<float>(_atlas->Texture().Width());
    const float h = static_cast<float>(_atlas->Texture().Height());
    const TextureVariant variant = VariantOf(material);
    // GetTextInfo hands out the vertices for writing, so their number is checked here as well as
    // the number of glyphs.
    for (std::size_t q = 0; q < _quadGlyphs.size() && 4 * q + 3 < vertices.size(); ++q) {
        const Glyph& g = *_quadGlyphs[q];
        Vector2 screen[4];
        for (int i = 0; i < 4; ++i) {
            screen[i] = Vector2(toScreen * Vector4(vertices[4 * q + i], 1));
        }
        const float u0 = static_cast<float>(g.x) / w;
        const float u1 = static_cast<float>(g.x + g.width) / w;
        // Atlas rows count downward while local y goes up, so v0, used by the bottom vertices, is
        // the glyph's lower edge in the texture. The uv order must match the order in which
        // PlaceGlyphs pushes the corners.
        const float v0 = static_cast<float>(g.y + g.height) / h;
        const float v1 = static_cast<float>(g.y) / h;
        const Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        painter.Quad(&_atlas->Texture(), variant, screen, uv, c);
    }
}

// A visitor that writes these fields bypasses the setters; InputsChanged picks up the new values
// at the next GetTextInfo.
void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "text", text);
    Field(v, "font", font);
    Field(v, "fontSize", fontSize);
    Field(v, "alignment", alignment);
    Field(v, "wordWrapping", wordWrapping);
    Field(v, "lineSpacing", lineSpacing);
    Field(v, "autoSize", autoSize);
    Field(v, "fontSizeMin", fontSizeMin);
}

} // namespace Platform
