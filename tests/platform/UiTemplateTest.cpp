// UI widgets authored in a template: the registered types, their fields, references between them and assets
// by path come out of the JSON as written, and the widgets work once instantiated.

#include "platform/Instantiate.h"
#include "platform/PlatformTypes.h"
#include "platform/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// References use the "id" values: "face" names a component, while "fill" names an object whose
// RectTransform is wanted, and it is declared after the slider that refers to it. Enums are
// written by name, and colours as a hex string or as an array. The label does not take part in
// raycasts, so it does not cover the button beneath it.
constexpr const char* Document = R"({
  "type": "Template",
  "root": {
    "name": "Screen",
    "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "fields": {"sortingOrder": 3}},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [200, 400],
                                          "matchWidthOrHeight": 1}},
      {"type": "GraphicRaycaster"}
    ],
    "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 50], "sizeDelta": [80, 40]}},
        {"type": "Image", "id": "face", "fields": {"sprite": "Sprites/UI/Button_Green", "type": "Sliced"}},
        {"type": "Button", "fields": {"targetGraphic": "face", "colors": {"pressedColor": "#808080"}}}
      ], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "Играть", "font": "Fonts/NotoSans-Bold", "fontSize": 20,
                                      "alignment": "Center", "raycastTarget": false}}
        ]}
      ]},
      {"name": "Score", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -50], "sizeDelta": [160, 20]}},
        {"type": "Slider", "fields": {"fillRect": "fill", "value": 0.25, "interactable": false}}
      ], "children": [
        {"name": "Fill", "id": "fill", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.5, "color": [1, 0.5, 0, 1]}}
        ]}
      ]}
    ]
  }
})";

TEST(UiTemplate, WidgetsComeOutOfTheTemplateAsAuthoredAndWork) {
    // Declared before the application so that the directory is removed after the application has
    // shut down.
    TestSupport::TempDir dir;
    auto options = TestSupport::HeadlessOptions(dir.Path());
    options.screenWidth = 400;
    options.screenHeight = 800;
    Application app(options);
    // The template names its components as strings, so the types have to be registered before it
    // is read.
    RegisterTypes();
    TestSupport::ConsoleCapture console;

    std::string error;
    auto json = ParseJson(Document, error);
    ASSERT_TRUE(json) << error;
    auto source = Template::FromJson(*json, "test template");
    ASSERT_TRUE(source);
    SceneObject* screen = Instantiate(*source);
    ASSERT_NE(screen, nullptr);
    // Any output since the capture began counts as a failure, so a field or asset that merely logs
    // a complaint is caught too.
    for (const auto& line : console.Lines()) {
        ADD_FAILURE() << "unexpected console line: " << line.text;
    }

    auto* canvas = screen->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 3);
    // matchWidthOrHeight 1 scales by height alone: 800 / 400 = 2. The 400 x 800 screen is
    // therefore 200 x 400 canvas units, centred on the origin. No frame has run yet, so the scale
    // must be ready straight after Instantiate.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    // The root canvas covers the screen in canvas units.
    EXPECT_EQ(RectTransform::Ensure(*screen).GetRect(), (Rect{-100, -200, 200, 400}));

    SceneObject* play = screen->Find("Play");
    auto* button = play->GetComponent<Button>();
    auto* face = play->GetComponent<Image>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TargetGraphic(), face);
    EXPECT_EQ(button->colors.pressedColor, Color::Rgb(0x808080));
    ASSERT_TRUE(face->sprite);
    EXPECT_EQ(face->sprite->Border(), Vector4(56, 68, 56, 56)) << "the sprite's sidecar is read";
    EXPECT_EQ(face->type, ImageType::Sliced);

    auto* label = screen->Find("Play/Label")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->font);
    // The label has six Cyrillic letters, which take 12 bytes in UTF-8.
    EXPECT_EQ(label->GetTextInfo().characterCount, 6) << "code points, not bytes";

    auto* slider = screen->Find("Score")->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    auto& fill = RectTransform::Ensure(*screen->Find("Score/Fill"));
    EXPECT_EQ(slider->fillRect.Get(), &fill);
    // The slider drives the fill's anchors: the authored maximum of (1, 1) becomes (0.25, 1) for
    // the value 0.25.
    app.RunFrame(1.0 / 60);
    EXPECT_EQ(fill.AnchorMax(), Vector2(0.25f, 1)) << "the fill spans the value";
    // The slider is not interactable, but that does not stop code from setting its value. The fill
    // follows at once, without another frame.
    slider->SetValue(2);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "clamped to the range";
    EXPECT_EQ(fill.AnchorMax(), Vector2(1, 1));

    int clicks = 0;
    button->EventClick().Add(Event<>::Handler(&clicks, [&clicks] { ++clicks; }));
    // The button's centre: screen centre + (0, 50) canvas units * 2.
    EventSystem::Click({200, 500});
    EXPECT_EQ(clicks, 1);
    // 50 canvas units below the centre is 400 - 50 * 2 = 300. The slider is 40 pixels high, from
    // 280 to 320, and the button starts at 460, so the click cannot reach the button.
    EventSystem::Click({200, 300}); // the slider: hit, but it is no button
    EXPECT_EQ(clicks, 1);

    // Writing the live tree and building it again gives the same widgets.
    auto copy = Template::FromJson(Template::Write(*screen), "written");
    ASSERT_TRUE(copy);
    SceneObject* again = Instantiate(*copy);
    auto* slider2 = again->Find("Score")->GetComponent<Slider>();
    // Write stores the current state, so the copy holds the 1.0 set above and not the authored
    // 0.25.
    EXPECT_FLOAT_EQ(slider2->Value(), 1.0f);
    // References must lead to the copy's own objects; one that still pointed into the first tree
    // would fail here and in the button check below.
    EXPECT_EQ(slider2->fillRect.Get(), &RectTransform::Ensure(*again->Find("Score/Fill")));
    EXPECT_EQ(again->Find("Play")->GetComponent<Button>()->TargetGraphic(),
              again->Find("Play")->GetComponent<Image>());
    EXPECT_EQ(again->Find("Play/Label")->GetComponent<Text>()->GetText(), "Играть");
}

} // namespace
