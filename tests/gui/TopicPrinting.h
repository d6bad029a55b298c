#pragma once
// For the tests that print from the running program: a topic window opened as the topic list
// opens one, and the Print command sent to the PDF printer in a folder of the test's own.

#include "navigation/ui/NavigationFrames.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"
#include "tests/gui/NavigationBook.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace qvr::test {

// Prints go to PDF files in the folder "pdf" of folder, made here; its path.
inline QString PrintIntoFolder(ProgramRun& run, const TempFolder& folder) {
    const QString pdf = QString::fromStdString(folder.File("pdf"));
    QDir().mkpath(pdf);
    run.Printing().Printers().Choose(
        {}, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), pdf);
    return pdf;
}

// The topic window on this section of the book's topic, once it is the active window; null
// when none came.
inline CFullTopicFrame* OpenTopicWindow(ProgramRun& run, std::size_t topic, std::string title,
                                        int section) {
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = static_cast<std::int32_t>(0x30000 | NavigationBook::KeyOf(topic));
    request->title = std::move(title);
    run.Frame()->PostOpenTopic(std::move(request), section);
    auto active = [&run] {
        return qobject_cast<CFullTopicFrame*>(run.Frame()->MdiArea()->activeSubWindow());
    };
    (void)QTest::qWaitFor([&] { return active() != nullptr; });
    return active();
}

} // namespace qvr::test
