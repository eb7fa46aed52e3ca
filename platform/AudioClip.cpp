/*
 * Builds clips from Ogg Vorbis or WAV bytes and decodes them into mixer chunks. FromBytes picks
 * the reader by the leading bytes; the reader works out frames, rate and channels and constructs
 * the clip. Load wraps this for files, then drops the bytes and keeps the path, from which Chunk
 * reads them again. Chunk keeps its PCM for one opening of the mixer, told apart by
 * AudioDevice::Generation. The readers throw through Fail, while Chunk logs a failure and returns
 * null.
 */
#include "platform/AudioClip.h"

#include "platform/Assets.h"
#include "platform/AudioDevice.h"
#include "platform/Console.h"
#include "platform/MixerLibrary.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Platform {

namespace {

// Inclusive limit: 441000 frames at 44100 per second are exactly 10 seconds and still decoded at
// load.
constexpr double EagerDecodeSeconds = 10.0;

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
    throw std::runtime_error("Audio clip \"" + name + "\": " + why);
}

// Lets vorbisfile read from a vector it does not own. position stays between 0 and the size, on
// which the subtraction in ReadMemory relies.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position = 0;
};

// Copies whole items only, as fread does: with size 4, count 10 and 30 bytes left it copies 7
// items, 28 bytes, and returns 7. At the end it returns 0.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
    auto& reader = *static_cast<MemoryReader*>(source);
    const std::size_t left = reader.bytes->size() - reader.position;
    const std::size_t wanted = size == 0 ? 0 : std::min(count, left / size);
    std::memcpy(out, reader.bytes->data() + reader.position, wanted * size);
    reader.position += wanted * size;
    return wanted;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& reader = *static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.bytes->size());
    ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(reader.position)
                       : whence == SEEK_END ? size
                                            : 0;
    const ogg_int64_t target = base + offset;
    // The end itself is a valid target, since seeking there is how a stream's length is found; a
    // refused seek leaves position unchanged.
    if (target < 0 || target > size) {
        return -1;
    }
    reader.position = static_cast<std::size_t>(target);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

std::shared_ptr<AudioClip> ReadOgg(std::string name, std::vector<std::uint8_t> bytes) {
    MemoryReader reader{&bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        Fail(name, "not an Ogg Vorbis stream");
    }
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    const int rate = info != nullptr ? static_cast<int>(info->rate) : 0;
    const int channels = info != nullptr ? info->channels : 0;
    // Must come after the values are copied out of info, which belongs to file, and before bytes,
    // which the reader points at, is moved into the clip.
    ov_clear(&file);
    if (frames < 0 || rate <= 0 || channels <= 0) {
        Fail(name, "the Ogg Vorbis stream has no readable length");
    }
    return std::make_shared<AudioClip>(std::move(name), AudioClip::Format::OggVorbis, std::move(bytes),
                                       frames, rate, channels);
}

// The samples SDL loads serve only to give their format and byte length; the clip keeps the
// encoded bytes. For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so 176400 bytes are 44100
// frames.
std::shared_ptr<AudioClip> ReadWav(std::string name, std::vector<std::uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length) == nullptr) {
        Fail(name, std::string("not a readable WAV file (") + SDL_GetError() + ")");
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
    if (frameBytes <= 0 || wavFormat.freq <= 0) {
        Fail(name, "the WAV file has no sample format");
    }
    return std::make_shared<AudioClip>(std::move(name), AudioClip::Format::Wav, std::move(bytes),
                                       static_cast<std::int64_t>(length / static_cast<Uint32>(frameBytes)),
                                       wavFormat.freq, wavFormat.channels);
}

// Opening at the end makes tellg the file size. An empty file gives an empty vector, which
// FromBytes then refuses; a short read throws.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        Fail(file.string(), "the file cannot be opened");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Fail(file.string(), "the file cannot be read");
    }
    return bytes;
}

} // namespace

// Load throws on failure; Assets::Load catches that, logs it and gives null. If a path has both
// files, .ogg is found first.
void AudioClip::RegisterLoader() {
    Assets::RegisterLoader<AudioClip>(
        {".ogg", ".wav"}, [](const AssetFile& file) -> std::shared_ptr<Asset> { return Load(file.file); });
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    auto clip = FromBytes(file.string(), ReadFile(file));
    clip->SetName(file.stem().string());
    // Set only after FromBytes, which may already have decoded a chunk from _bytes; from here on
    // Chunk reads the file.
    clip->_file = file;
    clip->_bytes = std::vector<std::uint8_t>(); // not `= {}`, which keeps the capacity
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<std::uint8_t> bytes) {
    auto starts = [&](const char* magic, std::size_t at = 0) {
        const std::size_t n = std::strlen(magic);
        return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
    };
    std::shared_ptr<AudioClip> clip;
    if (starts("OggS")) {
        clip = ReadOgg(name, std::move(bytes));
    } else if (starts("RIFF") && starts("WAVE", 8)) {
        clip = ReadWav(name, std::move(bytes));
    } else {
        Fail(name, "neither an Ogg Vorbis nor a WAV file");
    }
    // Effects are decoded while loading, so that their first play does not stall a frame. A melody takes a
    // quarter of a second and some 15 MB: it is decoded when it first plays, at the start of its fade-in.
    if (clip->LengthExact() <= EagerDecodeSeconds && AudioDevice::Backend() == AudioBackend::Mixer) {
        (void)clip->Chunk();
    }
    return clip;
}

// rate must not be 0; both readers refuse that before constructing a clip.
AudioClip::AudioClip(std::string name, Format format, std::vector<std::uint8_t> bytes, std::int64_t frames,
                     int rate, int channels)
    : _format(format), _bytes(std::move(bytes)), _frames(frames), _rate(rate), _channels(channels),
      _length(static_cast<double>(frames) / rate) {
    SetName(std::move(name));
}

AudioClip::~AudioClip() = default;

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* chunk) const noexcept {
    MixerLibrary::Loaded().FreeChunk(chunk);
}

Mix_Chunk* AudioClip::Chunk() {
    // Silence is not a failure: _decodeFailed stays as it is, so the clip can still be decoded if
    // the mixer opens later.
    if (AudioDevice::Backend() != AudioBackend::Mixer) {
        return nullptr;
    }
    // PCM decoded for an earlier opening of the mixer may be in another format.
    if (_chunk && _chunkGeneration != AudioDevice::Generation()) {
        _chunk.reset();
        _decodeFailed = false;
    }
    // A failed decode is remembered, so later plays neither read the file nor log again.
    if (_chunk || _decodeFailed) {
        return _chunk.get();
    }
    _chunkGeneration = AudioDevice::Generation();
    std::vector<std::uint8_t> fileBytes;
    if (!_file.empty()) {
        try {
            fileBytes = ReadFile(_file);
        } catch (const std::runtime_error& e) {
            _decodeFailed = true;
            Console::Error(std::string(e.what()) + " (it was readable when the game loaded it)");
            return nullptr;
        }
    }
    // The reference avoids copying _bytes; the vector it names must outlive the load, since rw
    // reads straight from its memory.
    const std::vector<std::uint8_t>& bytes = _file.empty() ? _bytes : fileBytes;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    _chunk.reset(rw != nullptr ? MixerLibrary::Loaded().LoadWAV_RW(rw, 1) : nullptr);
    if (!_chunk) {
        _decodeFailed = true;
        Console::Error("Audio clip \"" + Name() + "\" cannot be decoded: " + Mix_GetError());
    }
    return _chunk.get();
}

} // namespace Platform
