// SPDX-License-Identifier: MIT
#include "menus/BubbleCards.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"

namespace {

// One slow bob of the bubble on the card: a few units up and down, a second and a half long.
constexpr float kBobSeconds = 1.5f;
constexpr float kBobHeight = 4.f;

void SetText(engine::UIText* t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void BubbleCards::Introduce(const std::vector<int>& kinds, std::function<void(int)> seen, std::function<void()> done) {
  queue_.clear();
  // Kinds without a card are dropped here, which lets ShowAt index cards unchecked. Order and
  // repeats are kept.
  for (int k : kinds)
    if (k >= 0 && static_cast<size_t>(k) < cards.size()) queue_.push_back(k);
  browsing_ = false;
  seen_ = std::move(seen);
  done_ = std::move(done);
  // The callbacks are stored before this test so that Hide can still call done when there is
  // nothing to introduce.
  if (queue_.empty()) {
    Hide();
    return;
  }
  ShowAt(0);
}

void BubbleCards::Browse() {
  queue_.clear();
  for (size_t k = 0; k < cards.size(); ++k) queue_.push_back(static_cast<int>(k));
  browsing_ = true;
  // Callbacks left from an unfinished introduction are dropped without being called.
  seen_ = nullptr;
  done_ = nullptr;
  if (!queue_.empty()) ShowAt(0);
}

void BubbleCards::Main() {
  if (!showing()) return;
  if (browsing_) {
    Hide();
    return;
  }
  // Reported as the player leaves a card, not as it appears. For kinds 2 and 5: the first press
  // calls seen(2) and shows 5, the second calls seen(5), and Hide then calls done.
  if (seen_) seen_(queue_[at_]);
  if (at_ + 1 < queue_.size()) ShowAt(at_ + 1);
  else Hide();
}

void BubbleCards::Next() {
  // Works only while browsing; an introduction moves on through Main alone, so no card is passed
  // without being reported.
  if (showing() && browsing_ && at_ + 1 < queue_.size()) ShowAt(at_ + 1);
}

void BubbleCards::Previous() {
  if (showing() && browsing_ && at_ > 0) ShowAt(at_ - 1);
}

// The index test also guards the queue_[at_] reads in Main and shownKind: Hide empties the queue,
// so this is false from then on.
bool BubbleCards::showing() const { return dialog && dialog->activeSelf() && at_ < queue_.size(); }

int BubbleCards::shownKind() const { return showing() ? queue_[at_] : -1; }

void BubbleCards::ShowAt(size_t index) {
  at_ = index;
  const Card& card = cards[static_cast<size_t>(queue_[index])];
  if (art) art->sprite = card.art;
  if (over) {
    over->sprite = card.over;
    over->gameObject()->SetActive(!card.over.name().empty());
  }
  SetText(txtTitle.get(), browsing_ ? browseTitle : introduceTitle);
  SetText(txtName.get(), card.name);
  SetText(txtLine.get(), card.line);
  const bool several = queue_.size() > 1;
  // A single card gets an empty page text in place of "1 / 1".
  SetText(txtPage.get(), several ? std::to_string(index + 1) + " / " + std::to_string(queue_.size()) : std::string());
  if (browsing_) SetText(txtMain.get(), "Close");
  else SetText(txtMain.get(), index + 1 < queue_.size() ? "Next" : "Got it!");
  if (previousButton) previousButton->SetActive(browsing_ && index > 0);
  if (nextButton) nextButton->SetActive(browsing_ && index + 1 < queue_.size());
  // A new card pops in as a new dialog does; paging while browsing keeps the window still.
  if (dialog && !dialog->activeSelf()) {
    // Reset only as the window opens, so paging does not make the bubble jump.
    bob_ = 0;
    dialog->SetActive(true);
  }
}

void BubbleCards::Hide() {
  if (dialog) dialog->SetActive(false);
  queue_.clear();
  at_ = 0;
  // Taken out and cleared before the call, so done runs once and may start a new Introduce or
  // Browse without this method wiping it afterwards.
  std::function<void()> done = std::move(done_);
  done_ = nullptr;
  seen_ = nullptr;
  if (done) done();
}

void BubbleCards::Update() {
  if (!showing() || !art) return;
  // Wrapped at one full bob, where the sine is back at 0, so the movement has no jump and the
  // float stays small.
  bob_ = std::fmod(bob_ + engine::Engine::Current()->deltaTime(), kBobSeconds);
  static constexpr float kTwoPi = 6.2831853f;
  art->gameObject()->localPosition.y = kBobHeight * std::sin(kTwoPi * bob_ / kBobSeconds);
}
