#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

void WriteBytes(const std::string& path, const void* data, size_t size);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);  // empty when the file is missing
bool Exists(const std::string& path);

// Sets a file's modification time to `secondsSinceEpoch`.
void SetModificationTime(const std::string& path, int64_t secondsSinceEpoch);

}  // namespace testing_support
