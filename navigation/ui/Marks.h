#pragma once
// The pictures the navigation windows draw by resource number: the note and bookmark marks,
// the window icons, the section buttons and the sub-section backgrounds. They come from the
// program's artwork; a number the artwork does not (yet) hold is drawn here as a plain sign, so
// a window never shows an empty place where a mark belongs.

#include <QImage>
#include <QString>

namespace qvr {

inline constexpr int kNoteMark = 151;
inline constexpr int kBookmarkMark = 152;
inline constexpr int kOpenPicture = 148; // the preview's picture button opens the line

QImage MarkerPicture(int resourceId);
// A section button's picture ("HELLODOC_U", "EXTRA_D", "INFO_BUTTON_U", …) at size.
QImage ButtonPicture(const QString& name, QSize size);

// The 640 x 480 background of a sub-section window (254 "Hello, Doctor?", 253 "Extra! Extra!").
QImage BackgroundPicture(int resourceId);

} // namespace qvr
