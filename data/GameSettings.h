// SPDX-License-Identifier: MIT
#pragma once
// The player's settings beside the sound switch: music and effects volumes, full screen, the
// landing preview, reduced motion, and the window's last place. Kept in the engine's
// preference store (one integer per key, durable at once) and applied the moment they are set
// and again at the next start. Main thread only.
//
// Keys (engine preference store):
//   "MusicVolume", "EffectsVolume"   percent 0..100, default 100
//   "FullScreen"                     0 / 1, default 0
//   "LandingPreview"                 0 / 1; absent: on for the first puzzle levels only
//   "ReduceMotion"                   0 / 1, default 0 (no screen shake, no pulsing)
//   "WindowX", "WindowY", "WindowWidth", "WindowHeight"   the window's last place and size
class GameSettings {
 public:
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kEffectsVolume = "EffectsVolume";
  static constexpr const char* kFullScreen = "FullScreen";
  static constexpr const char* kLandingPreview = "LandingPreview";
  static constexpr const char* kReduceMotion = "ReduceMotion";
  static constexpr const char* kWindowX = "WindowX";
  static constexpr const char* kWindowY = "WindowY";
  static constexpr const char* kWindowWidth = "WindowWidth";
  static constexpr const char* kWindowHeight = "WindowHeight";
  // Until the player chooses, the preview is on for the levels below this one.
  static constexpr int kPreviewByDefaultBelowLevel = 11;

  static int MusicVolume();    // percent
  static int EffectsVolume();  // percent
  static bool FullScreen();
  // The preview's setting as it stands on puzzle level `level` (0: endless mode, where it is
  // off until chosen). A saved choice wins over the default.
  static bool LandingPreview(int level);
  // The level to ask about for the game being played now (0 in endless mode).
  static int PreviewLevel();
  static bool ReduceMotion();

  // Save and apply at once (volumes to the engine's mixer, full screen to the window).
  static void SetMusicVolume(int percent);
  static void SetEffectsVolume(int percent);
  static void SetFullScreen(bool on);
  static void SetLandingPreview(bool on);
  static void SetReduceMotion(bool on);

  // Records a change of full screen made elsewhere (F11), without applying it again.
  static void RecordFullScreen(bool on);

  // The saved volumes onto the engine's mixer (each screen's start).
  static void ApplySaved();

  // Counts every change made through this class; a view of a setting reads it again when the
  // count has moved.
  static int revision() { return revision_; }

 private:
  static inline int revision_ = 0;
};
