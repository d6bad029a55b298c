// Print Setup and the cancel window with real key and mouse events, offscreen.

#include "platform/posix/PosixFileSystem.h"
#include "printing/ui/PrintAbortDlg.h"
#include "printing/ui/PrintSetupDlg.h"
#include "tests/support/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Drives the setup dialog and the cancel window with synthesized input and checks what they leave
// behind. SetupFixture builds its members in declaration order, since printers takes settings and
// settings takes files and the folder; its constructor body then writes the ini file and creates
// the PDF folder. The setup tests look for the outcome in the printers object and in the stored
// settings, the cancel tests in a PrintAbortFlag that test and dialog share.
struct SetupFixture {
    SetupFixture() {
        folder.Write("QUILLORY.INI", "[OPTIONS]\n");
        pdf = QString::fromStdString(folder.File("out"));
        QDir().mkpath(pdf);
    }
    TempFolder folder;
    PosixFileSystem files;
    ProfileFile settings{files, folder.File("QUILLORY.INI")};
    qt::CQtPrinters printers{settings};
    QString pdf;
};

TEST(PrintSetupTest, TheChoiceOfPdfFolderPaperAndOrientationIsKept) {
    SetupFixture f;
    qt::CPrintSetupDlg dialog(f.printers, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QComboBox* printer = dialog.Printer();
    printer->setFocus();
    // The PDF printer is the last entry; End picks it from the keyboard.
    QTest::keyClick(printer, Qt::Key_End);
    // Empty item data is what marks the PDF entry; the folder field is usable while it is chosen.
    EXPECT_TRUE(printer->currentData().toString().isEmpty());
    EXPECT_TRUE(dialog.Folder()->isEnabled());
    dialog.Folder()->setFocus();
    // Typed keys would otherwise be added to the text already in the field.
    dialog.Folder()->selectAll();
    QTest::keyClicks(dialog.Folder(), f.pdf);
    QTest::keyClick(&dialog, Qt::Key_L, Qt::AltModifier);
    // A mnemonic clicks its button after the button's short press animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Landscape()->isChecked(); }));
    EXPECT_EQ(dialog.Folder()->text(), f.pdf);
    dialog.Folder()->setFocus();
    QTest::keyClick(dialog.Folder(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(f.printers.UsesPdf());
    EXPECT_EQ(f.printers.PageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(f.printers.PdfFolder(), f.pdf);
    // Read back from the settings, so the choice has to be stored and not just held in memory; a
    // missing key becomes an empty string and fails.
    EXPECT_EQ(f.settings.ReadFullText("OPTIONS", "pdf_folder").value_or(""), f.pdf.toStdString());
}

TEST(PrintSetupTest, AFolderThatCannotBeWrittenIsRefused) {
    SetupFixture f;
    qt::CPrintSetupDlg dialog(f.printers, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.Printer()->setCurrentIndex(dialog.Printer()->count() - 1);
    dialog.Folder()->setText(QString::fromStdString(f.folder.File("no such folder")));
    // The warning box is closed as soon as it shows.
    QTimer::singleShot(0, [] {
        // Runs inside the event loop of the modal box, because the key press below does not return
        // until that box is closed; the timer therefore has to be queued first.
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    QTest::keyClick(dialog.Folder(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(f.settings.ReadFullText("OPTIONS", "pdf_folder").has_value());
}

TEST(PrintAbortDlgTest, CancelAndEscapeSetTheFlag) {
    qt::PrintAbortFlag flag;
    // Starts as true so that the reset done by Open can be seen.
    flag.aborted = true;
    qt::CPrintAbortDlg dialog(nullptr, flag);
    dialog.Open();
    EXPECT_FALSE(flag.aborted) << "opening clears the flag";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.PageText()->text(), "-");
    dialog.ShowPage(2);
    EXPECT_EQ(dialog.PageText()->text(), "Page 2");
    EXPECT_TRUE(dialog.CancelButton()->hasFocus());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(flag.aborted);
    EXPECT_FALSE(dialog.isVisible());

    // Reopening clears the flag again, so the true below has to come from the click.
    dialog.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(flag.aborted);
}

TEST(PrintAbortDlgTest, TheMainWindowCannotBeClosedWhileItIsOpen) {
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    qt::PrintAbortFlag flag;
    qt::CPrintAbortDlg dialog(&main, flag);
    dialog.Open();
    // QWidget::close returns false when the window refuses to close.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    dialog.Close();
    EXPECT_TRUE(main.close());
}

} // namespace
} // namespace qvr::test
