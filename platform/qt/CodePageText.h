#pragma once
// The book's code page (Windows-1252) to and from the text of Qt's controls. The queries and the
// history are kept as the book's bytes, so that the search compares byte with byte.

#include <QString>
#include <string>
#include <string_view>

namespace qvr {

// Characters the code page lacks become '?'.
std::string AnsiFromQString(const QString& text);
// The five bytes the code page leaves unassigned are shown as themselves (Latin-1).
QString QStringFromAnsi(std::string_view bytes);

} // namespace qvr
