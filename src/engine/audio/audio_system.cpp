#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/sample_ring.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

struct AudioSystem::Device {
    Device() : ring(OUTPUT_RATE / 2, OUTPUT_CHANNELS) {}

    // Runs on SDL's audio thread: copies queued samples out, silence when short.
    static void SDLCALL Feed(void* userdata, Uint8* stream, int length) {
        auto* device = static_cast<Device*>(userdata);
        float* out = reinterpret_cast<float*>(stream);
        const size_t wanted = static_cast<size_t>(length) / (sizeof(float) * OUTPUT_CHANNELS);
        const size_t got = device->ring.Read(out, wanted);
        if (got < wanted) {
            std::memset(out + got * OUTPUT_CHANNELS, 0,
                        (wanted - got) * OUTPUT_CHANNELS * sizeof(float));
            if (device->primed.load(std::memory_order_acquire)) {
                device->underrunFrames.fetch_add(wanted - got, std::memory_order_relaxed);
                device->underruns.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }

    SDL_AudioDeviceID id = 0;
    SampleRing ring;
    std::atomic<uint64_t> underrunFrames{0};
    std::atomic<uint64_t> underruns{0};
    // Set once audio has been queued: an empty queue before that is no gap.
    std::atomic<bool> primed{false};
    size_t targetFrames = DEVICE_BUFFER_FRAMES + QUEUE_AHEAD_FRAMES;
};

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
    CloseDevice();
    for (AudioSource* s : playing_) s->system_ = nullptr;
}

bool AudioSystem::OpenDevice() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio output, sounds play silently: ") + SDL_GetError());
        return false;
    }
    auto device = std::make_unique<Device>();
    SDL_AudioSpec want{};
    want.freq = OUTPUT_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = OUTPUT_CHANNELS;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = &Device::Feed;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so the
    // callback always sees 48 kHz float stereo. In a browser the mixer takes
    // the page's rate instead (44.1 or 48 kHz): SDL's converter there would
    // ask for two of our buffers at once for some of the page's, draining
    // the queue in one go.
#if defined(__EMSCRIPTEN__)
    const int allowedChanges = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
#else
    const int allowedChanges = 0;
#endif
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowedChanges);
    if (device->id == 0) {
        Log::Warning(std::string("No audio output, sounds play silently: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device->targetFrames = static_cast<size_t>(std::max<int>(have.samples, 1)) + QUEUE_AHEAD_FRAMES;
    device->targetFrames = std::min(device->targetFrames, device->ring.Capacity());
    scratch_.assign(device->targetFrames * OUTPUT_CHANNELS, 0.0f);
    if (have.freq > 0 && have.freq != mixer_.SampleRate())
        mixer_ = Mixer(have.freq, OUTPUT_CHANNELS);
    device_ = std::move(device);
    SDL_PauseAudioDevice(device_->id, paused_ ? 1 : 0);
#if defined(__EMSCRIPTEN__)
    // The page counts the audio node's buffers that came too late (pre.js).
    EM_ASM({
        if (Module['washdayWatchAudio']) Module['washdayWatchAudio']();
    });
#endif
    return true;
}

void AudioSystem::OpenDeviceAfter(int frames) {
    if (frames <= 0) {
        framesBeforeOpen_ = 0;
        OpenDevice();
        return;
    }
    framesBeforeOpen_ = frames;
}

void AudioSystem::CloseDevice() {
    if (!device_) return;
    // Closing waits for a running callback, so the ring can go afterwards.
    SDL_CloseAudioDevice(device_->id);
    device_.reset();
    tails_.clear();
    mixer_ = Mixer(OUTPUT_RATE, OUTPUT_CHANNELS);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    if (device_) SDL_PauseAudioDevice(device_->id, paused ? 1 : 0);
}

void AudioSystem::SetOutputSuspended(bool suspended) {
    outputSuspended_ = suspended;
}

uint64_t AudioSystem::UnderrunFrames() const {
    return device_ ? device_->underrunFrames.load(std::memory_order_relaxed) : 0;
}

uint64_t AudioSystem::UnderrunCount() const {
    return device_ ? device_->underruns.load(std::memory_order_relaxed) : 0;
}

#if defined(__EMSCRIPTEN__)
namespace {
// The page's sound runs only after the player's first touch; iOS also
// interrupts it (a call, another app's sound) until the page resumes it.
bool PageSoundSuspended() {
    return EM_ASM_INT({
               var sdl = Module['SDL2'];
               var context = sdl && sdl.audioContext;
               return context && context.state != 'running' ? 1 : 0;
           }) != 0;
}
}  // namespace

// The page's figures read the gaps (tests/web).
extern "C" EMSCRIPTEN_KEEPALIVE double washday_audio_underruns() {
    World* world = World::TryCurrent();
    return world ? static_cast<double>(world->GetSystem<AudioSystem>().UnderrunCount()) : 0.0;
}
#endif

void AudioSystem::Started(AudioSource& source) {
    if (source.system_ == this) return;
    source.system_ = this;
    playing_.push_back(&source);
}

void AudioSystem::Stopped(AudioSource& source, bool fadeOut) {
    if (source.system_ != this) return;
    source.system_ = nullptr;
    auto it = std::find(playing_.begin(), playing_.end(), &source);
    if (it != playing_.end()) playing_.erase(it);
    if (fadeOut && device_ && source.voice_.appliedGain > 0.0f && source.voice_.clip) {
        AudioVoice tail = source.voice_;
        tail.playing = true;
        tail.gain = 0.0f;
        tails_.push_back(std::move(tail));
    }
}

void AudioSystem::LateUpdate(float deltaTime) {
    if (framesBeforeOpen_ > 0 && --framesBeforeOpen_ == 0) OpenDevice();
    if (paused_) return;
#if defined(__EMSCRIPTEN__)
    if (device_) SetOutputSuspended(PageSoundSuspended());
#endif
    for (AudioSource* s : playing_) {
        s->voice_.gain = s->mute ? 0.0f : s->volume_;
        s->voice_.loop = s->loop;
    }
    if (device_ && !outputSuspended_) {
        MixToDevice();
    } else {
        for (AudioSource* s : playing_) Mixer::Advance(s->voice_, deltaTime);
        tails_.clear();  // a fade-out nobody hears
    }

    // Sources whose one-shot ended are idle now.
    std::erase_if(playing_, [](AudioSource* s) {
        if (s->voice_.playing) return false;
        s->system_ = nullptr;
        return true;
    });
}

void AudioSystem::MixToDevice() {
    Device& device = *device_;
    const size_t queued = device.ring.Size();
    if (queued >= device.targetFrames) return;
    const int frames = static_cast<int>(device.targetFrames - queued);
    voiceList_.clear();
    for (AudioSource* s : playing_) voiceList_.push_back(&s->voice_);
    for (AudioVoice& t : tails_) voiceList_.push_back(&t);
    mixer_.Mix(voiceList_.data(), static_cast<int>(voiceList_.size()), scratch_.data(), frames);
    device.ring.Write(scratch_.data(), static_cast<size_t>(frames));
    device.primed.store(true, std::memory_order_release);
    // A tail has faded out within its first block.
    tails_.clear();
}

}  // namespace engine
