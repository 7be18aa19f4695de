#include "screens/score_block.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/learner_files.h"
#include "platform/sys/record_file.h"

ScoreData g_ScoreData;

namespace {

constexpr char kTag[4] = {'R', 'K', 'W', 0};
// The block with whatever another program may have left beyond it; a longer file is not ours to rewrite.
constexpr size_t kMaxScoreFileBytes = 1 << 20;

bool IsScoreTag(const char (&tag)[4]) {
    static constexpr char kEmpty[4] = {};
    return std::memcmp(tag, kTag, sizeof(kTag)) == 0 || std::memcmp(tag, kEmpty, sizeof(kEmpty)) == 0;
}

}  // namespace

bool SaveScoreBlock(const char* path, int64_t now) {
    ScoreData& block = g_ScoreData;
    // The count is 0 in every run (the block is never loaded); keep it inside the table all the same.
    if (block.nCount < 0 || block.nCount >= kMaxScoreRecords) block.nCount = 0;
    block.records[block.nCount].nTimeStamp = static_cast<int32_t>(now);
    ++block.nCount;

    // The bytes beyond the block are kept. What is there and cannot be read (a pipe, a device, a folder, a
    // file too large or without permission) is left as it is, and the failed save is reported.
    std::vector<uint8_t> bytes;
    const sys::ReadResult old = g_LearnerFiles.ReadBytes(path, kMaxScoreFileBytes, bytes);
    if (old.outcome != sys::ReadOutcome::Read) bytes.clear();
    if (bytes.size() < sizeof(ScoreData)) bytes.resize(sizeof(ScoreData));
    std::memcpy(bytes.data(), &block, sizeof(ScoreData));
    return g_LearnerFiles.Save(path, bytes.data(), bytes.size());
}

bool LoadScoreBlock(const char* path) {
    ScoreData& block = g_ScoreData;
    bool ok = true;
    if (sys::FileExists(path)) {
        const sys::ReadResult read = g_LearnerFiles.Read(path, &block, sizeof(block));
        ok = read.outcome == sys::ReadOutcome::Read && read.count > 0;
    } else {
        block.nCount = 0;
        for (UserScoreRecord& record : block.records) std::memset(record.nValues, 0, sizeof(record.nValues));
    }
    std::memcpy(block.szTrailerTag, kTag, sizeof(kTag));
    std::memcpy(block.szTag, kTag, sizeof(kTag));
    return ok;
}

void CheckScoreFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (g_LearnerFiles.ReadBytes(path, kMaxScoreFileBytes, bytes).outcome != sys::ReadOutcome::Read || bytes.empty()) {
        return;
    }
    std::string damage;
    ScoreData block;
    if (bytes.size() < sizeof(block)) {
        damage = "it is cut short at " + std::to_string(bytes.size()) + " of " + std::to_string(sizeof(block)) + " bytes";
    } else {
        std::memcpy(&block, bytes.data(), sizeof(block));
        // The exit writes the tags as the block holds them: zero, as only the unused reader sets them.
        if (!IsScoreTag(block.szTag) || !IsScoreTag(block.szTrailerTag)) {
            damage = "its tags are neither the score block's nor empty";
        } else if (block.nCount < 0 || block.nCount > kMaxScoreRecords) {
            damage = "its count " + std::to_string(block.nCount) + " is outside 0 to 200";
        }
    }
    if (!damage.empty()) g_LearnerFiles.MoveAsideDamaged(path, damage);
}
