#pragma once
#include <cstddef>
#include <strings.h>

#include "data/plain_name.h"

// The gallery takes the plain names of its folder up to kLongestGalleryName characters, except the key-cap
// and globe textures that share the folder. The picture tool names its pictures by the same rules, so that
// every picture it makes is one the gallery shows.
constexpr size_t kLongestGalleryName = 58;
inline constexpr const char* kReservedGalleryNames[] = {"enter.jpg", "shift.jpg", "earth.jpg"};

inline bool IsReservedGalleryName(const char* name) {
    for (const char* reserved : kReservedGalleryNames) {
        if (strcasecmp(name, reserved) == 0) return true;
    }
    return false;
}

// A name the gallery loads from its folder. Picture import names its copies by the same test, so a copy it
// makes is never one the next start passes over.
inline bool IsGalleryName(const char* name) {
    return IsPlainFileName(name, kLongestGalleryName) && !IsReservedGalleryName(name);
}
