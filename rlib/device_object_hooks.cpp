/*
 * Keeps a release and a restore function for each owner in a table indexed by DeviceObjectOwner,
 * and both passes walk that table from front to back.
 */
#include "rlib/device_object_hooks.h"

#include <array>

namespace {

struct Hooks {
    DeviceObjectHook release;
    DeviceObjectHook restore;
};

std::array<Hooks, size_t(DeviceObjectOwner::Count)>& Table() {
    // Built at the first call, so registration from another file's static initialiser finds the
    // table ready.
    static std::array<Hooks, size_t(DeviceObjectOwner::Count)> table;
    return table;
}

}  // namespace

void RegisterDeviceObjectHooks(DeviceObjectOwner owner, DeviceObjectHook release, DeviceObjectHook restore) {
    // Count itself is no owner and is ignored.
    if (size_t(owner) >= Table().size()) return;
    Table()[size_t(owner)] = {std::move(release), std::move(restore)};
}

void ClearDeviceObjectHooks() { Table().fill({}); }

bool HasDeviceObjectHooks(DeviceObjectOwner owner) {
    if (size_t(owner) >= Table().size()) return false;
    const Hooks& hooks = Table()[size_t(owner)];
    return hooks.release || hooks.restore;
}

int InvalidateAllDeviceObjects() {
    for (auto& hooks : Table())
        if (hooks.release) hooks.release();
    return 0;
}

int RestoreAllDeviceObjects() {
    for (auto& hooks : Table())
        if (hooks.restore) hooks.restore();
    return 0;
}
