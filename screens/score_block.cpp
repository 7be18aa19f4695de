#include "screens/score_block.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sys/record_file.h"

ScoreData g_ScoreData;

namespace {

constexpr char kTag[4] = {'R', 'K', 'W', 0};

// The bytes of `path` beyond the block, which another program may have left there.
std::vector<uint8_t> TailBeyondBlock(const char* path) {
    std::vector<uint8_t> tail;
    FILE* file = std::fopen(path, "rb");
    if (!file) return tail;
    if (std::fseek(file, sizeof(ScoreData), SEEK_SET) == 0) {
        uint8_t buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) tail.insert(tail.end(), buffer, buffer + n);
    }
    std::fclose(file);
    return tail;
}

}  // namespace

bool SaveScoreBlock(const char* path, int64_t now) {
    ScoreData& block = g_ScoreData;
    // The count is 0 in every run (the block is never loaded); keep it inside the table all the same.
    if (block.nCount < 0 || block.nCount >= kMaxScoreRecords) block.nCount = 0;
    block.records[block.nCount].nTimeStamp = static_cast<int32_t>(now);
    ++block.nCount;

    std::vector<uint8_t> bytes(sizeof(ScoreData));
    std::memcpy(bytes.data(), &block, sizeof(ScoreData));
    const std::vector<uint8_t> tail = TailBeyondBlock(path);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return sys::WriteRecordFile(path, bytes.data(), bytes.size());
}

bool LoadScoreBlock(const char* path) {
    ScoreData& block = g_ScoreData;
    bool ok = true;
    if (sys::FileExists(path)) {
        ok = sys::ReadRecordFile(path, &block, sizeof(block)) > 0;
    } else {
        block.nCount = 0;
        for (UserScoreRecord& record : block.records) std::memset(record.nValues, 0, sizeof(record.nValues));
    }
    std::memcpy(block.szTrailerTag, kTag, sizeof(kTag));
    std::memcpy(block.szTag, kTag, sizeof(kTag));
    return ok;
}
