// SPDX-License-Identifier: MIT
#pragma once
// The clip library: every recipe in <assets>/sounds/<name>.txt becomes the clip <name>.
//
// All recipes are read and parsed when the library is made (cheap, so clip lengths are known
// at once); their samples are made on a worker thread, short effects first and music last,
// so the first frame is never held back (where no thread can start, Update makes them on the
// main thread instead, a slice of each frame, in the same order). Each finished clip is also written to the sound
// cache in the data directory, and a later start loads it from there instead of
// synthesising it again. The main thread never waits for the worker, except in WaitAll.
//
// Game code reaches the engine's library through the static AudioClips::Get.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClips {
 public:
  // `soundsDir` holds the recipes; `cacheDir` the cached samples (made when first needed);
  // empty: no cache, every clip is synthesised.
  AudioClips(const std::string& soundsDir, std::string cacheDir);
  // Tells the worker to stop after the clip it is on; does not wait for it.
  ~AudioClips();
  AudioClips(const AudioClips&) = delete;
  AudioClips& operator=(const AudioClips&) = delete;

  // The clip of that name. An unknown name (or a recipe that did not parse) gives a silent
  // clip of length 0 and a warning the first time it is asked for.
  std::shared_ptr<AudioClip> Find(std::string_view name);
  // Every clip the library holds, by name.
  std::vector<std::string> names() const;

  // Blocks until every clip is ready or the timeout passes; true when all are ready.
  bool WaitAll(double timeoutSeconds = 60) const;
  bool allReady() const;

  // Main thread, once per frame: reports in the log what went wrong on the worker (and, with
  // no worker, makes the next clips).
  void Update();
  // With no worker: while held, Update makes no clips, so that the frames it would take go to
  // something that matters more (a page's first screen and its art). WaitAll still makes them.
  void HoldSynthesis(bool held) { held_ = held; }

  // How the worker filled the clips so far.
  struct Stats {
    int synthesised = 0;
    int fromCache = 0;
    int cacheWriteFailures = 0;
  };
  Stats stats() const;

  // The engine's library (Engine::Current()->audio().clips()).
  static std::shared_ptr<AudioClip> Get(std::string_view name);
  static bool WaitAllReady(double timeoutSeconds = 60);

 private:
  struct Work;
  std::shared_ptr<Work> work_;  // shared with the worker thread
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  bool reportedCacheFailure_ = false;
  bool inline_ = false;  // no worker thread: Update makes the clips
  bool held_ = false;
};

}  // namespace engine
