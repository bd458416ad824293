// SPDX-License-Identifier: MIT
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace engine {

// Everything the worker touches lives here, owned jointly by the library and the worker, so
// the library can go away (engine shut down) while the worker finishes its current clip.
struct AudioClips::Work {
  struct Job {
    std::shared_ptr<AudioClip> clip;
    SoundRecipe recipe;
    uint64_t key = 0;
  };
  explicit Work(std::string cacheDir) : cache(std::move(cacheDir)) {}

  SoundCache cache;
  std::vector<Job> jobs;  // fixed before the worker starts
  std::vector<uint64_t> keys;
  std::atomic<bool> cancelled{false};
  std::atomic<int> synthesised{0}, fromCache{0}, cacheWriteFailures{0};
  mutable std::mutex mutex;
  mutable std::condition_variable doneChanged;
  bool done = false;  // under mutex

  // The jobs in order, by whoever runs them: the worker, or (with no thread) the main thread
  // a few at a time. Only one of the two ever does.
  size_t next = 0;
  std::unique_ptr<SoundRender> rendering;  // the clip jobs[next] while it is being made
  bool begun = false, canSave = false;

  bool cached() const { return !cache.directory().empty(); }

  void Begin() {
    begun = true;
    if (!cached()) return;
    // Never makes the data directory itself: a test's directory may already be gone.
    canSave = !cancelled.load() && cache.CreateDirectory();
    if (!canSave) ++cacheWriteFailures;
  }

  // One slice of the work: a clip from the cache, or a part of one being synthesised (a note,
  // an effect over the whole clip), so that a caller between frames is never held for a whole
  // clip. False once there is nothing more to do (all done, or cancelled).
  bool Step() {
    if (cancelled.load()) return false;
    if (!rendering) {
      if (next >= jobs.size()) return false;
      Job& job = jobs[next];
      if (auto kept = cached() ? cache.Load(job.key) : nullptr) {
        job.clip->SetSamples(std::move(kept));
        ++fromCache;
        job.recipe = {};
        return ++next < jobs.size();
      }
      rendering = std::make_unique<SoundRender>(job.recipe, kAudioSampleRate);
    }
    if (rendering->Step()) return true;
    Job& job = jobs[next++];
    auto samples = std::make_shared<const AudioSamples>(rendering->Take().samples);
    rendering.reset();
    job.clip->SetSamples(samples);
    ++synthesised;
    if (cancelled.load()) return false;
    if (canSave && !cache.Save(job.key, *samples)) ++cacheWriteFailures;
    job.recipe = {};  // the notes are not needed any more
    return next < jobs.size();
  }

  void Finish() {
    if (canSave && !cancelled.load()) cache.RemoveAllBut(keys);
    std::lock_guard lock(mutex);
    done = true;
    doneChanged.notify_all();
  }

  void Run() {
    Begin();
    while (Step()) {
    }
    Finish();
  }
};

namespace {

// With no thread for synthesis, Update spends about this much of a frame on it.
constexpr double kInlineSecondsPerFrame = 0.004;

}  // namespace

AudioClips::AudioClips(const std::string& soundsDir, std::string cacheDir)
    : work_(std::make_shared<Work>(std::move(cacheDir))) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(soundsDir, ec)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  if (ec) Debug::LogWarning("No sound recipes in '" + soundsDir + "': playing silently");
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    auto text = Storage::ReadAllText(file.string());
    SoundRecipe recipe;
    std::string error;
    if (!text || !ParseSoundRecipe(*text, recipe, error)) {
      Debug::LogError("Sound '" + name + "': " + (text ? error : std::string("cannot be read")));
      clips_[name] = AudioClip::Silent(name);
      continue;
    }
    auto clip = std::make_shared<AudioClip>(name, RecipeLength(recipe), recipe.IsLoop());
    clips_[name] = clip;
    Work::Job job;
    job.key = SoundCache::KeyFor(*text);
    job.recipe = std::move(recipe);
    job.clip = std::move(clip);
    work_->keys.push_back(job.key);
    work_->jobs.push_back(std::move(job));
  }
  // Effects are wanted within the first second of play; music can fade in a little late.
  std::stable_sort(work_->jobs.begin(), work_->jobs.end(),
                   [](const Work::Job& a, const Work::Job& b) { return a.clip->length() < b.clip->length(); });
  // Detached: shutting down never waits for a clip being synthesised. The thread holds the
  // work it needs and touches nothing else.
  try {
    std::thread([work = work_] { work->Run(); }).detach();
  } catch (const std::system_error& e) {
    // A build without threads (a web page): the first frame must not wait for the music, so
    // the clips are made from Update, a slice of each frame, effects first as on the worker.
    Debug::Log(std::string("No thread for sound synthesis (") + e.what() + "): synthesising between frames");
    inline_ = true;
    work_->Begin();
  }
}

AudioClips::~AudioClips() { work_->cancelled.store(true); }

std::shared_ptr<AudioClip> AudioClips::Find(std::string_view name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  Debug::LogWarning("Unknown sound '" + std::string(name) + "': it plays silently");
  auto silent = AudioClip::Silent(std::string(name));
  // Storing the silent clip makes the next lookup of this name succeed, which limits the warning
  // to one per name and gives later callers the same clip.
  clips_.emplace(std::string(name), silent);
  return silent;
}

std::vector<std::string> AudioClips::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

bool AudioClips::WaitAll(double timeoutSeconds) const {
  if (inline_ && !allReady()) {
    // Nobody else would make them: waiting means making the rest now.
    while (work_->Step()) {
    }
    work_->Finish();
  }
  std::unique_lock lock(work_->mutex);
  return work_->doneChanged.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                     [this] { return work_->done; });
}

bool AudioClips::allReady() const {
  std::lock_guard lock(work_->mutex);
  return work_->done;
}

void AudioClips::Update() {
  if (inline_ && !held_ && !allReady()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kInlineSecondsPerFrame);
    bool more = true;
    do {
      more = work_->Step();
    } while (more && std::chrono::steady_clock::now() < until);
    if (!more) work_->Finish();
  }
  if (!reportedCacheFailure_ && work_->cacheWriteFailures.load() > 0) {
    reportedCacheFailure_ = true;
    Debug::LogWarning("Sound cache: cannot write to '" + work_->cache.directory() +
                      "'; sounds will be synthesised again next time");
  }
}

AudioClips::Stats AudioClips::stats() const {
  return {work_->synthesised.load(), work_->fromCache.load(), work_->cacheWriteFailures.load()};
}

std::shared_ptr<AudioClip> AudioClips::Get(std::string_view name) {
  Engine* engine = Engine::Current();
  assert(engine && "AudioClips::Get needs a running engine");
  return engine->audio().clips().Find(name);
}

bool AudioClips::WaitAllReady(double timeoutSeconds) {
  Engine* engine = Engine::Current();
  assert(engine && "AudioClips::WaitAllReady needs a running engine");
  return engine->audio().clips().WaitAll(timeoutSeconds);
}

}  // namespace engine
