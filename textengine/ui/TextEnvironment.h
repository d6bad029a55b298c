#pragma once
// What every text view window shares with the rest of the program: the display font, the colour
// preferences, the message boxes, the last search, the notes list and the personal data. The
// program implements it over its application object; tests implement it in a few lines.

#include "platform/MessageBoxes.h"
#include "platform/Surface.h"
#include "platform/Types.h"
#include "textengine/AnnotationStore.h"
#include "textengine/TextViewHost.h"

#include <cstdint>

namespace qvr {

class TextEnvironment {
public:
    virtual ~TextEnvironment() = default;

    virtual MessageBoxes& Messages() = 0;
    virtual AnnotationStore& Annotations() = 0;
    // The display font's variant for surface; null means the surface's own font.
    virtual const Font* DisplayFont(int variant, Surface& surface) = 0;
    virtual std::uint32_t FontGeneration() const = 0;
    virtual Colour SettingColour(TextColourSetting which) const = 0;
    virtual bool LastSearchWholeWord() const = 0;
    virtual std::uint64_t FreeMemory() const = 0;
    virtual void SendToMainWindow(MessageId message, WParam wParam, LParam lParam) = 0;
    virtual void NoteAddedToTopic(std::int32_t topic) = 0;
    virtual void NoteRemovedFromTopic(std::int32_t topic) = 0;
};

} // namespace qvr
