// SPDX-License-Identifier: MIT
#include "menus/MeshAnimationAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

// Start seeds the colour from the mesh, so DoUpdate writes nothing until one of the two colours
// changes; without a TextMesh both do nothing.
void MeshAnimationAdapter::Start() {
  if (auto* mesh = gameObject()->GetComponent<engine::TextMesh>()) color = mesh->color;
}

void MeshAnimationAdapter::DoUpdate() {
  auto* mesh = gameObject()->GetComponent<engine::TextMesh>();
  if (mesh && !(mesh->color == color)) mesh->color = color;
}
