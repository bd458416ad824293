// SPDX-License-Identifier: MIT
// Sound playback on the real headless engine: sources and voices, master volume, clips that
// arrive late from the synthesis worker, the clip library and its sound cache, and the
// SDL_mixer device on SDL's dummy driver.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LateAudioDevice.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundCache.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;

// A ready clip of `seconds` of silence (the recording device only needs its length).
std::shared_ptr<AudioClip> ReadyClip(const std::string& name, float seconds, bool music = false) {
  // The clip is built with its length alone and becomes ready once SetSamples hands it a buffer.
  // Seconds are rounded to whole sample frames before multiplying by the channel count, so the
  // buffer never ends partway through a frame.
  auto clip = std::make_shared<AudioClip>(name, seconds, music);
  clip->SetSamples(std::make_shared<const AudioSamples>(
      static_cast<size_t>(std::lround(seconds * kAudioSampleRate)) * kAudioChannels, int16_t{0}));
  return clip;
}

// The clip and loop flag are set after AddComponent, and nothing is played here: each test calls
// Play itself, so it knows the exact frame in which the voice starts.
AudioSource* MakeSource(Engine& e, const std::string& name, std::shared_ptr<AudioClip> clip, bool loop = false) {
  auto* source = e.CreateObject(name)->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->loop = loop;
  return source;
}

RecordingAudioDevice& Recorder(Engine& e) {
  auto* device = dynamic_cast<RecordingAudioDevice*>(&e.audio().device());
  EXPECT_NE(device, nullptr) << "the headless engine plays on the recording device";
  return *device;
}

// Returns the device's own list by reference, so a later call sees later plays. Tests rely on this
// to read `back()` straight after Play for the voice id just given out.
const std::vector<PlayRecord>& Records(Engine& e) { return *e.audio().device().Records(); }

}  // namespace

// ---------------------------------------------------------------- sources and voices

TEST(AudioSources, TwoEffectsStartedInTheSameFrameAreBothRecorded) {
  TestEngine e;
  e.Step();
  AudioSource* swap = MakeSource(*e, "AudioPlayObject", AudioClips::Get("sfxSwap"));
  AudioSource* pop = MakeSource(*e, "AudioPlayObject", AudioClips::Get("sfxSwap"));
  // No step lies between the two plays, so their frame numbers must match while their voice ids
  // differ. Each record exists as soon as Play returns, because this recorder does not wait for
  // samples.
  swap->Play();
  pop->Play();
  ASSERT_EQ(Records(*e).size(), 2u);
  EXPECT_EQ(Records(*e)[0].clip, "sfxSwap");
  EXPECT_EQ(Records(*e)[1].clip, "sfxSwap");
  EXPECT_EQ(Records(*e)[0].frame, Records(*e)[1].frame);
  EXPECT_NE(Records(*e)[0].voice, Records(*e)[1].voice);
  e.Step();
  EXPECT_TRUE(swap->isPlaying());
  EXPECT_TRUE(pop->isPlaying());
  EXPECT_EQ(Recorder(*e).PlayingVoiceCount(), 2);
}

TEST(AudioSources, AOneShotVoiceEndsAfterTheClipsLengthInFrames) {
  TestEngine e;
  AudioSource* source = MakeSource(*e, "shot", ReadyClip("blip", 0.25f));  // 15 frames
  source->Play();
  const int voice = Records(*e).back().voice;
  // One frame short of the clip's 15: the voice must still be alive, with its time at 14 frame
  // lengths.
  e.Step(14);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(e->audio().device().IsPlaying(voice));
  EXPECT_NEAR(source->time(), 14 * kFrameTime, 1e-4);
  // The fifteenth frame uses up the clip. The source and the device must agree that it has ended,
  // and the source's time goes back to zero instead of resting at the clip's length.
  e.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(e->audio().device().IsPlaying(voice));
  EXPECT_EQ(source->time(), 0.f);
}

TEST(AudioSources, ALoopingSourceKeepsPlayingUntilStopped) {
  TestEngine e;
  AudioSource* source = MakeSource(*e, "music", ReadyClip("tune", 0.5f), /*loop=*/true);
  source->Play();
  EXPECT_TRUE(Records(*e).back().loop);
  // The 0.5 s clip lasts 30 frames, so 157 steps leave a remainder of 7. The reported time is the
  // position within the current round, not the total time played.
  e.Step(30 * 5 + 7);  // five times round, and a bit
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 7 * kFrameTime, 1e-4);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Recorder(*e).PlayingVoiceCount(), 0);
}

TEST(AudioSources, PlayAgainRestartsTheClipOnANewVoice) {
  TestEngine e;
  AudioSource* source = MakeSource(*e, "shot", ReadyClip("blip", 0.25f));
  source->Play();
  const int first = Records(*e).back().voice;
  e.Step(10);
  // Playing again stops the old voice at once, without a step, so one source never sounds twice.
  source->Play();
  EXPECT_FALSE(e->audio().device().IsPlaying(first));
  // By now 24 frames have passed since the first play, well over the clip's 15, but only 14 since
  // the second. A source still timed from its first play would have stopped here.
  e.Step(14);
  EXPECT_TRUE(source->isPlaying()) << "the second play lasts its own full length";
  EXPECT_EQ(Recorder(*e).PlayingVoiceCount(), 1);
}

TEST(AudioSources, VolumeChangesReachTheVoiceByTheEndOfTheFrame) {
  TestEngine e;
  AudioSource* source = MakeSource(*e, "music", ReadyClip("tune", 1.f), true);
  source->volume = 0.8f;
  source->Play();
  const int voice = Records(*e).back().voice;
  EXPECT_FLOAT_EQ(Records(*e).back().volume, 0.8f);
  // `volume` is a plain field, so writing it does not touch the device. The voice keeps 0.8 until
  // the next step carries the new value over.
  source->volume = 0.3f;
  EXPECT_FLOAT_EQ(e->audio().device().VoiceVolume(voice), 0.8f);
  e.Step();
  EXPECT_FLOAT_EQ(e->audio().device().VoiceVolume(voice), 0.3f);
  source->volume = 7.f;  // out of range: full volume, no more
  e.Step();
  EXPECT_FLOAT_EQ(e->audio().device().VoiceVolume(voice), 1.f);
}

TEST(AudioSources, AFadeAnimationDrivesTheVoiceVolumeEveryFrame) {
  TestEngine e;
  GameObject* music = e->CreateObject("Audio-GameMusic");
  auto* source = music->AddComponent<AudioSource>();
  source->clip = ReadyClip("tune", 2.f, true);
  source->loop = true;
  auto fade = std::make_shared<AnimationClip>("Fade", 1.f);
  fade->Volume("", {{0, 0}, {1, 1}});
  auto* animator = music->AddComponent<Animator>();
  animator->AddState("Fade", fade);
  // The animator must not start by itself. Otherwise the fade would begin on enabling and not with
  // the explicit Play below, and the frame counts would no longer be tied to that call.
  animator->SetDefaultState("Fade", /*playOnEnable=*/false);
  source->volume = 0.f;
  source->Play();
  animator->Play("Fade");
  const int voice = Records(*e).back().voice;
  std::vector<float> heard;
  // Sixty steps cover the whole one-second fade, and the voice is sampled after each of them.
  // Index 29 is therefore the state after 30 steps, half a second in.
  for (int i = 0; i < 60; ++i) {
    e.Step();
    heard.push_back(e->audio().device().VoiceVolume(voice));
  }
  EXPECT_NEAR(heard[29], 0.5f, 0.03f);
  // The tight tolerance also checks the order of work within a frame. If the animated value
  // reached the voice one frame late, a straight ramp would read 59/60, about 0.983, and fail.
  EXPECT_NEAR(heard.back(), 1.f, 1e-4);
  // Strictly rising, not merely non-falling: a frame in which the volume was not passed on would
  // repeat the previous value and be caught.
  for (size_t i = 1; i < heard.size(); ++i) ASSERT_GT(heard[i], heard[i - 1]) << "frame " << i;
}

TEST(AudioSources, DestroyingOrDisablingASourceStopsItsVoice) {
  TestEngine e;
  auto clip = ReadyClip("tune", 1.f);
  AudioSource* onObject = MakeSource(*e, "a", clip, true);
  AudioSource* alone = MakeSource(*e, "b", clip, true);
  AudioSource* hidden = MakeSource(*e, "c", clip, true);
  AudioSource* disabled = MakeSource(*e, "d", clip, true);
  for (AudioSource* s : {onObject, alone, hidden, disabled}) s->Play();
  std::vector<int> voices;
  // Voice ids are collected up front, because two of the sources are destroyed below and can no
  // longer be asked about their voices.
  for (const PlayRecord& r : Records(*e)) voices.push_back(r.voice);
  e.Step();
  ASSERT_EQ(Recorder(*e).PlayingVoiceCount(), 4);

  // Four ways to silence a source: destroy its object, destroy the component alone, deactivate its
  // object, and disable the component. The voices are checked after the next step.
  Destroy(onObject->gameObject());
  Destroy(alone);
  hidden->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  e.Step();
  for (int v : voices) EXPECT_FALSE(e->audio().device().IsPlaying(v)) << "voice " << v;
  // The two left are the hidden and the disabled source. They lose their voices but stay
  // registered, since both can be turned on again.
  EXPECT_EQ(e->audio().sources().size(), 2u) << "destroyed sources leave the audio system";

  LogCapture log;
  // Play on a disabled source starts nothing and says so in the log, so a missing sound can be
  // traced.
  disabled->Play();
  EXPECT_FALSE(disabled->isPlaying());
  EXPECT_TRUE(log.Contains("disabled"));
}

// ---------------------------------------------------------------- master volume

TEST(AudioMaster, TheListenerVolumeIsTheDevicesMasterFactor) {
  TestEngine e;
  EXPECT_EQ(AudioListener::GetVolume(), 1.f);
  EXPECT_EQ(e->audio().device().MasterVolume(), 1.f);
  AudioSource* source = MakeSource(*e, "music", ReadyClip("tune", 1.f), true);
  source->volume = 0.6f;
  source->Play();
  const int voice = Records(*e).back().voice;

  // Values outside 0 to 1 are clamped: 1.5 gives 1 and -2 gives 0. NaN needs its own case because
  // comparisons with it are false, so an ordinary clamp could pass it through to the device.
  const struct {
    float set, expected;
  } cases[] = {{0.f, 0.f}, {0.25f, 0.25f}, {1.f, 1.f}, {1.5f, 1.f}, {-2.f, 0.f}, {NAN, 0.f}};
  for (const auto& c : cases) {
    // No step follows the call: unlike a source's volume, the master volume reaches the device
    // immediately.
    AudioListener::SetVolume(c.set);
    EXPECT_EQ(AudioListener::GetVolume(), c.expected) << c.set;
    EXPECT_EQ(e->audio().device().MasterVolume(), c.expected) << c.set;
  }
  // The last case left the master at 0, yet the voice still reads 0.6 after an update. The two
  // factors are kept apart, so raising the master again brings back the right balance.
  e.Step();
  EXPECT_FLOAT_EQ(e->audio().device().VoiceVolume(voice), 0.6f) << "the source's own volume is left alone";
}

// ---------------------------------------------------------------- a device that opens late

namespace {

// A late device over a recording device standing for the real one, opened when `ready` is set.
struct LateDevice : ::testing::Test {
  TestEngine e;  // the frame clock the recording devices count in
  bool ready = false;
  int opens = 0;
  bool openFails = false;
  // Borrowed: `late` owns the device once the opener returns it. Stays null until an open
  // succeeds, so tests check `opened()` before using it.
  RecordingAudioDevice* real = nullptr;
  // Both callbacks capture `this` and read the flags when they are called, so a test can change
  // `ready` or `openFails` between polls.
  LateAudioDevice late{[this] { return ready; },
                       [this]() -> std::unique_ptr<AudioDevice> {
                         // Counted before the failure check, so failed attempts are included and a
                         // retry after a failure would show.
                         ++opens;
                         if (openFails) return nullptr;
                         auto device = std::make_unique<RecordingAudioDevice>();
                         real = device.get();
                         return device;
                       }};
};

}  // namespace

TEST_F(LateDevice, MusicStartedBeforeItOpensCarriesOnThereEffectsStaySilent) {
  auto music = ReadyClip("tune", 2.f, true);
  auto blip = ReadyClip("blip", 0.25f);  // 15 frames
  late.SetMasterVolume(0.5f);
  const int tune = late.Play(*music, 0.7f, true);
  const int shot = late.Play(*blip, 1.f, false);
  ASSERT_GE(tune, 0);
  ASSERT_GE(shot, 0);
  // The engine here supplies frames only. `late` is not its audio device, so nothing polls it
  // until the test does.
  e.Step(3);
  late.Poll();
  EXPECT_EQ(opens, 0) << "not ready: nothing is opened";
  EXPECT_FALSE(late.opened());
  EXPECT_TRUE(late.IsPlaying(tune));
  EXPECT_TRUE(late.IsPlaying(shot));

  ready = true;
  late.Poll();
  // The second poll must change nothing: opening again would raise `opens`, and moving the music
  // again would add a second record.
  late.Poll();
  EXPECT_EQ(opens, 1);
  ASSERT_TRUE(late.opened());
  ASSERT_EQ(real->Records()->size(), 1u) << "only the looping voice moves over";
  EXPECT_EQ(real->Records()->front().clip, "tune");
  EXPECT_TRUE(real->Records()->front().loop);
  EXPECT_FLOAT_EQ(real->Records()->front().volume, 0.7f);
  // The master volume was set before any real device existed, so it has to be remembered and
  // applied on opening.
  EXPECT_FLOAT_EQ(real->MasterVolume(), 0.5f);
  EXPECT_TRUE(late.IsPlaying(shot)) << "the effect plays out its length, silently";
  // With the 3 steps before opening this makes 15 frames, the effect's full length. Its time runs
  // on from the original play and is not restarted when the device opens.
  e.Step(12);
  EXPECT_FALSE(late.IsPlaying(shot));

  // The moved voice answers to its old id on the real device.
  late.SetVolume(tune, 0.2f);
  EXPECT_FLOAT_EQ(late.VoiceVolume(tune), 0.2f);
  EXPECT_FLOAT_EQ(real->VoiceVolume(real->Records()->front().voice), 0.2f);
  late.Stop(tune);
  EXPECT_FALSE(late.IsPlaying(tune));
  EXPECT_EQ(real->PlayingVoiceCount(), 0);

  // From now on voices start on the real device.
  const int again = late.Play(*blip, 0.9f, false);
  EXPECT_TRUE(late.IsPlaying(again));
  // The moved tune and this new effect. The earlier effect never appears in the real device's
  // records.
  EXPECT_EQ(real->Records()->size(), 2u);
  EXPECT_NE(again, tune) << "ids are never reused";
}

TEST_F(LateDevice, ADeviceThatCannotOpenLeavesTheGameSilentSaidOnce) {
  LogCapture log;
  openFails = true;
  ready = true;
  auto music = ReadyClip("tune", 1.f, true);
  const int tune = late.Play(*music, 1.f, true);
  // Polling goes on after the failure, but neither the open attempt nor the log line may repeat.
  for (int i = 0; i < 3; ++i) late.Poll();
  EXPECT_EQ(opens, 1) << "tried once";
  EXPECT_FALSE(late.opened());
  EXPECT_EQ(log.Count("No sound device: playing silently"), 1);
  EXPECT_TRUE(late.IsPlaying(tune)) << "still timed on the silent device";
}

TEST(AudioSystemDevice, TheAudioSystemPollsItsDeviceEveryFrame) {
  // The engine's own update is what opens a late device: a music source started on the first
  // screen is heard once the device is there, without playing it again.
  TestEngine e;
  bool ready = false;
  RecordingAudioDevice* real = nullptr;
  auto device = std::make_unique<LateAudioDevice>([&] { return ready; }, [&]() -> std::unique_ptr<AudioDevice> {
    auto d = std::make_unique<RecordingAudioDevice>();
    real = d.get();
    return d;
  });
  // A separate audio system, updated by hand below. The device is moved into it, so the test gets
  // at it again through `device()`.
  AudioSystem system(std::move(device));
  auto* late = dynamic_cast<LateAudioDevice*>(&system.device());
  ASSERT_NE(late, nullptr);
  auto tune = ReadyClip("tune", 1.f, true);  // kept while it loops, as a source keeps it
  const int voice = system.device().Play(*tune, 0.4f, true);
  system.Update();
  EXPECT_FALSE(late->opened());
  ready = true;
  system.Update();
  ASSERT_TRUE(late->opened());
  EXPECT_TRUE(system.device().IsPlaying(voice));
  EXPECT_EQ(real->PlayingVoiceCount(), 1);
}

// ---------------------------------------------------------------- clips that arrive late

namespace {

// Plays on a recording device that, like a real one, needs the samples.
struct LateClips : ::testing::Test {
  TestEngine e;
  // With this set, a play on a clip without samples has to wait, whereas the default recorder
  // accepts it at once.
  void SetUp() override { Recorder(*e).SetNeedsSamples(true); }
  std::shared_ptr<AudioClip> Pending(const std::string& name, bool music) {
    return std::make_shared<AudioClip>(name, 0.5f, music);
  }
  // Stands in for the worker: gives the clip silence of exactly its declared length, which makes
  // it ready. It starts no playback; that happens in the next step.
  static void Deliver(AudioClip& clip) {
    clip.SetSamples(std::make_shared<const AudioSamples>(
        static_cast<size_t>(std::lround(clip.length() * kAudioSampleRate)) * kAudioChannels, int16_t{0}));
  }
};

}  // namespace

TEST_F(LateClips, APlayWaitsForTheClipThenStartsInTheFrameItIsReady) {
  struct Case {
    const char* what;
    bool music, loop;
    int lateFrames;
    bool plays;
  } cases[] = {
      {"effect on time", false, false, 0, true},
      // Noticed in the frame after the samples come: late by one frame more than stepped here.
      {"effect 0.1 s late", false, false, 5, true},
      {"effect more than 0.1 s late", false, false, 6, false},
      {"music, long after", true, false, 90, true},
      {"looping effect, long after", false, true, 90, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = Pending("late", c.music);
    AudioSource* source = MakeSource(*e, "src", clip, c.loop);
    // All cases share one engine and its records pile up, so each case compares against the count
    // at its own start.
    const size_t before = Records(*e).size();
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "waiting counts as playing";
    EXPECT_EQ(source->time(), 0.f);
    e.Step(c.lateFrames);
    EXPECT_EQ(Records(*e).size(), before) << "nothing plays before the samples are there";
    // At 60 frames a second 0.1 s is 6 frames. Delivery after 5 steps is noticed on the sixth and
    // still plays; after 6 steps it is noticed on the seventh and the effect is dropped. Music and
    // loops have no such limit.
    Deliver(*clip);
    e.Step();
    EXPECT_EQ(source->isPlaying(), c.plays);
    EXPECT_EQ(Records(*e).size(), before + (c.plays ? 1 : 0));
    if (c.plays) { EXPECT_EQ(Records(*e).back().frame, e->frameCount()); }
    // Removes the source before the next case, so a looping voice or a waiting play cannot carry
    // over.
    Destroy(source->gameObject());
    e.Step();
  }
}

TEST_F(LateClips, StoppingAWaitingPlayCancelsIt) {
  auto clip = Pending("late", true);
  AudioSource* source = MakeSource(*e, "src", clip, true);
  source->Play();
  source->Stop();
  Deliver(*clip);
  // The samples arrive after Stop. Had the waiting play survived, these steps would have started
  // it and left a record.
  e.Step(2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Records(*e).empty());
}

// ---------------------------------------------------------------- the clip library

TEST(AudioLibrary, AnUnknownClipWarnsOnceAndPlaysNothing) {
  TestEngine e;
  LogCapture log;
  auto clip = AudioClips::Get("sfxNoSuchSound");
  // An unknown name gives a usable clip of zero length, already ready, so callers need no null
  // check and waiting for it cannot hang.
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->length(), 0.f);
  EXPECT_TRUE(clip->ready());
  // The same object comes back for the same name, and the second request adds no second warning.
  EXPECT_EQ(AudioClips::Get("sfxNoSuchSound"), clip);
  EXPECT_EQ(log.Count("sfxNoSuchSound"), 1);
  EXPECT_EQ(log.Lines().at(0).level, LogLevel::Warning);

  AudioSource* source = MakeSource(*e, "AudioPlayObject", clip);
  source->Play();
  e.Step(3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Records(*e).empty());
  // A source with no clip at all must accept Play quietly and stay stopped.
  AudioSource* none = MakeSource(*e, "empty", nullptr);
  none->Play();
  EXPECT_FALSE(none->isPlaying());
}

TEST(AudioLibrary, TheShippedRecipesAllParseWithTheirLengthsKnownAtOnce) {
  // Created before the engine so that errors logged while the recipes are read at start-up are
  // captured too.
  LogCapture log;
  TestEngine e;
  const std::vector<std::string> names = e->audio().clips().names();
  for (const char* wanted :
       {"menuMusic", "gameMusic", "sfxSwap", "sfxThrow", "sfxTouched", "sfxButton", "sfxBomb", "sfxDrop"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
  }
  for (const std::string& name : names) {
    auto clip = AudioClips::Get(name);
    // Nothing waits for the worker here: the length comes from the recipe and must be known before
    // any sample has been made.
    EXPECT_GT(clip->length(), 0.f) << name;
    EXPECT_EQ(clip->isMusic(), name.ends_with("Music")) << name;
  }
  for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

namespace {

// An engine over a small assets folder of its own, with a data directory that outlives it.
struct Library : ::testing::Test {
  TempDir assets, data;
  std::string previousDataDir;

  static constexpr const char* kBlip =
      "instrument b\n  osc sine adsr=0.001,0.05,0,0.02\nend\nnote b A5 at=0 dur=0.05\n";
  static constexpr const char* kLoop =
      "tempo 120\nloop 1bar\ninstrument p\n  osc triangle adsr=0.002,0.1,0.3,0.05\nend\n"
      "pattern a step=1beat p\n  C4 E4 G4 C5\nend\ntrack a\n";

  // The recipes must be on disk before Start builds an engine. The data directory is process-wide,
  // so the previous one is saved here and put back in TearDown for the tests that follow.
  void SetUp() override {
    previousDataDir = Storage::DataDirectory();
    Storage::SetDataDirectory(data.path());
    fs::create_directories(assets.path() + "/sounds");
    Write("blip", kBlip);
    Write("tune", kLoop);
  }
  void TearDown() override { Storage::SetDataDirectory(previousDataDir); }
  void Write(const std::string& name, const std::string& text) const {
    testing_support::WriteFile(assets.File("sounds/" + name + ".txt"), text);
  }
  std::unique_ptr<Engine> Start() const {
    EngineConfig config;
    config.assetsDir = assets.path();
    return std::make_unique<Engine>(config, std::make_unique<HeadlessBackend>());
  }
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With an error code, a missing folder yields an empty list instead of an exception. The
    // result is sorted because directory order is unspecified.
    for (const auto& f : fs::directory_iterator(data.path() + "/sound-cache", ec)) out.push_back(f.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST_F(Library, ClipsBecomeReadyOnTheWorkerWithTheRecipesLength) {
  auto e = Start();
  auto blip = AudioClips::Get("blip");
  auto tune = AudioClips::Get("tune");
  EXPECT_GT(blip->length(), 0.05f);
  EXPECT_FLOAT_EQ(tune->length(), 2.f);  // one bar of 4 beats at 120 bpm
  EXPECT_FALSE(blip->isMusic());
  EXPECT_TRUE(tune->isMusic());

  ASSERT_TRUE(AudioClips::WaitAllReady(30));
  for (const auto& clip : {blip, tune}) {
    ASSERT_TRUE(clip->ready()) << clip->name();
    // Counts frames, not single samples, so the channel count does not enter. The length promised
    // at the start must match what the worker delivered.
    EXPECT_EQ(clip->frameCount(), static_cast<size_t>(std::lround(clip->length() * kAudioSampleRate))) << clip->name();
    const auto& s = *clip->samples();
    // Looks for any non-zero sample, since a buffer of the right length could still hold nothing
    // but silence.
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](int16_t v) { return v != 0; })) << clip->name() << " is silent";
  }
  // The data folder is new for each test, so the first start finds no cached sounds and has to
  // make both.
  EXPECT_EQ(e->audio().clips().stats().synthesised, 2);
  EXPECT_EQ(e->audio().clips().stats().fromCache, 0);
}

TEST_F(Library, TheSoundCacheLetsALaterStartSkipSynthesis) {
  std::vector<int16_t> first;
  {
    // The inner block ends this engine before the cache folder is read and before the next one
    // starts. `first` is a copy, so it outlives the clips.
    auto e = Start();
    ASSERT_TRUE(AudioClips::WaitAllReady(30));
    first = AudioClips::Get("tune")->samples()->ToVector();
  }
  const std::vector<std::string> files = CacheFiles();
  ASSERT_EQ(files.size(), 2u);
  SoundCache cache(data.path() + "/sound-cache");
  // Cache files are found by a key computed from the recipe's text, which is why editing a recipe
  // is enough to miss the old entry.
  EXPECT_NE(std::find(files.begin(), files.end(), cache.PathFor(SoundCache::KeyFor(kLoop))), files.end());

  {
    auto e = Start();
    ASSERT_TRUE(AudioClips::WaitAllReady(30));
    EXPECT_EQ(e->audio().clips().stats().fromCache, 2);
    EXPECT_EQ(e->audio().clips().stats().synthesised, 0);
    EXPECT_EQ(AudioClips::Get("tune")->samples()->ToVector(), first);
  }

  // An edited recipe misses the cache, and the old file is cleared away; a damaged file is
  // made again.
  Write("blip", std::string(kBlip) + "note b C6 at=0.02 dur=0.03\n");
  // Cuts the tune's file short while its recipe, and so its key, stays the same. The cache has to
  // notice the damage from the file itself.
  fs::resize_file(cache.PathFor(SoundCache::KeyFor(kLoop)), 1000);
  {
    auto e = Start();
    ASSERT_TRUE(AudioClips::WaitAllReady(30));
    // Two for different reasons: the blip because its key changed, the tune because its file was
    // damaged. The tune must come out sample for sample as before.
    EXPECT_EQ(e->audio().clips().stats().synthesised, 2);
    EXPECT_EQ(AudioClips::Get("tune")->samples()->ToVector(), first);
  }
  // Still one file per recipe: the edited blip's new file takes the place of the old one, whose
  // key no longer loads.
  EXPECT_EQ(CacheFiles().size(), 2u);
  EXPECT_EQ(cache.Load(SoundCache::KeyFor(kBlip)), nullptr);
  EXPECT_NE(cache.Load(SoundCache::KeyFor(kLoop)), nullptr);
}

TEST_F(Library, WithNoCacheFolderEveryStartSynthesisesAndWritesNothing) {
  // The second round matters: anything stored by the first would show up there as a clip from the
  // cache.
  for (int start = 0; start < 2; ++start) {
    LogCapture log;
    AudioClips clips(assets.path() + "/sounds", "");
    ASSERT_TRUE(clips.WaitAll(30));
    // No engine runs in this test, so the library's update is called by hand.
    clips.Update();
    EXPECT_EQ(clips.stats().synthesised, 2);
    EXPECT_EQ(clips.stats().fromCache, 0);
    EXPECT_EQ(clips.stats().cacheWriteFailures, 0);
    EXPECT_TRUE(clips.Find("tune")->ready());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("Sound cache"), std::string::npos) << line.text;
  }
  std::error_code ec;
  EXPECT_TRUE(fs::is_empty(data.path(), ec)) << "something was written to the data folder";
}

TEST_F(Library, ABrokenRecipeIsReportedWithItsLineAndPlaysSilently) {
  // The note names an instrument, bass, that is not defined; the only one is lead. The fault sits
  // on the fourth line, which the message must name.
  Write("broken", "instrument lead\n  osc sine\nend\nnote bass C4 at=0 dur=1\n");
  LogCapture log;
  auto e = Start();
  auto clip = AudioClips::Get("broken");
  EXPECT_EQ(clip->length(), 0.f);
  EXPECT_TRUE(clip->ready());
  // Exactly one line: the two good recipes log nothing, and asking for the broken clip adds no
  // unknown-clip warning.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("broken"), std::string::npos);
  EXPECT_NE(log.Lines()[0].text.find("line 4"), std::string::npos) << log.Lines()[0].text;
  // The broken clip counts as ready, so it must not hold up waiting for the others.
  EXPECT_TRUE(AudioClips::WaitAllReady(30));
}

TEST_F(Library, ShuttingDownDoesNotWaitForTheWorker) {
  // The engine goes away while music is being made; nothing waits, nothing breaks, and the
  // next start simply makes what is missing.
  for (int i = 0; i < 3; ++i) {
    // Each pass destroys its engine after a single step, without waiting for the clips.
    auto e = Start();
    e->Step();
  }
  auto e = Start();
  EXPECT_TRUE(AudioClips::WaitAllReady(30));
  EXPECT_TRUE(AudioClips::Get("tune")->ready());
}

// ---------------------------------------------------------------- the SDL_mixer device

namespace {

struct Mixer : ::testing::Test {
  std::unique_ptr<MixerAudioDevice> device;
  void SetUp() override {
    // The final 0 keeps a driver already chosen in the environment. This must come before Open,
    // because SDL reads the variable when it starts audio.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    device = MixerAudioDevice::Open();
    // Skipping in SetUp also skips the test body, so the tests below may use `device` without
    // checking it.
    if (!device) GTEST_SKIP() << "no SDL audio driver here";
  }
  // SDL_mixer treats a volume of -1 as a question: it returns the channel's current volume and
  // changes nothing.
  static int ChannelVolume(int channel) { return Mix_Volume(channel, -1); }
};

}  // namespace

TEST_F(Mixer, VoicesPlayOnChannelsAtTheirVolumeTimesTheMaster) {
  EXPECT_GE(device->channelCount(), 32);
  auto tune = ReadyClip("tune", 1.f, true);
  const int a = device->Play(*tune, 0.5f, true);
  const int b = device->Play(*tune, 1.f, true);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_TRUE(device->IsPlaying(a));
  const int ca = device->ChannelOf(a), cb = device->ChannelOf(b);
  ASSERT_NE(ca, cb);
  // SDL_mixer's full volume is 128, so 0.5 gives 64. With the master at 0.5 it falls to 32, and a
  // voice volume of 0.25 then gives 0.25 x 0.5 x 128 = 16.
  EXPECT_EQ(ChannelVolume(ca), 64);
  EXPECT_EQ(ChannelVolume(cb), 128);

  device->SetMasterVolume(0.5f);
  EXPECT_EQ(ChannelVolume(ca), 32);
  EXPECT_EQ(ChannelVolume(cb), 64);
  device->SetVolume(a, 0.25f);
  EXPECT_EQ(ChannelVolume(ca), 16);
  // The voice reports its own volume without the master factor, although the channel holds the
  // product.
  EXPECT_FLOAT_EQ(device->VoiceVolume(a), 0.25f);

  device->Stop(a);
  EXPECT_FALSE(device->IsPlaying(a));
  EXPECT_TRUE(device->IsPlaying(b));
  // The freed channel goes to the next voice; the stopped voice stays stopped.
  const int c = device->Play(*tune, 1.f, true);
  EXPECT_EQ(device->ChannelOf(c), ca);
  // Voice ids are separate from channel numbers. If they were the same, the old id would now seem
  // to be playing the new voice.
  EXPECT_FALSE(device->IsPlaying(a));
}

TEST_F(Mixer, MoreVoicesThanChannelsGetMoreChannels) {
  auto tune = ReadyClip("tune", 1.f, true);
  std::vector<int> voices;
  // The voices loop so that none can end and free its channel while the rest are being started.
  for (int i = 0; i < 40; ++i) voices.push_back(device->Play(*tune, 1.f, true));
  EXPECT_GE(device->channelCount(), 40);
  for (int v : voices) EXPECT_TRUE(device->IsPlaying(v)) << v;
}

TEST_F(Mixer, AClipWithoutSamplesCannotPlay) {
  AudioClip pending("late", 1.f);
  EXPECT_EQ(device->Play(pending, 1.f, false), -1);
  // A silent clip is ready but has nothing to play, so it gets the same -1 as a clip still waiting
  // for its samples.
  EXPECT_EQ(device->Play(*AudioClip::Silent("none"), 1.f, false), -1);
}

namespace {

// Music long enough to be played straight from its cache file reads back as it was saved, and
// keeps its samples when the file is replaced while it plays; short effects read the same.
TEST(SoundCacheFiles, LongClipsPlayFromTheFileAndOutliveItsReplacement) {
  TempDir dir;
  SoundCache cache(dir.path() + "/sounds");
  ASSERT_TRUE(cache.CreateDirectory());
  // One size for each way of loading: 2,000 samples are 4,000 bytes, while 400,000 samples are
  // 800,000 bytes.
  for (const size_t count : {size_t{2000}, size_t{400000}}) {
    std::vector<int16_t> a(count), b(count);
    for (size_t i = 0; i < count; ++i) {
      // Two patterns that differ from the first sample on (0 against 1), so mixed-up contents
      // show. Large products wrap into the 16-bit range, which is fine for test data.
      a[i] = static_cast<int16_t>(i * 7);
      b[i] = static_cast<int16_t>(i * 13 + 1);
    }
    const uint64_t key = SoundCache::KeyFor("clip" + std::to_string(count));
    ASSERT_TRUE(cache.Save(key, engine::AudioSamples(a)));
    const std::shared_ptr<const engine::AudioSamples> loaded = cache.Load(key);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ToVector(), a) << count;
    // Saved under the same key while `loaded` is still held. If the file were overwritten in
    // place, samples read straight from it would turn into the new pattern, and the next check
    // would fail.
    ASSERT_TRUE(cache.Save(key, engine::AudioSamples(b)));  // another start wrote it anew
    EXPECT_EQ(loaded->ToVector(), a) << count;
    // A fresh load must see the replacement, so the old samples live on only through the pointer
    // taken earlier.
    EXPECT_EQ(cache.Load(key)->ToVector(), b) << count;
  }
}

}  // namespace
