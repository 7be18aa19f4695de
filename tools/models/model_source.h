#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/mesh/x_mesh.h"

namespace models_tool {

// A model written as boxes with one material ("material r g b a power", "box minx miny minz maxx maxy
// maxz", '#' comments); the mesh is named after `name`. Nothing, with every problem in `errors`, for a
// malformed source, a box without volume, or a source without boxes or material.
std::optional<mesh::MeshData> BuildModel(const std::string& name, const std::string& source,
                                         std::vector<std::string>& errors);

}  // namespace models_tool
