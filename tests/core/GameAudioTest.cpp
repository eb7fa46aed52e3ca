/*
 * Checks the audio service from pooled players up to sound assets and stored mute switches. A play
 * takes an instance from the pool, is set up by chained calls in the same frame, sounds from a
 * later frame and goes back to the pool on completion, when its callbacks run. The tests advance
 * the clock frame by frame and compare volumes and completion times with the clip's length, delay
 * and fade. The fixture registers the session provider, then starts the loop and the audio service
 * before any test plays a sound. The restart test repeats that start-up for two applications over
 * one directory.
 */
#include "framework/core/GameAudio.h"
#include "framework/core/AudioOption.h"
#include "framework/core/CoreTypes.h"
#include "framework/core/Loop.h"
#include "framework/core/Music.h"
#include "framework/core/RandomSound.h"
#include "framework/core/Service.h"
#include "framework/core/Session.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "framework/core/SimpleSound.h"
#include "framework/core/SoundExtensions.h"
#include "platform/Assets.h"
#include "platform/AudioClip.h"
#include "platform/AudioMixerGroup.h"
#include "platform/AudioSource.h"
#include "platform/PlatformTypes.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tarvo;
using Platform::AudioClip;
using Platform::Time;

namespace {

// A frame time that sums exactly, so that fade and clip boundaries fall on frame boundaries.
constexpr double Frame = 1.0 / 64.0;

std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::Load(TestSupport::FixturesDir() / "audio" / name);
}

class GameAudioTest : public testing::Test {
protected:
    GameAudioTest() {
        Implementation::SessionProviderAsPreferences::Registration();
        Loop::Initialize();
        GameAudio::Initialize();
    }

    GameAudio& Audio() { return Service<GameAudio>::Instance(); }

    // Runs frames until the predicate holds; the seconds of unscaled time that took, or -1 after the limit.
    double RunUntil(const std::function<bool()>& done, double limit) {
        // The predicate is checked before the first frame, so a condition that already holds gives
        // 0. That is why callers treat a result of 0 or more as success and -1 as a timeout.
        const double start = Time::UnscaledTime();
        while (Time::UnscaledTime() - start <= limit) {
            if (done()) {
                return Time::UnscaledTime() - start;
            }
            app.RunFrame(Frame);
        }
        return -1;
    }

    // Runs until the instance's source has started; returns the clock value at which its clip began.
    double RunUntilSounding(AudioInstance& instance) {
        // The source's play position is subtracted from the clock, so the result is when the clip
        // began, even if the loop notices it a little later.
        auto* source = instance.Source();
        EXPECT_GE(RunUntil([&] { return source->IsPlaying(); }, 5), 0) << "the clip never started";
        return Time::UnscaledTime() - source->Time();
    }

    // The members are built in this order: the directory, the application that uses it, then the
    // clips. They are destroyed in reverse, so the clips are released while the application still
    // exists.
    TestSupport::TempDir dir;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    std::shared_ptr<AudioClip> minute = Clip("silent60.ogg");
    std::shared_ptr<AudioClip> tone = Clip("tone.ogg");
    std::shared_ptr<AudioClip> beep = Clip("beep.wav");
};

TEST_F(GameAudioTest, MakesTwentyFiveIdlePlayersUnderSounds) {
    auto* root = Platform::SceneManager::PersistentScene().FindInDescendants("[Sounds]");
    ASSERT_NE(root, nullptr) << "the holder survives scene changes";
    EXPECT_EQ(root->ChildCount(), 25u);
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        auto* child = root->Child(i);
        EXPECT_FALSE(child->ActiveSelf());
        auto* source = child->GetComponent<Platform::AudioSource>();
        ASSERT_NE(source, nullptr);
        // Players are activated for a play, so a source that played on awake could start before
        // its settings and delay apply.
        EXPECT_FALSE(source->PlayOnAwake());
    }
    GameAudio::Initialize();
    EXPECT_EQ(root->ChildCount(), 25u) << "a second start-up call keeps the service";

    // One play more than the 25 pooled players, so the last one needs a new player.
    for (int i = 0; i < 26; ++i) {
        Audio().Play(tone);
    }
    EXPECT_EQ(root->ChildCount(), 26u) << "the pool grows when every player is busy";
    EXPECT_EQ(Audio().IssuedCount(), 26u);
    // The tone lasts half a second, so the pool cannot be empty again before that time has passed.
    EXPECT_GT(RunUntil([&] { return Audio().IssuedCount() == 0; }, 2), 0.5);
}

TEST_F(GameAudioTest, SettingsChainedAfterPlayInTheSameFrameApply) {
    Audio().SetMute(AudioChannel::Music, true);
    // The settings are applied to the reference that Play returns, before a frame has run, so they
    // must take effect although the play is already issued.
    AudioInstance& music = Audio().Play(tone).SetChannel(AudioChannel::Music).SetVolume(0.3f).SetDelay(0.5f);
    AudioInstance& sound = Audio().Play(tone);
    auto* source = music.Source();
    EXPECT_TRUE(music.IsPlaying()) << "issued and waiting counts as playing";
    // Half a second of tone plus half a second of delay.
    EXPECT_FLOAT_EQ(music.Duration(), 1.0f) << "clip length plus delay";
    app.RunFrame(Frame);
    EXPECT_TRUE(sound.Source()->IsPlaying());
    EXPECT_FALSE(sound.Source()->Mute());
    EXPECT_FALSE(source->IsPlaying()) << "the delay is in force";
    const double waited = RunUntil([&] { return source->IsPlaying(); }, 2);
    // One frame of the delay has already passed when the wait is measured, hence the tolerance of
    // two frames.
    EXPECT_NEAR(waited, 0.5, 2 * Frame);
    EXPECT_TRUE(source->Mute()) << "it plays on the muted music channel";
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    EXPECT_EQ(music.Channel(), AudioChannel::Music);
}

// A 60 s clip with a 1.5 s fade: in over the first 1.5 s, out from 60 s on, complete at 61.5 s.
TEST_F(GameAudioTest, FadeRisesThenFallsAfterTheClipsLength) {
    // The value -1 stands for "not completed yet"; the callback replaces it with the clock, which
    // is never negative here.
    double completedAt = -1;
    AudioInstance& instance = Audio().Play(minute).SetVolume(0.8f).SetFade(1.5f).EventCompleted(
        [&] { completedAt = Time::UnscaledTime(); });
    auto* source = instance.Source();
    const double start = RunUntilSounding(instance);
    // One frame into the fade the volume is about 0.8 * (1/64) / 1.5 = 0.008, so a clip that
    // started at full volume would fail.
    EXPECT_LT(source->Volume(), 0.02f);

    RunUntil([&] { return Time::UnscaledTime() - start >= 0.75; }, 2);
    // 0.75 s of a 1.5 s fade is half, and half of 0.8 is 0.4.
    EXPECT_NEAR(source->Volume(), 0.4f, 0.02f) << "halfway up at half the fade";
    RunUntil([&] { return Time::UnscaledTime() - start >= 1.5 + 2 * Frame; }, 2);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f) << "up to the set volume";

    // The limit of 70 s covers the full minute of the clip. Any value below 0.8 marks the first
    // frame on which the fade-out shows.
    RunUntil([&] { return source->Volume() < 0.8f; }, 70);
    EXPECT_NEAR(Time::UnscaledTime() - start, 60.0 + Frame, 1e-6)
        << "the fade-out begins at the clip's length (and lowers the volume from the next frame on)";
    EXPECT_LT(completedAt, 0);
    RunUntil([&] { return completedAt >= 0; }, 5);
    // The clip's 60 s plus the 1.5 s fade. The tight tolerance works because frames of 1/64 s add
    // up without rounding.
    EXPECT_NEAR(completedAt - start, 61.5, 1e-6);
    EXPECT_EQ(Audio().IssuedCount(), 0u);
}

TEST_F(GameAudioTest, AReturnedInstanceForgetsItsFade) {
    // The first play gets a value for each setting that the second must not inherit: fade, delay,
    // channel, loop and mixer. It has to end by itself within 3 s even with looping on.
    AudioInstance& first = Audio().Play(tone).SetFade(0.2f).SetDelay(0.1f).SetChannel(AudioChannel::Voice);
    first.SetLoop(true).SetMixer(std::make_shared<Platform::AudioMixerGroup>("Voices"));
    ASSERT_GT(RunUntil([&] { return Audio().IssuedCount() == 0; }, 3), 0.5);

    bool done = false;
    AudioInstance& second = Audio().Play(beep).EventCompleted([&] { done = true; });
    // Comparing addresses makes sure the same instance is in use again; without that the checks
    // below would prove nothing about the reset.
    ASSERT_EQ(&first, &second) << "the lowest free player is reused";
    EXPECT_EQ(second.Channel(), AudioChannel::Sound);
    EXPECT_FALSE(second.Loop());
    EXPECT_EQ(second.Mixer(), nullptr);
    const double start = RunUntilSounding(second);
    EXPECT_FLOAT_EQ(second.Source()->Volume(), 1.0f) << "no fade-in";
    EXPECT_NEAR(Time::UnscaledTime() - start, 0.0, 2 * Frame) << "no delay";
    RunUntil([&] { return done; }, 2);
    // The beep lasts 0.25 s. A fade-out of 0.2 s left over from the first play would move the
    // completion to about 0.45 s.
    EXPECT_NEAR(Time::UnscaledTime() - start, 0.25, 2 * Frame) << "done at the clip's length";
}

TEST_F(GameAudioTest, StopWithAFadeLeavesAFadingInstanceAlone) {
    int completions = 0;
    AudioInstance& instance = Audio().Play(minute).EventCompleted([&] { ++completions; });
    RunUntilSounding(instance);
    app.RunFrames(30);
    // From here on the instance is fading out: it no longer reports itself as playing, yet the
    // service still counts its clip as held until the fade ends.
    instance.FadeAndStop(2);
    EXPECT_FALSE(instance.IsPlaying()) << "fading out no longer counts as playing";
    EXPECT_TRUE(Audio().IsPlaying(minute)) << "but the clip is still held";
    const double began = Time::UnscaledTime();
    // Stops by instance, by clip and by channel, each with a shorter fade or none. If one of them
    // took hold, completion would come before the 2 s of the first fade.
    Audio().Stop(instance, 1);
    Audio().Stop(minute, 0.5f);
    Audio().StopChannel(AudioChannel::Sound, 0);
    RunUntil([&] { return completions > 0; }, 5);
    EXPECT_NEAR(Time::UnscaledTime() - began, 2.0, 2 * Frame) << "the first fade-out goes on unchanged";
    // Extra frames would reveal a second completion caused by one of the later stops.
    app.RunFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Audio().IssuedCount(), 0u);
}

// Stops that reach an instance after its play ended must not touch the play it is reused for.
TEST_F(GameAudioTest, LateStopsLeaveTheNextPlayAlone) {
    int completions = 0;
    AudioInstance& first = Audio().Play(minute).EventCompleted([&] { ++completions; });
    RunUntilSounding(first);
    first.FadeAndStop(1);
    // Unlike the service's stops, Stop() on the instance itself cuts a running fade short. It
    // completes the play at once, without a frame in between.
    first.Stop();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Audio().IssuedCount(), 0u);
    // The instance is back in the pool now, but the caller still holds a reference to it. These
    // calls must not complete it again or leave a fade behind for its next user.
    first.Stop();
    first.FadeAndStop(0.5f);
    EXPECT_EQ(completions, 1) << "an idle instance has nothing to stop";
    EXPECT_EQ(Audio().IssuedCount(), 0u);

    AudioInstance& next = Audio().Play(minute);
    ASSERT_EQ(&next, &first);
    RunUntilSounding(next);
    // These 150 frames last longer than both earlier fades, of 1 s and 0.5 s, so a leftover stop
    // would have lowered the volume or ended the play by now.
    app.RunFrames(150);
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_TRUE(next.Source()->IsPlaying());
    EXPECT_FLOAT_EQ(next.Source()->Volume(), 1.0f) << "no fade-out left over from the earlier play";
    EXPECT_EQ(Audio().IssuedCount(), 1u);
}

TEST_F(GameAudioTest, FadeAndStopNearTheEndFadesOnlyWhatIsLeft) {
    bool done = false;
    AudioInstance& instance = Audio().Play(minute).EventCompleted([&] { done = true; });
    auto* source = instance.Source();
    const double start = RunUntilSounding(instance);
    // Leaves one second of the minute, less than the two seconds of fade asked for next.
    RunUntil([&] { return Time::UnscaledTime() - start >= 59.0; }, 61);
    instance.FadeAndStop(2);
    const double began = Time::UnscaledTime();
    app.RunFrames(30);
    // Half a second is half of the one second left, so the volume is 0.5. A fade over the full two
    // seconds would still be at 0.75.
    EXPECT_NEAR(source->Volume(), 0.5f, 0.03f) << "halfway down after half a second";
    RunUntil([&] { return done; }, 3);
    EXPECT_NEAR(Time::UnscaledTime() - began, 1.0, 2 * Frame);
}

TEST_F(GameAudioTest, StopEndsAtOnceAndStopsByClipChannelOrAll) {
    std::vector<std::string> completed;
    // Makes a completion callback that records a name. The name is captured by value because the
    // parameter is gone when the callback runs; the list is captured by reference and outlives the
    // plays.
    auto note = [&](const char* what) {
        return AudioInstance::Callback([&completed, what] { completed.emplace_back(what); });
    };
    AudioInstance& a = Audio().Play(minute).EventCompleted(note("a"));
    Audio().Play(tone).SetChannel(AudioChannel::Music).EventCompleted(note("b"));
    Audio().Play(minute).SetChannel(AudioChannel::Ambient).EventCompleted(note("c"));
    Audio().Play(beep).SetChannel(AudioChannel::Ambient).SetLoop(true).EventCompleted(note("d"));
    app.RunFrames(3);
    EXPECT_EQ(Audio().IssuedCount(), 4u);

    Audio().Stop(a, 0);
    // No frame has run since the stop, so with a fade of 0 the callback runs inside the Stop call.
    EXPECT_EQ(completed, std::vector<std::string>{"a"});
    EXPECT_FALSE(a.Source()->GetSceneObject().ActiveSelf()) << "back in the pool at once";
    Audio().Stop(tone, 0);
    EXPECT_EQ(completed, (std::vector<std::string>{"a", "b"}));
    // Reaches both ambient plays, "c" and the looping "d". They stay issued while they fade and
    // complete after about half a second.
    Audio().StopChannel(AudioChannel::Ambient, 0.5f);
    EXPECT_EQ(Audio().IssuedCount(), 2u) << "fading out";
    EXPECT_GT(RunUntil([&] { return completed.size() == 4; }, 2), 0.4);

    Audio().Play(minute);
    // This play is still waiting for its 3 s delay when StopAll is called, so plays that have not
    // begun to sound must be stopped too.
    Audio().Play(minute).SetDelay(3);
    app.RunFrames(2);
    Audio().StopAll();
    EXPECT_EQ(Audio().IssuedCount(), 0u);
    EXPECT_FALSE(Audio().IsPlaying(minute));
}

TEST_F(GameAudioTest, MutingAChannelMutesItsSoundsAndSparesTheMusic) {
    int changes = 0;
    Audio().EventChannelMutedChanged().Add([&] { ++changes; });
    AudioInstance& sound = Audio().Play(minute);
    AudioInstance& music = Audio().Play(minute).SetChannel(AudioChannel::Music);
    app.RunFrames(2);

    Audio().SetMute(AudioChannel::Sound, true);
    EXPECT_TRUE(Audio().IsMuted(AudioChannel::Sound));
    EXPECT_EQ(changes, 1);
    // No frame runs between the switch and this check, so SetMute has to reach sources that are
    // already playing by itself.
    EXPECT_TRUE(sound.Source()->Mute()) << "at once";
    EXPECT_FALSE(music.Source()->Mute());
    // Played after the channel was muted, so it has to take the mute state when it starts rather
    // than from the change.
    AudioInstance& later = Audio().Play(tone);
    const double start = RunUntilSounding(later);
    (void)start;
    EXPECT_TRUE(later.Source()->Mute()) << "new sounds of the channel start muted";
    EXPECT_TRUE(music.Source()->IsPlaying()) << "the music goes on";
    EXPECT_FALSE(music.Source()->Mute());

    Audio().SetMute(AudioChannel::Sound, false);
    EXPECT_FALSE(sound.Source()->Mute());
    EXPECT_EQ(changes, 2);
}

TEST_F(GameAudioTest, SoundsPlayTheirClipWithTheirVolumeAndMixer) {
    auto group = std::make_shared<Platform::AudioMixerGroup>("Effects");
    Implementation::SimpleSound simple;
    simple.clip = tone;
    simple.mixer = group;
    simple.volumeSuppression = 0.25f;
    AudioInstance* instance = simple.PlayWithOption();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Clip(), tone);
    EXPECT_EQ(instance->Mixer(), group);
    // The suppression is taken off full volume: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(instance->Source()->Volume(), 0.75f);
    int completions = 0;
    simple.Play([&] { ++completions; });
    EXPECT_EQ(completions, 0) << "runs when the play completes";
    RunUntil([&] { return Audio().IssuedCount() == 0; }, 2);
    EXPECT_EQ(completions, 1);

    // A fixed seed makes the 40 draws the same on each run, so the check that both clips turn up
    // cannot fail by chance.
    Platform::Random::Seed(7);
    Implementation::RandomSound random;
    random.clip = {tone, beep};
    bool sawTone = false;
    bool sawBeep = false;
    for (int i = 0; i < 40; ++i) {
        auto clip = random.GetClip();
        sawTone = sawTone || clip == tone;
        sawBeep = sawBeep || clip == beep;
    }
    EXPECT_TRUE(sawTone && sawBeep);
    // With no clips there is nothing to draw from, and the result is null.
    random.clip.clear();
    EXPECT_EQ(random.GetClip(), nullptr);
}

TEST_F(GameAudioTest, MusicPlaysItsMelodiesInOrderAndWrapsAround) {
    auto one = Clip("beep.wav");
    auto two = Clip("tone.ogg");
    auto three = Clip("silent2.ogg");
    Implementation::Music music;
    // Asking an empty list must not move the position either: the first call after the melodies
    // are set still gives the first one.
    EXPECT_EQ(music.GetClip(), nullptr) << "no melodies, no clip";
    music.melodies = {one, two, three};
    EXPECT_EQ(music.GetClip(), one);
    EXPECT_EQ(music.GetClip(), two);
    EXPECT_EQ(music.GetClip(), three);
    EXPECT_EQ(music.GetClip(), one);

    // Each melody starts the next when it completes, as the game's background music does.
    std::vector<std::shared_ptr<AudioClip>> played;
    // The four GetClip calls above ended on "one", and playing takes its clip from the same
    // sequence, so the first melody played is "two". The function captures itself by reference so
    // that the completion callback can start the following melody.
    std::function<void()> next = [&] {
        AudioInstance* instance = music.PlayWithOption();
        played.push_back(instance->Clip());
        instance->SetChannel(AudioChannel::Music).EventCompleted([&] { next(); });
    };
    next();
    RunUntil([&] { return played.size() == 4; }, 5);
    EXPECT_EQ(played, (std::vector<std::shared_ptr<AudioClip>>{two, three, one, two}));
}

TEST_F(GameAudioTest, MissingClipsAreWarningsAndCallbacksStillRun) {
    TestSupport::ConsoleCapture console;
    Implementation::SimpleSound empty;
    EXPECT_EQ(empty.PlayWithOption(), nullptr);
    bool called = false;
    empty.Play([&] { called = true; });
    EXPECT_TRUE(called) << "nothing to play: the callback runs at once";
    // One warning from PlayWithOption and one from Play. The play with a callback warns as well,
    // although it still runs the callback.
    EXPECT_EQ(console.Count("Sound|Sound file not found"), 2u);

    EXPECT_EQ(SoundExtensions::Play(nullptr), nullptr);
    SoundExtensions::Stop(nullptr);
    // One warning each for Play and Stop with a null clip.
    EXPECT_EQ(console.Count("SoundExtensions|Sound file not found"), 2u);
    EXPECT_FALSE(SoundExtensions::IsPlaying(nullptr));
    EXPECT_FALSE(Audio().IsPlaying(nullptr));
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Warning, "GameAudio|Clip is null"));
    // A missing clip is a tolerated condition, so no captured line may be an error or an
    // exception.
    for (const auto& line : console.Lines()) {
        EXPECT_EQ(line.level, Platform::LogLevel::Warning) << line.text;
    }

    // A real clip must still work after the null calls.
    ASSERT_NE(SoundExtensions::Play(beep), nullptr);
    EXPECT_TRUE(SoundExtensions::IsPlaying(beep));
    SoundExtensions::Stop(beep);
    EXPECT_FALSE(SoundExtensions::IsPlaying(beep));
}

TEST_F(GameAudioTest, AFailingCallbackIsLoggedAndTheInstanceStillReturns) {
    TestSupport::ConsoleCapture console;
    bool later = false;
    // Both callbacks belong to the same play: EventCompleted adds to the earlier ones instead of
    // replacing them. The first one throws, and the second must run all the same.
    Audio().Play(beep).EventCompleted([] { throw std::runtime_error("callback broke"); }).EventCompleted([&] {
        later = true;
    });
    // A null callback has to be accepted and must not keep the instance from going back to the
    // pool.
    Audio().Play(beep).EventCompleted(nullptr);
    RunUntil([&] { return Audio().IssuedCount() == 0; }, 2);
    EXPECT_EQ(Audio().IssuedCount(), 0u);
    EXPECT_TRUE(console.Contains(Platform::LogLevel::Exception, "callback broke"));
    EXPECT_TRUE(later);
}

TEST_F(GameAudioTest, TheGamesSoundAssetsLoad) {
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    TestSupport::ConsoleCapture console;
    auto music = Platform::Assets::Load<Implementation::Music>("Music/Default");
    ASSERT_NE(music, nullptr);
    // The size is asserted because the loop below indexes three melodies.
    ASSERT_EQ(music->melodies.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(music->melodies[i], nullptr);
        // The index starts at 0 and the asset names at 1, so element 0 is Melody1.
        EXPECT_EQ(music->melodies[i]->Path(), "Music/Default/Melody" + std::to_string(i + 1));
    }
    ASSERT_NE(music->mixer, nullptr);
    EXPECT_EQ(music->mixer->Name(), "Music");
    for (const char* name : {"victory", "defeat", "swap", "found", "miss", "fireflyLaunch", "fireflyCollect",
                             "explosion", "starCollect", "levelStart", "timerTick", "click"}) {
        auto sound = Platform::Assets::Load<Sound>(std::string("Sounds/Sfx/") + name);
        ASSERT_NE(sound, nullptr) << name;
        auto clip = sound->GetClip();
        ASSERT_NE(clip, nullptr) << name;
        // The sound asset and its clip have different paths: "Sounds/Sfx/click" refers to the clip
        // "Sounds/click".
        EXPECT_EQ(clip->Path(), std::string("Sounds/") + name);
        EXPECT_GE(sound->volumeSuppression, 0.0f);
        // A suppression of 1 would take away the whole volume, so the range stops short of it.
        EXPECT_LT(sound->volumeSuppression, 1.0f);
    }
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(console.Lines().empty()) << console.Lines().front().text;
}

// The switches are stored with the player's data at the next suspend and read back by the next run.
TEST(AudioRestartTest, MuteSwitchesSurviveARestart) {
    // Lives outside both inner scopes, so the second application finds what the first one stored.
    TestSupport::TempDir dir;
    {
        Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
        Implementation::SessionProviderAsPreferences::Registration();
        Loop::Initialize();
        GameAudio::Initialize();
        app.RunFrames(2);
        Service<GameAudio>::Instance().SetMute(AudioChannel::Music, true);
        Service<GameAudio>::Instance().SetMute(AudioChannel::Voice, true);
        // Muting and unmuting Voice shows that the last state is what gets stored, not the fact
        // that it was switched.
        Service<GameAudio>::Instance().SetMute(AudioChannel::Voice, false);
        app.NotifyPause(true);
        app.RunFrames(2);
        // The list is indexed by channel. Music is the only channel still muted, so the one true
        // entry, at index 1, is its own.
        EXPECT_EQ(Platform::Preferences::GetString("general_AudioOption"),
                  R"({"channelMuted":[false,true,false,false,false]})");
        app.Shutdown();
    }
    // State shared across the process is reset between the two runs, so the switches checked below
    // have to come from storage.
    Platform::Statics::ResetAll();
    {
        Platform::Application app(TestSupport::HeadlessOptions(dir.Path()));
        Implementation::SessionProviderAsPreferences::Registration();
        Loop::Initialize();
        GameAudio::Initialize();
        auto& audio = Service<GameAudio>::Instance();
        EXPECT_TRUE(audio.IsMuted(AudioChannel::Music));
        EXPECT_FALSE(audio.IsMuted(AudioChannel::Sound));
        EXPECT_FALSE(audio.IsMuted(AudioChannel::Voice));
        AudioInstance& music = audio.Play(Clip("tone.ogg")).SetChannel(AudioChannel::Music);
        app.RunFrames(3);
        EXPECT_TRUE(music.Source()->IsPlaying());
        // The stored switch mutes the source but doesn't hold the play back: the music runs
        // silently and can be heard as soon as the channel is unmuted.
        EXPECT_TRUE(music.Source()->Mute()) << "the music starts muted in the new run";
    }
}

TEST(AudioOptionTest, StartsWithFiveSwitchesAndGrowsOnDemand) {
    AudioOption option;
    EXPECT_EQ(option.channelMuted, std::vector<bool>(5, false));
    // Cuts the list below the channels asked for next. Reading Ambient, at index 3, grows it to 4
    // entries, and changing Custom, at index 4, grows it to 5. The new entries start as not muted.
    option.channelMuted.resize(2);
    EXPECT_FALSE(option.IsMuted(AudioChannel::Ambient));
    EXPECT_EQ(option.channelMuted.size(), 4u);
    option.ChangeMute(AudioChannel::Custom, true);
    EXPECT_EQ(option.channelMuted, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(option.IsMuted(AudioChannel::Custom));
}

} // namespace
