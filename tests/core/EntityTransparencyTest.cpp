/*
 * Checks a component that scales the alpha of the sprite renderers and images in an object's tree
 * by one common factor. The fixture builds the tree first and each test then adds the component,
 * which takes the starting alphas at that point. Setting the factor multiplies those starting
 * values, so returning to 1 restores the original look. The last test drives the same factor
 * through a tween and stops it by its target.
 */
#include "framework/core/EntityTransparency.h"
#include "framework/core/TweenExtensions.h"

#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace Platform;
using Tarvo::Entities::TweenExtensions;
using Tarvo::Entities::Transparency::EntityTransparency;

namespace {

class EntityTransparencyTest : public testing::Test {
protected:
    // A tile-like tree: a renderer at alpha 1 on the root, one at 0.8 on an inactive child, an image below.
    EntityTransparencyTest() {
        root = SceneObject::Create("tile");
        face = root->AddComponent<SpriteRenderer>();
        auto* cover = SceneObject::Create("cover", root);
        back = cover->AddComponent<SpriteRenderer>();
        // The uneven colour and the alpha below 1 let a test tell a scaled alpha from an
        // overwritten one, and notice a change to the other channels.
        back->SetColor(Color{0.2f, 0.4f, 0.6f, 0.8f});
        cover->SetActive(false);
        auto* label = SceneObject::CreateWith<RectTransform>("label", root);
        image = label->AddComponent<Image>();
        image->SetColor(Color{1, 0, 0, 0.5f});
    }

    Application app;
    SceneObject* root = nullptr;
    SpriteRenderer* face = nullptr;
    SpriteRenderer* back = nullptr;
    Image* image = nullptr;
};

TEST_F(EntityTransparencyTest, FadesEveryRendererAndGraphicFromItsOwnStartingAlpha) {
    // Added only now, when the tree is complete, because renderers that join later are not faded.
    auto* transparency = root->AddComponent<EntityTransparency>();
    transparency->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(face->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(back->Alpha(), 0.4f) << "inactive renderers are faded too";
    EXPECT_FLOAT_EQ(image->Alpha(), 0.25f);
    EXPECT_EQ(back->GetColor().WithAlpha(1), (Color{0.2f, 0.4f, 0.6f, 1})) << "the colour stays";
    // Back at 1 the child has 0.8 again. Scaling its current alpha instead of the starting one
    // would have left it at 0.4.
    transparency->SetAlpha(1);
    EXPECT_FLOAT_EQ(face->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(back->Alpha(), 0.8f);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.5f);
    transparency->SetAlpha(2);
    EXPECT_FLOAT_EQ(back->Alpha(), 1.6f) << "not clamped";
    EXPECT_FLOAT_EQ(transparency->Alpha(), 2.0f);
}

TEST_F(EntityTransparencyTest, RenderersAddedLaterAreLeftAloneAndDestroyedOnesSkipped) {
    auto* transparency = root->AddComponent<EntityTransparency>();
    auto* late = SceneObject::Create("late", root)->AddComponent<SpriteRenderer>();
    // The frame after Destroy lets the removal take effect, so SetAlpha then meets a renderer that
    // is gone.
    Object::Destroy(&back->GetSceneObject());
    app.RunFrame(1.0 / 60);
    transparency->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(late->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(face->Alpha(), 0.25f);
}

TEST_F(EntityTransparencyTest, TweenFadeMovesAlphaAndIsFoundByItsTarget) {
    auto* transparency = root->AddComponent<EntityTransparency>();
    // Half a second is 30 frames of 1/60 s. After 15 of them out-quad gives 1 - (1 - 0.5)^2 =
    // 0.75, so alpha has gone from 1 to 0.25.
    Tween fade = TweenExtensions::TweenFade(*transparency, 0, 0.5f);
    app.RunFrames(15, 1.0 / 60);
    EXPECT_NEAR(transparency->Alpha(), 0.25f, 1e-4f)
        << "the default out-quad ease: half the time, 3/4 of the way";
    EXPECT_NEAR(back->Alpha(), 0.8f * 0.25f, 1e-4f);
    EXPECT_EQ(Tweens::CountByTarget(transparency), 1);
    EXPECT_EQ(Tweens::CountByTarget(root), 1) << "the object stands for its components";
    app.RunFrames(15, 1.0 / 60);
    EXPECT_FLOAT_EQ(transparency->Alpha(), 0.0f);
    EXPECT_FALSE(fade.IsActive());

    TweenExtensions::TweenFade(*transparency, 1, 0.5f);
    // Five of 30 frames leave the fade part of the way up when it is killed.
    app.RunFrames(5, 1.0 / 60);
    Tweens::KillByTarget(transparency);
    float stopped = transparency->Alpha();
    // Thirty more frames would have finished the fade, so an unchanged alpha shows that the tween
    // no longer runs.
    app.RunFrames(30, 1.0 / 60);
    EXPECT_FLOAT_EQ(transparency->Alpha(), stopped);
}

} // namespace
