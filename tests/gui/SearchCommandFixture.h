#pragma once
// The program over the navigation test book with the Search command installed, and helpers that
// drive the Search dialog with real keys.

#include "search/ui/SearchCommandUi.h"
#include "search/ui/SearchStartup.h"

#include "platform/posix/PosixFileSystem.h"
#include "search/SearchEngine.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchProgressDlg.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"
#include "tests/gui/NavigationBook.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace qvr::test {

class SearchCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = book.Start(boxes);
        ASSERT_NE(run, nullptr);
        InstallSearchCommand(*run);
        command = SearchCommandOf(run->Frame());
        ASSERT_NE(command, nullptr);
        run->Frame()->UpdateCommandStates();
    }
    void TearDown() override {
        if (run) {
            run->Exit();
        }
    }

    std::string Setting(std::string_view key) {
        PosixFileSystem files;
        return ProfileFile(files, book.folder.File("QUILLORY.INI"))
            .ReadText("Simple search", key, "<none>");
    }
    int WindowCount() const { return static_cast<int>(Area().subWindowList().size()); }
    QMdiArea& Area() const { return *run->Frame()->MdiArea(); }

    // Presses F3 in the main window; act runs on the Search dialog once it is on screen, as a
    // user's keys would reach it, and onProgress on the Searching dialog before it runs.
    void Search(std::function<void(CSearchDlg&)> act,
                std::function<void(CSearchProgressDlg&)> onProgress = {}) {
        searchDialogSeen = false;
        command->OnSearchDialog([this, act](CSearchDlg& dialog) {
            searchDialogSeen = true;
            QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
        });
        command->OnProgressDialog(std::move(onProgress));
        // The window manager gives the activation back after each modal dialog; offscreen, the
        // test does.
        run->Frame()->activateWindow();
        (void)QTest::qWaitForWindowActive(run->Frame());
        QTest::keyClick(run->Frame(), Qt::Key_F3);
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    // A click on the check box's square.
    static void Tick(CSearchDlg& dialog, const char* name) {
        auto* box = dialog.findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Types text into the query field over what it holds, then presses Enter.
    static void TypeAndEnter(CSearchDlg& dialog, const QString& text) {
        QLineEdit* edit = dialog.Query()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    std::uint32_t EngineCount(const std::string& query, WordRule rule) {
        SearchAreas areas;
        areas.topics = areas.hello = areas.extra = true;
        struct All final : SearchCallback {
            bool BeforeRecord(std::int32_t) override { return true; }
            void IconChanged(int) override {}
        } all;
        return RunSearch(run->Content(), {query, rule, areas}, all).hits.Count();
    }

    NavigationBook book;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run;
    CSearchCommand* command = nullptr;
    bool searchDialogSeen = false;
};

} // namespace qvr::test
