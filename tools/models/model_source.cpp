/*
 * Reads the source line by line, adding each valid box and material to one mesh. A bad line is
 * reported with its number and skipped, so the scan reaches the end, and the mesh is returned only
 * if the whole source added no error.
 */
#include "tools/models/model_source.h"

#include <sstream>

namespace models_tool {

std::optional<mesh::MeshData> BuildModel(const std::string& name, const std::string& source,
                                         std::vector<std::string>& errors) {
    // The caller may pass a list that already holds errors of other sources, so growth is what
    // counts, not emptiness.
    const size_t errorsBefore = errors.size();
    mesh::MeshData model;
    model.name = name;
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    bool boxes = false;
    while (std::getline(lines, line)) {
        ++number;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        std::istringstream words(line);
        std::string keyword;
        // Blank lines fail the read. Only a leading '#' starts a comment; after a box's six
        // numbers it counts as an extra word and is an error.
        if (!(words >> keyword) || keyword[0] == '#') continue;
        std::string rest;
        if (keyword == "material") {
            mesh::Material m;
            // The last read succeeds only if a word is left over, as the 9 in "material 1 1 1 1 0
            // 9".
            if (!(words >> m.diffuse[0] >> m.diffuse[1] >> m.diffuse[2] >> m.diffuse[3] >> m.power) || (words >> rest)) {
                errors.push_back(where + "expected \"material r g b a power\"");
                continue;
            }
            if (!model.materials.empty()) errors.push_back(where + "one material per model");
            model.materials.push_back(m);
        } else if (keyword == "box") {
            float lo[3], hi[3];
            if (!(words >> lo[0] >> lo[1] >> lo[2] >> hi[0] >> hi[1] >> hi[2]) || (words >> rest)) {
                errors.push_back(where + "expected \"box minx miny minz maxx maxy maxz\"");
                continue;
            }
            if (!(lo[0] < hi[0] && lo[1] < hi[1] && lo[2] < hi[2])) {
                errors.push_back(where + "a box needs its minimum below its maximum on every axis");
                continue;
            }
            mesh::AppendBox(model, lo, hi);
            // Set only for a valid box, so a source whose sole box is flat reports both that line
            // and "no box".
            boxes = true;
        } else {
            errors.push_back(where + "unknown keyword " + keyword);
        }
    }
    if (!boxes) errors.push_back(name + ": no box");
    if (model.materials.empty()) errors.push_back(name + ": no material");
    if (errors.size() != errorsBefore) return std::nullopt;
    return model;
}

}  // namespace models_tool
