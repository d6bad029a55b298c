#pragma once
// Loads the Qt display surface module (qvrbook-qt.so, beside the program file) the first time
// qvrbook show asks for a surface.

namespace qvr::book {

// Registers a display surface maker that loads the module on its first use. The module is
// looked for only in the folder of the running program file, never through a search path.
void UseQtDisplaySurfaceModule();

} // namespace qvr::book
