#include "content/Scenes.h"

namespace content {

// The endless board and its template are not part of the game screen yet.
bool HasEndlessMode() { return false; }

}  // namespace content
