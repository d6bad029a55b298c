#pragma once
// What a screen reader sees of a text view's window: read-only static text named after its
// window ("Preview" in the preview pane), with the view's text, caret, selection, units,
// attributes and character boxes. The offsets are the reader's text's (CAccessibleText).

namespace qvr {

class CTextViewWidget;

// Installs, once, the factory that makes the interface of every CTextViewWidget.
void InstallTextViewAccessibility();

// Tells the reader what changed since the last call: new text (a topic loaded, a note put in
// or taken out), the caret moved, the selection changed. The window calls it after every
// event it passes to the view and whenever the view reports a caret move.
void AnnounceTextChanges(CTextViewWidget& window);

} // namespace qvr
