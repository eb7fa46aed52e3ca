/*
 * Tests sound from clip files up to the mixed output. A source keeps its own time from its clip's
 * length and the unscaled clock, whichever back end is in use, and the device adds real channels
 * when the mixer is open. SDL picks its driver from environment variables, so each test that opens
 * the mixer sets them first: the dummy driver for channels and volumes, the disk driver where the
 * samples themselves are inspected. Frames are stepped by hand with fixed lengths, which makes the
 * expected play positions exact sums.
 */
#include "platform/Assets.h"
#include "platform/AudioClip.h"
#include "platform/AudioDevice.h"
#include "platform/AudioMixerGroup.h"
#include "platform/AudioSource.h"
#include "platform/MixerLibrary.h"
#include "platform/PlatformTypes.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "support/TestApp.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Platform;

namespace {

std::filesystem::path Fixture(const char* name) {
    return TestSupport::FixturesDir() / "audio" / name;
}

// Sets an environment variable for the test's duration (SDL reads its drivers from the environment).
class ScopedEnv {
public:
    // The old value is copied at once, because the pointer from getenv may no longer be valid
    // after setenv.
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
            _had = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, since SDL could treat an empty one
        // differently from a missing one.
        if (_had) {
            setenv(_name, _old.c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    // A copy would restore the old value a second time, possibly in the middle of another test's
    // setting.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* _name;
    std::string _old;
    // Tells a variable that was set to an empty text from one that was not set.
    bool _had = false;
};

class AudioTest : public testing::Test {
protected:
    // Each call creates a scene object of its own. The returned reference is not owned by the test
    // and is good as long as that object lives.
    AudioSource& MakeSource(const char* file) {
        auto* source = SceneObject::Create("source")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Load(Fixture(file)));
        return *source;
    }

    TestSupport::TempDir dir;
    Application app{TestSupport::HeadlessOptions(dir.Path())};
};

TEST_F(AudioTest, ClipsKnowTheirExactLength) {
    struct Case {
        const char* file;
        std::int64_t samples;
        int rate;
        AudioClip::Format format;
    };
    // The lengths follow from samples divided by rate: 2000 / 8000 = 0.25 s, 4000 / 8000 = 0.5 s
    // and 480000 / 8000 = 60 s.
    for (const Case& c : {Case{"beep.wav", 2000, 8000, AudioClip::Format::Wav},
                          Case{"tone.ogg", 4000, 8000, AudioClip::Format::OggVorbis},
                          Case{"silent60.ogg", 480000, 8000, AudioClip::Format::OggVorbis}}) {
        auto clip = AudioClip::Load(Fixture(c.file));
        EXPECT_EQ(clip->Samples(), c.samples) << c.file;
        EXPECT_EQ(clip->Frequency(), c.rate) << c.file;
        EXPECT_EQ(clip->GetFormat(), c.format) << c.file;
        EXPECT_DOUBLE_EQ(clip->LengthExact(), static_cast<double>(c.samples) / c.rate) << c.file;
        EXPECT_EQ(clip->Name(), std::filesystem::path(c.file).stem().string());
    }
}

TEST_F(AudioTest, BadFilesAreReportedByName) {
    for (const char* file : {"broken.ogg", "missing.ogg"}) {
        // Caught by hand instead of with EXPECT_THROW, because the message must name the file.
        try {
            (void)AudioClip::Load(Fixture(file));
            ADD_FAILURE() << file << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    // An Ogg header with a broken stream behind it.
    std::vector<std::uint8_t> bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0};
    // The first four bytes pass for Ogg, so the failure has to come from reading the stream and
    // not from recognising the format.
    EXPECT_THROW((void)AudioClip::FromBytes("cut.ogg", bytes), std::runtime_error);
}

TEST_F(AudioTest, TheAssetStoreLoadsClipsAndGroups) {
    RegisterTypes();
    auto swap = Assets::Load<AudioClip>("Sounds/swap");
    ASSERT_NE(swap, nullptr);
    EXPECT_GT(swap->Length(), 0.05f);
    EXPECT_EQ(swap->Path(), "Sounds/swap");
    EXPECT_EQ(Assets::Load<AudioClip>("Sounds/swap"), swap) << "a path gives the same clip every time";
    auto melody = Assets::Load<AudioClip>("Music/Default/Melody1");
    ASSERT_NE(melody, nullptr);
    EXPECT_EQ(melody->Frequency(), 44100);
    EXPECT_GT(melody->Length(), 30.0f);
    auto group = Assets::Load<AudioMixerGroup>("Sounds/Mixers/Music");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), "Music");
    EXPECT_FLOAT_EQ(group->Volume(), 0.8f);

    // From here on the fixtures folder is the assets folder, so the paths below start with audio/.
    app.MutableOptions().assetsDir = TestSupport::FixturesDir().string();
    TestSupport::ConsoleCapture console;
    // AudioClip::Load throws on a bad file; through the asset store the same fault becomes an
    // error line and null.
    EXPECT_EQ(Assets::Load<AudioClip>("audio/broken"), nullptr);
    EXPECT_TRUE(console.Contains(LogLevel::Error, "Asset 'audio/broken'")) << "the error names the asset";
    EXPECT_TRUE(console.Contains(LogLevel::Error, "neither an Ogg Vorbis nor a WAV file"));
    EXPECT_NE(Assets::Load<AudioClip>("audio/beep"), nullptr) << "WAV files too";
}

TEST_F(AudioTest, HeadlessRunsAreSilentUnlessTheMixerIsAskedFor) {
    EXPECT_EQ(AudioDevice::Backend(), AudioBackend::Silent);
    auto& source = MakeSource("tone.ogg");
    source.Play();
    // Playing is a matter of timing, so it is true even though no channel exists.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(AudioDevice::ChannelCount(), 0) << "nothing was opened";
    // Drops the back end chosen above; the next call to Backend then decides anew and sees the
    // changed option.
    AudioDevice::Forget();

    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    app.MutableOptions().extra["audio"] = "mixer";
    EXPECT_EQ(AudioDevice::Backend(), AudioBackend::Mixer);
    // The source began under the silent back end, so it is played again to get a sounding channel.
    source.Play();
    EXPECT_TRUE(AudioDevice::IsSounding(source.Output()));
}

// A clip from a file keeps none of its bytes: it reads the file again whenever the mixer needs its PCM,
// including after the mixer was opened again in another format.
TEST_F(AudioTest, ClipsFromFilesDecodeFromTheFileWhenTheMixerNeedsThem) {
    // The files are copied because one of them is deleted later in the test.
    for (const char* name : {"tone.ogg", "silent60.ogg", "beep.wav"}) {
        std::filesystem::copy_file(Fixture(name), dir.Path() / name);
    }
    auto melody = AudioClip::Load(dir.Path() / "silent60.ogg");
    EXPECT_EQ(melody->Chunk(), nullptr) << "silent: nothing to decode";
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(AudioDevice::UseMixer());
    auto effect = AudioClip::Load(dir.Path() / "tone.ogg");
    // This clip was loaded while there was no mixer, and it is decoded now that one is open.
    EXPECT_NE(melody->Chunk(), nullptr);
    // Going silent and back reopens the mixer, which makes PCM decoded for the earlier one
    // unusable.
    AudioDevice::UseSilent();
    ASSERT_TRUE(AudioDevice::UseMixer());
    EXPECT_NE(effect->Chunk(), nullptr) << "decoded again for the reopened mixer";
    EXPECT_NE(AudioClip::Load(dir.Path() / "beep.wav")->Chunk(), nullptr);

    // Loading succeeds while the file is there; the file vanishes before the first request for its
    // PCM.
    auto gone = AudioClip::Load(dir.Path() / "silent60.ogg");
    std::filesystem::remove(dir.Path() / "silent60.ogg");
    TestSupport::ConsoleCapture console;
    EXPECT_EQ(gone->Chunk(), nullptr);
    // The second request fails as well but must not add another line.
    EXPECT_EQ(gone->Chunk(), nullptr);
    EXPECT_EQ(console.Lines().size(), 1u) << "reported once";
    EXPECT_TRUE(console.Contains(LogLevel::Error, "silent60.ogg"));
}

// The silent back end keeps the same time as the mixer: a clip plays for its length of unscaled time.
TEST_F(AudioTest, SourcePlaysForItsClipsLengthOnTheUnscaledClock) {
    auto& source = MakeSource("tone.ogg");
    EXPECT_FLOAT_EQ(source.Length(), 0.5f);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // Time runs at a quarter of its speed, but 15 frames of 0.02 s still move the source by 0.3 s
    // and not by 0.075 s.
    Time::SetTimeScale(0.25f);
    app.RunFrames(15, 0.02);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3, 1e-4);
    // Ten more frames reach 0.5 s, the clip's full length, and the position goes back to 0.
    app.RunFrames(10, 0.02);
    EXPECT_FALSE(source.IsPlaying()) << "ended at 0.5 s although only 0.125 s of scaled time passed";
    EXPECT_EQ(source.Time(), 0.0f);

    source.SetLoop(true);
    source.Play();
    // 35 frames make 0.7 s; less one full pass of 0.5 s, that leaves 0.2 s.
    app.RunFrames(35, 0.02);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.2, 1e-4) << "a looping clip wraps around";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

// Both a new clip and deactivation stop the source. Activation starts it again just when play on
// awake is set, so the flag is changed while the object is inactive and takes effect at the next
// activation.
TEST_F(AudioTest, ChangingTheClipOrDeactivatingStopsTheSource) {
    auto& source = MakeSource("silent2.ogg");
    source.Play();
    source.SetClip(AudioClip::Load(Fixture("tone.ogg")));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.GetSceneObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetPlayOnAwake(false);
    source.GetSceneObject().SetActive(true);
    EXPECT_FALSE(source.IsPlaying()) << "play on activation is off";
    source.GetSceneObject().SetActive(false);
    source.SetPlayOnAwake(true);
    source.GetSceneObject().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, NoDeviceMeansOneWarningAndSilentPlay) {
    TestSupport::ConsoleCapture console;
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(AudioDevice::UseMixer());
    EXPECT_EQ(AudioDevice::Backend(), AudioBackend::Silent);
    ASSERT_EQ(console.Lines().size(), 1u);
    EXPECT_EQ(console.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(console.Contains("Audio|No audio device can be opened"));
    auto& source = MakeSource("tone.ogg");
    source.Play();
    app.RunFrames(10, 0.02);
    EXPECT_TRUE(source.IsPlaying());
    app.RunFrames(20, 0.02);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(console.Lines().size(), 1u);
}

bool MixerLibraryLoaded() {
    // With RTLD_NOLOAD, dlopen gives a handle only if the library is already in the process, so
    // asking does not load it. A handle that is returned counts as a use, which dlclose gives
    // back.
    void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// A driver that starts but whose device cannot open (the disk driver's file in a folder that is not there):
// the game goes on silently and the mixer's library, with all it brings along, is not loaded; it is once a
// device opens.
TEST_F(AudioTest, TheMixerLibraryIsLoadedOnlyOnceADeviceOpens) {
    // Earlier tests in the same process may have loaded the library, and then its absence can no
    // longer be observed.
    if (MixerLibrary::IsLoaded()) {
        GTEST_SKIP() << "an earlier test in this process loaded the mixer";
    }
    EXPECT_FALSE(MixerLibraryLoaded()) << "the game is linked with the mixer";
    TestSupport::ConsoleCapture console;
    {
        // The inner block limits both variables to the attempt that must fail, so the dummy driver
        // below starts from the original environment.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", (dir.Path() / "no-such-folder" / "out.raw").string());
        EXPECT_FALSE(AudioDevice::UseMixer());
    }
    EXPECT_TRUE(console.Contains("Audio|No audio device can be opened"));
    EXPECT_EQ(AudioDevice::Backend(), AudioBackend::Silent);
    EXPECT_FALSE(MixerLibraryLoaded());
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(AudioDevice::UseMixer());
    EXPECT_TRUE(MixerLibrary::IsLoaded());
    EXPECT_TRUE(MixerLibraryLoaded());
}

// The mixer on SDL's dummy driver: every source gets a channel of its own, beyond the first 64.
TEST_F(AudioTest, MixerGivesEverySourceItsOwnChannel) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(AudioDevice::UseMixer());
    EXPECT_GE(AudioDevice::ChannelCount(), AudioDevice::MinimumChannels);
    // The sources share one clip, so channels have to belong to sources and not to clips.
    auto clip = AudioClip::Load(Fixture("silent2.ogg"));
    std::vector<AudioSource*> sources;
    // Seventy is enough to go past the first 64 channels, and looping keeps a source from ending
    // while the others are started.
    for (int i = 0; i < 70; ++i) {
        auto* source = SceneObject::Create("s")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
        sources.push_back(source);
    }
    EXPECT_GE(AudioDevice::ChannelCount(), 70);
    for (auto* source : sources) {
        EXPECT_TRUE(source->IsPlaying());
    }
    // Stopping one source must leave its neighbour playing, which would fail if two of them shared
    // a channel.
    sources[3]->Stop();
    EXPECT_FALSE(sources[3]->IsPlaying());
    EXPECT_TRUE(sources[4]->IsPlaying());
    AudioDevice::UseSilent();
    EXPECT_EQ(AudioDevice::Backend(), AudioBackend::Silent);
    EXPECT_TRUE(sources[4]->IsPlaying()) << "the timing does not depend on the back end";
}

// SDL's disk driver writes the mixed output to a file: a played clip must reach it.
TEST_F(AudioTest, MixerOutputIsNotSilent) {
    const auto output = dir.Path() / "out.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    // Both variables must be set before the mixer is opened, since that is when the driver is
    // chosen and its file created.
    ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
    ASSERT_TRUE(AudioDevice::UseMixer());
    EXPECT_EQ(AudioDevice::DriverName(), "disk");
    auto& source = MakeSource("beep.wav");
    source.Play();
    // The driver's thread mixes in real time: wait until it has mixed the whole beep (on a busy machine
    // that may take longer than the beep).
    for (int waited = 0; AudioDevice::IsSounding(source.Output()) && waited < 5000; waited += 10) {
        SDL_Delay(10);
    }
    EXPECT_FALSE(AudioDevice::IsSounding(source.Output()));
    // The mixer is left before the file is read, so that the driver is not still writing to it.
    AudioDevice::UseSilent();

    std::ifstream in(output, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(raw.size(), 4096u);
    std::size_t loud = 0;
    // The output is read as 16-bit samples, two bytes at a time; the bound i + 1 leaves out an odd
    // last byte. Copying with memcpy avoids reading a char buffer through a pointer to another
    // type.
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, raw.data() + i, 2);
        // The threshold is about 3% of full scale, so faint noise does not count as the beep.
        if (sample > 1000 || sample < -1000) {
            ++loud;
        }
    }
    EXPECT_GT(loud, 1000u) << "the beep is in the written samples";
}

// The gain is the source's volume times the group's, or 0 when muted: 1 x 0.5 = 0.5, then 0.5 x
// 0.5 = 0.25, then 0.5 x 1 = 0.5. The tolerance of 0.01 leaves room for SDL_mixer's volume steps
// of 1/128, about 0.008.
TEST_F(AudioTest, MuteVolumeAndGroupSetTheMixersVolume) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(AudioDevice::UseMixer());
    auto group = std::make_shared<AudioMixerGroup>("Music", 0.5f);
    auto& source = MakeSource("silent2.ogg");
    source.SetOutputAudioMixerGroup(group);
    source.SetMute(true);
    source.Play();
    // A muted source still holds its channel, which is why unmuting can be heard at once without a
    // new start.
    ASSERT_TRUE(AudioDevice::IsSounding(source.Output()));
    EXPECT_EQ(AudioDevice::Gain(source.Output()), 0.0f);
    source.SetMute(false);
    EXPECT_NEAR(AudioDevice::Gain(source.Output()), 0.5f, 0.01f);
    source.SetVolume(0.5f);
    EXPECT_NEAR(AudioDevice::Gain(source.Output()), 0.25f, 0.01f);
    group->SetVolume(1.0f);
    // Changes made on the source are checked at once, while a change of the group is given a frame
    // to reach the channel.
    app.RunFrame(0.02);
    EXPECT_NEAR(AudioDevice::Gain(source.Output()), 0.5f, 0.01f) << "the group's volume is followed";
    app.RunFrames(10, 0.02);
    EXPECT_TRUE(source.IsPlaying()) << "muting never changes the timing";
    source.Stop();
    EXPECT_FALSE(AudioDevice::IsSounding(source.Output()));
}

} // namespace
