#pragma once
// The keys and the View menu entries of the navigation commands on the main window, each
// passed to CNavigationWindows::Route. A command whose window is not active does nothing.

class QMainWindow;

namespace qvr {

class CNavigationWindows;

void InstallNavigationCommands(QMainWindow& window, CNavigationWindows& navigation);

} // namespace qvr
