// Builds the model files (name.x) from their box sources (name.txt) into the models folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/lesson/text_source.h"
#include "tools/models/model_source.h"
#include "tools/shipped/shipped_file.h"

namespace fs = std::filesystem;

// Returns 2 for wrong arguments, 1 if there was any error or nothing was made, else 0.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_models SOURCE_DIR MODELS_DIR\n");
        return 2;
    }
    const fs::path target = argv[2];
    fs::create_directories(target);
    std::vector<std::string> errors;
    int made = 0;
    // A source that fails is skipped and the loop goes on, so one run reports the problems of all
    // sources and still writes the models that are good.
    for (const std::string& file : lesson_tool::ListSourceFiles(argv[1])) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stem names both the mesh and the output: cube.txt gives a mesh "cube" in cube.x.
        const std::string name = fs::path(file).stem().string();
        const auto model = models_tool::BuildModel(name, source, errors);
        if (!model) continue;
        const std::string text = mesh::WriteXText(*model);
        const fs::path path = target / (name + ".x");
        if (!shipped::WriteShippedFile(path.string(), text.data(), text.size())) {
            errors.push_back("cannot write " + path.string());
            continue;
        }
        ++made;
    }
    for (const std::string& e : errors) std::fprintf(stderr, "make_models: %s\n", e.c_str());
    if (!errors.empty() || made == 0) return 1;
    std::printf("make_models: %d models\n", made);
    return 0;
}
