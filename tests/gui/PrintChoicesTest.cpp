// Print Preview, the Print dialog and Save as PDF through the print service, offscreen: what
// the preview shows against what Print writes, the dialog's pages, copies and notes (answered in
// the dialog's place, and through the desktop's dialog with real keys and clicks), and the
// rules of a PDF with a chosen name: a new file, a replaced one, a link refused.

#include "printing/ui/PrintAbortDlg.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "tests/gui/PdfReading.h"
#include "tests/gui/WhenModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <filesystem>

namespace qvr::test {
namespace {

// Answers the print service's questions in the dialogs' place.
class AnsweringDialogs final : public qt::PrintChoiceDialogs, public PrintOptionsChooser {
public:
    // The object is its own chooser: it returns itself here, so the service's question about pages
    // and copies arrives in Choose below.
    PrintOptionsChooser& PrintOptions(qt::CQtPrinters&, QWidget*) override { return *this; }
    bool Choose(CPrintSettings& job, int pageCount) override {
        // Recorded before the cancel check, so a test can tell a dialog that was reached and
        // cancelled from one that was never asked, which leaves -1.
        offeredPages = pageCount;
        if (!print) {
            return false;
        }
        job.pages = pages;
        job.copies = copies;
        job.includeNotes = notes ? 1 : 0;
        return true;
    }
    std::optional<QString> PdfName(const QString& suggested, QWidget*) override {
        suggestedName = suggested;
        return pdfName;
    }

    bool print = true;
    PageSelection pages;
    int copies = 1;
    bool notes = true;
    int offeredPages = -1;
    std::optional<QString> pdfName;
    QString suggestedName;
};

// The numbers printed at the foot of each page of pdf.
std::vector<int> FooterNumbers(const QString& pdf) {
    std::vector<int> numbers;
    for (int page = 1; page <= PageCount(pdf); ++page) {
        const QStringList lines = PageLines(pdf, page);
        const QString last = lines.isEmpty() ? QString() : lines.back().trimmed();
        // Drops one character from either end of the trimmed last line: a footer such as -12- has
        // four characters, so mid(1, 2) gives 12. An empty page or a line that is no number yields
        // 0.
        numbers.push_back(last.mid(1, last.size() - 2).toInt());
    }
    return numbers;
}

struct ChoiceFixture : PdfFixture {
    ChoiceFixture() {
        service.SetDialogs(&dialogs);
        AddNote(1, 10, "Call the clinic if the fever lasts");
        Load(Paragraphs(160));
    }
    // dialogs belongs to this derived struct and is destroyed before the base's service, so the
    // service must let go of the pointer first.
    ~ChoiceFixture() { service.SetDialogs(nullptr); }
    // The file the Print dialog's job wrote; empty when none.
    QString PrintWithDialog() {
        const std::size_t before = boxes.shown.size();
        service.PrintTopicWithDialog(view, "Fever", CDisplayFont::DefaultDescription());
        return PrintedPath(before);
    }
    // Looks at boxes from the given index on, so messages of earlier jobs are passed over. rfind
    // with position 0 matches the prefix at the very start of the text.
    QString PrintedPath(std::size_t from) const {
        const std::string prefix = "The topic was printed to:\r";
        for (std::size_t i = from; i < boxes.shown.size(); ++i) {
            if (boxes.shown[i].text.rfind(prefix, 0) == 0) {
                return QString::fromStdString(boxes.shown[i].text.substr(prefix.size()));
            }
        }
        return {};
    }
    AnsweringDialogs dialogs;
};

// The paging keys work from where the focus is when the preview opens, on its pages, as a
// user presses them.
TEST(PrintPreviewTest, PagingKeysWorkFromThePages) {
    ChoiceFixture f;
    std::vector<std::string> seen;
    QString focused;
    WhenModal<qt::CPrintPreviewDlg>([&](qt::CPrintPreviewDlg& preview) {
        // focusWidget() is null while no window of the application is active, so the preview is
        // activated and waited for before any key is sent to the focus.
        preview.activateWindow();
        (void)QTest::qWaitFor([&preview] { return QApplication::activeWindow() == &preview; });
        QWidget* focus = QApplication::focusWidget();
        focused = focus ? focus->accessibleName() : QString();
        const int last = preview.PageCount();
        // From page 1 the keys lead to pages 2, 3, 2, the last and 1, and the label is noted after
        // each one.
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End,
                                  Qt::Key_Home}) {
            QTest::keyClick(QApplication::focusWidget(), key);
            seen.push_back(preview.PageText()->text().toStdString());
        }
        // The page count goes in as the sixth entry, because the expected labels are built after
        // the preview has closed.
        seen.push_back(std::to_string(last));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    f.service.PreviewTopic(f.view, "Fever", CDisplayFont::DefaultDescription());
    // Must stop the test on failure: the lines below index into seen and take its last entry as
    // the page count.
    ASSERT_EQ(seen.size(), 6u);
    const std::string of = " of " + seen.back();
    EXPECT_EQ(focused, QStringLiteral("Pages"));
    EXPECT_EQ(seen[0], "Page 2" + of);
    EXPECT_EQ(seen[1], "Page 3" + of);
    EXPECT_EQ(seen[2], "Page 2" + of);
    EXPECT_EQ(seen[3], "Page " + seen.back() + of);
    EXPECT_EQ(seen[4], "Page 1" + of);
}

TEST(PrintPreviewTest, ShowsThePagesPrintWritesAndPagesThroughThem) {
    ChoiceFixture f;
    // The ordinary print comes first and is the reference for both the page count and the text of
    // the preview.
    const QString printed = f.Print();
    ASSERT_FALSE(printed.isEmpty());
    const int pages = PageCount(printed);
    ASSERT_GE(pages, 4) << "text pages and a page of notes";
    // Lies beside the PDF folder, not in it, so that the folder's count at the end sees just the
    // file Print wrote.
    const QString shown = QString::fromStdString(f.folder.File("preview.pdf"));
    int previewPages = 0;
    QString firstLabel;
    QString secondLabel;
    WhenModal<qt::CPrintPreviewDlg>([&](qt::CPrintPreviewDlg& preview) {
        previewPages = preview.PageCount();
        firstLabel = preview.PageText()->text();
        // Sent to the dialog itself here, whereas the test above sends its keys to the widget that
        // has the focus.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        secondLabel = preview.PageText()->text();
        // The preview's own pages, drawn once more on its printer into a file.
        preview.Printer().setOutputFileName(shown);
        preview.RenderPages(preview.Printer());
        QTest::keyClick(&preview, Qt::Key_Escape);
    });
    f.service.PreviewTopic(f.view, "Fever", CDisplayFont::DefaultDescription());
    EXPECT_EQ(previewPages, pages);
    EXPECT_EQ(firstLabel, QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_EQ(secondLabel, QStringLiteral("Page 2 of %1").arg(pages));
    ASSERT_EQ(PageCount(shown), pages);
    for (int page = 1; page <= pages; ++page) {
        // The same text in the same order; the preview draws runs as strings, so a blank of
        // pdftotext's layout may fall a column to either side.
        EXPECT_EQ(PageText(shown, page).simplified().toStdString(),
                  PageText(printed, page).simplified().toStdString())
            << "page " << page;
    }
    EXPECT_EQ(f.dialogs.offeredPages, -1) << "closing the preview prints nothing";
    // The one file is the reference print from the start of the test; the preview must not add
    // another.
    EXPECT_EQ(QDir(f.pdfFolder).entryList(QDir::Files).size(), 1);
}

TEST(PrintPreviewTest, ItsPrintButtonGoesOnToThePrintDialog) {
    ChoiceFixture f;
    // Choose still records the page count before it returns false, which proves the button reached
    // the dialog although nothing is printed.
    f.dialogs.print = false;
    WhenModal<qt::CPrintPreviewDlg>([](qt::CPrintPreviewDlg& preview) {
        QTest::mouseClick(preview.PrintButton(), Qt::LeftButton);
    });
    f.service.PreviewTopic(f.view, "Fever", CDisplayFont::DefaultDescription());
    EXPECT_GE(f.dialogs.offeredPages, 4);
    EXPECT_TRUE(QDir(f.pdfFolder).entryList(QDir::Files).isEmpty()) << "the dialog was cancelled";
}

TEST(PrintDialogTest, PagesCopiesAndNotesAreThoseChosen) {
    ChoiceFixture f;
    const QString all = f.Print();
    const std::vector<int> every = FooterNumbers(all);
    const int pages = static_cast<int>(every.size());
    // Five pages leave room for a range of 2 to 3 that omits pages on both sides, with the notes
    // on the last page.
    ASSERT_GE(pages, 5);

    // Both ends of a span are included, and the footers keep the numbers of the full job. Page 1
    // of the new file is therefore page 2 of the whole print.
    f.dialogs.pages.spans = {{2, 3}};
    const QString range = f.PrintWithDialog();
    EXPECT_EQ(f.dialogs.offeredPages, pages);
    EXPECT_EQ(FooterNumbers(range), (std::vector<int>{2, 3}));
    EXPECT_EQ(PageText(range, 1), PageText(all, 2));

    // With no spans the whole topic is printed, so this job differs from the first in its copies
    // alone.
    f.dialogs.pages.spans.clear();
    f.dialogs.copies = 2;
    std::vector<int> twice = every;
    // Copies come out as whole sets: three pages would give 1 2 3 1 2 3, not 1 1 2 2 3 3.
    twice.insert(twice.end(), every.begin(), every.end());
    EXPECT_EQ(FooterNumbers(f.PrintWithDialog()), twice);

    f.dialogs.copies = 1;
    f.dialogs.notes = false;
    const QString alone = f.PrintWithDialog();
    // The note fills just the last page, so leaving notes out must give the same footers less the
    // final one.
    const std::vector<int> textPages(every.begin(), every.end() - 1);
    EXPECT_EQ(FooterNumbers(alone), textPages);
    EXPECT_FALSE(PageText(alone, pages - 1).contains("clinic"));
    EXPECT_TRUE(PageText(all, pages).contains("Call the clinic"));
}

TEST(PrintDialogTest, CancellingPrintsNothing) {
    ChoiceFixture f;
    f.dialogs.print = false;
    EXPECT_TRUE(f.PrintWithDialog().isEmpty());
    // A cancelled job is silent too: neither the message naming a file nor any other box appears.
    EXPECT_TRUE(f.boxes.shown.empty());
    EXPECT_TRUE(QDir(f.pdfFolder).entryList(QDir::Files).isEmpty());
}

// The desktop's Print dialog, driven with keys and clicks: pages 2 to 3, two copies, the notes
// unticked on the dialog's "Notes" page.
TEST(PrintDialogTest, TheDesktopDialogHandsOverItsChoices) {
    PdfFixture f;
    // The real chooser is called directly and fills job; no print job runs, so the choices are
    // checked on the settings themselves.
    qt::CPrintDialogChooser chooser(f.service.Printers(), nullptr);
    CPrintSettings job;
    job.title = "Fever";
    WhenModal<QPrintDialog>([](QPrintDialog& dialog) {
        auto type = [&dialog](const char* name, const QString& text) {
            auto* box = dialog.findChild<QSpinBox*>(name);
            ASSERT_TRUE(box) << name;
            box->setFocus();
            // Selecting the old value makes the typed digits replace it instead of being added to
            // it.
            box->selectAll();
            QTest::keyClicks(box, text);
        };
        auto* range = dialog.findChild<QRadioButton*>("printRange");
        ASSERT_TRUE(range);
        // The range button comes first, since the from and to boxes take input only while a page
        // range is chosen.
        QTest::mouseClick(range, Qt::LeftButton);
        type("to", "3");
        type("from", "2");
        type("copies", "2");
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // The notes box sits in the part of the dialog that this button unfolds; the button is
            // found by its label.
            if (button->text().contains("Options")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        QCheckBox* notes = nullptr;
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            // Keeps the box whose label matches and stays null when none does, which the assertion
            // after the loop catches.
            notes = box->text() == QString::fromUtf8(qt::kPrintNotesLabel) ? box : notes;
        }
        ASSERT_TRUE(notes);
        EXPECT_TRUE(notes->isChecked());
        notes->setFocus();
        // The box starts out ticked, so one press of Space unticks it and includeNotes is expected
        // to be 0.
        QTest::keyClick(notes, Qt::Key_Space);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    // The page count of 5 is what the dialog may offer, so the typed range of 2 to 3 lies within
    // it.
    ASSERT_TRUE(chooser.Choose(job, 5));
    ASSERT_EQ(job.pages.spans.size(), 1u);
    EXPECT_EQ(job.pages.spans[0].first, 2);
    EXPECT_EQ(job.pages.spans[0].last, 3);
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.includeNotes, 0);

    // The same chooser is used a second time, now ended with Escape, which must be reported as
    // false.
    WhenModal<QPrintDialog>([](QPrintDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_FALSE(chooser.Choose(job, 5));
}

struct SaveFixture : PdfFixture {
    SaveFixture() {
        service.SetDialogs(&dialogs);
        Load(Paragraphs(20));
    }
    ~SaveFixture() { service.SetDialogs(nullptr); }
    // The slash in the title is deliberate: it cannot stand in a file name, and the suggested name
    // is expected to carry a hyphen in its place.
    void Save() { service.SaveTopicAsPdf(view, "Cold / Flu", CDisplayFont::DefaultDescription()); }
    // Sets the answer the name question will get and returns the same path. Until it is called
    // pdfName is empty, which stands for no name chosen.
    QString Chosen(const std::string& name) {
        dialogs.pdfName = QString::fromStdString(folder.File(name));
        return *dialogs.pdfName;
    }
    // The file's first bytes: enough to tell the old file from a PDF.
    std::string Read(const QString& path) const {
        QFile file(path);
        // Twelve bytes are exactly the length of "the old file", so that text can be compared
        // whole. A file that does not open gives an empty string.
        return file.open(QIODevice::ReadOnly) ? file.read(12).toStdString() : std::string();
    }
    QStringList Files() const {
        // Hidden and system entries are listed as well, so a temporary with a leading dot would
        // show up in the comparisons.
        return QDir(QString::fromStdString(folder.Path()))
            .entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    AnsweringDialogs dialogs;
};

TEST(SaveAsPdfTest, ANewNameIsWrittenThereForTheUserAlone) {
    SaveFixture f;
    const QString path = f.Chosen("chosen.pdf");
    f.Save();
    EXPECT_EQ(f.dialogs.suggestedName, f.pdfFolder + "/Cold - Flu.pdf");
    EXPECT_EQ(f.Read(path).substr(0, 5), "%PDF-") << "not the old file";
    // Masks out the two read bits for group and others and expects neither to be set; the owner's
    // bits are not looked at.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
    EXPECT_GE(PageCount(path), 1);
    EXPECT_TRUE(QDir(f.pdfFolder).entryList(QDir::Files).isEmpty()) << "nothing else written";
}

TEST(SaveAsPdfTest, AnExistingFileIsReplacedWholeAndOnlyWhenTheJobSucceeds) {
    SaveFixture f;
    const QString path = f.Chosen("old.pdf");
    f.folder.Write("old.pdf", "the old file");
    // Taken after old.pdf exists, so the list must be the same after a cancelled job and after a
    // successful one that reuses the name.
    const QStringList before = f.Files();

    // Cancelled on its second page: the old file stays, and nothing else is left.
    f.Load(Paragraphs(200));
    bool clicked = false;
    QTimer watch;
    // An interval of 0 fires whenever events are processed, which gives the watch a chance to
    // catch the page label while it reads Page 2.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* cancel = qobject_cast<qt::CPrintAbortDlg*>(widget);
            if (cancel && cancel->isVisible() && cancel->PageText()->text() == "Page 2" &&
                !clicked) {
                // Set before the click, so a tick that arrives while the click is being handled
                // does not press the button again.
                clicked = true;
                QTest::mouseClick(cancel->CancelButton(), Qt::LeftButton);
            }
        }
    });
    watch.start();
    f.Save();
    watch.stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(f.Read(path), "the old file");
    EXPECT_EQ(f.Files(), before);

    // The same topic and name once more, with the watch stopped, so this job runs to its end and
    // replaces the file.
    f.Save();
    EXPECT_EQ(f.Read(path).substr(0, 5), "%PDF-") << "not the old file";
    EXPECT_EQ(f.Files(), before) << "no temporary left beside it";
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
}

TEST(SaveAsPdfTest, ALinkAtTheNameIsRefusedAndNeverFollowed) {
    SaveFixture f;
    f.folder.Write("victim", "keep");
    const QString link = f.Chosen("planted.pdf");
    // The link points to an existing file, so writing through it would change the contents of
    // victim, and replacing it would leave no link at the name.
    std::filesystem::create_symlink(f.folder.File("victim"), link.toStdString());
    f.Save();
    EXPECT_EQ(f.folder.Read("victim"), "keep");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].caption, "Save as PDF");
    EXPECT_NE(f.boxes.shown[0].text.find(link.toStdString()), std::string::npos)
        << f.boxes.shown[0].text;
    EXPECT_EQ(f.host.messages.shown.size(), 0u) << "no job was started";
}

// The desktop's file dialog asks before an existing name is taken: answered No, it stays open
// and the file is as it was; answered Yes, the file is replaced.
TEST(SaveAsPdfTest, TheFileDialogAsksBeforeAnExistingFileIsReplaced) {
    // SetDialogs is not called here, so the service brings up the desktop's own file dialog and
    // question.
    PdfFixture f;
    f.Load(Paragraphs(5));
    // The file carries the name the dialog will suggest for the title Fever, so pressing Return at
    // once runs into an existing file.
    f.folder.Write("pdf/Fever.pdf", "the old file");
    QString suggested;
    int returns = 0;
    int questions = 0;
    bool openAfterNo = false;
    std::string whileAsked;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        // The question opens on top of the file dialog, so the type of the topmost modal widget
        // tells which step is due.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            whileAsked = f.folder.Read("pdf/Fever.pdf");
            // The counter is raised as it is tested: the first question sees 0 and gets No, the
            // next gets Yes.
            const bool first = questions++ == 0;
            QAbstractButton* answer = question->button(first ? QMessageBox::No : QMessageBox::Yes);
            QTimer::singleShot(0, answer, [answer] { QTest::mouseClick(answer, Qt::LeftButton); });
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // Lets Return go out once per round. After the first, returns is 1 and questions 0, so
            // ticks wait; the No makes both 1 and Return is sent again; at 2 it stops.
            if (!name || returns > questions || returns >= 2) {
                return;
            }
            // True on the second pass alone, which is reached only if the file dialog is still the
            // active one after No.
            openAfterNo = returns == 1;
            suggested = name->text();
            ++returns;
            // From a timer of its own: the question the key brings up runs a loop of its own,
            // in which this timer must tick again.
            QTimer::singleShot(0, name, [name] {
                name->setFocus();
                QTest::keyClick(name, Qt::Key_Return);
            });
        }
    });
    steps.start(20);
    f.service.SaveTopicAsPdf(f.view, "Fever", CDisplayFont::DefaultDescription());
    steps.stop();
    EXPECT_EQ(suggested, "Fever.pdf") << "the topic's name in the PDF folder";
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(whileAsked, "the old file");
    EXPECT_EQ(f.folder.Read("pdf/Fever.pdf").substr(0, 5), "%PDF-") << "not the old file";
    // Hidden files count too, so the replaced PDF must be the only thing left in the folder.
    EXPECT_EQ(QDir(f.pdfFolder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
} // namespace qvr::test
