#include "content/Scenes.h"

#include "content/GameScene.h"
#include "engine/core/Engine.h"

namespace content {

void RegisterScenes(engine::Engine& engine) { engine.RegisterScene("GameScene", BuildGameScene); }

}  // namespace content
