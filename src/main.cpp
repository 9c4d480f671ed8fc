#include "flow/game_main.h"

int main() { return GameMain(); }
