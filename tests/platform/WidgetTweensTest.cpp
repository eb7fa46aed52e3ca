/*
 * Runs tweens on a canvas group, an image, a slider and a sprite side by side, then checks that
 * each reaches its end value and that a slider's tween ends when the slider is destroyed. A
 * listener on the slider records the values reported along the way.
 */
#include "platform/tween/WidgetTweens.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform;

namespace {

TEST(WidgetTweensTest, FadeColourAndSliderValueReachTheirEndsAndEndWithTheirWidget) {
    Application app;
    auto* panel = SceneObject::CreateWith<RectTransform>("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = SceneObject::CreateWith<RectTransform>("image", panel)->AddComponent<Image>();
    auto* slider = SceneObject::CreateWith<RectTransform>("slider", panel)->AddComponent<Slider>();
    auto* sprite = SceneObject::Create("sprite")->AddComponent<SpriteRenderer>();
    std::vector<float> values;
    slider->EventValueChanged().Add([&](float v) { values.push_back(v); });

    DoFade(*group, 0, 0.2f);
    DoColor(*image, Color{1, 0, 0, 0.5f}, 0.2f);
    DoValue(*slider, 0.6f, 0.2f);
    DoFade(*sprite, 0.3f, 0.2f);
    // 12 frames of 1/60 s are exactly the 0.2 s that all four tweens last; a longer duration needs
    // more frames here.
    app.RunFrames(12, 1.0 / 60);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.3f);
    ASSERT_GE(values.size(), 2u) << "the slider reports the way, not only the end";
    EXPECT_FLOAT_EQ(values.back(), 0.6f);

    DoValue(*slider, 0, 1);
    // One frame gets the 1 s tween under way, so the slider is destroyed in the middle of it.
    app.RunFrame(1.0 / 60);
    Object::Destroy(&slider->GetSceneObject());
    app.RunFrames(60, 1.0 / 60);
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "ended quietly with its slider";
}

} // namespace
