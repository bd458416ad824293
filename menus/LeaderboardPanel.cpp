// SPDX-License-Identifier: MIT
#include "menus/LeaderboardPanel.h"

#include <algorithm>
#include <map>
#include <string>

#include "data/SavedRecords.h"
#include "engine/render/UIText.h"
#include "services/GooglePlayGamesManager.h"
#include "services/LocalLeaderboard.h"
#include "services/SdkManager.h"

namespace {

// Fills and shows the ranking dialog. Open gathers the endless games from the local board and each
// level's score and stars from SavedRecords, sorts the levels, writes the rows and then composes
// the last line. The newest result lives in one static that NoteNewest sets and ForgetNewest
// clears, apart from any panel. Open reads it once, so a result noted while the dialog is up
// appears at the next opening.
constexpr int kLevels = 50;
// Enough of the endless board to tell where a game of this run stands among all of them.
constexpr int kEndlessRead = 1000;

std::optional<LeaderboardPanel::Result>& Newest() {
  static std::optional<LeaderboardPanel::Result> newest;
  return newest;
}

// Writes every part the row has, so empty strings and 0 stars wipe what an earlier opening left
// there.
void Fill(LeaderboardPanel::Row& row, const std::string& caption, const std::string& score, int stars,
          const std::string& date) {
  if (row.caption) row.caption->text = caption;
  if (row.score) row.score->text = score;
  for (int i = 0; i < 3; ++i)
    if (row.stars[static_cast<size_t>(i)]) row.stars[static_cast<size_t>(i)]->SetActive(i < stars);
  if (row.date) row.date->text = date;
}

std::string Ordinal(int n) {
  // 11 to 13 take "th" whatever their last digit: 112 leaves 12 and gives 112th, while 122 leaves
  // 22 and gives 122nd.
  const int tens = n % 100;
  const char* suffix = (tens >= 11 && tens <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

}  // namespace

void LeaderboardPanel::NoteNewest(Result result) { Newest() = result; }
void LeaderboardPanel::ForgetNewest() { Newest().reset(); }
const std::optional<LeaderboardPanel::Result>& LeaderboardPanel::newest() { return Newest(); }

std::string LeaderboardPanel::NewestLine(const std::optional<Result>& result, const std::vector<LeaderboardEntry>& endless,
                                         int levelBest) {
  if (!result) return {};
  const std::string score = std::to_string(result->score);
  if (result->endless) {
    // Equal scores share one entry on the board, so the rank is one more than the games above.
    const auto above = std::count_if(endless.begin(), endless.end(),
                                     [&](const LeaderboardEntry& e) { return e.value > result->score; });
    // With 900, 700 and 500 on the board, a 700 has one score above it and ranks 2nd.
    const int rank = static_cast<int>(above) + 1;
    if (rank == 1) return "Last game: " + score + ", your best!";
    return "Last game: " + score + ", your " + Ordinal(rank) + " best";
  }
  const std::string level = "Level " + std::to_string(result->level) + ": " + score;
  // Equality counts as a best, because the saved best may already be this very result.
  if (result->score >= levelBest) return level + ", a new best!";
  return level + " (best " + std::to_string(levelBest) + ")";
}

void LeaderboardPanel::Open(const std::vector<LeaderboardEntry>& levelsPassed) {
  std::vector<LeaderboardEntry> endless;
  if (GooglePlayGamesManager* games = GooglePlayGamesManager::instance())
    endless = LocalLeaderboard().Best(games->EndlessLeaderBoardID, kEndlessRead);
  std::map<int, std::string> passedOn;
  // On this board an entry's value is a level number, not a score. If a level came twice, the
  // later entry's date would win.
  for (const LeaderboardEntry& e : levelsPassed) passedOn[e.value] = e.posted;

  // The levels with a best score, best first (the lower level first on equal scores).
  struct LevelBest {
    int level, score, stars;
  };
  std::vector<LevelBest> levels;
  int totalStars = 0;
  for (int level = 1; level <= kLevels; ++level) {
    // A row has three star places and the heading counts three a level, so a saved value outside
    // 0..3 must not reach either.
    const int stars = std::clamp(SavedRecords::LevelStars(level), 0, 3);
    const int score = SavedRecords::LevelHighScore(level);
    totalStars += stars;
    if (score > 0 || stars > 0) levels.push_back({level, score, stars});
  }
  // The levels were added in ascending order and a stable sort keeps that order among equal
  // scores; std::sort would not promise it.
  std::stable_sort(levels.begin(), levels.end(), [](const LevelBest& a, const LevelBest& b) { return a.score > b.score; });

  for (size_t i = 0; i < endlessRows.size(); ++i) {
    if (i < endless.size())
      Fill(endlessRows[i], std::to_string(i + 1) + ".", std::to_string(endless[i].value), 0, endless[i].posted);
    else Fill(endlessRows[i], i == 0 ? "No games yet" : "", "", 0, "");
  }
  for (size_t i = 0; i < levelRows.size(); ++i) {
    if (i < levels.size()) {
      const LevelBest& l = levels[i];
      const auto date = passedOn.find(l.level);
      Fill(levelRows[i], "Level " + std::to_string(l.level), std::to_string(l.score), l.stars,
           date != passedOn.end() ? date->second : "");
    } else {
      Fill(levelRows[i], i == 0 ? "No level won yet" : "", "", 0, "");
    }
  }
  if (levelsHeading) levelsHeading->text = "Levels  " + std::to_string(totalStars) + " / " + std::to_string(kLevels * 3) + " stars";
  if (endlessHeading) endlessHeading->text = "Endless games";

  // A saved endless best alone is enough to keep the rows up: the first endless row then says "No
  // games yet" and the last line gives the best.
  const bool nothing = endless.empty() && levels.empty() && SavedRecords::EndlessHighScore() <= 0;
  for (engine::UIText* heading : {endlessHeading.get(), levelsHeading.get()})
    if (heading) heading->gameObject()->SetActive(!nothing);
  // The stars need no hiding here: with nothing to show, Fill has already given every row 0 of
  // them.
  for (std::vector<Row>* rows : {&endlessRows, &levelRows})
    for (Row& row : *rows)
      for (engine::UIText* t : {row.caption.get(), row.score.get(), row.date.get()})
        if (t) t->gameObject()->SetActive(!nothing);
  if (emptyText) emptyText->text = nothing ? kEmpty : "";

  // Stays 0 for an endless result, where NewestLine does not read it.
  int levelBest = 0;
  if (newest() && !newest()->endless) levelBest = SavedRecords::LevelHighScore(newest()->level);
  std::string last = NewestLine(newest(), endless, levelBest);
  // Without a result of this run: the endless best, counting a best kept from before the
  // endless games had a board of their own.
  const int endlessBest = std::max(endless.empty() ? 0 : endless.front().value, SavedRecords::EndlessHighScore());
  if (last.empty() && endlessBest > 0) last = "Endless best: " + std::to_string(endlessBest);
  if (newestLine) newestLine->text = last;
  if (panel) panel->SetActive(true);
}

void LeaderboardPanel::Close() {
  if (panel) panel->SetActive(false);
}

void LeaderboardPanel::Share() {
  if (SdkManager* sdk = SdkManager::instance()) sdk->ShareText();
}
