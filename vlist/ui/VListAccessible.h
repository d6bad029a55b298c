#pragma once
// What a screen reader sees of the virtual list box: one list whose rows are the owner's whole
// list (not only the rows in view), each row a cell made when asked for. The frame, the inner
// list and the scroll bar are one object to the reader, whichever of them holds Qt's focus.

#include <QAccessibleWidget>
#include <cstdint>

namespace qvr::qt {

class VListWidget;

// Installs the factory that makes the list's interfaces; RemoveAccessibleFactory takes it out
// again before the library is unloaded.
void InstallAccessibleFactory();
void RemoveAccessibleFactory();

enum class ListChange { Moves, NewItems };

// Tells the reader what changed since the last call: a new row count, or NewItems (a start,
// reload or refresh: other items may stand under the same count), as a model reset; a move of
// the selected row while the list has the focus, or the focus coming to it, as a focus event
// naming the row. The frame calls it after every key, click, focus change and message.
void AnnounceListChanges(VListWidget& list, ListChange change);

} // namespace qvr::qt
