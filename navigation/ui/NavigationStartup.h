#pragma once
// The start-up of the navigation windows: the one place that takes them from the program run.

namespace qvr {

class ProgramRun;

// The window module the program runs with: adds the navigation windows to run's frame, once.
void InstallNavigationWindows(ProgramRun& run);

} // namespace qvr
