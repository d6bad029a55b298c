#pragma once
// The keyboard's lock state for the status bar's CAP, NUM and SCRL panes. Only an X11 session
// (the xcb platform) tells it, through libX11's keyboard extension; elsewhere (Wayland, the
// offscreen platform) the reader answers false and the panes stay empty.

namespace qvr {

// Fills the three states and answers true when the window system told them.
bool ReadLockKeys(bool& caps, bool& num, bool& scroll);

} // namespace qvr
