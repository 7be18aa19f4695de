// Opening the installed help book at a page, as the first press of a help button does: reading the book and
// showing its window at the list editor's page. Needs an X display.
#include <benchmark/benchmark.h>

#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "data/help_contexts.h"
#include "platform/help/help_viewer.h"

namespace {

void BM_OpenHelpBookAtAPage(benchmark::State& state) {
    static char name[] = "bench_help_open";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        state.SkipWithError("the toolkit could not start (no display?)");
        return;
    }
    const std::string book = std::string(TAVELION_APP_DIR) + "/common/help/tavelion.hhp";
    for (auto _ : state) {
        help::HtmlBookViewer viewer(nullptr);
        if (!viewer.Load(book) || !viewer.ShowContext(HelpContextForTopic(3))) {
            state.SkipWithError("the help book could not be opened");
            break;
        }
        wxTheApp->ProcessPendingEvents();
    }
    wxEntryCleanup();
}
BENCHMARK(BM_OpenHelpBookAtAPage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
