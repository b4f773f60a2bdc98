#pragma once
// Key paths and value names as the store compares them: separators are "\" (single or doubled)
// or "/", and case does not matter.
#include <string>
#include <vector>

// The path's components as written, without empty ones ("" and "\\" name the root).
std::vector<std::string> SplitKeyPath(const std::string& path);

// The form used for lookups: lower case (Unicode for valid UTF-8, else ASCII only).
std::string FoldCase(const std::string& text);

// Folded components joined by a single "\".
std::string JoinFolded(const std::vector<std::string>& components, size_t count);
