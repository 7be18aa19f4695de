#pragma once
#include <cstdint>

// Statuses of the sound layer: 0 success, negative failure.
constexpr int32_t kSoundOk = 0;
constexpr int32_t kSoundFail = -1;
constexpr int32_t kSoundInvalidArg = -2;
constexpr int32_t kSoundNotInitialized = -3;
constexpr int32_t kSoundNotImplemented = -4;
constexpr int32_t kSoundOutOfMemory = -5;
