/*
 * Gives the main frame its Search command; without a frame, or when the frame already has the
 * command, a call adds nothing.
 */
#include "search/ui/SearchStartup.h"

#include "search/ui/SearchCommandUi.h"
#include "shell/ui/ProgramRun.h"

namespace qvr {

void InstallSearchCommand(ProgramRun& run) {
    CMainFrame* frame = run.Frame();
    if (frame && !SearchCommandOf(frame)) {
        // A child of the main frame.
        new CSearchCommand(*frame, {run.App(), run.Desktop(), run.Content(), run.Settings(),
                                    run.System(), run.Boxes(), run.AppCommands(), run.BookCheck()});
    }
}

} // namespace qvr
