// SPDX-License-Identifier: MIT
#include "menus/MapVisit.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// The note's carrier in the scene tree. A carrier taken or forgotten waits for its frame's
// destroy point; it counts as gone from that moment.
class MapVisitCarrier : public engine::Component {
 public:
  MapVisit note;
  bool gone = false;
};

MapVisitCarrier* Live(const engine::Engine& engine) {
  for (MapVisitCarrier* c : engine.FindObjectsOfType<MapVisitCarrier>(true))
    if (!c->gone) return c;
  return nullptr;
}

}  // namespace

MapVisit& MapVisit::Give(engine::Engine& engine) {
  if (MapVisitCarrier* c = Live(engine)) return c->note;
  engine::GameObject* obj = engine.CreateObject("MapVisit");
  engine.DontDestroyOnLoad(obj);
  return obj->AddComponent<MapVisitCarrier>()->note;
}

const MapVisit* MapVisit::Pending(const engine::Engine& engine) {
  const MapVisitCarrier* c = Live(engine);
  return c ? &c->note : nullptr;
}

void MapVisit::Forget(engine::Engine& engine) {
  while (MapVisitCarrier* c = Live(engine)) {
    c->gone = true;
    engine.Destroy(c->gameObject());
  }
}

MapVisit MapVisit::Take(engine::Engine& engine) {
  const MapVisit* note = Pending(engine);
  const MapVisit visit = note ? *note : MapVisit{};
  Forget(engine);
  return visit;
}
