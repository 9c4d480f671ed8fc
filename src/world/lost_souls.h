#pragma once

// Takes n souls from the score (never below 0) and throws records 0..n-1 of the burst
// from (px, py). Called by a fall and by the reaper's touch.
void LoseSouls(int n, float px, float py);
void MoveLostSouls();
