// SPDX-License-Identifier: MIT
#include "menus/LeaderboardPanel.h"

#include <string>

#include "data/SavedRecords.h"
#include "engine/render/UIText.h"
#include "services/SdkManager.h"

void LeaderboardPanel::Open(const std::vector<LeaderboardEntry>& entries) {
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::UIText* row = rows[i].get();
    if (!row) continue;
    row->text = i < entries.size()
                    ? std::to_string(i + 1) + ".  Level " + std::to_string(entries[i].value) + "   " + entries[i].posted
                    : "";
  }
  if (emptyText) emptyText->text = entries.empty() ? kEmpty : "";
  if (endlessBest) endlessBest->text = "Endless best: " + std::to_string(SavedRecords::EndlessHighScore());
  if (panel) panel->SetActive(true);
}

void LeaderboardPanel::Close() {
  if (panel) panel->SetActive(false);
}

void LeaderboardPanel::Share() {
  if (SdkManager* sdk = SdkManager::instance()) sdk->ShareText();
}
