// SPDX-License-Identifier: MIT
#include "services/DesktopServices.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "services/LeaderboardDisplay.h"

namespace {
// Implements the platform services with what a desktop offers: log lines for analytics and
// adverts, a local score store for the leaderboard, and the clipboard for sharing. Scores go into
// the store through PostScore and come back out through ShowLeaderBoard, which hands them to
// whatever LeaderboardDisplay the current screen has. User-facing results of sharing appear as a
// toast.
void Say(const std::string& what) { engine::Debug::Log("Services (desktop): " + what); }
}  // namespace

LeaderboardDisplay* LeaderboardDisplay::Find() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindObjectOfType<LeaderboardDisplay>() : nullptr;
}

// Keeps the user identifier and the collection switch, which LogEvent prints with each event.
// Events logged before this show an empty user and collection off.
void DesktopServices::StartAnalytics(const std::string& userId) {
  userId_ = userId;
  collecting_ = true;
  Say("analytics started for user \"" + userId + "\", collection on");
}

void DesktopServices::LogEvent(const std::string& eventName) {
  Say("analytics event \"" + eventName + "\" (user \"" + userId_ + "\", collection " + (collecting_ ? "on" : "off") +
      ")");
}

void DesktopServices::StartAds(const std::string& /*appId*/) {
  // Adverts are started again at each game start, so the flag limits this notice to once per
  // object.
  if (toldNoAdverts_) return;
  toldNoAdverts_ = true;
  Say("no advert network on the desktop: adverts are requested but none loads");
}

void DesktopServices::RequestBanner(const std::string& /*unitId*/) { Say("banner requested at the top of the screen"); }
void DesktopServices::RequestInterstitial(const std::string& /*unitId*/) { Say("interstitial requested"); }
void DesktopServices::RequestRewarded(const std::string& /*unitId*/) { Say("rewarded video requested"); }

void DesktopServices::StartGameServices() { Say("local leaderboard is the active social platform"); }

void DesktopServices::PostScore(int score, const std::string& leaderboardId) {
  // Post also returns true for a score the board already holds, so this line does not prove that a
  // new entry was added.
  if (board_.Post(leaderboardId, score)) Say("score " + std::to_string(score) + " kept on the local leaderboard");
}

void DesktopServices::ShowLeaderBoard(const std::string& leaderboardId) {
  LeaderboardDisplay* display = LeaderboardDisplay::Find();
  if (!display) {
    Say("leaderboard asked for on a screen that has no leaderboard panel");
    return;
  }
  // Best returns an empty list when nothing has been stored yet, and the panel is opened all the
  // same.
  display->Open(board_.Best(leaderboardId, kReadEntries));
}

bool DesktopServices::ShareText(const std::string& subject, const std::string& text, const std::string& /*title*/) {
  // The clipboard needs SDL's video part; a headless run has a dummy one without a clipboard.
  const bool copied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText((subject + "\n" + text).c_str()) == 0;
  if (!copied) engine::Debug::LogWarning("Services (desktop): the share text could not be put on the clipboard");
  ShowToast(copied ? kCopied : kNotCopied);
  return copied;
}

void DesktopServices::ShowToast(const std::string& message) {
  engine::Debug::Log("Toast: \"" + message + "\"");
  PlatformServices::ShowToast(message);
}
