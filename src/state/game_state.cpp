#include "state/game_state.h"

// The one game state, in static storage: zero when the program starts.
GameState game;
