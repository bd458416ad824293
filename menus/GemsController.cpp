#include "menus/GemsController.h"

#include <string>

#include "data/SavedRecords.h"
#include "engine/render/UIText.h"

namespace {
void Show(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}
}  // namespace

void GemsController::LoadWallet() {
  _gem = SavedRecords::StoredGems();
  loaded_ = true;
}

void GemsController::EnsureLoaded() {
  if (!loaded_) LoadWallet();
}

void GemsController::Start() { LoadWallet(); }

void GemsController::Update() {
  if (text) {
    std::string shown = std::to_string(_gem);
    if (text->text != shown) text->text = std::move(shown);
  }
}

void GemsController::Store() { Show(gemStore.get(), true); }
void GemsController::close_Store() { Show(gemStore.get(), false); }
void GemsController::instructions() { Show(help.get(), true); }
void GemsController::close_Instructions() { Show(help.get(), false); }
