// Sound channels mixed in software on SDL's audio thread. The game only
// touches channels from its own thread; every change to what the mixer reads
// happens under the device lock, and anything that allocates or frees is
// prepared or released outside it.
#include "internal.h"
#include "platform.h"

#include <SDL.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMixRate = platform_internal::mixRate;
constexpr int kBlockFrames = platform_internal::mixBlockFrames;

// What a sound file may claim. Ten minutes at the mixer's rate holds the
// music and any effect many times over, and keeps a crafted header from
// asking for gigabytes or for an absurd resampling ratio.
constexpr int64_t kMaxSoundFrames = int64_t{10} * 60 * kMixRate;
constexpr long kMinRate = 4000;
constexpr long kMaxRate = 192000;
constexpr int kMaxChannels = 8;

}  // namespace

struct TSound::Impl {
    bool loop = false;
    // WAV: stereo int16 at the mixer rate. Ogg: the file itself, decoded while
    // it plays, so minutes of music cost only their compressed size.
    std::vector<int16_t> pcm;
    std::vector<unsigned char> ogg;
    int64_t frames = 0;  // length in frames of the data as held
    std::weak_ptr<TSound> self;

    bool isOgg() const { return !ogg.empty(); }
};

namespace {

struct MemoryFile {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

size_t memoryRead(void* out, size_t size, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (file->size - file->pos) / size);
    std::memcpy(out, file->data + file->pos, items * size);
    file->pos += items * size;
    return items;
}

int memorySeek(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    const auto base = whence == SEEK_SET   ? ogg_int64_t{0}
                      : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->pos)
                                           : static_cast<ogg_int64_t>(file->size);
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) return -1;
    file->pos = static_cast<size_t>(target);
    return 0;
}

long memoryTell(void* source)
{
    return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

const ov_callbacks kMemoryCallbacks = {memoryRead, memorySeek, nullptr, memoryTell};

// One playback of an Ogg sound: its own decoder over the shared bytes.
class OggDecoder {
public:
    OggDecoder() = default;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;
    ~OggDecoder()
    {
        if (opened_) ov_clear(&vf_);
        if (resampler_) SDL_FreeAudioStream(resampler_);
    }

    bool open(const TSound::Impl& sound)
    {
        file_ = MemoryFile{sound.ogg.data(), sound.ogg.size(), 0};
        if (ov_open_callbacks(&file_, &vf_, nullptr, 0, kMemoryCallbacks) != 0) return false;
        opened_ = true;
        const vorbis_info* info = ov_info(&vf_, -1);
        if (!info || info->channels < 1) return false;
        if (info->rate != kMixRate) {
            resampler_ = SDL_NewAudioStream(AUDIO_F32SYS, 2, static_cast<int>(info->rate), AUDIO_F32SYS, 2, kMixRate);
            if (!resampler_) return false;
        }
        stereo_.resize(2 * kBlockFrames);
        return true;
    }

    // Adds up to `frames` frames into `mix`; fewer only when the sound ended.
    int mixInto(float* mix, int frames, float gain, bool loop)
    {
        int done = 0;
        while (done < frames) {
            int got = 0;
            if (!resampler_) {
                got = decodeStereo(frames - done, loop);
            } else {
                if (SDL_AudioStreamAvailable(resampler_) == 0 && !feedResampler(loop)) break;
                got = SDL_AudioStreamGet(resampler_, stereo_.data(),
                                         (frames - done) * 2 * static_cast<int>(sizeof(float))) /
                      (2 * static_cast<int>(sizeof(float)));
            }
            if (got <= 0) {
                if (!resampler_ || ended_) break;
                continue;
            }
            float* target = mix + 2 * done;
            for (int i = 0; i < 2 * got; ++i) target[i] += stereo_[i] * gain;
            done += got;
        }
        return done;
    }

    int64_t position() { return opened_ ? std::max<int64_t>(ov_pcm_tell(&vf_), 0) : 0; }

private:
    // Decodes into stereo_ at the file's rate; 0 at the end of the sound.
    int decodeStereo(int frames, bool loop)
    {
        bool rewound = false;
        int holes = 0;
        for (;;) {
            float** pcm = nullptr;
            int link = 0;
            const long got = ov_read_float(&vf_, &pcm, frames, &link);
            if (got > 0) {
                const vorbis_info* info = ov_info(&vf_, link);
                const int right = info && info->channels > 1 ? 1 : 0;
                for (long i = 0; i < got; ++i) {
                    stereo_[2 * i] = pcm[0][i] * 32767.0f;
                    stereo_[2 * i + 1] = pcm[right][i] * 32767.0f;
                }
                return static_cast<int>(got);
            }
            if (got == OV_HOLE && ++holes < 8) continue;
            // The end, or data too damaged to go on. A loop starts over once;
            // a sound that yields nothing after a rewind is over for good.
            if (got == 0 && loop && !rewound && ov_pcm_seek(&vf_, 0) == 0) {
                rewound = true;
                continue;
            }
            ended_ = true;
            return 0;
        }
    }

    bool feedResampler(bool loop)
    {
        if (ended_) return false;
        const int got = decodeStereo(kBlockFrames, loop);
        if (got == 0) {
            SDL_AudioStreamFlush(resampler_);
            return SDL_AudioStreamAvailable(resampler_) > 0;
        }
        return SDL_AudioStreamPut(resampler_, stereo_.data(), got * 2 * static_cast<int>(sizeof(float))) == 0;
    }

    MemoryFile file_;
    OggVorbis_File vf_{};
    bool opened_ = false;
    bool ended_ = false;
    SDL_AudioStream* resampler_ = nullptr;
    std::vector<float> stereo_;
};

}  // namespace

struct TChannel::Impl {
    float volume = 1.0f;
    bool paused = false;
    bool playing = false;
    int64_t position = 0;
    TSoundPtr sound;  // for queries; the mixer reads `data`
    std::shared_ptr<TSound::Impl> data;
    std::unique_ptr<OggDecoder> decoder;  // Ogg sounds only
};

namespace {

using ChannelImplPtr = std::shared_ptr<TChannel::Impl>;

struct Mixer {
    SDL_AudioDeviceID device = 0;
    bool triedDevice = false;
    std::vector<ChannelImplPtr> channels;
    int allocated = 0;
    std::vector<float> mix = std::vector<float>(2 * kBlockFrames);
};

// Never destroyed: the audio thread may still run while statics go away.
Mixer& mixer()
{
    static Mixer* instance = new Mixer;
    return *instance;
}

class DeviceLock {
public:
    DeviceLock() : device_(mixer().device)
    {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock()
    {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

float clampedGain(float volume)
{
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN is silence
}

void mixPcm(TChannel::Impl& channel, float* mix, int frames, float gain)
{
    const TSound::Impl& sound = *channel.data;
    int done = 0;
    while (done < frames) {
        const int count = static_cast<int>(std::min<int64_t>(frames - done, sound.frames - channel.position));
        const int16_t* source = sound.pcm.data() + 2 * channel.position;
        float* target = mix + 2 * done;
        for (int i = 0; i < 2 * count; ++i) target[i] += static_cast<float>(source[i]) * gain;
        done += count;
        channel.position += count;
        if (channel.position >= sound.frames) {
            if (!sound.loop) {
                channel.playing = false;
                return;
            }
            channel.position = 0;
        }
    }
}

void mixChannel(TChannel::Impl& channel, float* mix, int frames)
{
    if (!channel.playing || channel.paused || !channel.data) return;
    const float gain = clampedGain(channel.volume);
    if (!channel.decoder) {
        mixPcm(channel, mix, frames, gain);
        return;
    }
    if (channel.decoder->mixInto(mix, frames, gain, channel.data->loop) < frames) channel.playing = false;
    channel.position = channel.decoder->position();
}

void ensureDevice()
{
    Mixer& m = mixer();
    if (m.triedDevice) return;
    m.triedDevice = true;
    m.device = platform_internal::openSoundDevice();
}

// Channels that nobody but the mixer holds and that will never sound again.
bool isForgotten(const ChannelImplPtr& channel)
{
    return channel.use_count() == 1 && (!channel->playing || channel->paused);
}

ChannelImplPtr registerChannel()
{
    ensureDevice();
    auto impl = std::make_shared<TChannel::Impl>();
    Mixer& m = mixer();
    std::vector<ChannelImplPtr> forgotten;
    {
        DeviceLock lock;
        auto keep = std::stable_partition(m.channels.begin(), m.channels.end(),
                                          [](const ChannelImplPtr& c) { return !isForgotten(c); });
        forgotten.assign(std::make_move_iterator(keep), std::make_move_iterator(m.channels.end()));
        m.channels.erase(keep, m.channels.end());
        m.channels.push_back(impl);
        ++m.allocated;
    }
    return impl;
}

TChannel::Impl& channelImpl(TChannel& channel)
{
    if (!channel.impl) channel.impl = registerChannel();
    return *channel.impl;
}

TChannelPtr place(TSound& sound, TChannelPtr channel, bool paused)
{
    if (!channel) channel = TAudioDriver::AllocChannel();
    TChannel::Impl& target = channelImpl(*channel);
    if (!sound.impl) return channel;

    std::shared_ptr<TSound::Impl> data = sound.impl;
    TSoundPtr owner = data->self.lock();
    std::unique_ptr<OggDecoder> decoder;
    bool playable = data->frames > 0;
    if (data->isOgg()) {
        decoder = std::make_unique<OggDecoder>();
        playable = playable && decoder->open(*data);
    }
    {
        DeviceLock lock;
        std::swap(target.data, data);
        std::swap(target.sound, owner);
        std::swap(target.decoder, decoder);
        target.position = 0;
        target.paused = paused;
        target.playing = playable;
    }
    return channel;  // what played before is released here, outside the lock
}

// Why a sound with this header is not taken, or null when it is fine.
const char* formatProblem(int channels, long rate, int64_t frames)
{
    if (channels < 1 || channels > kMaxChannels) return "channels";
    if (rate < kMinRate || rate > kMaxRate) return "sample rate";
    if (frames <= 0) return "no samples";
    if (frames > kMaxSoundFrames * rate / kMixRate) return "too long";
    return nullptr;
}

const char* wavProblem(const SDL_AudioSpec& spec, Uint32 length)
{
    const int bits = SDL_AUDIO_BITSIZE(spec.format);
    if (bits != 8 && bits != 16 && bits != 32) return "sample width";
    const int frameBytes = std::max(1, static_cast<int>(spec.channels)) * bits / 8;
    return formatProblem(spec.channels, spec.freq, static_cast<int64_t>(length / frameBytes));
}

void logRefusedSound(const std::string& path, const char* problem)
{
    WriteDebugLog("No sound from " + path + ": " + problem);
}

bool convertWav(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length, std::vector<int16_t>& pcm)
{
    // The common case is copied as it is, so samples keep their exact values.
    if (spec.format == AUDIO_S16SYS && spec.freq == kMixRate && (spec.channels == 1 || spec.channels == 2)) {
        const size_t samples = length / sizeof(int16_t);
        std::vector<int16_t> source(samples);
        std::memcpy(source.data(), data, samples * sizeof(int16_t));
        if (spec.channels == 2) {
            source.resize(samples & ~size_t{1});
            pcm = std::move(source);
        } else {
            pcm.resize(2 * samples);
            for (size_t i = 0; i < samples; ++i) pcm[2 * i] = pcm[2 * i + 1] = source[i];
        }
        return true;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kMixRate) < 0) return false;
    const uint64_t workSize = static_cast<uint64_t>(length) * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (workSize > static_cast<uint64_t>(INT32_MAX))  // SDL counts the buffer in an int
        return false;
    std::vector<Uint8> work(static_cast<size_t>(workSize));
    std::memcpy(work.data(), data, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const size_t produced = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    pcm.resize(produced / (2 * sizeof(int16_t)) * 2);
    // Too few samples to last one frame at the mixer's rate give a silent
    // sound, and an empty vector may hold no storage at all.
    if (!pcm.empty()) std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
    return true;
}

// SDL allocates every chunk at the length its header claims before it reads
// it, so a few bytes claiming gigabytes would take them. No chunk can hold
// more than the file has left: the lengths are cut to that, and a file that
// really was cut short still plays what it holds.
std::vector<unsigned char> withChunksInFile(const std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> bounded = bytes;
    const auto fitLength = [&](size_t at) {
        const uint32_t claimed = uint32_t{bounded[at]} | uint32_t{bounded[at + 1]} << 8 |
                                 uint32_t{bounded[at + 2]} << 16 | uint32_t{bounded[at + 3]} << 24;
        const size_t left = bounded.size() - (at + 4);
        if (claimed <= left) return size_t{claimed};
        for (int i = 0; i < 4; ++i) bounded[at + static_cast<size_t>(i)] = static_cast<unsigned char>(left >> (8 * i));
        return left;
    };
    if (bounded.size() < 12) return bounded;
    fitLength(4);
    for (size_t at = 12; at + 8 <= bounded.size();) {
        const size_t length = fitLength(at + 4);
        at += 8 + length + (length & 1);  // chunks are padded to even lengths
    }
    return bounded;
}

bool loadWav(const std::string& path, const std::vector<unsigned char>& file, TSound::Impl& sound)
{
    const std::vector<unsigned char> bytes = withChunksInFile(file);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return false;
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &data, &length)) return false;
    const char* problem = wavProblem(spec, length);
    const bool ok = !problem && convertWav(spec, data, length, sound.pcm);
    if (problem) logRefusedSound(path, problem);
    SDL_FreeWAV(data);
    sound.frames = static_cast<int64_t>(sound.pcm.size() / 2);
    return ok;
}

bool loadOgg(const std::string& path, std::vector<unsigned char>&& bytes, TSound::Impl& sound)
{
    MemoryFile file{bytes.data(), bytes.size(), 0};
    OggVorbis_File vf{};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    const vorbis_info* info = ov_info(&vf, -1);
    const char* problem = info ? formatProblem(info->channels, info->rate, frames) : "no header";
    ov_clear(&vf);
    if (problem) {
        logRefusedSound(path, problem);
        return false;
    }
    sound.frames = frames;
    sound.ogg = std::move(bytes);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- channels

void TChannel::SetVolume(float volume)
{
    TChannel::Impl& channel = channelImpl(*this);
    DeviceLock lock;
    channel.volume = volume;
}

void TChannel::SetPaused(int paused)
{
    TChannel::Impl& channel = channelImpl(*this);
    DeviceLock lock;
    channel.paused = paused != 0;
}

TChannelPtr TSound::Play(const TChannelPtr& channel)
{
    return place(*this, channel, false);
}

TChannelPtr TSound::Cue(const TChannelPtr& channel)
{
    return place(*this, channel, true);
}

TSoundPtr TAudioDriver::LoadSound(const std::string& path, int flags)
{
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::LoadSound, path, {flags});
    std::vector<unsigned char> bytes;
    if (!platform_internal::readRegularFile(platform_internal::resolvePath(path), bytes)) return nullptr;
    auto data = std::make_shared<TSound::Impl>();
    data->loop = (flags & 1) != 0;
    const bool isOgg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (!(isOgg ? loadOgg(path, std::move(bytes), *data) : loadWav(path, bytes, *data))) return nullptr;
    auto sound = std::make_shared<TSound>();
    sound->impl = data;
    data->self = sound;
    return sound;
}

TChannelPtr TAudioDriver::AllocChannel()
{
    auto channel = std::make_shared<TChannel>();
    channel->impl = registerChannel();
    return channel;
}

// ---------------------------------------------------------------- seams

namespace platform_internal {

// Runs on the audio thread with the device locked, or by hand in tests.
void mixFrames(int16_t* out, int frames)
{
    Mixer& m = mixer();
    while (frames > 0) {
        const int count = std::min(frames, kBlockFrames);
        std::fill(m.mix.begin(), m.mix.begin() + 2 * count, 0.0f);
        for (const ChannelImplPtr& channel : m.channels) mixChannel(*channel, m.mix.data(), count);
        for (int i = 0; i < 2 * count; ++i)
            out[i] = static_cast<int16_t>(std::lrint(std::clamp(m.mix[i], -32768.0f, 32767.0f)));
        out += 2 * count;
        frames -= count;
    }
}

void mixLocked(int16_t* out, int frames)
{
    DeviceLock lock;
    mixFrames(out, frames);
}

ChannelSnapshot channelSnapshot(const TChannelPtr& channel)
{
    if (!channel || !channel->impl) return ChannelSnapshot{nullptr, 0, 1.0f, false, false};
    const TChannel::Impl& impl = *channel->impl;
    DeviceLock lock;
    return ChannelSnapshot{impl.sound, impl.position, impl.volume, impl.paused, impl.playing};
}

int allocatedChannels()
{
    return mixer().allocated;
}

void shutdownAudio()
{
    Mixer& m = mixer();
    if (m.device) {
        closeSoundDevice(m.device);
        m.device = 0;
    }
}

void resetAudio()
{
    shutdownAudio();
    Mixer& m = mixer();
    m.triedDevice = false;
    m.channels.clear();
    m.allocated = 0;
}

}  // namespace platform_internal
