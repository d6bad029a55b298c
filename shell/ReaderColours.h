#pragma once
// The colours a topic view reads with: the reader's own choices, or, when the reader asks for
// the desktop's colours, the desktop's text colour with markings kept readable on it.

#include "platform/Types.h"
#include "textengine/ViewEnvironment.h"

namespace qvr {

class CQvrApp;

// The colour of setting which, given the desktop's text colour now. With the desktop's colours
// on, the font colour is the desktop's whatever fontcolor says, and the text on a highlight or a
// search hit is the desktop's text colour kept readable on the marking by the text-colour rule;
// otherwise every colour is the reader's own.
Colour ReadingColour(const CQvrApp& app, TextColourSetting which, Colour desktopText);

// How much of the background picture's brightness to take away, in percent, on a page of this
// colour: a dark desktop page with the desktop's colours on dims the picture so the text
// frame does not glare; otherwise 0.
int BackgroundPictureDimming(bool desktopColours, Colour page);

} // namespace qvr
