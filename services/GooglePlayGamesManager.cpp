// SPDX-License-Identifier: MIT
#include "services/GooglePlayGamesManager.h"

#include "engine/core/GameObject.h"
#include "services/SdkManager.h"
#include "services/ServiceSettings.h"

// Forwards sign-in, score posts and leaderboard requests to the facade's platform services, adding
// the board identifiers fixed at construction. It keeps no other state, and must sit on the same
// object as an SdkManager, which supplies the backend for each call.
GooglePlayGamesManager::GooglePlayGamesManager()
    : LeaderBoardID(settings::kLeaderboardId), EndlessLeaderBoardID(settings::kEndlessLeaderboardId) {}

GooglePlayGamesManager* GooglePlayGamesManager::instance() {
  SdkManager* sdk = SdkManager::instance();
  return sdk ? sdk->gameObject()->GetComponent<GooglePlayGamesManager>() : nullptr;
}

PlatformServices& GooglePlayGamesManager::Services() { return gameObject()->GetComponent<SdkManager>()->services(); }

void GooglePlayGamesManager::GPGStartSdk() { Services().StartGameServices(); }

void GooglePlayGamesManager::GPG_SignIn() {
  // The answer may come after this call has returned, so the callback holds a Ref and tests it
  // instead of relying on a raw this pointer.
  engine::Ref<GooglePlayGamesManager> self(this);
  Services().SignIn([self](bool success) {
    if (success && self) self->Services().PlacePopupsAtBottom();
  });
}

void GooglePlayGamesManager::GPG_PostScore(int Score) { Services().PostScore(Score, LeaderBoardID); }
void GooglePlayGamesManager::GPG_PostEndlessScore(int Score) { Services().PostScore(Score, EndlessLeaderBoardID); }
void GooglePlayGamesManager::ShowLeaderBoard() { Services().ShowLeaderBoard(LeaderBoardID); }
int GooglePlayGamesManager::EntryCount() { return Services().LeaderboardEntries(LeaderBoardID); }
