#pragma once

// Every folder of an installation that the program reads or writes, relative to the installation folder.
// The build lays them out (cmake/TavelionBuild.cmake reads this list), the content tools make them where
// they write, and tests make them in a fresh installation. One entry a line, as the build reads it.
inline constexpr const char* kInstallFolders[] = {
    "common",
    "common/meshdata",
    "common/pictures",
    "common/waves",
    "lists",
    "text",
    "ogg",
    "import",
    "tavelion/models",
};
