#pragma once
#include <string_view>

namespace help {

// How deep the tags of an HTML text nest as the toolkit's parser pairs them: an end tag closes the
// nearest open tag of its name that is still unclosed, comments hold no tags, and tags never closed
// hold nothing. The result is at least the depth of the tree the toolkit builds. A tag name with a byte
// outside ASCII counts as nesting without end (-1), since the toolkit would compare it after decoding.
int TagNesting(std::string_view html);

}  // namespace help
