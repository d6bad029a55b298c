#pragma once
// What a window test needs around CDesktop, all in memory: the settings file, the application's
// state and the desktop over fakes of the system, built in the order each uses the one before.

#include "platform/Profile.h"
#include "shell/Desktop.h"
#include "shell/QvrApp.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <string>

namespace qvr::test {

struct DesktopWorld {
    // ini names the settings file inside files.
    explicit DesktopWorld(const std::string& ini)
        : settings{files, ini}, app{settings, colours, system}, desktop{app, settings, system,
                                                                        boxes} {}

    MemoryFileSystem files;
    FakeSystemColours colours;
    FakeSystemInfo system;
    RecordingMessageBoxes boxes;
    ProfileFile settings;
    CQvrApp app;
    CDesktop desktop;
};

} // namespace qvr::test
