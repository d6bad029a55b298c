#include "shell/ui/MainFrame.h"

#include "platform/qt/QtConversions.h"
#include "shell/QvrApp.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qvr {

CMainFrame::CMainFrame(CQvrApp& app) : app_(app) {
    setWindowTitle(QStringLiteral("Quillory"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    resize(800, 600);
}

void CMainFrame::ShowPlaced(const MainWindowPlacement& placement) {
    if (placement.maximised) {
        showMaximized();
        return;
    }
    if (placement.move) {
        // The saved figures are the outer edges; the frame's decorations are known only once
        // the window has been shown, so the client size is corrected afterwards.
        move(placement.rect.left, placement.rect.top);
        resize(std::max(placement.rect.Width(), 1), std::max(placement.rect.Height(), 1));
    }
    switch (placement.showCommand) {
    case 2:
    case 6:
    case 7:
        showMinimized();
        break;
    case 3:
        showMaximized();
        break;
    default:
        show();
        break; // a hidden main window would leave the program unusable
    }
    if (placement.move && !isMaximized() && !isMinimized()) {
        const QSize decorations = frameGeometry().size() - size();
        resize(std::max(placement.rect.Width() - decorations.width(), 1),
               std::max(placement.rect.Height() - decorations.height(), 1));
    }
}

QMdiSubWindow* CMainFrame::AddTextWindow(QWidget* content, const QString& title) {
    QMdiSubWindow* child = mdiArea_->addSubWindow(content);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(title);
    child->resize(360, 420);
    child->show();
    return child;
}

void CMainFrame::SavePlacement() {
    const WindowState state = isMinimized()   ? WindowState::Minimised
                              : isMaximized() ? WindowState::Maximised
                                              : WindowState::Normal;
    // A minimised or maximised window keeps its normal rectangle, which is what comes back.
    const QRect frame = (state == WindowState::Normal) ? frameGeometry() : normalGeometry();
    app_.SaveMainWindowPlacement(qt::FromQRect(frame), state);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (app_.BeginClosing()) {
        mdiArea_->closeAllSubWindows();
    }
    SavePlacement();
    event->accept();
}

} // namespace qvr
