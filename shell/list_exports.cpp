/*
 * Turns what the learner is looking at into files: the device's last frame becomes a bitmap, and
 * the current list's words become one wave. The bitmap is built completely in memory and then
 * written at once, while the wave is streamed through a CSpeechDecoder that is begun, fed item by
 * item and ended only on success. Both report failure by returning false.
 */
#include "shell/list_exports.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <wx/filefn.h>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "platform/gfx/device.h"
#include "platform/image/picture.h"
#include "platform/image/picture_encoder.h"
#include "platform/sys/record_file.h"
#include "rlib/display_device.h"
#include "sound/speech_decoder.h"

namespace {

constexpr int kPauseBlocks = 20;

// The length test must come first, or the start position would lie before the text. The casts to
// unsigned char keep tolower defined for bytes above 0x7F, as in UTF-8 names.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    if (tail.size() > text.size()) return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

// With ".bmp", "view.BMP" stays as it is and "view" becomes "view.bmp".
std::string ExportFileName(const std::string& chosen, const std::string& extension) {
    return EndsWithNoCase(chosen, extension) ? chosen : chosen + extension;
}

bool SaveFrameAsBitmap(const std::string& path) {
    if (!g_pDevice || path.empty()) return false;
    std::vector<gfx::Color> frame;
    if (!g_pDevice->ReadFrame(&frame) || frame.empty()) return false;
    image::Picture picture;
    picture.width = g_pDevice->BackBufferWidth();
    picture.height = g_pDevice->BackBufferHeight();
    // The loop below fills one picture pixel per frame pixel, so the sizes must agree exactly.
    if (static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) != frame.size()) return false;
    picture.bgra.resize(frame.size() * 4);
    for (size_t i = 0; i < frame.size(); ++i) {
        const gfx::Color c = frame[i];  // 0xAARRGGBB
        // The picture wants blue first: 0xFF102030 is stored as 30, 20, 10, FF. Alpha is always
        // set to opaque, whatever the frame holds.
        picture.bgra[i * 4 + 0] = static_cast<uint8_t>(c & 0xFF);
        picture.bgra[i * 4 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
        picture.bgra[i * 4 + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
        picture.bgra[i * 4 + 3] = 0xFF;
    }
    const std::vector<uint8_t> bytes = image::EncodeBmp24(picture);
    return !bytes.empty() && sys::WriteRecordFile(path.c_str(), bytes.data(), bytes.size());
}

std::string PrintFilePath() {
    const std::string folder = g_Globals.GetDocumentsFolder();
    if (folder.empty()) return std::string(wxGetCwd().utf8_string()) + "/" + kPrintFileName;
    // The separator is added only if the folder does not already end in one.
    return folder + (folder.back() == '/' ? "" : "/") + kPrintFileName;
}

bool SaveCurrentListAsWave(const std::string& path) {
    const ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    if (list.nWordCount <= 0) return false;
    CSpeechDecoder decoder;
    if (!decoder.BeginExportUtf8(path.c_str())) return false;
    bool written = true;
    int words = 0;
    for (const ListWordRow& row : list.words) {
        // Unused rows and rows pointing outside the loaded phrases are skipped without failing the
        // export. If that leaves no word at all, the count stays 0 and the export is given up.
        if (row.bUsed != 1) continue;
        const int entry = row.nEntry;
        if (entry < 0 || entry >= g_LessonData.nPhraseCount) continue;
        ++words;
        // Each word takes its voice as all speech does, so alternating voices alternate here too.
        const int side = g_Globals.GetSpeechSide() == 1 ? 1 : 0;
        if (!decoder.ExportItem(g_LessonData.phrases[entry].nSound[side]) ||
            !decoder.WriteSilence(kPauseBlocks)) {
            written = false;
            break;
        }
    }
    // A failed export is never ended: the decoder discards the unfinished file, and an older file of the
    // chosen name stays as it was. EndExport renames the finished file into place when every byte reached it.
    if (!written || words == 0) return false;
    return decoder.EndExport();
}
