#pragma once
// A UI text label: UTF-8 text in a font, size (canvas units), colour and alignment inside its rectangle,
// wrapped at spaces when asked. The layout is one quad per visible character (four vertices: bottom-left,
// top-left, top-right, bottom-right, in local units), which code may read and move: a component that bends
// the text moves the vertices after a rebuild and the label draws them as they are until the next one. The
// label rebuilds when its text, font, size, alignment, wrapping, rectangle or canvas scale changes. With
// autoSize a text too long for its rectangle (another language, a narrower screen) is drawn smaller, down
// to fontSizeMin, instead of running out of it.

#include "platform/Font.h"
#include "platform/ui/Graphic.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
inline constexpr std::array<std::string_view, 9> TextAlignmentNames{
    "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};
template <> struct EnumNames<TextAlignment> {
    static constexpr std::span<const std::string_view> names{TextAlignmentNames};
};

struct TextCharacterInfo {
    char32_t character = 0;
    bool isVisible = false;
    int vertexIndex = 0;            // first of the four vertices in meshInfo[materialReferenceIndex]
    int materialReferenceIndex = 0; // one font atlas: always 0
    int lineNumber = 0;
    float baseLine = 0;   // y of the baseline, local units
    Vector2 bottomLeft{}; // the quad as laid out
    Vector2 topRight{};
};

struct TextMeshInfo {
    std::vector<Vector3> vertices; // four per visible character
    int vertexCount = 0;
};

struct TextInfo {
    int characterCount = 0;
    int lineCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextMeshInfo> meshInfo{1};
};

class Text : public Graphic {
public:
    [[nodiscard]] const std::string& GetText() const noexcept { return text; }
    void SetText(std::string_view value);
    [[nodiscard]] const std::shared_ptr<Font>& GetFont() const noexcept { return font; }
    void SetFont(std::shared_ptr<Font> value);
    [[nodiscard]] float FontSize() const noexcept { return fontSize; }
    void SetFontSize(float size);
    [[nodiscard]] TextAlignment Alignment() const noexcept { return alignment; }
    void SetAlignment(TextAlignment value);
    [[nodiscard]] bool WordWrapping() const noexcept { return wordWrapping; }
    void SetWordWrapping(bool value);
    [[nodiscard]] float LineSpacing() const noexcept { return lineSpacing; }
    void SetLineSpacing(float value);
    // The size the text is drawn at: fontSize, or less when autoSize shrinks it.
    [[nodiscard]] float EffectiveFontSize() {
        (void)GetTextInfo();
        return _effectiveFontSize;
    }

    // The glyph quads (rebuilt first when an input changed).
    [[nodiscard]] TextInfo& GetTextInfo();
    // The box of the visible quads as laid out, local units.
    [[nodiscard]] Rect TextBounds();
    // Set when an input changed since the last rebuild asked for by ForceMeshUpdate.
    [[nodiscard]] bool HavePropertiesChanged() const noexcept { return _havePropertiesChanged; }
    void SetHavePropertiesChanged(bool value) noexcept;
    // Lays the text out now, replacing moved vertices by the flat layout.
    void ForceMeshUpdate();
    // Moved vertices are final; they are drawn as they are.
    void UpdateVertexData() noexcept {}

    void Draw(Painter& painter, const Matrix4& toScreen, float groupAlpha) override;
    void VisitFields(FieldVisitor& v) override;

    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrapping = true;
    float lineSpacing = 1;
    bool autoSize = false;
    float fontSizeMin = 18;

private:
    void MarkChanged() noexcept;
    [[nodiscard]] bool InputsChanged() const;
    // The layout, in three steps over the decoded text: line breaking (pen positions and line numbers, in
    // atlas pixels; returns the line count), measuring the lines, and placing the glyph quads in the
    // rectangle by the alignment (k: local units per atlas pixel).
    void Rebuild();
    // One layout at the given size (the three steps); fills the quads, the bounds and the block's size.
    void LayOut(const Rect& rect, float size);
    [[nodiscard]] bool Fits(const Rect& rect) const;
    int BreakLines(GlyphAtlas& atlas, float limit);
    void MeasureLines();
    void PlaceGlyphs(const GlyphAtlas& atlas, const Rect& rect, float k);
    [[nodiscard]] int PixelSize() const;
    [[nodiscard]] int PixelSize(float size) const;

    TextInfo _info;
    std::vector<char32_t> _codePoints;
    std::vector<float> _penX;
    std::vector<const Glyph*> _glyphs;     // per character, nullptr when the font has none
    std::vector<const Glyph*> _quadGlyphs; // per visible quad
    std::vector<float> _lineWidths;
    GlyphAtlas* _atlas = nullptr;
    Rect _bounds{};
    // The laid-out block: the widest line and the lines' height, local units.
    Vector2 _blockSize{0, 0};
    float _effectiveFontSize = 0;
    // What the last layout was made from.
    std::string _laidOutText;
    const Font* _laidOutFont = nullptr;
    Vector2 _laidOutSize{-1, -1};
    int _laidOutPixelSize = 0;
    float _laidOutFontSize = 0;
    TextAlignment _laidOutAlignment = TextAlignment::TopLeft;
    bool _laidOutWrapping = true;
    float _laidOutLineSpacing = 1;
    bool _laidOutAutoSize = false;
    float _laidOutFontSizeMin = 0;
    bool _layoutDirty = true;
    bool _havePropertiesChanged = true;
};

} // namespace Platform
