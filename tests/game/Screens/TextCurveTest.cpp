/*
 * Checks how TextCurve moves the vertices of a laid-out text along a curve. The fixture lays a
 * label out flat, copies its vertices, attaches the component and compares the repainted mesh with
 * the copy. The expected lift is the curve's value times S, where S is curveScale x character
 * count / targetCharacterCount in whole numbers. Later tests drive frames through the Application
 * to see when a repaint happens, and the last one builds the component from JSON instead.
 */
#include "game/Screens/TextCurve.h"

#include "game/Screens/ScreenTypes.h"
#include "platform/Instantiate.h"
#include "platform/JsonReader.h"
#include "platform/PlatformTypes.h"
#include "platform/Template.h"

#include "platform/Application.h"
#include "platform/Font.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Platform;
using Tarvo::TextExt::TextCurve;

namespace {

class TextCurveTest : public testing::Test {
protected:
    // A one-line label, laid out flat.
    Text& Label(const std::string& content) {
        // The label is far wider than the test strings and wrapping is off, so everything stays on
        // one line. The forced update builds the mesh at once, without running a frame.
        auto* object = SceneObject::CreateWith<RectTransform>("label");
        RectTransform::Ensure(*object).SetSizeDelta(Vector2(4000, 200));
        auto* text = object->AddComponent<Text>();
        text->SetFont(font);
        text->SetFontSize(40);
        text->SetWordWrapping(false);
        text->SetText(content);
        text->ForceMeshUpdate();
        return *text;
    }
    // Returns a copy, so vertices taken before a repaint can still be compared with those taken
    // after it.
    static std::vector<Vector3> Vertices(Text& text) { return text.GetTextInfo().meshInfo[0].vertices; }
    static TextCurve& Bend(Text& text, int scale, int target, const AnimationCurve* curve = nullptr) {
        auto* object = &text.GetSceneObject();
        // The object is inactive while the component is added and its fields are set, so the
        // repaint on activation already sees the test's scale, target and curve.
        object->SetActive(false);
        auto* bend = object->AddComponent<TextCurve>();
        bend->curveScale = scale;
        bend->targetCharacterCount = target;
        if (curve != nullptr) {
            bend->VertexCurve = *curve;
        }
        object->SetActive(true); // repaints on activation
        return *bend;
    }

    // Declared before the font, so the application is constructed first and outlives the fixture's
    // reference to the font.
    Application app;
    std::shared_ptr<Font> font = Font::LoadFile(TestSupport::AssetsDir() / "Fonts" / "NotoSans-Regular.ttf");
};

// A flat curve lifts every character by exactly S and keeps it level, which shows S itself.
TEST_F(TextCurveTest, TheLiftGrowsWithTheTextLengthOverTheTargetCount) {
    const AnimationCurve flat{{0, 1}, {1, 1}};
    struct Case {
        int scale;
        int target;
        float lift;
    };
    // Ten characters at scale 3 give 30 to divide: 30 / 5 = 6, 30 / 20 = 1 with the half cut off,
    // and 30 / 40 = 0, no lift. A target of 0 is raised to 1, giving 30. The space counts towards
    // the length although it has no quad.
    for (Case c : {Case{3, 5, 6}, Case{3, 0, 30}, Case{3, 20, 1}, Case{3, 40, 0}}) {
        SCOPED_TRACE("target " + std::to_string(c.target));
        Text& text = Label("ABCD EFGHI"); // ten characters, one of them a space
        const std::vector<Vector3> before = Vertices(text);
        ASSERT_EQ(before.size(), 9u * 4) << "the space has no quad";
        TextCurve& bend = Bend(text, c.scale, c.target, &flat);
        const std::vector<Vector3> after = Vertices(text);
        ASSERT_EQ(after.size(), before.size());
        // The slope is read over a ten-thousandth of the width, so rounding tilts a flat curve by a hair.
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 0.02f) << i;
            EXPECT_NEAR(after[i].y, before[i].y + c.lift, 0.02f) << i;
        }
        EXPECT_EQ(bend.targetCharacterCount, c.target <= 0 ? 1 : c.target);
        Object::Destroy(&text.GetSceneObject());
    }
}

TEST_F(TextCurveTest, TheDefaultWaveLiftsTheQuarterAndLeavesTheMiddleOnItsBaseline) {
    // 41 equal glyphs: number 20 sits exactly at half the width and number 10 a quarter of a glyph right of
    // the quarter (half a percent of the width), where the wave is within a thousandth of its top.
    Text& text = Label(std::string(41, 'H'));
    const std::vector<Vector3> before = Vertices(text);
    Bend(text, 6, 41); // S = 6
    const std::vector<Vector3> after = Vertices(text);
    const Rect bounds = text.TextBounds();
    // Four vertices per character. The index works directly because this text has no spaces, which
    // would shift the later quads.
    auto quad = [](const std::vector<Vector3>& v, int character) { return &v[character * 4]; };

    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(quad(after, 20)[k].y, quad(before, 20)[k].y, 0.01f) << "the middle stays on its baseline";
        EXPECT_NEAR(quad(after, 20)[k].x, quad(before, 20)[k].x, 0.01f);
    }
    // Corners 0 and 2 are diagonal, so their mean is the glyph's centre: 10.5 / 41 = 0.256 of the
    // width.
    const float centre = (quad(before, 10)[0].x + quad(before, 10)[2].x) / 2;
    ASSERT_NEAR((centre - bounds.XMin()) / bounds.width, 0.25f, 0.01f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(quad(after, 10)[k].y - quad(before, 10)[k].y, 12, 0.1f) << "lifted by 2 x S, level";
    }
    // The first glyphs sit on the rising flank and the last on the falling one: tilted opposite ways.
    EXPECT_GT(quad(after, 4)[3].y, quad(after, 4)[0].y + 0.5f);
    // Corners 0 and 3 are the bottom left and bottom right, so a lower right corner means a
    // falling slope.
    EXPECT_LT(quad(after, 36)[3].y, quad(after, 36)[0].y - 0.5f);
}

TEST_F(TextCurveTest, AnEmptyTextIsLeftAloneAndANewTextOrScaleRepaints) {
    const AnimationCurve flat{{0, 1}, {1, 1}};
    Text& text = Label("");
    TextCurve& bend = Bend(text, 2, 1, &flat);
    EXPECT_TRUE(Vertices(text).empty());
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(Vertices(text).empty());

    text.SetText("HI");
    // The flat height of the new text, read after a forced layout and before the next frame bends
    // it.
    const float flatY = [&] {
        text.ForceMeshUpdate();
        return Vertices(text)[0].y;
    }();
    // Marks the text as changed by hand, so the next frame repaints it.
    text.SetHavePropertiesChanged(true);
    app.RunFrame(1.0 / 60);
    EXPECT_NEAR(Vertices(text)[0].y, flatY + 4, 0.02f) << "S = 2 x 2 / 1";

    // Only the scale changes here. The lift is 5 x 2 / 1 = 10 from the flat height, not 10 on top
    // of the earlier 4.
    bend.curveScale = 5;
    app.RunFrame(1.0 / 60);
    EXPECT_NEAR(Vertices(text)[0].y, flatY + 10, 0.02f);
    app.RunFrame(1.0 / 60);
    EXPECT_NEAR(Vertices(text)[0].y, flatY + 10, 0.02f)
        << "no repaint without a change: the lift is not added twice";
}

TEST(TextCurveType, AuthoredContentAttachesItWithItsFields) {
    Application app;
    // The types are registered before the template is read and instantiated, since the JSON names
    // its components by type.
    Platform::RegisterTypes();
    Sources::RegisterScreenTypes();
    TestSupport::ConsoleCapture console;
    std::string error;
    auto json = ParseJson(R"({"type": "Template", "root": {"name": "Title", "components": [
        {"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Victory!"}},
        {"type": "TextCurve", "fields": {"curveScale": 3, "targetCharacterCount": 8, "VertexCurve":
            {"keys": [{"time": 0, "value": 0, "outTangent": 4}, {"time": 0.5, "value": 1},
                      {"time": 1, "value": 0, "inTangent": -4}]}}}]}})",
                          error);
    ASSERT_TRUE(json) << error;
    auto source = Template::FromJson(*json, "Asset 'Title'");
    ASSERT_NE(source, nullptr);
    SceneObject* title = Instantiate(*source);
    ASSERT_NE(title, nullptr);
    auto* bend = title->GetComponent<TextCurve>();
    ASSERT_NE(bend, nullptr) << "a registered component type";
    EXPECT_EQ(bend->curveScale, 3);
    EXPECT_EQ(bend->targetCharacterCount, 8);
    ASSERT_EQ(bend->VertexCurve.Keys().size(), 3u);
    // Halfway between the first two keys: 0.5 from the rise to 1, plus 0.125 x 0.5 x 4 = 0.25 from
    // the first key's tangent. The default wave would give about 2 here.
    EXPECT_FLOAT_EQ(bend->VertexCurve.Evaluate(0.25f), 0.75f) << "the authored arch, not the default wave";
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(console.Lines().empty()) << console.Lines().front().text;
}

} // namespace
