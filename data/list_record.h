#pragma once
#include <cstddef>
#include <cstdint>

#include "data/lesson_data.h"
#include "data/record_types.h"

// A list file (lists/<name>): one mind map of up to 50 words and 50 shapes, read and written whole.

constexpr int kMaxListWords = 50;
constexpr int kMaxListModels = 50;
constexpr int kModelNameWidth = 65;
constexpr float kDefaultWordScale = 0.4f;
constexpr ArgbColour kNewListColour0 = MakeArgb(255, 255, 255, 255);  // opaque white
constexpr ArgbColour kNewListColour1 = MakeArgb(255, 0, 255, 0);      // opaque green

struct ListWordRow {
    Float3 position;
    Float3 alternatePosition;
    Float3 scale;
    uint8_t bUsed;
    uint8_t reserved1[3];
    ArgbColour colour[2];  // side 0 foreign, side 1 English
    uint8_t reserved2[100];
    int32_t nEntry;        // lesson entry index
};
static_assert(sizeof(ListWordRow) == 152);
static_assert(offsetof(ListWordRow, alternatePosition) == 12);
static_assert(offsetof(ListWordRow, scale) == 24);
static_assert(offsetof(ListWordRow, bUsed) == 36);
static_assert(offsetof(ListWordRow, colour) == 40);
static_assert(offsetof(ListWordRow, reserved2) == 48);
static_assert(offsetof(ListWordRow, nEntry) == 148);

struct ListModelRow {
    Float3 position;
    Float3 alternatePosition;
    Float3 scale;
    uint8_t bUsed;
    uint8_t reserved1[3];
    ArgbColour colour[2];
    char16_t szMeshName[kModelNameWidth];     // a model of the mesh-data folder
    char16_t szPictureName[kModelNameWidth];  // a picture of the gallery folder; empty for a plain shape
};
static_assert(sizeof(ListModelRow) == 308);
static_assert(offsetof(ListModelRow, bUsed) == 36);
static_assert(offsetof(ListModelRow, colour) == 40);
static_assert(offsetof(ListModelRow, szMeshName) == 48);
static_assert(offsetof(ListModelRow, szPictureName) == 178);

struct ListRecord {
    ArgbColour newWordColour[2];
    ListWordRow words[kMaxListWords];
    int32_t nWordCount;
    ListModelRow models[kMaxListModels];
    int32_t nModelCount;
    int32_t nUnused1[kMaxListWords];
    int32_t nUnused2[kMaxListWords];
    uint8_t bUsed;  // 1 while the slot holds a list
    uint8_t reserved1;
    uint8_t reserved2[2];
};
static_assert(sizeof(ListRecord) == 23420);
static_assert(offsetof(ListRecord, words) == 8);
static_assert(offsetof(ListRecord, nWordCount) == 7608);
static_assert(offsetof(ListRecord, models) == 7612);
static_assert(offsetof(ListRecord, nModelCount) == 23012);
static_assert(offsetof(ListRecord, nUnused1) == 23016);
static_assert(offsetof(ListRecord, nUnused2) == 23216);
static_assert(offsetof(ListRecord, bUsed) == 23416);
static_assert(offsetof(ListRecord, reserved1) == 23417);
static_assert(offsetof(ListRecord, reserved2) == 23418);

// The 100 list slots of the program.
extern ListRecord g_ListRecords[kMaxLists];

// Fills a slot with a new, empty list: default colours, no rows, used byte set.
void InitNewListRecord(ListRecord& record);
