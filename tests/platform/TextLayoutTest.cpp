// Text labels lay out one quad per visible character that code can read and move.

#include "platform/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Gives each test an application with a 600x400 screen, a canvas and a loaded font.
class TextLayout : public testing::Test {
protected:
    TextLayout() : app(Screen()) {
        canvas = SceneObject::CreateWith<RectTransform>("canvas");
        canvas->AddComponent<Canvas>();
        font = Font::LoadFile(TestSupport::AssetsDir() / "Fonts" / "NotoSans-Regular.ttf");
    }

    // Static, because it is called to construct the first member, before the rest of the fixture
    // exists.
    static Options Screen() {
        auto options = TestSupport::HeadlessOptions({});
        options.screenWidth = 600;
        options.screenHeight = 400;
        return options;
    }

    // Makes a label of the given size under the canvas. Its font size of 40 is the one that the
    // line distance and the automatic sizes are compared with further down.
    Text* MakeText(std::string_view text, Vector2 size, TextAlignment alignment = TextAlignment::TopLeft) {
        auto* object = SceneObject::CreateWith<RectTransform>("text", canvas);
        RectTransform::Ensure(*object).sizeDelta = size;
        auto* label = object->AddComponent<Text>();
        label->font = font;
        label->fontSize = 40;
        label->alignment = alignment;
        label->SetText(text);
        return label;
    }

    // Declared first, so the application is there before the canvas is created and outlives the
    // font held below.
    Application app;
    SceneObject* canvas = nullptr;
    std::shared_ptr<Font> font;
};

TEST_F(TextLayout, OneQuadPerVisibleCharacterInCornerOrder) {
    Text* text = MakeText("Ab c", {400, 100});
    const TextInfo& info = text->GetTextInfo();
    ASSERT_EQ(info.characterCount, 4);
    const bool visible[] = {true, true, false, true};
    const auto& vertices = info.meshInfo[0].vertices;
    // Three visible characters with four corners each; the space is counted as a character but has
    // no quad.
    EXPECT_EQ(vertices.size(), 12u);
    // Lower than any real position, so the first character passes the comparison.
    float previousRight = -1e9f;
    for (int i = 0; i < 4; ++i) {
        const auto& c = info.characterInfo[i];
        EXPECT_EQ(c.isVisible, visible[i]) << i;
        EXPECT_EQ(c.materialReferenceIndex, 0);
        EXPECT_FLOAT_EQ(c.baseLine, info.characterInfo[0].baseLine);
        if (!c.isVisible) {
            continue;
        }
        // vertexIndex is the place of the character's first corner in the shared list, and the
        // other three follow it.
        const Vector3* q = &vertices[static_cast<std::size_t>(c.vertexIndex)];
        // bottom-left, top-left, top-right, bottom-right
        EXPECT_EQ(q[0].x, q[1].x);
        EXPECT_EQ(q[2].x, q[3].x);
        EXPECT_EQ(q[1].y, q[2].y);
        EXPECT_EQ(q[0].y, q[3].y);
        EXPECT_LT(q[0].x, q[2].x);
        // The quad reaches below the baseline even for letters without a descender, and above it
        // for all of them.
        EXPECT_LT(q[0].y, c.baseLine);
        EXPECT_GT(q[1].y, c.baseLine);
        EXPECT_GT(q[2].x, previousRight) << "left to right";
        previousRight = q[2].x;
    }
    const Rect rect = RectTransform::Ensure(text->GetSceneObject()).GetRect();
    const Rect bounds = text->TextBounds();
    EXPECT_NEAR(bounds.XMin(), rect.XMin(), 4);
    EXPECT_LE(bounds.YMax(), rect.YMax() + 0.01f);
}

TEST_F(TextLayout, AlignmentPlacesTheLinesInTheRectangle) {
    struct Case {
        TextAlignment alignment;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {{TextAlignment::TopLeft, 0, 0},     {TextAlignment::Center, 1, 1},
                          {TextAlignment::BottomRight, 2, 2}, {TextAlignment::Top, 1, 0},
                          {TextAlignment::Left, 0, 1},        {TextAlignment::Bottom, 1, 2}};
    for (const Case& c : cases) {
        Text* text = MakeText("Memory", {500, 300}, c.alignment);
        const Rect rect = RectTransform::Ensure(text->GetSceneObject()).GetRect();
        const Rect b = text->TextBounds();
        // Measures the gap to the edge or centre that the alignment asks for, so one check against
        // 0 serves all three columns. The centre is compared with 0 directly, as the middle of the
        // rectangle.
        const float x = c.column == 0   ? b.XMin() - rect.XMin()
                        : c.column == 1 ? b.Center().x
                                        : rect.XMax() - b.XMax();
        EXPECT_NEAR(x, 0, 5) << static_cast<int>(c.alignment);
        if (c.row == 0) {
            // The vertical tolerances are wider than the horizontal one, since the height of a
            // line is more than the glyphs of one word fill.
            EXPECT_NEAR(rect.YMax() - b.YMax(), 0, 20) << static_cast<int>(c.alignment);
        } else if (c.row == 1) {
            EXPECT_NEAR(b.Center().y, 0, 12) << static_cast<int>(c.alignment);
        } else {
            EXPECT_NEAR(b.YMin() - rect.YMin(), 0, 20) << static_cast<int>(c.alignment);
        }
    }
}

TEST_F(TextLayout, WrapsAtSpacesAndBreaksLines) {
    Text* text = MakeText("one two three four five", {200, 300});
    const TextInfo& info = text->GetTextInfo();
    EXPECT_GE(info.lineCount, 3);
    const Rect rect = RectTransform::Ensure(text->GetSceneObject()).GetRect();
    // The line of the word being read, or -1 after a space, when the next character sets it anew.
    int wordLine = info.characterInfo[0].lineNumber;
    for (int i = 0; i < info.characterCount; ++i) {
        const auto& c = info.characterInfo[i];
        if (c.character == U' ') {
            wordLine = -1;
            continue;
        }
        if (wordLine < 0) {
            wordLine = c.lineNumber;
        }
        EXPECT_EQ(c.lineNumber, wordLine) << "a word stays on one line, at " << i;
        EXPECT_LE(c.topRight.x, rect.XMax() + 1) << i;
    }
    text->SetWordWrapping(false);
    // The same text in the same rectangle, now allowed to run past the right edge.
    EXPECT_EQ(text->GetTextInfo().lineCount, 1);

    text->SetText("a\nb");
    const TextInfo& lines = text->GetTextInfo();
    // The line break counts as a character of its own, at index 1, but is not visible.
    ASSERT_EQ(lines.characterCount, 3);
    EXPECT_EQ(lines.lineCount, 2);
    EXPECT_FALSE(lines.characterInfo[1].isVisible);
    // y grows upwards, so the first line has the higher baseline; the lines are further apart than
    // the font size.
    EXPECT_GT(lines.characterInfo[0].baseLine - lines.characterInfo[2].baseLine, 40);
}

TEST_F(TextLayout, Utf8CodePointsAndMalformedBytes) {
    Text* greek = MakeText("Ζεύγη", {400, 100});
    // Ten bytes of UTF-8, two for each letter, but five characters.
    EXPECT_EQ(greek->GetTextInfo().characterCount, 5);
    EXPECT_EQ(greek->GetTextInfo().characterInfo[2].character, U'ύ');
    Text* cyrillic = MakeText("Пары", {400, 100});
    EXPECT_EQ(cyrillic->GetTextInfo().meshInfo[0].vertices.size(), 16u);
    // The literal is split because "\xffb" would take the b as another hex digit. The byte ff can
    // never occur in UTF-8, and e2 82 starts a three-byte character that the text cuts off. Each
    // fault gives one replacement, two bytes or not: a, replacement, b, replacement.
    Text* broken = MakeText("a\xff"
                            "b\xe2\x82",
                            {400, 100});
    const TextInfo& info = broken->GetTextInfo();
    ASSERT_EQ(info.characterCount, 4);
    EXPECT_EQ(info.characterInfo[1].character, U'\xFFFD');
    EXPECT_TRUE(info.characterInfo[1].isVisible) << "drawn as a replacement";
    EXPECT_EQ(info.characterInfo[3].character, U'\xFFFD');
}

TEST_F(TextLayout, EmptyTextHasNoQuads) {
    Text* text = MakeText("", {400, 100});
    EXPECT_EQ(text->GetTextInfo().characterCount, 0);
    // The first mesh exists even without text, so code may read it without asking first.
    EXPECT_TRUE(text->GetTextInfo().meshInfo[0].vertices.empty());
    EXPECT_EQ(text->TextBounds(), Rect{});
}

TEST_F(TextLayout, MovedVerticesStayUntilAnInputChanges) {
    Text* text = MakeText("Hi", {400, 100});
    // Brings the layout up to date and clears the mark of a change, so the checks below start from
    // a known state.
    text->ForceMeshUpdate();
    EXPECT_FALSE(text->HavePropertiesChanged());
    // A reference to the label's own vertices: moving them here moves the label's quads.
    auto& vertices = text->GetTextInfo().meshInfo[0].vertices;
    const float flatY = vertices[0].y;
    for (auto& v : vertices) {
        v.y += 30;
    }
    text->UpdateVertexData();
    app.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(text->GetTextInfo().meshInfo[0].vertices[0].y, flatY + 30)
        << "no rebuild without a change";

    text->SetText("Hi"); // the same text
    EXPECT_FALSE(text->HavePropertiesChanged());
    text->SetText("Ho");
    EXPECT_TRUE(text->HavePropertiesChanged());
    // Asking for the info after a change rebuilds the layout, which throws away the moved
    // positions.
    EXPECT_FLOAT_EQ(text->GetTextInfo().meshInfo[0].vertices[0].y, flatY) << "rebuilt flat";

    // A change made to the field directly, or of the rectangle, is noticed too.
    text->ForceMeshUpdate();
    RectTransform::Ensure(text->GetSceneObject()).SetSizeDelta({400, 200});
    (void)text->GetTextInfo();
    // Asking for the info noticed the new size but does not clear the mark; ForceMeshUpdate did so
    // above.
    EXPECT_TRUE(text->HavePropertiesChanged());
}

TEST_F(TextLayout, MovedQuadsAreDrawnWhereTheyWereMoved) {
    Text* text = MakeText("IIII", {400, 100}, TextAlignment::Center);
    text->color = Color::White();
    auto& vertices = text->GetTextInfo().meshInfo[0].vertices;
    for (auto& v : vertices) {
        v.y += 120;
    }
    // Finds the highest red value within 60 pixels either side of x in one row, so it need not hit
    // a glyph exactly. Surfaces store the top row first, hence the flip: in a picture 400 high,
    // 320 from the bottom is row 79.
    auto brightness = [](SDL_Surface* s, int x, int yFromBottom) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - yFromBottom) * s->pitch;
        int best = 0;
        for (int dx = -60; dx <= 60; ++dx) {
            best = std::max(best, static_cast<int>(row[4 * (x + dx)]));
        }
        return best;
    };
    SurfacePtr picture = Screenshot::Render();
    ASSERT_TRUE(picture);
    // (300, 200) is the middle of the 600x400 screen, where the centred text would be without the
    // move; 200 + 120 = 320 is where it must be now.
    EXPECT_LT(brightness(picture.get(), 300, 200), 30) << "nothing left at the flat place";
    EXPECT_GT(brightness(picture.get(), 300, 320), 200) << "the glyphs are drawn 120 units higher";
}

} // namespace

namespace {

// A text that does not fit its rectangle: in a line, wrapped into a short box, and with a floor.
struct AutoSizeCase {
    const char* what;
    const char* text;
    Vector2 size;
    bool wrap;
    // The floor: the smallest font size the label may shrink to.
    float minimum;
    // Whether the text is inside its rectangle in the end; false where the floor stops the
    // shrinking too early.
    bool fits;
};

class TextAutoSize : public TextLayout, public testing::WithParamInterface<AutoSizeCase> {};

TEST_P(TextAutoSize, ATooLongTextShrinksIntoItsRectangleDownToTheFloor) {
    const AutoSizeCase& c = GetParam();
    Text* text = MakeText(c.text, c.size, TextAlignment::Center);
    text->SetWordWrapping(c.wrap);
    const Rect rect = RectTransform::Ensure(text->GetSceneObject()).GetRect();
    // Half a unit of slack on each side allows for rounding in the layout.
    auto inside = [&rect](const Rect& bounds) {
        return bounds.XMin() >= rect.XMin() - 0.5f && bounds.XMax() <= rect.XMax() + 0.5f &&
               bounds.YMin() >= rect.YMin() - 0.5f && bounds.YMax() <= rect.YMax() + 0.5f;
    };
    // At size 40 the text must be too large, or the shrinking below would have nothing to show.
    EXPECT_FALSE(inside(text->TextBounds())) << "it runs out of its rectangle as it is";

    // Both fields are set directly, without a setter, and the next question about the size must
    // take them into account.
    text->autoSize = true;
    text->fontSizeMin = c.minimum;
    EXPECT_GE(text->EffectiveFontSize(), c.minimum);
    EXPECT_LT(text->EffectiveFontSize(), 40.0f);
    EXPECT_EQ(inside(text->TextBounds()), c.fits);

    // A text that fits keeps its size.
    text->SetText("Ok");
    // The size is worked out from the font size of 40 again, not from the shrunken one.
    EXPECT_FLOAT_EQ(text->EffectiveFontSize(), 40.0f);
}

// The name of each case comes from its first field, so these must be unique and made of letters
// and digits, as test names are. The first and last case share a text: with 300 units and a floor
// of 10 it fits, with 120 units and a floor of 30 it cannot.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextAutoSize,
    testing::Values(
        AutoSizeCase{"OneLine", "Einstellungen und Datenschutz", {300, 60}, false, 10, true},
        AutoSizeCase{"Wrapped", "Sieh ein Video für mehr Züge und spiel weiter", {260, 110}, true, 10, true},
        AutoSizeCase{"AtTheFloor", "Einstellungen und Datenschutz", {120, 60}, false, 30, false}),
    [](const testing::TestParamInfo<AutoSizeCase>& info) { return std::string(info.param.what); });

} // namespace
