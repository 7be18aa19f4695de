#pragma once
// The value noise of the terrain and horizon reliefs: the cloud noise's hash of (x, y) without the clock.
// 0..1 for any float input; inputs far beyond 2^32 wrap instead of overflowing.
float LatticeNoise(float x, float y);
