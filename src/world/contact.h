#pragma once

#include "state/game_state.h"

// Does something of this radius centred at (x, y) touch the angel? Centres and radii are each
// truncated to integers on their own, and the test is strict:
// dx² + dy² < (angel radius + radius)². Enemies and souls both touch this way.
inline bool TouchesAngel(float x, float y, float radius) {
  const int r = static_cast<int>(radius);
  const int a = static_cast<int>(game.angel.radius);
  const int dy = static_cast<int>(game.angel.y) - static_cast<int>(y);
  const int dx = static_cast<int>(game.angel.x) - static_cast<int>(x);
  return dx * dx + dy * dy < (a + r) * (a + r);
}
