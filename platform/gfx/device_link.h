#pragma once
// Shared by a device and every object it creates: an object that outlives its device (a manager
// deleted late at shutdown) must not touch GL, and the device counts its default-pool objects, which
// the reset protocol requires the managers to release before a reset.
#include <memory>

namespace gfx {

class Device;
class Texture;

struct DeviceLink {
    Device* device = nullptr;  // null once the device is gone
    int defaultPoolObjects = 0;
};

using DeviceLinkPtr = std::shared_ptr<DeviceLink>;

}  // namespace gfx
