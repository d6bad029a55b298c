#include "shell/ui/HelpBook.h"

#include "platform/qt/QtDialog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace qvr {
namespace {

constexpr const char* kContextProperty = "qvrHelpContext";
constexpr const char* kCommandProperty = "qvrCommand";
constexpr int kPageRole = Qt::UserRole + 1;

// A resource that cannot be opened gives an empty string, the same as an empty file, so the caller
// parses nothing instead of failing.
std::string ResourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// A property that was never set comes back as an invalid variant, and a value that is no number
// fails the conversion; both count as no context. A stored 0 is still a context, which is why the
// result is an optional and not a plain number.
std::optional<HelpContext> PropertyContext(const QObject* object) {
    const QVariant value = object->property(kContextProperty);
    bool ok = false;
    const uint context = value.toUInt(&ok);
    if (!value.isValid() || !ok) {
        return std::nullopt;
    }
    return static_cast<HelpContext>(context);
}

// The page of the help window. Qt's browser steps through a page's links with Tab and
// Shift+Tab and leaves the page after the last one, except backwards from a link at the very
// start of the page, where Shift+Tab would stay on that link for ever: from there it goes on
// to the control before the page.
class CHelpPage final : public QTextBrowser {
protected:
    bool focusNextPrevChild(bool next) override {
        const int position = textCursor().position();
        const int anchor = textCursor().anchor();
        const bool stepped = QTextBrowser::focusNextPrevChild(next);
        if (next || !stepped || textCursor().position() != position ||
            textCursor().anchor() != anchor) {
            return stepped;
        }
        return QAbstractScrollArea::focusNextPrevChild(next);
    }
};

// The help window is a top-level window of its own: a screen reader announces a window (and
// its title) when it is activated, where a plain widget would be an unnamed filler to it.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("qvr::CHelpWindow") && object && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

} // namespace

// A dynamic property lets widgets and actions carry a context without a subclass. The value is
// stored as a plain uint because PropertyContext reads it back with toUInt; a second call replaces
// the first.
void SetHelpContext(QObject* object, HelpContext context) {
    object->setProperty(kContextProperty, static_cast<uint>(context));
}

// The walk starts at the widget itself, so the nearest context wins, and on one widget the
// property is asked before the dialog's own context. parentWidget() also crosses from a dialog to
// its owner, so a dialog without a context gets its owner's. A null widget skips the loop and
// gives nothing.
std::optional<HelpContext> HelpContextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto context = PropertyContext(w)) {
            return context;
        }
        if (const auto* dialog = qobject_cast<const CQvrDialog*>(w);
            dialog && dialog->HelpContext()) {
            return dialog->HelpContext();
        }
    }
    return std::nullopt;
}

std::optional<HelpContext> HelpContextOf(const QAction* action) {
    if (!action) {
        return std::nullopt;
    }
    if (const auto context = PropertyContext(action)) {
        return context;
    }
    // An action without the property fails the conversion, and 0 is no command, so both end in no
    // context. Command 6024, for example, gives kCommandHelpBase + 6024.
    bool ok = false;
    const int command = action->property(kCommandProperty).toInt(&ok);
    if (ok && command > 0) {
        return kCommandHelpBase + static_cast<HelpContext>(command);
    }
    return std::nullopt;
}

CHelpWindow::CHelpWindow() : QWidget(nullptr, Qt::Window) {
    static const bool installed = (QAccessible::installFactory(MakeAccessible), true);
    (void)installed;
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Quillory Help"));
    contents_ = ParseHelpList(ResourceText(QStringLiteral(":/help/contents.txt")));
    keywords_ = ParseHelpKeywords(ResourceText(QStringLiteral(":/help/keywords.txt")));

    auto* contentsButton = new QToolButton;
    contentsButton->setText(QStringLiteral("&Contents"));
    back_ = new QToolButton;
    back_->setText(QStringLiteral("&Back"));
    back_->setObjectName(QStringLiteral("back"));
    forward_ = new QToolButton;
    forward_->setText(QStringLiteral("&Forward"));
    forward_->setObjectName(QStringLiteral("forward"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(contentsButton);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addStretch();

    contentsList_ = new QListWidget;
    contentsList_->setObjectName(QStringLiteral("contents"));
    contentsList_->setAccessibleName(QStringLiteral("Help topics"));
    for (const HelpKeyword& entry : contents_) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.keyword), contentsList_);
        item->setData(kPageRole, QString::fromStdString(entry.page));
    }
    auto* indexPane = new QWidget;
    auto* indexLabel = new QLabel(QStringLiteral("&Type a word to look for:"));
    indexField_ = new QLineEdit;
    indexField_->setObjectName(QStringLiteral("indexField"));
    indexLabel->setBuddy(indexField_);
    indexList_ = new QListWidget;
    indexList_->setObjectName(QStringLiteral("index"));
    indexList_->setAccessibleName(QStringLiteral("Index entries"));
    auto* indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(indexLabel);
    indexLayout->addWidget(indexField_);
    indexLayout->addWidget(indexList_);

    tabs_ = new QTabWidget;
    tabs_->addTab(contentsList_, QStringLiteral("C&ontents"));
    tabs_->addTab(indexPane, QStringLiteral("&Index"));

    browser_ = new CHelpPage;
    browser_->setObjectName(QStringLiteral("page"));
    browser_->setAccessibleName(QStringLiteral("Help page"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({QStringLiteral(":/help")});
    // A screen reader says a control's description after its name: the page's own title tells
    // which page the focus is on.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { browser_->setAccessibleDescription(browser_->documentTitle()); });

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter);
    resize(820, 600);

    connect(contentsButton, &QToolButton::clicked, this, [this] {
        ShowPage(QString::fromUtf8(help::kContentsPage.data(),
                                   static_cast<qsizetype>(help::kContentsPage.size())));
        ShowContentsTab();
    });
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(indexField_, &QLineEdit::textChanged, this, &CHelpWindow::FillIndex);
    connect(indexField_, &QLineEdit::returnPressed, this, [this] { OpenListEntry(indexList_); });
    connect(indexList_, &QListWidget::itemActivated, this, [this] { OpenListEntry(indexList_); });
    connect(contentsList_, &QListWidget::itemActivated, this,
            [this] { OpenListEntry(contentsList_); });
    FillIndex(QString());
}

// "notes.html#list" becomes "qrc:/help/notes.html#list"; the part after # makes the browser scroll
// to that anchor.
void CHelpWindow::ShowPage(const QString& page) {
    browser_->setSource(QUrl(QString::fromLatin1(kHelpPagesRoot) + page));
}

// Undoes what ShowPage put in front. The result is empty before the first page is shown, which
// ShowKeywordSearch relies on; an address outside the root comes back whole.
QString CHelpWindow::CurrentPage() const {
    QString page = browser_->source().toString();
    const QString root = QString::fromLatin1(kHelpPagesRoot);
    if (page.startsWith(root)) {
        page.remove(0, root.size());
    }
    return page;
}

void CHelpWindow::ShowPageToRead(const QString& page) {
    ShowPage(page);
    browser_->setFocus();
}

void CHelpWindow::ShowContentsTab() {
    tabs_->setCurrentIndex(0);
    contentsList_->setFocus();
}

void CHelpWindow::ShowIndexTab(const QString& keyword) {
    tabs_->setCurrentIndex(1);
    indexField_->setText(keyword);
    // setText signals only when the text differs. Asking again for the word already in the field
    // would otherwise leave the list as it was, with some other row perhaps selected.
    FillIndex(keyword);
    indexField_->setFocus();
    // With the word selected, the first key typed replaces it.
    indexField_->selectAll();
}

void CHelpWindow::FillIndex(const QString& query) {
    indexList_->clear();
    for (const HelpKeyword* entry : MatchHelpKeywords(keywords_, query.toStdString())) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry->keyword), indexList_);
        item->setData(kPageRole, QString::fromStdString(entry->page));
    }
    // The best match is shown selected but not made current: a list view tells a screen
    // reader that its current row has the focus, and while the reader types in the field the
    // focus is there. The list makes the row current itself when it takes the focus.
    if (indexList_->count() > 0) {
        indexList_->item(0)->setSelected(true);
    }
}

void CHelpWindow::OpenListEntry(QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    if (!item && !list->selectedItems().isEmpty()) {
        item = list->selectedItems().front();
    }
    if (item) {
        ShowPage(item->data(kPageRole).toString());
    }
}

CHelpBook::CHelpBook() = default;

// Leaving the mode gives back the override cursor, which belongs to the application and would
// otherwise stay. That call keeps the filter in place while F1 is installed, so the filter needs
// its own removal; qApp is null once the application object is gone.
CHelpBook::~CHelpBook() {
    if (contextMode_) {
        LeaveContextMode();
    }
    if (f1Installed_ && qApp) {
        qApp->removeEventFilter(this);
    }
}

namespace {

// Left to itself the window manager may open the help window with its lower part past the
// screen's edge (a small screen, or a place picked beside the main window): it opens centred,
// no larger than the screen's free area.
void PlaceOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.resize(window.size().boundedTo(screen->availableGeometry().size() * 0.9));
    }
    CentreOnScreen(window);
}

} // namespace

CHelpWindow& CHelpBook::Shown() {
    if (!window_) {
        window_ = std::make_unique<CHelpWindow>();
        PlaceOnScreen(*window_);
    }
    // Asked for from a modal dialog, the help window would be blocked with the rest of the
    // program and left beneath it: it is kept above that dialog, and usable, while the dialog
    // lasts, and brought to the front again once the dialog is gone.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->window() != window_.get()) {
        window_->winId();
        QWindow* above = modal->window()->windowHandle();
        if (window_->windowHandle()->transientParent() != above) {
            const bool wasVisible = window_->isVisible();
            window_->hide(); // the window manager reads whom it belongs to when it maps it
            window_->windowHandle()->setTransientParent(above);
            if (wasVisible) {
                window_->show();
            }
            QObject::connect(modal->window(), &QObject::destroyed, window_.get(),
                             [this] { BringToFront(); });
            if (auto* dialog = qobject_cast<QDialog*>(modal->window())) {
                QObject::connect(
                    dialog, &QDialog::finished, window_.get(), [this] { BringToFront(); },
                    Qt::QueuedConnection);
            }
        }
    }
    // A minimised window stays an icon through show(): asked for again, it comes back as it was
    // before (maximised or not), so that it can be seen and a screen reader hears it activated.
    if (window_->isMinimized()) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    return *window_;
}

void CHelpBook::BringToFront() {
    if (!window_) {
        return;
    }
    window_->windowHandle()->setTransientParent(nullptr);
    if (window_->isVisible()) {
        window_->raise();
        window_->activateWindow();
    }
}

void CHelpBook::ShowContents() {
    CHelpWindow& window = Shown();
    window.ShowPage(QString::fromLatin1(help::kContentsPage.data(),
                                        static_cast<qsizetype>(help::kContentsPage.size())));
    window.ShowContentsTab();
}

void CHelpBook::ShowKeywordSearch(std::string_view keyword) {
    CHelpWindow& window = Shown();
    // Only a window that has shown no page yet gets the contents page; otherwise the reader's
    // current page stays beside the index.
    if (window.CurrentPage().isEmpty()) {
        window.ShowPage(QString::fromLatin1(help::kContentsPage.data(),
                                            static_cast<qsizetype>(help::kContentsPage.size())));
    }
    window.ShowIndexTab(QString::fromUtf8(keyword.data(), static_cast<qsizetype>(keyword.size())));
}

void CHelpBook::ShowHelpOnHelp() {
    Shown().ShowPageToRead(QString::fromLatin1(
        help::kUsingHelpPage.data(), static_cast<qsizetype>(help::kUsingHelpPage.size())));
}

void CHelpBook::ShowContext(std::uint32_t context) {
    Shown().ShowPageToRead(QString::fromStdString(HelpPageFor(context)));
}

// An open modal dialog overrides even the widget that took the key: F1 in one of its fields opens
// the dialog's page, not one set on the field. Without a modal dialog the order is the given
// widget, the focus widget, the active window. If none exists or none has a context, the main
// window's page is shown.
void CHelpBook::ShowActiveContextFrom(const QWidget* from) {
    if (const QWidget* modal = QApplication::activeModalWidget()) {
        from = modal;
    }
    if (!from) {
        from = QApplication::focusWidget();
    }
    if (!from) {
        from = QApplication::activeWindow();
    }
    if (from && window_ && from->window() == window_.get()) {
        ShowHelpOnHelp(); // F1 inside the help window explains the help window
        return;
    }
    ShowContext(HelpContextOf(from).value_or(help::kMainWindow));
}

// Override cursors are stacked, so entering twice would need two restores; the early return
// prevents that. Installing the filter when F1 already did so does not double it, since Qt just
// moves it to the front.
void CHelpBook::EnterContextMode() {
    if (contextMode_) {
        return;
    }
    contextMode_ = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    qApp->installEventFilter(this);
}

// Pops the cursor without asking, so it may be called only while contextMode_ is set. The filter
// stays if the F1 key still needs it.
void CHelpBook::LeaveContextMode() {
    contextMode_ = false;
    QApplication::restoreOverrideCursor();
    if (!f1Installed_) {
        qApp->removeEventFilter(this);
    }
}

// The mode ends first, or the question-mark cursor would outlast the help window.
void CHelpBook::Close() {
    if (contextMode_) {
        LeaveContextMode();
    }
    if (window_) {
        window_->close();
    }
}

void CHelpBook::InstallF1Key() {
    if (!f1Installed_) {
        f1Installed_ = true;
        qApp->installEventFilter(this);
    }
}

// The mode ends before the page opens, so one click gives one page. The answer is true on each
// path, which keeps the press from reaching the widget.
bool CHelpBook::ClickedInContextMode(QObject* watched, const QPoint& globalPos) {
    LeaveContextMode();
    // A menu item: its command's page, and the menu closes as after any choice.
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        // actionAt expects the menu's own coordinates. Where there is no item it gives null, for
        // which HelpContextOf finds nothing, and the main window's page is shown.
        const QAction* action = menu->actionAt(menu->mapFromGlobal(globalPos));
        const auto context = HelpContextOf(action);
        menu->close();
        ShowContext(context.value_or(help::kMainWindow));
        return true;
    }
    QWidget* target = qobject_cast<QWidget*>(watched);
    if (auto* button = qobject_cast<QToolButton*>(target)) {
        // A toolbar button's context comes from its action, by property or command id. If the
        // action has none, the button is treated like any other widget and its parents are
        // searched.
        if (const auto context = HelpContextOf(button->defaultAction())) {
            ShowContext(*context);
            return true;
        }
    }
    ShowContext(HelpContextOf(target).value_or(help::kMainWindow));
    return true;
}

bool CHelpBook::eventFilter(QObject* watched, QEvent* event) {
    // Mouse events reach the window first and then the widget under the mouse; the widget is
    // what was clicked.
    if (contextMode_ && qobject_cast<QWidget*>(watched)) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            return ClickedInContextMode(watched, mouse->globalPosition().toPoint());
        }
        if (event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick) {
            return true; // the press opened the page; its release must not press the button
        }
        // Escape is consumed here so that it does not also cancel a dialog under the focus.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            LeaveContextMode();
            return true;
        }
    }
    // A key travels from the focused widget up through its parents; only its first stop is
    // taken, and only widgets receive keys.
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (f1Installed_ && receiver && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must match exactly: Ctrl+F1, for example, passes on untouched. Returning
        // true stops the key from climbing to the parents, where each stop would open the page
        // again.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            ShowActiveContextFrom(receiver);
            return true;
        }
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::ShiftModifier) {
            EnterContextMode();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qvr
