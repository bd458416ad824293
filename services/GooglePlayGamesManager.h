// SPDX-License-Identifier: MIT
#pragma once
// The game-services wrapper: sign-in and the leaderboards the game posts to (the number of the
// puzzle level just won; the score of each endless game). A component on the facade's object.
#include <string>

#include "engine/core/Component.h"

class PlatformServices;

class GooglePlayGamesManager : public engine::Component {
 public:
  // ---- setting: the leaderboard's identifier, fixed when the component is made
  const std::string LeaderBoardID;
  const std::string EndlessLeaderBoardID;  // the endless games' board, likewise

  GooglePlayGamesManager();
  static GooglePlayGamesManager* instance();

  // Debug log on; the client becomes the active social platform.
  void GPGStartSdk();
  // Signs the local player in; pop-ups go to the bottom of the screen once it worked.
  void GPG_SignIn();
  // The result is not used.
  void GPG_PostScore(int Score);
  void GPG_PostEndlessScore(int Score);
  void ShowLeaderBoard();
  // The entries the leaderboard holds, where the backend can tell.
  int EntryCount();

 private:
  PlatformServices& Services();
};
