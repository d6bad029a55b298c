/*
 * Gives the main frame its navigation windows, once and only if the run has frame services, and
 * then asks for the reading commands in either case.
 */
#include "navigation/ui/NavigationStartup.h"

#include "navigation/ui/NavigationWindows.h"
#include "navigation/ui/ReadingCommands.h"
#include "shell/ui/ProgramRun.h"

namespace qvr {

void InstallNavigationWindows(ProgramRun& run) {
    CMainFrame* frame = run.Frame();
    if (frame && run.Services() && !CNavigationWindows::Of(frame)) {
        NavigationServices services(run.Content(), run.Personal(), run.Settings(), run.Files(),
                                    run.System(), run.Controls(), run.Boxes(), run.Texts(),
                                    *run.Services());
        // Set before the next line, because CNavigationWindows keeps its own copy of services.
        services.bookCheck = &run.BookCheck();
        new CNavigationWindows(*frame, run.Desktop(), services); // a child of the frame's area
    }
    InstallReadingCommands(run);
}

} // namespace qvr
