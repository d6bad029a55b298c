/*
 * Runs pdftotext and pdfinfo as child processes and turns their output into words, lines and
 * counts that tests can compare, and sets up a fixture whose print service writes PDFs into a
 * temporary folder. A test fills the view through the fixture's AddNote and Load, prints, and gets
 * the path of the written file from the message the service shows. That path then goes to the
 * reading functions, which start the tool anew on every call.
 */
#pragma once
// Printing to PDF files in a test's own folder and reading them back with poppler's tools: the
// words with their boxes, a page's text and lines, the page count; and a topic view with notes
// printed through the program's print service.

#include "platform/posix/PosixFileSystem.h"
#include "printing/ui/PrintService.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "textengine/DisplayFont.h"
#include "textengine/TopicAnnotationRecords.h"
#include "textengine/TopicTextView.h"

#include <QDir>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvr::test {

inline constexpr std::int32_t kTopic = 77;

inline QString RunTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // A timeout or a bad exit code is recorded as a failure but does not stop the test, so callers
    // still get whatever came out, possibly an empty string.
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << tool.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Word {
    double xMin, yMin, xMax, yMax;
    QString text;
    int page;
};

// Every word with its box and page, from pdftotext -bbox.
inline std::vector<Word> Words(const QString& pdf) {
    const QString html = RunTool("pdftotext", {"-bbox", pdf, "-"});
    std::vector<Word> words;
    int page = 0;
    static const QRegularExpression pageOpen("<page ");
    // The text between the tags is kept as written, so entities in the markup are not decoded.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (const QString& line : html.split('\n')) {
        if (line.contains(pageOpen)) {
            ++page;
        }
        const auto m = word.match(line);
        if (m.hasMatch()) {
            words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5),
                             page});
        }
    }
    return words;
}

inline QString PageText(const QString& pdf, int page) {
    return RunTool("pdftotext",
                   {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// The page's lines that hold anything.
inline QStringList PageLines(const QString& pdf, int page) {
    QStringList lines;
    for (const QString& line : PageText(pdf, page).split('\n')) {
        // trimmed() also treats a form feed as blank, so the page break pdftotext puts after a
        // page does not become a last line. The lines kept retain their indentation.
        if (!line.trimmed().isEmpty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

inline int PageCount(const QString& pdf) {
    static const QRegularExpression pages(R"(Pages:\s+(\d+))");
    // Without a match the captured text is empty and toInt() gives 0, so output without a page
    // count reads as no pages.
    return pages.match(RunTool("pdfinfo", {pdf})).captured(1).toInt();
}

inline std::string Paragraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "Paragraph " + std::to_string(i) +
                " tells of rest, fluids and the doctor's advice for a child with a fever.\\R";
    }
    return text;
}

struct PdfFixture {
    PdfFixture() {
        pdfFolder = QString::fromStdString(folder.File("pdf"));
        QDir().mkpath(pdfFolder);
        service.Printers().Choose(
            {}, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
            pdfFolder);
        view.SetLayoutWidth(392);
    }
    void Load(std::string_view text, std::string_view hits = {}) {
        view.SetTopic(kTopic);
        view.LoadText(text, hits, {});
    }
    void AddNote(int number, std::int32_t anchor, std::string_view text) {
        table.Use(number, anchor);
        // The table keeps the anchors of earlier calls and is stored whole each time, so a second
        // note joins the first. The key uses the same kTopic that Load sets.
        store.records[PersonalKey(kTableKind, kTopic, kAnchorTableSub)] = table.Serialise();
        CTopicAnnotationRecords::ForTopic(store, kTopic).WriteNote(number, text);
    }
    // Prints and gives the file the information box named; empty when none was named.
    QString Print(std::string_view title = "Fever") {
        // Counting the boxes first keeps a message from an earlier job from being taken for this
        // one's.
        const std::size_t before = boxes.shown.size();
        service.PrintTopic(view, title, CDisplayFont::DefaultDescription());
        for (std::size_t i = before; i < boxes.shown.size(); ++i) {
            const std::string& text = boxes.shown[i].text;
            const std::string prefix = "The topic was printed to:\r";
            if (text.rfind(prefix, 0) == 0 && boxes.shown[i].caption == "Print") {
                return QString::fromStdString(text.substr(prefix.size()));
            }
        }
        return {};
    }

    // The order matters: members are built from top to bottom, and settings is given files and
    // folder, service is given settings, boxes and system, and view is given host and store.
    TempFolder folder;
    PosixFileSystem files;
    ProfileFile settings{files, folder.File("QUILLORY.INI")};
    RecordingMessageBoxes boxes;
    FakeSystemInfo system;
    qt::CPrintService service{settings, boxes, system, nullptr};
    FakeTextViewHost host;
    MemoryAnnotationStore store;
    CTopicTextView view{host, host, store};
    CNoteAnchorTable table;
    QString pdfFolder;
};

} // namespace qvr::test
