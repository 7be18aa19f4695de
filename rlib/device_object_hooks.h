#pragma once
// The managers that hold default-pool device objects register here how to release them before a
// device reset and re-create them after it. Both passes run in the fixed order of DeviceObjectOwner,
// whatever the order of registration, because some re-creation steps rebuild state others rely on.
#include <functional>

enum class DeviceObjectOwner {
    DrawManager,
    FontManager,
    SkyDome,
    Text3DManager,
    LetterMeshes,
    Horizon,
    Terrain,
    Globes,
    Count
};

using DeviceObjectHook = std::function<void()>;

// A later registration for the same owner replaces the earlier one; empty functions unregister.
void RegisterDeviceObjectHooks(DeviceObjectOwner owner, DeviceObjectHook release, DeviceObjectHook restore);
void ClearDeviceObjectHooks();
// Whether the owner has a release or a restore registered.
bool HasDeviceObjectHooks(DeviceObjectOwner owner);

// Status 0 each, as the reset protocol expects.
int InvalidateAllDeviceObjects();
int RestoreAllDeviceObjects();
