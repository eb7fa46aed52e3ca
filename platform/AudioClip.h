#pragma once
// A sound asset read from an OGG Vorbis or WAV file. Its length is known exactly from the file (sample
// frames / sample rate) without decoding the whole stream; the PCM for the mixer is decoded once, at load
// for short clips when the mixer is open, else at the first play. A clip read from a file keeps none of the
// file's bytes: it reads the file again when it decodes, so a melody that never plays, or plays with no
// sound device, costs no memory beyond its name and length.

#include "platform/Asset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Platform {

class AudioClip : public Asset {
public:
    enum class Format { Wav, OggVorbis };

    // The asset store's loader of .ogg and .wav files (registered by Platform::RegisterTypes).
    static void RegisterLoader();
    // Reads the file; throws std::runtime_error naming the file when it is missing or not a sound we read.
    [[nodiscard]] static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // The same from bytes already in memory; name is used in messages and as the clip's name.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromBytes(std::string name,
                                                              std::vector<std::uint8_t> bytes);

    AudioClip(std::string name, Format format, std::vector<std::uint8_t> bytes, std::int64_t frames, int rate,
              int channels);
    ~AudioClip() override;

    // Seconds.
    [[nodiscard]] float Length() const noexcept { return static_cast<float>(_length); }
    [[nodiscard]] double LengthExact() const noexcept { return _length; }
    [[nodiscard]] std::int64_t Samples() const noexcept { return _frames; }
    [[nodiscard]] int Frequency() const noexcept { return _rate; }
    [[nodiscard]] int Channels() const noexcept { return _channels; }
    [[nodiscard]] Format GetFormat() const noexcept { return _format; }

    // The decoded PCM in the open mixer's format, decoding it now if needed; null when silent or when
    // the mixer cannot decode the file (reported once).
    [[nodiscard]] Mix_Chunk* Chunk();

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const noexcept;
    };

    Format _format;
    // The encoded sound, kept only for a clip made from bytes; a clip from a file reads _file instead.
    std::vector<std::uint8_t> _bytes;
    std::filesystem::path _file;
    std::int64_t _frames;
    int _rate;
    int _channels;
    double _length;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> _chunk;
    unsigned _chunkGeneration = 0;
    bool _decodeFailed = false;
};

} // namespace Platform
