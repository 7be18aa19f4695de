// Tavelion's entry point. It runs from the installation folder, which holds every data folder.
#include <cstdio>
#include <wx/init.h>

#include "data/globals.h"
#include "data/lesson_data.h"

// Starts the toolkit, gives the globals their title, fonts and folders, sets up the paths, loads
// the lesson with its lists and saves both again. The exit code is 1 if the toolkit does not start
// or a save fails, otherwise 0. The toolkit object lives until main returns and shuts the toolkit
// down in its destructor.
int main(int argc, char** argv) {
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "tavelion: the toolkit could not be initialised\n");
        return 1;
    }

    g_Globals.SetWindowTitle(u"Tavelion - Spanish. S. American");
    g_Globals.SetFontFile1("vera.ttf");
    g_Globals.SetFontFile2("vera.ttf");
    g_Globals.SetFontFace1("Bitstream Vera Sans");
    g_Globals.SetFontFace2("Bitstream Vera Sans");
    g_Globals.SetTextFolder("");
    g_Globals.SetLessonFolder("");
    g_Globals.SetImportFolder("");
    g_Globals.SetOggFolder("");
    g_Globals.SetImportFontFolder("");
    g_Globals.SetFontFolders("");
    g_Globals.InitPaths();
    g_Globals.SetGlobalVariables();

    g_Globals.LoadLessonAndLists();
    std::printf("Tavelion: %d lesson entries, %d lists; documents folder \"%s\"\n",
                g_LessonData.nPhraseCount, g_LessonData.directory.nListCount, g_Globals.GetDocumentsFolder());

    // Both saves run before either result is tested; joined with && in one condition, a failed
    // lesson save would keep the lists from being saved.
    const bool lessonSaved = g_Globals.SaveLesson();
    const bool listsSaved = g_Globals.SaveLists();
    if (!lessonSaved || !listsSaved) {
        std::fprintf(stderr, "tavelion: the working copy of the lesson or a list could not be saved\n");
        return 1;
    }
    return 0;
}
