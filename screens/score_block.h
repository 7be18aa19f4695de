#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kMaxScoreRecords = 200;

struct UserScoreRecord {
    int32_t nValues[10];  // nothing fills them
    int32_t nTimeStamp;   // seconds since 1970 UTC when the block was saved
};
static_assert(sizeof(UserScoreRecord) == 44);

// The score block text/score.twb: written at every exit, read by nothing in the program.
struct ScoreData {
    char szTag[4];
    int32_t nCount;
    UserScoreRecord records[kMaxScoreRecords];
    char szTrailerTag[4];
};
static_assert(sizeof(ScoreData) == 8812);
static_assert(offsetof(ScoreData, records) == 8);
static_assert(offsetof(ScoreData, szTrailerTag) == 8808);

extern ScoreData g_ScoreData;

// Records the exit time in the next record and writes the block over the first 8,812 bytes of `path`; a
// longer file keeps its bytes beyond. False when the file cannot be written.
bool SaveScoreBlock(const char* path, int64_t now);

// Reads up to 8,812 bytes of `path` into the block; a missing file clears the counts and values (not the
// time stamps). Both tags become "RKW" either way. False when an existing file cannot be read.
bool LoadScoreBlock(const char* path);

// The start's look at `path`: a score file cut short, with tags other than the block's or none, or with a
// count outside the table
// is moved aside (NAME.damaged) and named before the exit's save replaces it. A longer file is left as it
// is: the bytes beyond the block are another program's, and the save keeps them.
void CheckScoreFile(const char* path);
