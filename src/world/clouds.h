#pragma once

// Every 50 frames a cloud appears near the top at a random x and sinks 2.5 px a frame.
void SpawnCloud();
void MoveClouds();
