#pragma once
// Keeps a book file that is cut short under its read-only mapping from ending the process.
//
// Reading a mapped page that lies past the end of its (now shorter) file raises SIGBUS. The
// handler this installs looks the faulting address up in a fixed table of guarded mappings;
// inside one, it maps zero pages over the rest of that mapping, sets a flag and returns, so the
// read goes on and sees zero bytes (the end of a text). Any other SIGBUS goes to the handler
// that was there before, by default the end of the process. Nothing is shown from the handler:
// the window side asks BookFaultSeen() at its own times and tells the user.

#include <cstddef>

namespace qvr {

// Installs the handler; later calls do nothing. The program calls it before it maps the book.
// False when the system refused it (mappings then stay unguarded).
bool InstallBookFaultHandler();

// Enters a mapping in the table so that a fault inside it is caught; false when the table is
// full (the mapping then stays unguarded). Callable from any thread.
bool GuardMapping(const void* address, std::size_t length);
// Takes the mapping out of the table; called before it is unmapped.
void UnguardMapping(const void* address);

// Whether a guarded mapping faulted since the start (or the last reset).
bool BookFaultSeen();
// For tests: forgets a fault seen before.
void ResetBookFault();

} // namespace qvr
