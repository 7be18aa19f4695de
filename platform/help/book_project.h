#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace help {

// The files a help project names on its "Contents file=", "Index file=" and "Default topic=" lines, as
// the toolkit finds them (at the start of a line, in any case), without a page's "#anchor".
std::vector<std::string> ProjectFileNames(std::string_view project);

// A page name without its "#anchor".
std::string_view WithoutAnchor(std::string_view page);

}  // namespace help
