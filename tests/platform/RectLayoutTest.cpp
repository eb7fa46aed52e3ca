// UI rectangles laid out in their parent's rectangle, canvases over the screen and the canvas scaler.

#include "platform/Camera.h"
#include "platform/RenderSystem.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/FitGrid.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScaleToFit.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace {

class RectLayout : public testing::Test {
protected:
    // The application comes first, since the parent object is created in its scene. The parent's
    // size does not depend on the screen.
    RectLayout() : app(Screen()) {
        parent = SceneObject::CreateWith<RectTransform>("parent");
        auto& rect = RectTransform::Ensure(*parent);
        rect.sizeDelta = {400, 200}; // pivot in the middle: the rectangle spans (-200, -100) to (200, 100)
    }
    // Static so that it can be called before the application member exists. The tall screen
    // differs in shape from the reference resolutions used below, so matching by width and by
    // height give different results.
    static Options Screen() {
        auto options = TestSupport::HeadlessOptions({});
        options.screenWidth = 1080;
        options.screenHeight = 2340;
        return options;
    }
    // Adds another child on each call. The reference belongs to the new scene object and is good
    // until that object is destroyed.
    RectTransform& Child() {
        return RectTransform::Ensure(*SceneObject::CreateWith<RectTransform>("child", parent));
    }

    Application app;
    // Not freed here; the object belongs to the scene.
    SceneObject* parent = nullptr;
};

TEST_F(RectLayout, AnchorsOffsetsAndPivotPlaceTheRectangle) {
    // Size is the anchors' span of the parent plus sizeDelta; the rectangle starts at minus pivot
    // times size. The stretched case has 400 - 40 = 360 by 200 - 40 = 160, so it starts at (-180,
    // -80).
    struct Case {
        Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        Rect rect;        // relative to the child's pivot
        Vector2 position; // the pivot in the parent's space
    };
    // The pivot lands at the anchor point plus anchoredPosition. For the top-left case that is
    // (-200, 100) + (10, -10) = (-190, 90). In the last, a quarter of 200 gives a height of 50,
    // with the pivot on the parent's lower edge at -100.
    const Case cases[] = {
        // Centred, fixed size.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {-50, -25, 100, 50}, {0, 0}},
        // Anchored to the top-left corner, pivot at its own top-left.
        {{0, 1}, {0, 1}, {10, -10}, {100, 50}, {0, 1}, {0, -50, 100, 50}, {-190, 90}},
        // Stretched over the parent with a 20-unit margin.
        {{0, 0}, {1, 1}, {0, 0}, {-40, -40}, {0.5f, 0.5f}, {-180, -80, 360, 160}, {0, 0}},
        // Stretched across the bottom quarter.
        {{0, 0}, {1, 0.25f}, {0, 0}, {0, 0}, {0.5f, 0}, {-200, 0, 400, 50}, {0, -100}},
    };
    for (const Case& c : cases) {
        RectTransform& child = Child();
        child.anchorMin = c.anchorMin;
        child.anchorMax = c.anchorMax;
        child.anchoredPosition = c.anchoredPosition;
        child.sizeDelta = c.sizeDelta;
        child.pivot = c.pivot;
        // The fields above were written directly, so the layout has to be asked for before the
        // results are read.
        child.UpdateLayout();
        EXPECT_EQ(child.GetRect(), c.rect);
        EXPECT_EQ(Vector2(child.localPosition), c.position);
    }
}

TEST_F(RectLayout, OffsetsEditTheEdges) {
    RectTransform& child = Child();
    child.Stretch();
    // Offsets are measured from the anchors, here the parent's corners: positive minimums and
    // negative maximums pull the edges inwards. The width is 400 - 10 - 30 = 360 and the height
    // 200 - 20 - 40 = 140.
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    EXPECT_EQ(child.GetRect().Size(), Vector2(400 - 40, 200 - 60));
    // Setting one pair of edges must leave the other where it was.
    EXPECT_EQ(child.OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(child.OffsetMax(), Vector2(-30, -40));
    // The anchors still span 400 units, so a width of 100 needs a horizontal sizeDelta of -300.
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child.GetRect().width, 100);
}

TEST_F(RectLayout, LocalPositionMovedByCodeBecomesTheAnchoredPosition) {
    RectTransform& child = Child();
    child.anchorMin = child.anchorMax = {1, 1}; // the parent's top-right corner
    child.UpdateLayout();
    EXPECT_EQ(Vector2(child.localPosition), Vector2(200, 100));
    child.localPosition = {150, 80, 0}; // a tween moves it
    // The layout must take over the moved position instead of putting the child back at its
    // corner.
    RenderSystem::LayoutUI();
    child.UpdateLayout();
    // (150, 80) less the corner at (200, 100).
    EXPECT_EQ(child.AnchoredPosition(), Vector2(-50, -20));
    // The parent grows: the child keeps its place relative to the corner.
    RectTransform::Ensure(*parent).SetSizeDelta({600, 400});
    // The corner is now at (300, 200), and adding (-50, -20) gives (250, 180). This holds straight
    // after the setter, with no further layout call.
    EXPECT_EQ(Vector2(child.localPosition), Vector2(250, 180));
}

TEST_F(RectLayout, OverlayRootCanvasCoversTheScreenInCanvasUnits) {
    auto* canvasObject = SceneObject::CreateWith<RectTransform>("canvas");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1024, 2048};
    // A weight of 1 follows the height alone: 2340 / 2048 is about 1.143, and the canvas becomes
    // 1080 / 1.143, about 945 units wide.
    scaler->matchWidthOrHeight = 1;
    auto& corner = RectTransform::Ensure(*SceneObject::CreateWith<RectTransform>("corner", canvasObject));
    corner.anchorMin = corner.anchorMax = {1, 1};
    // With no size, the object's position is exactly the anchored corner.
    corner.sizeDelta = {0, 0};
    RenderSystem::LayoutUI();
    const float scale = 2340.0f / 2048.0f;
    EXPECT_FLOAT_EQ(canvasObject->GetComponent<Canvas>()->ScaleFactor(), scale);
    EXPECT_NEAR(RectTransform::Ensure(*canvasObject).GetRect().width, 1080 / scale, 1e-3);
    // Overlay canvases work in screen pixels: the top-right corner is the screen's.
    const Vector3 p = corner.GetTransform().Position();
    // The corner is about 945 canvas units across, so reaching 1080 shows that the canvas's scale
    // is applied to its children's positions.
    EXPECT_NEAR(p.x, 1080, 1e-2);
    EXPECT_NEAR(p.y, 2340, 1e-2);
}

TEST_F(RectLayout, CameraCanvasPutsItsObjectsInTheWorld) {
    auto* camera = SceneObject::Create("camera")->AddComponent<Camera>();
    camera->orthographicSize = 5.12f;
    // Away from the origin, so a canvas that ignored the camera's position would fail the checks.
    camera->GetTransform().localPosition = {1, 2, -10};
    auto* canvasObject = SceneObject::CreateWith<RectTransform>("canvas");
    canvasObject->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    auto& top = RectTransform::Ensure(*SceneObject::CreateWith<RectTransform>("top", canvasObject));
    top.anchorMin = top.anchorMax = {0.5f, 1};
    RenderSystem::LayoutUI();
    const Vector3 p = top.GetTransform().Position();
    // Anchored to the middle of the top edge, the object shares the camera's x, and its y is the
    // camera's 2 plus half the visible height, 5.12.
    EXPECT_NEAR(p.x, 1, 1e-3);
    EXPECT_NEAR(p.y, 2 + 5.12f, 1e-3) << "the top edge of the screen in world units";
    // Projecting the point back must give the screen's upper edge, so layout and camera agree on
    // the same mapping.
    const Vector3 screen = camera->WorldToScreenPoint(p);
    EXPECT_NEAR(screen.y, 2340, 1e-2);
}

TEST(CanvasScalerFactor, MatchesWidthHeightOrBoth) {
    struct Case {
        ScaleMode mode;
        ScreenMatchMode match;
        float weight;
        float expected;
    };
    // About 1.055 by width and 1.143 by height. A weight of one half takes their geometric mean,
    // about 1.098; Expand takes the smaller and Shrink the larger.
    const float wide = 1080.0f / 1024.0f;
    const float tall = 2340.0f / 2048.0f;
    const Case cases[] = {
        {ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1.5f},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, wide},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, tall},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(wide * tall)},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, std::min(wide, tall)},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, std::max(wide, tall)},
    };
    for (const Case& c : cases) {
        // Works without an application or a canvas, since the screen size is passed in as an
        // argument.
        CanvasScaler scaler;
        scaler.uiScaleMode = c.mode;
        // Set in every case but expected back only with the constant pixel size. Any other mode
        // that let it in would miss its value.
        scaler.scaleFactor = 1.5f;
        scaler.referenceResolution = {1024, 2048};
        scaler.screenMatchMode = c.match;
        scaler.matchWidthOrHeight = c.weight;
        EXPECT_NEAR(scaler.ScaleFactorFor(1080, 2340), c.expected, 1e-5);
    }
}

} // namespace

namespace {

// Six cards of 400 x 510, 40 apart, in the menu's area of a wide phone, a tablet and a small phone; ten level
// cells of 290 x 350.
struct FitCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* what;
    int count;
    Vector2 cell;
    Vector2 area;
    // The expected grid; the test works out the space it needs from these.
    int columns;
    int rows;
};

class FitGridFit : public testing::TestWithParam<FitCase> {};

TEST_P(FitGridFit, TheLargestCellsWinAndFewerRowsOnATie) {
    const FitCase& c = GetParam();
    FitGrid grid;
    grid.cellSize = c.cell;
    grid.spacing = {40, 40};
    const FitGrid::Fit fit = grid.FitFor(c.count, c.area);
    EXPECT_EQ(fit.columns, c.columns);
    EXPECT_EQ(fit.rows, c.rows);
    // There is one gap fewer than there are columns: three cards take 3 * 400 + 2 * 40 = 1280.
    const float width = static_cast<float>(c.columns) * c.cell.x + static_cast<float>(c.columns - 1) * 40;
    const float height = static_cast<float>(c.rows) * c.cell.y + static_cast<float>(c.rows - 1) * 40;
    // The small allowance covers float rounding where a side fits exactly.
    EXPECT_LE(width * fit.scale, c.area.x + 0.01f);
    EXPECT_LE(height * fit.scale, c.area.y + 0.01f);
    EXPECT_LE(fit.scale, 1.0f);
}

// On the tablet, six cards as 3 by 2 need 1280 x 1060 and scale to 740 / 1060, about 0.70, while
// one row of 2600 would give only 0.54. The two cells fit unscaled both side by side and stacked,
// since 2 * 350 + 40 is exactly 740, so the tie goes to the single row.
INSTANTIATE_TEST_SUITE_P(Cases, FitGridFit,
                         testing::Values(FitCase{"CardsOnAWidePhone", 6, {400, 510}, {2292, 740}, 6, 1},
                                         FitCase{"CardsOnATablet", 6, {400, 510}, {1392, 740}, 3, 2},
                                         FitCase{"LevelsOnAWidePhone", 10, {290, 350}, {2292, 740}, 5, 2},
                                         FitCase{"LevelsOnATablet", 10, {290, 350}, {1392, 740}, 5, 2},
                                         FitCase{"TwoCellsAtTheCap", 2, {290, 350}, {2292, 740}, 2, 1}),
                         [](const testing::TestParamInfo<FitCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(RectLayout, AFitGridPlacesItsActiveChildrenInCentredRowsInsideItsRectangle) {
    auto* grid = parent->AddComponent<FitGrid>();
    grid->cellSize = {100, 100};
    grid->spacing = {20, 20};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i) {
        cells.push_back(&Child());
    }
    // An inactive child takes no cell: the grid must be laid out for five.
    cells[5]->GetSceneObject().SetActive(false);
    RectTransform::Ensure(*parent).sizeDelta = {200, 230}; // five cells: two columns, three rows
    RectTransform::Ensure(*parent).UpdateLayout();
    // Three rows need 3 * 100 + 2 * 20 = 340 units in a height of 230, about 0.68. The two columns
    // need 220 of 200, about 0.91, so the height decides.
    const float scale = 230.0f / 340.0f;
    EXPECT_FLOAT_EQ(cells[0]->LocalScale().x, scale);
    // Neighbouring centres are 120 units apart before scaling, so two columns sit at -60 and 60
    // and three rows at 120, 0 and -120.
    EXPECT_FLOAT_EQ(cells[0]->AnchoredPosition().x, -60 * scale);
    EXPECT_FLOAT_EQ(cells[0]->AnchoredPosition().y, 120 * scale);
    EXPECT_FLOAT_EQ(cells[1]->AnchoredPosition().x, 60 * scale);
    EXPECT_FLOAT_EQ(cells[4]->AnchoredPosition().x, 0) << "the last row's single cell in the middle";
    EXPECT_FLOAT_EQ(cells[4]->AnchoredPosition().y, -120 * scale);

    // A wider rectangle: one row of five, the grid follows at the next layout.
    RectTransform::Ensure(*parent).sizeDelta = {700, 230};
    RectTransform::Ensure(*parent).UpdateLayout();
    EXPECT_FLOAT_EQ(cells[4]->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(cells[0]->LocalScale().x, 1.0f);
}

} // namespace

// Content laid out at one size keeps whole in a parent of another: scaled down alike both ways, centred in
// what the padding leaves, never scaled up.
TEST_F(RectLayout, ScaleToFitShrinksContentIntoItsParentLessThePadding) {
    struct Case {
        Vector2 parentSize;
        // Going by the cases, the first two components keep space free at the left and the bottom,
        // and the fourth at the top.
        Vector4 padding;
        float scale;
        Vector2 position; // the content's centre in the parent's space
    };
    // In the fourth case 150 - 50 leaves a height of 100 for content of 200, hence one half,
    // centred 25 below the middle. In the last, 400 x 200 is left, an exact fit whose centre lies
    // at (50, 50).
    const Case cases[] = {
        {{400, 200}, {0, 0, 0, 0}, 1, {0, 0}},       // fits as it is
        {{800, 400}, {0, 0, 0, 0}, 1, {0, 0}},       // room to spare: not grown
        {{200, 200}, {0, 0, 0, 0}, 0.5f, {0, 0}},    // too narrow
        {{400, 150}, {0, 0, 0, 50}, 0.5f, {0, -25}}, // too low once the top is kept free
        {{500, 300}, {100, 100, 0, 0}, 1, {50, 50}}, // moved into what the padding leaves
    };
    for (const Case& c : cases) {
        RectTransform::Ensure(*parent).sizeDelta = c.parentSize;
        RectTransform& content = Child();
        content.sizeDelta = {400, 200};
        auto* fit = content.GetSceneObject().AddComponent<ScaleToFit>();
        fit->padding = c.padding;
        // The parent's rectangle has to be up to date before Fit measures it, and a second layout
        // afterwards puts the outcome in place.
        RectTransform::Ensure(*parent).UpdateLayout();
        fit->Fit();
        RectTransform::Ensure(*parent).UpdateLayout();
        EXPECT_FLOAT_EQ(content.LocalScale().x, c.scale) << c.parentSize.x << "x" << c.parentSize.y;
        EXPECT_FLOAT_EQ(content.LocalScale().y, c.scale);
        EXPECT_EQ(Vector2(content.LocalPosition()), c.position);
        // The content is removed, with a frame to let that take effect, so the next case starts
        // with an empty parent.
        Object::Destroy(&content.GetSceneObject());
        app.RunFrame(1.0 / 60);
    }
}
