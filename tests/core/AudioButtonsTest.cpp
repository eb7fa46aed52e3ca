// The setting buttons and sound players, clicked through the engine's pointer routing.

#include "framework/core/CoreTypes.h"
#include "framework/core/GameAudio.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "framework/core/SettingButton.h"
#include "framework/core/SimpleSound.h"
#include "framework/core/SoundPlayer.h"
#include "platform/AudioClip.h"
#include "platform/Input.h"
#include "platform/Instantiate.h"
#include "platform/PlatformTypes.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Tarvo;
using namespace Platform;

namespace {

class AudioButtonsTest : public testing::Test {
protected:
    // SmallScreen() runs in the initializer of app and reads dir, so dir has to be declared before
    // app. The raycaster on the canvas is what lets a queued pointer event find the images placed
    // under it.
    AudioButtonsTest() : app(SmallScreen()) {
        Implementation::SessionProviderAsPreferences::Registration();
        Loop::Initialize();
        GameAudio::Initialize();
        canvas = SceneObject::CreateWith<RectTransform>("canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<GraphicRaycaster>();
    }

    // Runs before app is constructed, so it may use dir but not app. The 400x800 screen contains
    // the centres used by the tests, from (100, 400) to (300, 400) and (200, 600).
    Options SmallScreen() const {
        auto options = TestSupport::HeadlessOptions(dir.Path());
        options.screenWidth = 400;
        options.screenHeight = 800;
        return options;
    }

    // A 100x100 clickable image centred at the given screen position.
    SceneObject* MakeTarget(const char* name, Vector2 center) {
        auto* object = SceneObject::CreateWith<RectTransform>(name, canvas);
        auto& rect = RectTransform::Ensure(*object);
        // With both anchors on the (0, 0) corner, anchoredPosition is an offset from that corner
        // and sizeDelta is the plain size. A target at (100, 400) thus covers x 50 to 150 and y
        // 350 to 450, clear of its neighbour at (300, 400).
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = center;
        rect.sizeDelta = {100, 100};
        object->AddComponent<Image>();
        return object;
    }

    // Each check looks at both objects, so a button that shows both or neither is neither audible
    // nor muted and fails whichever state a test expects.
    struct Switch {
        Behaviours::SettingButton* button;
        SceneObject* on;
        SceneObject* off;
        [[nodiscard]] bool ShowsAudible() const { return on->ActiveSelf() && !off->ActiveSelf(); }
        [[nodiscard]] bool ShowsMuted() const { return !on->ActiveSelf() && off->ActiveSelf(); }
    };

    Switch MakeSwitch(const char* name, Vector2 center, AudioChannel channel) {
        auto* object = MakeTarget(name, center);
        // The object is kept inactive until the channel and both lists are set. The button shows
        // its channel on activation, so activating it earlier would work with unfinished fields.
        object->SetActive(false);
        auto* on = SceneObject::Create("on", object);
        auto* off = SceneObject::Create("off", object);
        auto* button = object->AddComponent<Behaviours::SettingButton>();
        button->channel = channel;
        button->enabledObjects = {Ref<SceneObject>(on)};
        button->disabledObjects = {Ref<SceneObject>(off)};
        object->SetActive(true);
        return {button, on, off};
    }

    void Tap(Vector2 position) {
        // Press and release are queued at one position before a single frame runs, so the whole
        // click is handled when Tap returns and the caller can check results at once.
        Input::QueuePointer({PointerEvent::Type::Down, position, 0});
        Input::QueuePointer({PointerEvent::Type::Up, position, 0});
        app.RunFrame(1.0 / 60);
    }

    GameAudio& Audio() { return Service<GameAudio>::Instance(); }

    // Declared before app so that the directory is made first and removed only after the
    // application is gone.
    TestSupport::TempDir dir;
    Application app;
    SceneObject* canvas = nullptr;
};

TEST_F(AudioButtonsTest, SettingButtonsToggleTheirChannelAndAllShowIt) {
    // Muted before any switch exists, so the sound switch cannot learn of it from a change event
    // and has to read the state when it is activated.
    Audio().SetMute(AudioChannel::Sound, true);
    Switch musicA = MakeSwitch("musicA", {100, 400}, AudioChannel::Music);
    Switch musicB = MakeSwitch("musicB", {300, 400}, AudioChannel::Music);
    Switch sound = MakeSwitch("sound", {200, 600}, AudioChannel::Sound);
    app.RunFrame(1.0 / 60);
    EXPECT_TRUE(musicA.ShowsAudible());
    EXPECT_TRUE(musicB.ShowsAudible());
    EXPECT_TRUE(sound.ShowsMuted()) << "each shows its channel when it becomes active";

    Tap({100, 400});
    EXPECT_TRUE(Audio().IsMuted(AudioChannel::Music));
    EXPECT_TRUE(musicA.ShowsMuted());
    EXPECT_TRUE(musicB.ShowsMuted()) << "every active switch of the channel follows";
    EXPECT_TRUE(sound.ShowsMuted());

    // While musicB is inactive the tap on musicA unmutes the channel. musicB keeps its old muted
    // view until activation makes it read the channel again.
    musicB.button->GetSceneObject().SetActive(false);
    Tap({100, 400});
    EXPECT_FALSE(Audio().IsMuted(AudioChannel::Music));
    EXPECT_TRUE(musicA.ShowsAudible());
    EXPECT_TRUE(musicB.ShowsMuted()) << "an inactive switch does not listen";
    musicB.button->GetSceneObject().SetActive(true);
    EXPECT_TRUE(musicB.ShowsAudible()) << "and catches up when it is shown again";

    Tap({200, 600});
    EXPECT_FALSE(Audio().IsMuted(AudioChannel::Sound));
    EXPECT_TRUE(sound.ShowsAudible());
    EXPECT_TRUE(musicA.ShowsAudible());
}

TEST_F(AudioButtonsTest, SoundPlayersPlayTheirSoundOnEveryClick) {
    auto clip = AudioClip::Load(TestSupport::FixturesDir() / "audio" / "tone.ogg");
    auto sound = std::make_shared<Implementation::SimpleSound>();
    sound->clip = clip;
    sound->volumeSuppression = 0.5f;
    MakeTarget("player", {200, 400})->AddComponent<SoundPlayer>()->sound = sound;
    // This player is left without a sound, so that a click on it takes the warning path.
    MakeTarget("silent", {200, 600})->AddComponent<SoundPlayer>();
    app.RunFrame(1.0 / 60);
    EXPECT_FALSE(Audio().IsPlaying(clip));

    Tap({200, 400});
    EXPECT_TRUE(Audio().IsPlaying(clip));
    // The second tap comes one frame after the first, while the half-second tone is still held, so
    // both plays are counted as issued.
    Tap({200, 400});
    EXPECT_EQ(Audio().IssuedCount(), 2u);

    // Captures only what the next tap logs. The issued count staying at 2 shows that the click on
    // the player without a sound started nothing.
    TestSupport::ConsoleCapture console;
    Tap({200, 600});
    EXPECT_TRUE(console.Contains(LogLevel::Warning, "SoundPlayer|Sound file not found"));
    EXPECT_EQ(Audio().IssuedCount(), 2u);
}

TEST_F(AudioButtonsTest, AnAuthoredSwitchReadsItsChannelAndObjects) {
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    // Both children are active in the template, so a muted channel gives a view that the template
    // alone could not produce.
    Audio().SetMute(AudioChannel::Music, true);
    // The strings in enabledObjects and disabledObjects refer to the children by their "id"
    // entries.
    auto document = Json::parse(R"({"type": "Template", "root": {"name": "switch", "components": [
        {"type": "SettingButton", "fields": {"channel": "Music", "enabledObjects": ["on"], "disabledObjects": ["off"]}}],
        "children": [{"name": "on", "id": "on"}, {"name": "off", "id": "off"}]}})");
    auto source = Template::FromJson(document, "switch");
    ASSERT_NE(source, nullptr);
    auto* button = Instantiate<Behaviours::SettingButton>(*source, canvas);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->channel, AudioChannel::Music);
    // The sizes are asserted, not just expected, because the lines below index element 0.
    ASSERT_EQ(button->enabledObjects.size(), 1u);
    ASSERT_EQ(button->disabledObjects.size(), 1u);
    EXPECT_FALSE(button->enabledObjects[0]->ActiveSelf()) << "the view is set on activation";
    EXPECT_TRUE(button->disabledObjects[0]->ActiveSelf());
}

} // namespace
