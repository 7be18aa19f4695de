// Builds the shipped lesson into an installation folder: the lesson master text/lesson with its sound
// table, keyboard rows and list directory; the speech files ogg/*.ogg; the initial lists lists/N; the
// fonts text/vera.ttf and import/vera.ttf; and the letter meshes text/font.N numbered over this lesson.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/install_folders.h"
#include "data/lesson_data.h"
#include "data/list_record.h"
#include "platform/mesh/x_mesh.h"
#include "tools/lesson/lesson_builder.h"
#include "tools/lesson/list_layout.h"
#include "tools/lesson/parallel.h"
#include "tools/lesson/speech.h"
#include "tools/lesson/speech_cache.h"
#include "tools/lesson/text_source.h"
#include "tools/lesson/vocabulary.h"
#include "tools/lesson/vorbis_pack.h"
#include "tools/lesson/word_label_measure.h"
#include "tools/letter_meshes/glyph_extruder.h"
#include "tools/letter_meshes/glyph_numbering.h"
#include "tools/shipped/shipped_file.h"

namespace fs = std::filesystem;
using namespace lesson_tool;

namespace {

struct Options {
    std::string vocabulary, lists, font, out;
    std::string speechCache;  // folder of synthesised takes kept between builds; empty: none
    // hardware_concurrency may return 0 when the count is unknown; the lower bound keeps at least
    // one job.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

// The two voices of every entry: recording 0 male, recording 1 female.
const Voice kVoices[2] = {{"es-419+m3", 150}, {"es-419+f3", 150}};
const char* kVoiceStems[2] = {"es419_male_", "es419_female_"};
// With two voices this makes eight speech files, and PackSpeech relies on it to get the voice and
// the part from a file number.
constexpr int kFilesPerVoice = 4;

// Takes the arguments as pairs of key and value. An unknown key fails, and so does leaving out one
// of the four paths the build needs; the speech cache and the job count are optional.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--vocabulary") o.vocabulary = value;
        else if (key == "--lists") o.lists = value;
        else if (key == "--font") o.font = value;
        else if (key == "--out") o.out = value;
        else if (key == "--speech-cache") o.speechCache = value;
        else if (key == "--jobs") o.jobs = unsigned(std::max(1, std::atoi(value.c_str())));
        else return false;
    }
    return !o.vocabulary.empty() && !o.lists.empty() && !o.font.empty() && !o.out.empty();
}

bool WriteFile(const fs::path& path, const void* data, size_t size) {
    if (!shipped::WriteShippedFile(path.string(), data, size)) {
        std::fprintf(stderr, "make_lesson: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool CopyFile(const std::string& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // refused here. An empty file is refused by the next line.
    if (!in.good() && !in.eof()) return false;
    return !bytes.empty() && WriteFile(to, bytes.data(), bytes.size());
}

void Report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "make_lesson: %s\n", e.c_str());
}

// Files of an earlier build that this one no longer makes.
void RemoveStale(const fs::path& folder, const std::string& prefix, const std::vector<std::string>& keep) {
    // A folder that cannot be opened gives an empty iteration, so there is simply nothing to
    // remove. With the prefix "font." and font.0 to font.89 to keep, font.95 is removed and
    // font.12 stays.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && std::find(keep.begin(), keep.end(), name) == keep.end()) {
            fs::remove(entry.path(), ec);
        }
    }
}

// What the sources hold: the vocabulary, its texts in a fresh lesson, and the lists with their files.
struct Sources {
    std::vector<VocabularyEntry> vocabulary;
    std::unique_ptr<LessonData> lesson;
    std::vector<ListSource> lists;
    // Runs parallel to lists: entry i is the file that list i was read from, which WriteLists
    // needs for its error messages.
    std::vector<std::string> listFiles;
};

// The result is false in both overloads, so a caller can report and give up in one return
// statement.
bool Fail(const std::string& message) {
    std::fprintf(stderr, "make_lesson: %s\n", message.c_str());
    return false;
}

bool Fail(const std::vector<std::string>& errors) {
    Report(errors);
    return false;
}

bool ReadSources(const Options& options, Sources& sources) {
    std::vector<std::string> errors;
    // The lists are read against the vocabulary, so a faulty vocabulary ends the reading here
    // rather than causing further errors in each list.
    if (!ReadVocabulary(ListSourceFiles(options.vocabulary), sources.vocabulary, errors)) return Fail(errors);
    sources.lesson = std::make_unique<LessonData>();
    // The struct is later written to disk whole, so zeroing it gives defined bytes to whatever no
    // later step fills, padding included.
    std::memset(sources.lesson.get(), 0, sizeof(LessonData));
    FillTexts(sources.vocabulary, *sources.lesson);
    if (const size_t distinct = CountDistinctCharacters(*sources.lesson); distinct > kMaxDistinctCharacters) {
        return Fail(std::to_string(distinct) + " distinct characters, at most " +
                    std::to_string(kMaxDistinctCharacters));
    }
    // A list that fails is left out but the loop goes on, so one run reports the errors of all the
    // list files. The order kept here is also the order of the list directory.
    for (const std::string& file : ListSourceFiles(options.lists)) {
        ListSource list;
        if (ReadListSource(file, sources.vocabulary, list, errors)) {
            sources.lists.push_back(std::move(list));
            sources.listFiles.push_back(file);
        }
    }
    return errors.empty() || Fail(errors);
}

// Every entry in both voices, male ones first, synthesised in parallel unless the cache has the take.
bool SynthesiseSpeech(const Options& options, const std::vector<VocabularyEntry>& vocabulary,
                      std::vector<Recording>& recordings, size_t& synthesisedCount) {
    const size_t n = vocabulary.size();
    // Sized once before the tasks start. Each task writes only its own element, so the recordings
    // need no lock, and nothing may resize the vector while the tasks run.
    recordings.assign(2 * n, Recording{});
    std::vector<std::string> errors;
    std::mutex errorLock;
    // Without a cache folder the synthesiser is not asked for its version.
    const SpeechCache cache(options.speechCache, options.speechCache.empty() ? "" : SynthesiserVersion());
    std::atomic<size_t> synthesised{0};
    RunInParallel(2 * n, options.jobs, [&](size_t task) {
        // The male voice fills the first n places and the female voice the next n: with 100
        // entries, task 137 is voice 1, entry 37. PackSpeech and the sound rows use the same
        // layout.
        const size_t voice = task / n, entry = task % n;
        const std::string& text = vocabulary[entry].foreignUtf8;
        std::vector<int16_t> mono;
        std::string error;
        bool ok = cache.Load(kVoices[voice], text, mono);
        if (!ok) {
            ok = SpeakToPcm(kVoices[voice], text, mono, error);
            if (ok) {
                // The take is stored before it is trimmed, so a cached take goes through the same
                // trimming and length check below as a new one.
                cache.Store(kVoices[voice], text, mono);
                ++synthesised;
            }
        }
        if (ok && !TrimToRecording(mono, recordings[task])) {
            ok = false;
            error = "silent recording";
        }
        // Checked after trimming, so silence that was cut off does not count towards the limit.
        if (ok && recordings[task].Frames() > size_t(kMaximumFrames)) {
            ok = false;
            error = "recording longer than " + std::to_string(kMaximumFrames / kSpeechRate) + " s";
        }
        if (!ok) {
            // Tasks on different threads share the error list, so adding to it needs the lock. The
            // messages come in the order the tasks fail, not in vocabulary order.
            std::lock_guard<std::mutex> lock(errorLock);
            errors.push_back(vocabulary[entry].foreignUtf8 + " (" + kVoices[voice].name + "): " + error);
        }
    });
    synthesisedCount = synthesised.load();
    // One failed recording fails the step, but only after the other tasks have run, so their new
    // takes are already offered to the cache.
    return errors.empty() || Fail(errors);
}

// Each voice's recordings in a few files of consecutive entries, encoded in parallel; the sound rows
// say where each recording landed. Speech files of an earlier build that this one does not make go.
bool PackSpeech(const Options& options, const std::vector<Recording>& recordings, size_t n,
                std::vector<SoundRow>& rows, std::vector<std::string>& stems) {
    const fs::path out = options.out;
    // Rounded up so that four files hold all the entries: 10 entries give 3 to a file, and the
    // files take 3, 3, 3 and 1.
    const size_t perFile = (n + kFilesPerVoice - 1) / kFilesPerVoice;
    rows.assign(2 * n, SoundRow{});
    stems.clear();
    for (int voice = 0; voice < 2; ++voice) {
        // The four male stems come first, then the four female ones, numbered from 1; the task
        // below depends on this order.
        for (int f = 0; f < kFilesPerVoice; ++f) stems.push_back(kVoiceStems[voice] + std::to_string(f + 1));
    }
    // One char for each file, not a vector of bool, whose neighbouring elements share storage and
    // could not be set from different threads without a race.
    std::vector<char> packed(stems.size(), 0);
    RunInParallel(stems.size(), options.jobs, [&](size_t file) {
        // With 10 entries and 3 to a file, file 6 is voice 1 and its third part: first is 6, last
        // is 9, and it holds entries 6, 7 and 8.
        const size_t voice = file / kFilesPerVoice, first = (file % kFilesPerVoice) * perFile;
        const size_t last = std::min(n, first + perFile);
        std::vector<const Recording*> group;
        // These are pointers into the caller's recordings, which stay unchanged and in place while
        // the files are packed.
        for (size_t e = first; e < last; ++e) group.push_back(&recordings[voice * n + e]);
        std::vector<uint8_t> bytes;
        std::vector<PackedRange> ranges;
        std::string error;
        if (!PackRecordings(group, int(file) + 1, bytes, ranges, error) ||
            !WriteFile(out / "ogg" / (stems[file] + ".ogg"), bytes.data(), bytes.size())) {
            // Leaving early keeps this file's mark at 0, which the check after the parallel run
            // turns into a failure of the whole step.
            return;
        }
        for (size_t e = first; e < last; ++e) {
            // The ranges count from the start of this file, while the rows count over the whole
            // lesson, hence the two different indexes.
            const PackedRange& r = ranges[e - first];
            rows[voice * n + e] = {stems[file], r.startFrame, r.endFrame, r.streamPosition};
        }
        packed[file] = 1;
    });
    if (std::find(packed.begin(), packed.end(), 0) != packed.end()) return Fail("packing the speech files failed");
    std::vector<std::string> oggNames;
    for (const std::string& stem : stems) oggNames.push_back(stem + ".ogg");
    // Runs only once all the new files are written, so a failed packing does not remove files of
    // an earlier build. The prefix covers both voices.
    RemoveStale(out / "ogg", "es419_", oggNames);
    return true;
}

// Letter meshes, numbered over the lesson, with the box of each; a hundred letters take a fraction of a
// second.
bool BuildLetterMeshes(const Options& options, const LessonData& lesson, std::vector<char16_t>& glyphs,
                       std::map<char16_t, mesh::Bounds>& letterBoxes) {
    // A glyph's position in this vector becomes the number in its file name, so the order must not
    // change between here and the writing of the meshes.
    glyphs = letter_meshes::NumberGlyphs(lesson);
    std::vector<std::string> glyphErrors(glyphs.size());
    std::string error;
    auto extruder = letter_meshes::GlyphExtruder::Open(options.font, &error);
    if (!extruder) return Fail(error);
    const fs::path out = options.out;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const auto glyph = extruder->Extrude(glyphs[i], &glyphErrors[i]);
        // A letter that cannot be made gets no box and no file, but the loop goes on, so that one
        // run names all the faulty letters.
        if (!glyph) continue;
        letterBoxes[glyphs[i]] = mesh::ComputeBounds(*glyph);
        const std::string text = mesh::WriteXText(*glyph);
        if (!WriteFile(out / "text" / ("font." + std::to_string(i)), text.data(), text.size())) {
            glyphErrors[i] = "cannot write font." + std::to_string(i);
        }
    }
    std::vector<std::string> errors;
    for (const std::string& e : glyphErrors) {
        if (!e.empty()) errors.push_back(e);
    }
    return errors.empty() || Fail(errors);
}

// The lists laid out with their words measured as the program measures them. The build's folder is only
// the source of an installation, so its lists follow their sources; the installer keeps a learner's own.
bool WriteLists(const Options& options, const Sources& sources, std::map<char16_t, mesh::Bounds> letterBoxes) {
    std::string error;
    const auto measure = WordLabelMeasure::Open(options.font, std::move(letterBoxes), &error);
    if (!measure) return Fail(error);
    auto record = std::make_unique<ListRecord>();
    for (size_t i = 0; i < sources.lists.size(); ++i) {
        std::vector<WordExtent> words;
        for (int entry : sources.lists[i].entries) {
            // The extents are gathered in the order of the list's entries, so words[k] belongs to
            // entries[k] when the list is laid out.
            words.push_back(MeasureWord(*measure, sources.vocabulary[size_t(entry)]));
        }
        if (!LayOutList(sources.lists[i], words, ShippedListViews(), *record, error)) {
            return Fail(sources.listFiles[i] + ": " + error);
        }
        // The file name comes from the lesson's directory, so FillDirectory must have run before,
        // over the same lists in the same order.
        const fs::path listPath = fs::path(options.out) / "lists" / sources.lesson->directory.szFileNames[i];
        if (!WriteFile(listPath, record.get(), sizeof(ListRecord))) return false;
    }
    return true;
}

// The lesson master and the two copies of the font; letter meshes of an earlier build that this one does
// not number go.
bool WriteLessonAndFonts(const Options& options, const LessonData& lesson, size_t glyphCount) {
    const fs::path out = options.out;
    if (!WriteFile(out / "text" / "lesson", &lesson, sizeof(LessonData))) return false;
    if (!CopyFile(options.font, out / "text" / "vera.ttf") || !CopyFile(options.font, out / "import" / "vera.ttf")) {
        return Fail("cannot copy the font " + options.font);
    }
    std::vector<std::string> fontNames;
    // These names must match those BuildLetterMeshes wrote, font.0 up to one less than the glyph
    // count; a name left out here would have its mesh deleted.
    for (size_t i = 0; i < glyphCount; ++i) fontNames.push_back("font." + std::to_string(i));
    fontNames.push_back("font.tfi");  // not ours to remove
    RemoveStale(out / "text", "font.", fontNames);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: make_lesson --vocabulary DIR --lists DIR --font FILE --out INSTALL_DIR [--speech-cache DIR]"
                     " [--jobs N]\n");
        // Wrong arguments end with status 2, a failed build step with 1.
        return 2;
    }
    for (const char* sub : kInstallFolders) fs::create_directories(fs::path(options.out) / sub);

    Sources sources;
    if (!ReadSources(options, sources)) return 1;
    // The steps below fill this one lesson in place; its texts are already there from ReadSources.
    LessonData& lesson = *sources.lesson;
    const size_t n = sources.vocabulary.size();

    std::vector<Recording> recordings;
    size_t synthesised = 0;
    if (!SynthesiseSpeech(options, sources.vocabulary, recordings, synthesised)) return 1;
    std::vector<SoundRow> rows;
    std::vector<std::string> stems;
    if (!PackSpeech(options, recordings, n, rows, stems)) return 1;

    std::string error;
    // The directory is filled only if the sounds were, so error holds the message of the step that
    // failed.
    if (!FillSounds(rows, int(n), lesson, error) || !FillDirectory(sources.lists, lesson, error)) {
        Fail(error);
        return 1;
    }
    std::vector<char16_t> glyphs;
    std::map<char16_t, mesh::Bounds> letterBoxes;
    if (!BuildLetterMeshes(options, lesson, glyphs, letterBoxes)) return 1;
    // The letter boxes are handed over for good, as nothing after this uses them. The lists must
    // follow the meshes, because their words are measured with these boxes.
    if (!WriteLists(options, sources, std::move(letterBoxes))) return 1;
    // The master is written last, after the speech, meshes and lists have succeeded, so a build
    // that fails in one of those steps leaves an earlier master in place.
    if (!WriteLessonAndFonts(options, lesson, glyphs.size())) return 1;

    std::printf("make_lesson: %zu entries, %zu recordings (%zu synthesised) in %zu files, %zu lists, %zu letter meshes\n",
                n, 2 * n, synthesised, stems.size(), sources.lists.size(), glyphs.size());
    return 0;
}
