// The Qt window base on a real MDI area: one kind of rectangle saved and restored, closing
// saves through the core, Close All empties the area; and the dialog base's look, units and F1.

#include "shell/ui/MDIChildWndEx.h"

#include "platform/HelpService.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtMessageBoxes.h"
#include "shell/Desktop.h"
#include "shell/QvrApp.h"
#include "shell/ui/AboutDialog.h"
#include "tests/support/DesktopWorld.h"
#include "tests/support/FakeChildWindow.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

namespace qvr {
namespace {

// Drives MDI child windows, the dialog base and the message boxes through real Qt widgets, and
// checks what lands in the settings and on the screen. A window test starts from MdiFixture, which
// shows a main window and registers a maker for TestChild windows. Where saved windows are wanted,
// the INI text goes in first, then ReadOptions, then RestoreAtStart. Dialogs that run their own
// event loop are handled from timers queued before that loop starts. The help service is one slot
// shared by the dialogs, so a test that fills it with a local recorder empties it at the end.
constexpr const char* kIni = "/cfg/QUILLORY.INI";

// A test-only window kind standing in for the topic windows.
class TestChild final : public CMDIChildWndEx {
public:
    TestChild(CDesktop& desktop, QMdiArea& area, DocType type)
        : CMDIChildWndEx(desktop, area, type, ChildThresholds{}) {
        // The sub-window takes ownership of the label, so nothing here deletes it.
        setWidget(new QLabel(QStringLiteral("content")));
    }
    bool CreatedCorrectly() const override { return true; }
};

// Members are destroyed in reverse order: main goes first and takes the area and its windows with
// it, while facts and the base's desktop still exist.
struct MdiFixture : test::DesktopWorld {
    MdiFixture() : DesktopWorld(kIni) {
        // From here main owns the area; the raw pointer member is only a way to reach it.
        main.setCentralWidget(area);
        // The placement tests lean on this size: a window at left 700 and 400 wide ends at 1100,
        // past the right edge of a 900 wide frame.
        main.resize(900, 700);
        main.show();
        main.activateWindow();
        (void)QTest::qWaitForWindowActive(&main);
        desktop.SetFrameFacts(&facts);
        desktop.Makers().Set(kDocTopic, [this](const WindowMakeArgs& args) {
            auto window = std::make_unique<TestChild>(desktop, *area, args.docType);
            // A window may be made without a request; it then gets no title here.
            if (args.request != nullptr) {
                window->SetInitialTitle(TopicWindowCaption(args.request->title, args.section));
            }
            return window;
        });
    }
    // subWindowList gives creation order by default, so index 0 is the window made first. The
    // vector is a copy, so a caller may close windows while looping over it.
    std::vector<QMdiSubWindow*> Windows() const {
        const auto list = area->subWindowList();
        return {list.begin(), list.end()};
    }
    // No main frame runs here to report whether the active window is maximised, so tests set these
    // facts by hand before they open a window.
    test::FakeFrameFacts facts;
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
};

// Builds the numbered keys: n = 1 reads left1, top1, right1, bottom1 and state1. The fallback -99
// matches no expected number, so an absent key cannot pass for a saved one.
std::array<int, 5> SavedEntry(ProfileFile& settings, int n) {
    const auto get = [&](const char* word) {
        return settings.ReadInt("DESKTOP", std::string(word) + std::to_string(n), -99);
    };
    return {get("left"), get("top"), get("right"), get("bottom"), get("state")};
}

// The words right and bottom hold a width and a height: 30, 40, 420, 310 must come back as
// QRect(30, 40, 420, 310), whose right edge is at 449. If loading and saving disagreed on this,
// the numbers would change with each run.
TEST(MDIChildWndEx, SaveRestoreSaveGivesTheSameFourNumbers) {
    MdiFixture f;
    f.files.Put(kIni, "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=1\ndoctype1=2\nleft1=30\ntop1=40\n"
                      "right1=420\nbottom1=310\nstate1=5\n");
    f.app.ReadOptions();
    f.desktop.RestoreAtStart();
    ASSERT_EQ(f.Windows().size(), 1u);
    EXPECT_EQ(f.Windows()[0]->geometry(), QRect(30, 40, 420, 310));
    // Closing begins before the windows go, and the entry is read after both steps, when no window
    // is left. What is compared is therefore what was written on the way out.
    ASSERT_TRUE(f.app.BeginClosing());
    f.desktop.CloseAll();
    QApplication::processEvents();
    EXPECT_TRUE(f.Windows().empty());
    EXPECT_EQ(f.settings.ReadInt("DESKTOP", "count", -1), 1);
    EXPECT_EQ(SavedEntry(f.settings, 1), (std::array{30, 40, 420, 310, 5}));
}

// The entry carries a state but no rectangle, so a maximised window has to come back without left,
// top, right or bottom.
TEST(MDIChildWndEx, MaximisedComesBackMaximisedAndNewWindowsFollowIt) {
    MdiFixture f;
    f.files.Put(kIni, "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=1\ndoctype1=2\nstate1=3\n");
    f.app.ReadOptions();
    f.desktop.RestoreAtStart();
    ASSERT_EQ(f.Windows().size(), 1u);
    EXPECT_TRUE(f.Windows()[0]->isMaximized());
    auto request = std::make_unique<CTopicRequest>();
    request->title = "Second";
    // The facts do not follow the area by themselves, so the present state is copied in just
    // before OpenTopic. Without this the second window would not be told to open maximised.
    f.facts.activeMaximised = f.area->activeSubWindow() && f.area->activeSubWindow()->isMaximized();
    f.desktop.OpenTopic(std::move(request), kSectionInfo);
    ASSERT_EQ(f.Windows().size(), 2u);
    EXPECT_TRUE(f.area->activeSubWindow()->isMaximized());
    EXPECT_EQ(f.area->activeSubWindow()->windowTitle(), QStringLiteral("Second"));
    // Closing by the window's own close (Ctrl+F4's path) unregisters it.
    f.area->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(f.desktop.Registry().Size(), 1u);
    f.desktop.CloseAll();
    QApplication::processEvents();
    EXPECT_TRUE(f.area->subWindowList().empty());
    EXPECT_TRUE(f.desktop.Registry().Empty());
}

// Sub-window geometry is relative to the viewport, hence a rectangle at 0,0. Shared edges count as
// inside, so a window that fills the viewport exactly passes.
bool InsideArea(const QMdiSubWindow* window, const QMdiArea& area) {
    return QRect(QPoint(0, 0), area.viewport()->size()).contains(window->geometry());
}

TEST(MDIChildWndEx, NewWindowsOpenInsideTheAreaOneStepFromTheLast) {
    MdiFixture f;
    // Whatever the start opens by itself is closed again, so the first of the eight windows is
    // placed in an empty area.
    f.desktop.RestoreAtStart();
    for (QMdiSubWindow* w : f.Windows()) {
        w->close();
    }
    QApplication::processEvents();
    QPoint last(-1, -1);
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        auto request = std::make_unique<CTopicRequest>();
        request->title = "Window " + std::to_string(k);
        f.desktop.OpenTopic(std::move(request), kSectionInfo);
        QMdiSubWindow* opened = f.area->activeSubWindow();
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(InsideArea(opened, *f.area))
            << opened->geometry().x() << "," << opened->geometry().y();
        // Window 1 must be at 0,0; window 2 at 22,22, window 3 at 44,44 and so on, or back at 0,0
        // when the steps start over. For k = 1 the value of step is not used.
        const QPoint step = last + QPoint(22, 22);
        EXPECT_TRUE(k == 1 ? opened->pos() == QPoint(0, 0)
                           : opened->pos() == step || opened->pos() == QPoint(0, 0));
        last = opened->pos();
    }
    // Un-maximised, a window made while another was maximised is inside too.
    f.area->activeSubWindow()->showMaximized();
    f.facts.activeMaximised = true;
    auto request = std::make_unique<CTopicRequest>();
    request->title = "Made maximised";
    f.desktop.OpenTopic(std::move(request), kSectionInfo);
    QMdiSubWindow* made = f.area->activeSubWindow();
    ASSERT_TRUE(made->isMaximized());
    made->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(InsideArea(made, *f.area));
    // The bottom would be at 1010, below a frame 700 high. Maximising and restoring makes the
    // window return to this rectangle, which then has to be brought inside.
    made->setGeometry(0, 610, 500, 400); // as if left so by an earlier version
    made->showMaximized();
    made->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(InsideArea(made, *f.area));
    f.desktop.CloseAll();
}

TEST(MDIChildWndEx, RestoredWindowsKeepTheirPlaceUnlessTheirTitleBarIsOutOfReach) {
    MdiFixture f;
    f.files.Put(kIni, "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=3\n"
                      "doctype1=2\nleft1=-900\ntop1=40\nright1=400\nbottom1=300\nstate1=5\n"
                      "doctype2=2\nleft2=700\ntop2=30\nright2=400\nbottom2=300\nstate2=5\n"
                      "doctype3=2\nleft3=100\ntop3=5000\nright3=400\nbottom3=300\nstate3=5\n");
    f.app.ReadOptions();
    f.desktop.RestoreAtStart();
    ASSERT_EQ(f.Windows().size(), 3u);
    // The viewport's height depends on the style and the platform, so the expected top of entry 3
    // is worked out from it: its 300 pixel height ends exactly at the lower edge.
    const QSize area = f.area->viewport()->size();
    // Entry 3 opens first: below the area, moved up; entry 2 partly out at the right, its title
    // bar within reach, kept; entry 1 left of the area, moved in.
    EXPECT_EQ(f.Windows()[0]->geometry(), QRect(100, area.height() - 300, 400, 300));
    EXPECT_EQ(f.Windows()[1]->geometry(), QRect(700, 30, 400, 300));
    // Left -900 with width 400 ends at -500, wholly out of sight. Only the left changes, to 0; the
    // top stays at 40.
    EXPECT_EQ(f.Windows()[2]->geometry(), QRect(0, 40, 400, 300));
    f.desktop.CloseAll();
}

// Keeps the context numbers in the order they were asked for. The other calls leave no trace, so a
// test sees F1 requests alone.
struct RecordingHelp final : HelpService {
    std::vector<std::uint32_t> contexts;
    void ShowContents() override {}
    void ShowKeywordSearch(std::string_view) override {}
    void ShowHelpOnHelp() override {}
    void ShowContext(std::uint32_t context) override { contexts.push_back(context); }
    void Close() override {}
};

TEST(QvrDialog, GreyLookUnitsFromTheFontCentringAndF1) {
    RecordingHelp help;
    CQvrDialog::SetHelpService(&help);
    QMainWindow owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    CQvrDialog dialog(&owner, 0x20064);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(Qt::black));
    const QSize small = dialog.UnitsSize(100, 80);
    QFont larger = dialog.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    CQvrDialog bigger(&owner);
    bigger.setFont(larger);
    EXPECT_GT(small.width(), 0);
    EXPECT_GT(small.height(), 0);
    // Text does not grow exactly in step with the point size, so doubling the font has to give
    // more than one and a half times the size, not precisely twice.
    EXPECT_GT(bigger.UnitsSize(100, 80).width(), small.width() * 3 / 2);
    EXPECT_GT(bigger.UnitsSize(100, 80).height(), small.height() * 3 / 2);
    dialog.resize(small);
    dialog.show();
    const QPoint centre = owner.frameGeometry().center();
    // One pixel of slack, because the centre of a rectangle with an even side is rounded to a
    // whole pixel.
    EXPECT_LE(std::abs(dialog.frameGeometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(dialog.frameGeometry().center().y() - centre.y()), 1);
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(help.contexts, std::vector<std::uint32_t>{0x20064});
    // The recorder is a local, so the shared pointer must be cleared before it goes out of scope.
    CQvrDialog::SetHelpService(nullptr);
}

TEST(QvrDialog, ADisabledButtonIsDrawnAsDisabled) {
    CQvrDialog dialog(nullptr);
    auto* enabled = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* disabled = new QPushButton(QStringLiteral("OK"), &dialog);
    disabled->move(0, 40);
    disabled->setEnabled(false);
    dialog.show();
    QApplication::processEvents();
    EXPECT_NE(disabled->palette().color(QPalette::Disabled, QPalette::ButtonText),
              enabled->palette().color(QPalette::Active, QPalette::ButtonText));
    // Both buttons carry the same text, so the wording cannot account for a difference between the
    // pictures.
    EXPECT_NE(enabled->grab().toImage(), disabled->grab().toImage())
        << "the same button enabled and disabled must not look alike";
    // The grey face and black static text stay.
    EXPECT_EQ(dialog.palette().color(QPalette::Active, QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(dialog.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::black));
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is scaled to
// 0..1 and made linear before weighting; the weights add up to 1.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the two colours does not matter. Black and white give 1.05 / 0.05 = 21, equal
// colours give 1, and the added 0.05 keeps the divisor above zero.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(QvrDialog, UnderADarkDesktopTheButtonsKeepReadableText) {
    // The application palette is shared by the tests that run after this one, so a copy is kept
    // and put back at the end.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Button, Qt::black);
        dark.setColor(group, QPalette::ButtonText, Qt::white);
        dark.setColor(group, QPalette::Window, Qt::black);
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Base, Qt::black);
        dark.setColor(group, QPalette::Text, Qt::white);
    }
    QApplication::setPalette(dark);
    {
        // The inner block destroys owner and dialogs before the old palette returns, so they live
        // under the dark one alone.
        QMainWindow owner;
        CQvrDialog plain(&owner);
        new QPushButton(QStringLiteral("OK"), &plain);
        CAboutDlg about(&owner);
        for (QWidget* dialog : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&about)}) {
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            ASSERT_FALSE(buttons.isEmpty()) << dialog->metaObject()->className();
            for (QPushButton* button : buttons) {
                const QPalette p = button->palette();
                // 4.5 is the usual WCAG minimum for normal text. Black text left on a black button
                // would give 1 and fail.
                EXPECT_GE(Contrast(p.color(QPalette::Active, QPalette::ButtonText),
                                   p.color(QPalette::Active, QPalette::Button)),
                          4.5)
                    << dialog->metaObject()->className() << " " << button->text().toStdString();
            }
        }
    }
    QApplication::setPalette(before);
}

TEST(QvrDialog, AboutNamesTheProgramAndItsCreditsCentreOnTheScreen) {
    RecordingHelp help;
    CQvrDialog::SetHelpService(&help);
    QMainWindow owner;
    // The owner sits in a corner, so credits centred on it rather than on the screen would be
    // noticeably off on a larger screen.
    owner.setGeometry(0, 0, 500, 400);
    owner.show();
    CAboutDlg about(&owner);
    bool sawCredits = false;
    // exec blocks until the dialog closes, so the steps are queued first and run inside its loop.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(&about, Qt::Key_F1);
        bool named = false;
        for (QLabel* label : about.findChildren<QLabel*>()) {
            named = named || label->text() == QStringLiteral("Quillory version 1.0");
        }
        EXPECT_TRUE(named);
        // Queued before the click for the same reason: it runs while the credits are open. The
        // credits are closed first, then the about box, which ends exec with Accepted.
        QTimer::singleShot(0, [&] {
            CCreditsDlg* credits = about.OpenCredits();
            ASSERT_NE(credits, nullptr);
            sawCredits = true;
            EXPECT_EQ(credits->Picture()->geometry(), QRect(0, 0, 300, 350));
            const QPoint screen = credits->screen()->availableGeometry().center();
            EXPECT_LE((credits->frameGeometry().center() - screen).manhattanLength(), 2);
            QTest::keyClick(credits, Qt::Key_F1);
            credits->OkButton()->click();
            about.OkButton()->click();
        });
        about.CreditsButton()->click();
    });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_TRUE(sawCredits);
    // The about box's number comes first, then that of the credits, so F1 reached whichever dialog
    // was in front.
    EXPECT_EQ(help.contexts, (std::vector<std::uint32_t>{0x20064, 0x20066}));
    CQvrDialog::SetHelpService(nullptr);
}

TEST(QtMessageBoxes, TextIsShownAsTypedNeverAsMarkup) {
    qt::QtMessageBoxes boxes;
    // Show does not return until the box is answered, so this timer finds the open box, checks it
    // and presses its button.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QStringLiteral("<b>x</b> <img src=y>\nnext"));
        box->button(QMessageBox::Ok)->click();
    });
    // The carriage return goes in as a line break and is expected back as a newline, while the
    // tags stay visible characters.
    boxes.Show("<b>x</b> <img src=y>\rnext", "Quillory", MessageIcon::Error, MessageButtons::Ok,
               false);
}

} // namespace
} // namespace qvr
