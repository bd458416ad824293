#include "menus/GemsController.h"

#include "data/SavedRecords.h"

void GemsController::LoadWallet() {
  _gem = SavedRecords::StoredGems();
  loaded_ = true;
}

void GemsController::EnsureLoaded() {
  if (!loaded_) LoadWallet();
}
