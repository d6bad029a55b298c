/*
 * Gives the main window its navigation shortcuts and its File and View entries. Each becomes a
 * QAction that carries its command id as data, and triggering it passes that id to Route. The View
 * menu reads the ids back when it is about to open, to enable or grey its entries.
 */
#include "navigation/ui/NavigationCommands.h"

#include "navigation/ui/NavigationWindows.h"
#include "navigation/ui/TopicListPanes.h"
#include "navigation/ui/TopicViewWnd.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace qvr {
namespace {

struct KeyCommand {
    int id;
    QKeySequence keys;
};

// The window is the action's parent and also has it added to its own list, so the shortcut works
// even for a command that stands in no menu. The connection uses navigation as its context and
// therefore ends when that object is destroyed.
QAction* AddCommand(QMainWindow& window, CNavigationWindows& navigation, int id,
                    const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, &window);
    action->setData(id);
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
    }
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, &navigation,
                     [&navigation, id] { navigation.Route(id); });
    window.addAction(action);
    return action;
}

} // namespace

void InstallNavigationCommands(QMainWindow& window, CNavigationWindows& navigation) {
    const KeyCommand keys[] = {
        {listcmd::kTopicInformation, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {listcmd::kHello, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {listcmd::kExtra, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {listcmd::kBookmark, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {listcmd::kToggleFinder, QKeySequence(Qt::Key_F5)},
        {listcmd::kFocusFindBox, QKeySequence(Qt::ALT | Qt::Key_I)},
        {topiccmd::kHighlighter, QKeySequence(Qt::CTRL | Qt::Key_H)},
        {topiccmd::kRemoveHighlight, QKeySequence(Qt::CTRL | Qt::Key_R)},
        {topiccmd::kNote, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {topiccmd::kPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
    };
    // These commands have no text because they are shortcuts without a menu entry.
    for (const KeyCommand& key : keys) {
        AddCommand(window, navigation, key.id, QString(), key.keys);
    }
    QMenu* file = window.menuBar()->addMenu(QObject::tr("&File"));
    file->addAction(AddCommand(window, navigation, navcmd::kOpenTopicList,
                               QObject::tr("&Open Topic List"),
                               QKeySequence(Qt::CTRL | Qt::Key_O)));
    QMenu* view = window.menuBar()->addMenu(QObject::tr("&View"));
    const struct {
        int id;
        const char* text;
    } lists[] = {{navcmd::kListOfBookmarks, "List of &Bookmarks"},
                 {navcmd::kListOfNotes, "List of &Notes"},
                 {navcmd::kTopicHistory, "Topic &History"}};
    for (const auto& entry : lists) {
        QAction* action = AddCommand(window, navigation, entry.id, QObject::tr(entry.text), {});
        view->addAction(action);
    }
    // The state is asked for at each opening, since the lists can fill or empty in between. An id
    // that Enabled gives no answer for is greyed like a disabled one.
    QObject::connect(view, &QMenu::aboutToShow, &navigation, [view, &navigation] {
        for (QAction* action : view->actions()) {
            action->setEnabled(navigation.Enabled(action->data().toInt()).value_or(false));
        }
    });
}

} // namespace qvr
