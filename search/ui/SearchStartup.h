#pragma once
// The start-up of the Search command: the one place that takes it from the program run.

namespace qvr {

class ProgramRun;

// Installs the Search command once run's frame exists; the command object lives as long as the
// frame.
void InstallSearchCommand(ProgramRun& run);

} // namespace qvr
