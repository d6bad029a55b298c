#include "navigation/ui/NavigationStartup.h"

#include "navigation/ui/NavigationWindows.h"
#include "shell/ui/ProgramRun.h"

namespace qvr {

void InstallNavigationWindows(ProgramRun& run) {
    CMainFrame* frame = run.Frame();
    if (!frame || !run.Services() || CNavigationWindows::Of(frame)) {
        return;
    }
    const NavigationServices services(run.Content(), run.Personal(), run.Settings(), run.Files(),
                                      run.System(), run.Controls(), run.Boxes(), run.Texts(),
                                      *run.Services());
    new CNavigationWindows(*frame, run.Desktop(), services); // a child of the frame's MDI area
}

} // namespace qvr
