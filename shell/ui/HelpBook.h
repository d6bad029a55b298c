#pragma once
// The program's help book: its pages (embedded HTML) in a help window with contents, back and
// forward, links and a keyword index with a search field; the entry points the help commands
// use; F1 for the active window or dialog and Shift+F1's context-help mode.
//
// Windows, dialogs, menu commands and toolbar buttons say which page is theirs through
// SetHelpContext; the book reads it back from the widget under the focus or the click.

#include "platform/HelpService.h"
#include "shell/HelpContexts.h"

#include <QObject>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;
class QTabWidget;
class QAction;

namespace qvr {

// The page's resource location inside the program.
inline constexpr const char* kHelpPagesRoot = "qrc:/help/";

// Gives a widget (or, for menu items and toolbar buttons, an action) its help context.
void SetHelpContext(QObject* object, HelpContext context);
// The context of a widget or of the nearest of its parents that has one (a dialog of the
// program's dialog base has its own).
std::optional<HelpContext> HelpContextOf(const QWidget* widget);
// An action's context: its own, else that of the command id it carries (property
// "qvrCommand"), else nothing.
std::optional<HelpContext> HelpContextOf(const QAction* action);

// The help window: a contents list and a keyword index on the left, the page on the right.
class CHelpWindow final : public QWidget {
    Q_OBJECT
public:
    CHelpWindow();

    void ShowPage(const QString& page); // "notes.html#list"
    // The page, with the keyboard focus on it, so that a screen reader reads it out.
    void ShowPageToRead(const QString& page);
    void ShowContentsTab();
    void ShowIndexTab(const QString& keyword);

    QTextBrowser* Browser() const { return browser_; }
    QLineEdit* IndexField() const { return indexField_; }
    QListWidget* IndexList() const { return indexList_; }
    QListWidget* ContentsList() const { return contentsList_; }
    // The page shown, without the qrc root ("notes.html#list").
    QString CurrentPage() const;

private:
    void FillIndex(const QString& query);
    void OpenListEntry(QListWidget* list);

    std::vector<HelpKeyword> contents_;
    std::vector<HelpKeyword> keywords_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* contentsList_ = nullptr;
    QLineEdit* indexField_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
};

class CHelpBook final : public QObject, public HelpService {
    Q_OBJECT
public:
    CHelpBook();
    ~CHelpBook() override;

    void ShowContents() override; // cmd::kHelpContents
    // cmd::kHelpSearch, with an empty word.
    void ShowKeywordSearch(std::string_view keyword) override;
    void ShowHelpOnHelp() override; // cmd::kHelpOnHelp
    // cmd::kProductSupport and every F1.
    void ShowContext(std::uint32_t context) override;
    // F1: the page of the active modal dialog, else of the widget that has the keyboard, else
    // of the active window.
    void ShowActiveContext() override { ShowActiveContextFrom(nullptr); }
    // The same, starting from the widget that took the key.
    void ShowActiveContextFrom(const QWidget* from);
    // Shift+F1: the next click on a window, a menu item or a toolbar button opens its page;
    // Escape leaves the mode.
    void EnterContextMode() override;
    bool InContextMode() const { return contextMode_; }
    // Exit and closing the main window close the help window.
    void Close() override;

    // F1 anywhere in the program opens the page of what has the focus.
    void InstallF1Key();

    CHelpWindow* Window() const { return window_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CHelpWindow& Shown();
    // The modal dialog the window was kept above has gone: it comes to the front on its own.
    void BringToFront();
    void LeaveContextMode();
    bool ClickedInContextMode(QObject* watched, const QPoint& globalPos);

    std::unique_ptr<CHelpWindow> window_;
    bool contextMode_ = false;
    bool f1Installed_ = false;
};

} // namespace qvr
