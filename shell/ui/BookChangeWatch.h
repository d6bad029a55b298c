#pragma once
// Notices, on the window side, that the book files changed under the running program: a file
// cut short (the fault guard's flag, asked after each book read and once per turn of the event
// loop) or written over in place (the files' sizes and times, asked before a topic opens). The
// user is told once, from the event loop, and the program then closes the normal way, so notes,
// settings and the desktop are saved.

#include "content/BookChangeCheck.h"
#include "content/ContentSet.h"
#include "platform/MessageBoxes.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qvr {

class CBookChangeWatch final : public QObject, public BookChangeCheck {
    Q_OBJECT
public:
    // content and boxes outlive the watch; frame is the window whose closing ends the program.
    CBookChangeWatch(const CContentSet& content, MessageBoxes& boxes, QWidget& frame);

    void AfterBookRead() override;
    void CheckFilesUnchanged() override;
    // The message is shown or on its way.
    bool ChangeNoticed() const override { return noticed_; }

private:
    void Notice();
    void TellAndClose();

    const CContentSet& content_; // not owned
    MessageBoxes& boxes_;        // not owned
    QPointer<QWidget> frame_;
    bool noticed_ = false;
};

} // namespace qvr
