// The help book: every context has a page that exists, every link lands on a page, and the
// window's contents, index, back and forward, F1 and Shift+F1 work with real keys and clicks.

#include "shell/ui/HelpBook.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace qvr {
namespace {

// Splits the page at the first '#': "bookmarks.html#add" gives the file "bookmarks.html" and the
// anchor "add", while a page without '#' gives an empty anchor and only has to open.
bool PageExists(const QString& page) {
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.section(QLatin1Char('#'), 1);
    QFile html(QStringLiteral(":/help/") + file);
    if (!html.open(QIODevice::ReadOnly)) {
        return false;
    }
    // The anchor is looked for as plain text, id="add" with double quotes, so help pages must
    // write their ids in exactly that form to be found.
    return anchor.isEmpty() ||
           QString::fromUtf8(html.readAll()).contains(QStringLiteral("id=\"%1\"").arg(anchor));
}

TEST(HelpBook, EveryContextAndEveryLinkLandsOnAnExistingPage) {
    for (const HelpContext context : KnownHelpContexts()) {
        EXPECT_TRUE(PageExists(QString::fromStdString(HelpPageFor(context))))
            << std::hex << context << " " << HelpPageFor(context);
    }
    // Takes whatever stands between the double quotes of an href, so each link in a help page is
    // held to be a page of the book and must resolve in PageExists.
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    int pages = 0;
    // The iterator is given no subdirectory flag, so it visits only the files directly under
    // :/help.
    for (QDirIterator it(QStringLiteral(":/help")); it.hasNext();) {
        const QString path = it.next();
        if (!path.endsWith(QStringLiteral(".html"))) {
            continue;
        }
        ++pages;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = link.globalMatch(text); m.hasNext();) {
            QString target = m.next().captured(1);
            // A link within the same page has no file name, so the page's own is put in front:
            // "#keys" in ":/help/files.html" becomes "files.html#keys".
            if (target.startsWith(QLatin1Char('#'))) {
                target = path.section(QLatin1Char('/'), -1) + target;
            }
            EXPECT_TRUE(PageExists(target)) << path.toStdString() << " -> " << target.toStdString();
        }
    }
    // Keeps the loop from passing with nothing checked, as it would if the help resources were not
    // linked into the test program.
    EXPECT_GE(pages, 10);
    for (const char* file : {":/help/contents.txt", ":/help/keywords.txt"}) {
        QFile list(QString::fromLatin1(file));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << file;
        for (const HelpKeyword& entry : ParseHelpList(list.readAll().toStdString())) {
            EXPECT_TRUE(PageExists(QString::fromStdString(entry.page))) << entry.page;
        }
    }
}

TEST(HelpBook, PagesSayWhatMattersMost) {
    // The lambda returns a value, so it has to use EXPECT_TRUE: ASSERT_TRUE returns without a
    // value and would not compile here.
    const auto text = [](const char* page) {
        QFile file(QStringLiteral(":/help/") + QString::fromLatin1(page));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page;
        return QString::fromUtf8(file.readAll());
    };
    EXPECT_TRUE(text("index.html").contains(QStringLiteral("emergency number")));
    EXPECT_TRUE(text("support.html").contains(QStringLiteral("USER.DAT")));
    EXPECT_TRUE(text("support.html").contains(QStringLiteral("QUILLORY.INI")));
    EXPECT_TRUE(text("files.html").contains(QStringLiteral("qvrdat check")));
}

TEST(HelpBook, EntryPointsIndexSearchAndHistory) {
    CHelpBook help;
    help.ShowContents();
    CHelpWindow* window = help.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("index.html"));
    EXPECT_GT(window->ContentsList()->count(), 5);

    help.ShowContext(help::kSupport);
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("support.html"));
    QTest::mouseClick(window->findChild<QToolButton*>("back"), Qt::LeftButton);
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("index.html"));
    QTest::mouseClick(window->findChild<QToolButton*>("forward"), Qt::LeftButton);
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("support.html"));

    // An empty keyword leaves the index unfiltered; its size is the baseline that the typed text
    // must then reduce without emptying the list.
    help.ShowKeywordSearch("");
    const int all = window->IndexList()->count();
    EXPECT_GT(all, 10);
    QTest::keyClicks(window->IndexField(), "bookm");
    EXPECT_GT(window->IndexList()->count(), 0);
    EXPECT_LT(window->IndexList()->count(), all);
    QTest::keyClick(window->IndexField(), Qt::Key_Return);
    // Only the start is compared, because an index entry may lead to an anchor within the page.
    EXPECT_TRUE(window->CurrentPage().startsWith(QStringLiteral("bookmarks.html")))
        << window->CurrentPage().toStdString();
    QTest::keyClicks(window->IndexField(), "zzzz-nothing");
    EXPECT_EQ(window->IndexList()->count(), 0);
    QTest::keyClick(window->IndexField(), Qt::Key_Return); // nothing to open: nothing happens

    help.ShowHelpOnHelp();
    EXPECT_EQ(window->CurrentPage(), QStringLiteral("using-help.html"));
    // The window pointer is used once more after this call, so Close must hide the window and not
    // delete it.
    help.Close();
    EXPECT_FALSE(window->isVisible());
}

TEST(HelpBook, ShiftF1ThenAClickOpensThePageOfWhatWasClicked) {
    CHelpBook help;
    help.InstallF1Key();
    QMainWindow frame;
    SetHelpContext(&frame, help::kMainWindow);
    auto* bar = frame.addToolBar(QStringLiteral("tools"));
    int triggered = 0;
    QAction* search = bar->addAction(QStringLiteral("Search"), [&] { ++triggered; });
    // The button gets no help context of its own. The test gives it only this command number, and
    // expects the click in context mode to lead to searching.html.
    search->setProperty("qvrCommand", 6012);
    auto* list = new QListWidget;
    SetHelpContext(list, help::kTopicList);
    frame.setCentralWidget(list);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    // Shift+F1 only arms the mode; the page is chosen by the click that follows. That click ends
    // the mode and is swallowed, which is why triggered must still be 0.
    QTest::keyClick(list, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(help.InContextMode());
    QWidget* button = bar->widgetForAction(search);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(help.InContextMode());
    EXPECT_EQ(triggered, 0) << "the click asked for help, it did not search";
    EXPECT_EQ(help.Window()->CurrentPage(), QStringLiteral("searching.html"));

    help.EnterContextMode();
    // The click lands on the viewport, a child of the list with no context set here. The lookup
    // must climb to the nearest parent that has one, giving the list's page and not the frame's.
    QTest::mouseClick(list->viewport(), Qt::LeftButton);
    EXPECT_EQ(help.Window()->CurrentPage(), QStringLiteral("topic-list.html"));

    help.EnterContextMode();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(help.InContextMode());

    // Plain F1 depends on the focus, and Qt gives a widget the focus only in the active window, so
    // the frame is activated before the list is focused.
    QApplication::setActiveWindow(&frame);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F1);
    EXPECT_EQ(help.Window()->CurrentPage(), QStringLiteral("topic-list.html"));
    help.Close();
}

// A screen reader announces a top-level window by its role and title when it is activated, and
// then reads what has the focus: the help window is a window named by its title, every list
// and the page have names, and F1's page has the focus.
TEST(HelpBook, AScreenReaderMeetsATitledWindowAndThePageToRead) {
    CHelpBook help;
    help.ShowContext(help::kSupport);
    CHelpWindow* window = help.Window();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Window);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Quillory Help"));
    EXPECT_EQ(QApplication::focusWidget(), window->Browser()) << "F1's page has no focus";
    // The page says which it is, after its name; so does the page Back returns to.
    EXPECT_EQ(window->Browser()->accessibleDescription(), QStringLiteral("Reporting a problem"));
    help.ShowHelpOnHelp();
    EXPECT_EQ(window->Browser()->accessibleDescription(), QStringLiteral("How to use Help"));
    window->Browser()->backward();
    EXPECT_EQ(window->Browser()->accessibleDescription(), QStringLiteral("Reporting a problem"));

    const struct {
        QWidget* widget;
        const char* name;
    } parts[] = {
        {window->Browser(), "Help page"},
        {window->ContentsList(), "Help topics"},
        {window->IndexList(), "Index entries"},
    };
    for (const auto& part : parts) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(part.widget)->text(QAccessible::Name),
                  QString::fromLatin1(part.name));
    }

    // Typing in the index field shows the best entry selected. A list view tells a screen
    // reader that its current row has the focus whenever that row changes, so the entry is not
    // made current while the field has the focus.
    help.ShowKeywordSearch("");
    EXPECT_EQ(QApplication::focusWidget(), window->IndexField());
    QTest::keyClicks(window->IndexField(), "bookm");
    EXPECT_EQ(window->IndexList()->currentRow(), -1) << "the list claims a focus it lacks";
    ASSERT_EQ(window->IndexList()->selectedItems().size(), 1);
    EXPECT_EQ(window->IndexList()->selectedItems().front(), window->IndexList()->item(0));
    QTest::keyClick(window->IndexField(), Qt::Key_Return);
    EXPECT_TRUE(window->CurrentPage().startsWith(QStringLiteral("bookmarks.html")))
        << window->CurrentPage().toStdString();
    // Taking the focus, the list makes the entry shown selected its current one.
    QTest::keyClick(window->IndexField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window->IndexList());
    EXPECT_EQ(window->IndexList()->currentRow(), 0);
    EXPECT_EQ(window->IndexList()->selectedItems().size(), 1);
    help.Close();
}

// Asked for again while it is an icon, the help window comes back as it was.
TEST(HelpBook, AMinimisedHelpWindowComesBackWhenAskedFor) {
    CHelpBook help;
    help.ShowContents();
    CHelpWindow* window = help.Window();
    for (const Qt::WindowStates before :
         {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
        window->setWindowState(before | Qt::WindowMinimized);
        help.ShowContext(help::kSupport);
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(window->windowState(), before);
        EXPECT_TRUE(window->isVisible());
    }
    help.Close();
}

// The help window opens where it can be seen whole, even on a screen smaller than its own size.
TEST(HelpBook, TheHelpWindowOpensInsideTheScreen) {
    CHelpBook help;
    help.ShowContents();
    CHelpWindow* window = help.Window();
    ASSERT_NE(window, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << "frame " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    help.Close();
}

} // namespace
} // namespace qvr
