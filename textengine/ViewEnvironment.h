#pragma once
// What every text view shares with the rest of the program: the colours and fonts it paints
// with, the free-memory figure, the wait cursor and the clipboard, the message boxes, the notes
// list and the personal data. The program implements it over its application object; tests in a
// few lines.

#include "platform/MessageBoxes.h"
#include "platform/QvrMessages.h"
#include "platform/Surface.h"
#include "platform/Types.h"
#include "textengine/AnnotationStore.h"

#include <cstdint>
#include <string_view>

namespace qvr {

// The colour preferences a topic view paints with.
enum class TextColourSetting { Highlight, Search, HighlightText, SearchText, Font };

class ViewEnvironment {
public:
    virtual ~ViewEnvironment() = default;

    // Colours.
    virtual Colour SettingColour(TextColourSetting which) const = 0;
    virtual Colour SystemWindowColour() const = 0;
    virtual Colour SystemWindowTextColour() const = 0;
    // The reader reads in the desktop's colours (the page then follows the desktop, light or
    // dark, and what is drawn around the text is toned to it).
    virtual bool DesktopColours() const { return false; }

    // Fonts: the display font's variant for a surface, and the main window's font; null means
    // the surface's default font. FontGeneration changes whenever fonts are released.
    virtual const Font* DisplayFont(int variant, Surface& surface) = 0;
    virtual const Font* MainWindowFont(Surface& surface) = 0;
    virtual std::uint32_t FontGeneration() const = 0;

    // Free memory; read once per layout pass.
    virtual std::uint64_t FreeMemory() const = 0;
    // The program-wide wait cursor, shown from each Begin to its End.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;

    virtual MessageBoxes& Messages() = 0;
    // Where the topic views keep their annotations.
    virtual AnnotationStore& Annotations() = 0;
    virtual void SendToMainWindow(MessageId message, WParam wParam, LParam lParam) = 0;
    // The notes list of the personal data.
    virtual void NoteAddedToTopic(std::int32_t topic) = 0;
    virtual void NoteRemovedFromTopic(std::int32_t topic) = 0;
};

} // namespace qvr
