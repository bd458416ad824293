/*
 * Turns each service request into a log line, with its text or number included where it has one.
 * The service requests go through Say, which puts the same prefix before them, while the toast is
 * logged under its own and then drawn. No state is kept between calls, so they may come in any
 * order.
 */
#include "services/LoggingPlatformServices.h"

#include "engine/platform/Log.h"

namespace {
void Say(const std::string& what) { engine::Debug::Log("Services (desktop, no service connected): " + what); }
}  // namespace

void LoggingPlatformServices::StartAnalytics(const std::string& userId) {
  Say("analytics started for user \"" + userId + "\", collection on");
}
void LoggingPlatformServices::LogEvent(const std::string& eventName) { Say("analytics event \"" + eventName + "\""); }
void LoggingPlatformServices::StartAds() { Say("advert service initialised"); }
void LoggingPlatformServices::RequestBanner() { Say("banner requested at the top of the screen"); }
void LoggingPlatformServices::ShowBanner() { Say("banner shown"); }
void LoggingPlatformServices::HideBanner() { Say("banner hidden"); }
void LoggingPlatformServices::RequestInterstitial() { Say("interstitial requested"); }
void LoggingPlatformServices::ShowInterstitial() { Say("interstitial shown"); }
void LoggingPlatformServices::StartGameServices() { Say("game services client made the active social platform"); }
void LoggingPlatformServices::PostScore(int score) { Say("score " + std::to_string(score) + " posted to the leaderboard"); }
void LoggingPlatformServices::ShowRewarded() { Say("rewarded video shown"); }
void LoggingPlatformServices::ShowLeaderBoard() { Say("leaderboard screen asked for"); }
void LoggingPlatformServices::ShowToast(const std::string& message) {
  engine::Debug::Log("Toast: \"" + message + "\"");
  // The class name is needed here: a plain ShowToast(message) would call this same method again
  // without end.
  PlatformServices::ShowToast(message);
}
