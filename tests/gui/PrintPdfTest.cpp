// Printing a topic to the PDF printer and reading the file back with poppler's tools: the title
// box, page numbers, icons, the notes, the margins, styles, cancel and the file names.

#include "printing/ui/PrintAbortDlg.h"
#include "tests/gui/PdfReading.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace qvr::test {
namespace {

// A4 in points, and the margins: 1.25 inches left and right, 1 inch at the bottom.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
// 595 - 90 = 505 points from the left edge.
constexpr double kRightLimit = kPageWidth - 1.25 * 72;
// 842 - 72 = 770 points, with y counted downwards from the top of the page.
constexpr double kBottomLimit = kPageHeight - 72;

// The pattern is anchored at both ends: "(12)" is a page number, while a note's opening such as
// "(1)Call" is not.
bool IsPageNumber(const QString& text) {
    static const QRegularExpression number(R"(^\(\d+\)$)");
    return number.match(text).hasMatch();
}

// Loads enough text for at least three pages, then checks each page's first and last line and the
// position of each word in the finished PDF.
TEST(PrintPdfTest, PagesCarryTheTitleBoxNumbersAndStayInsideTheMargins) {
    PdfFixture f;
    std::string text = Paragraphs(40);
    for (int i = 0; i < 30; ++i) { // the second page holds more headings than the first
        text += "\\F9Heading " + std::to_string(i) + "\\F0\\R" + Paragraphs(1);
    }
    f.Load(text);
    const QString pdf = f.Print();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(QFileInfo(pdf).fileName(), "Fever.pdf");
    // Neither the group nor others may read the printed topic; the mask leaves the owner's bits
    // out of the comparison.
    EXPECT_EQ(QFileInfo(pdf).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions{});
    const int pages = PageCount(pdf);
    ASSERT_GE(pages, 3);
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = PageLines(pdf, page);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front().trimmed(), "Fever") << page;
        EXPECT_EQ(lines.back().trimmed(), QStringLiteral("(%1)").arg(page));
    }
    for (const Word& word : Words(pdf)) {
        // One point of slack allows for rounding in the reported word boxes. Page numbers must
        // keep to the right margin too, but they stand below the bottom limit and are exempt from
        // that check.
        EXPECT_LE(word.xMax, kRightLimit + 1) << word.text.toStdString();
        if (!IsPageNumber(word.text)) {
            EXPECT_LE(word.yMax, kBottomLimit + 1)
                << word.text.toStdString() << " on page " << word.page;
        }
    }
    EXPECT_TRUE(f.boxes.shown.size() == 1) << "only the information box";
}

// Prints the same body under a short and a long title, so that a difference in where "Opening"
// stands can come only from the height of the title box.
TEST(PrintPdfTest, ALongTitleWrapsInItsBoxAndTheTextStartsLower) {
    // Gives the top of the first "Opening" in points, or -1 if it is absent. Absent from both
    // files, the shift would be 0 and fail the lower bound.
    auto firstTextTop = [](const QString& pdf) {
        for (const Word& word : Words(pdf)) {
            if (word.text == "Opening") {
                return word.yMin;
            }
        }
        return -1.0;
    };
    PdfFixture shortTitle;
    shortTitle.Load("Opening words");
    const QString one = shortTitle.Print("Fever");
    PdfFixture longTitle;
    longTitle.Load("Opening words");
    const std::string title = "A very long title about fevers, coughs and colds in children, "
                              "what to do at home and when to call the doctor";
    const QString two = longTitle.Print(title);
    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    const QStringList lines = PageLines(two, 1);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].trimmed().startsWith("A very long title"));
    // The title must break before its last word: the first line has its start, the second has
    // "doctor".
    EXPECT_FALSE(lines[0].contains("doctor"));
    EXPECT_TRUE(lines[1].contains("doctor")) << lines.join("|").toStdString();
    const double shift = firstTextTop(two) - firstTextTop(one);
    // One line of the title font (11 points at 125 %, about 16 points high) lower.
    EXPECT_GT(shift, 12.0);
    // Two extra title lines would move the text by about 32 points, so this bound admits one only.
    EXPECT_LT(shift, 22.0);
}

// On the 1200 dpi PDF the title box keeps its screen look: the title stands clear of the frame
// and the shadow is a band, not a hairline. Measured on the page's pixels at 300 dpi.
TEST(PrintPdfTest, TheTitleBoxKeepsItsGapsAndShadowAtThePdfResolution) {
    PdfFixture f;
    f.Load("Opening words");
    const QString pdf = f.Print("Fever");
    ASSERT_FALSE(pdf.isEmpty());
    const auto words = Words(pdf);
    // The title's word box, in points, steers the pixel scans that follow.
    const auto title = std::find_if(words.begin(), words.end(), [](const Word& word) {
        return word.page == 1 && word.text == "Fever";
    });
    ASSERT_NE(title, words.end());
    constexpr double kDpi = 300;
    // About 11.8 pixels, so a gap or band counted in whole pixels needs at least 12.
    constexpr double kMillimetre = kDpi / 25.4;
    const QString image = QString::fromStdString(f.folder.File("box"));
    // With -singlefile the tool adds no page number to the name, so the picture is exactly
    // "box.png".
    RunTool("pdftoppm", {"-r", QString::number(kDpi), "-gray", "-png", "-f", "1", "-l", "1",
                         "-singlefile", pdf, image});
    const QImage page(image + ".png");
    ASSERT_FALSE(page.isNull());
    auto grey = [&](int x, int y) { return qGray(page.pixel(x, y)); };
    auto dark = [&](int x, int y) { return grey(x, y) < 128; };
    // Accepts greys from 153 to 231, which leaves out both white paper (255) and what dark() takes
    // for ink (below 128).
    auto shadow = [&](int x, int y) { return std::abs(grey(x, y) - 192) < 40; };
    // Points become pixels: 72 points are one inch, or 300 pixels here.
    const int left = static_cast<int>(title->xMin * kDpi / 72);
    const int right = static_cast<int>(title->xMax * kDpi / 72);
    const int middle = static_cast<int>((title->yMin + title->yMax) / 2 * kDpi / 72);

    // Across the title's middle: the frame's left line, the gap, the title's first ink.
    int x = 0;
    // Runs up to the frame's line, then across it. The bound at the title's left edge means that
    // without a frame x stops there, the gap shrinks to almost nothing and the check fails.
    while (x < left && !dark(x, middle)) {
        ++x;
    }
    while (x < left && dark(x, middle)) {
        ++x;
    }
    const int frameInside = x;
    while (x < page.width() && !dark(x, middle)) {
        ++x;
    }
    EXPECT_GE(x - frameInside, kMillimetre) << "title to the frame's left";

    // Down the title's columns: the frame's top line, the gap, the title's highest ink.
    int frameTop = page.height();
    int inkTop = page.height();
    // Letters differ in height, so each column is scanned and the smallest y kept. A column with
    // no ink above the middle stops at the middle and cannot lower the result below that of a
    // taller letter.
    for (int column = left; column <= right; ++column) {
        int y = 0;
        while (y < middle && !dark(column, y)) {
            ++y;
        }
        while (y < middle && dark(column, y)) {
            ++y;
        }
        frameTop = std::min(frameTop, y);
        while (y < middle && !dark(column, y)) {
            ++y;
        }
        inkTop = std::min(inkTop, y);
    }
    EXPECT_GE(inkTop - frameTop, kMillimetre) << "title to the frame's top";

    // From the page's right edge in: white, the shadow's band, the frame's right line.
    x = page.width() - 1;
    // Stops at the first pixel that is shadow or ink. If the frame's line comes first, the band
    // stays 0 and the check fails.
    while (x > right && !dark(x, middle) && !shadow(x, middle)) {
        --x;
    }
    int band = 0;
    for (; x > right && shadow(x, middle); --x) {
        ++band;
    }
    EXPECT_GE(band, kMillimetre) << "the shadow right of the box";

    // Down the page's middle from the title: inside the box, the frame's bottom line, the band.
    const int column = page.width() / 2;
    // Starts at the height of the title, which is inside the box, so the first line met on the way
    // down is the bottom one and not the top.
    int y = middle;
    while (y < page.height() && !dark(column, y)) {
        ++y;
    }
    while (y < page.height() && dark(column, y)) {
        ++y;
    }
    band = 0;
    for (; y < page.height() && shadow(column, y); ++y) {
        ++band;
    }
    EXPECT_GE(band, kMillimetre) << "the shadow below the box";
}

// The icon codes vanish without a blank in their place: "Take\I2care" becomes "Takecare", while
// the blank typed after "\I3" is text and stays.
TEST(PrintPdfTest, IconsPrintAsNothingAndLeaveNoGap) {
    PdfFixture f;
    f.Load("Take\\I2care before\\I3 bed.");
    const QString pdf = f.Print();
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = PageText(pdf, 1);
    EXPECT_TRUE(text.contains("Takecare before bed.")) << text.toStdString();
}

TEST(PrintPdfTest, NotesFollowOnTheirOwnPagesWithContinuedNumbers) {
    PdfFixture f;
    f.AddNote(1, 10, "Call the\r\nclinic");
    // With no blank to break at, the word has to be split between letters; the count of 140
    // further down shows that none is lost.
    f.AddNote(2, 400, std::string(140, 'w')); // one word longer than a line
    f.Load(Paragraphs(120));
    const QString pdf = f.Print();
    ASSERT_FALSE(pdf.isEmpty());
    const int pages = PageCount(pdf);
    ASSERT_GE(pages, 3);
    // The notes come after the topic's text, so they are looked for on the last page.
    const QString notes = PageText(pdf, pages);
    static const QRegularExpression first(R"re(\(1\)Call the\s+clinic)re");
    EXPECT_TRUE(notes.contains(first)) << notes.toStdString();
    EXPECT_TRUE(notes.contains("(2)www")) << notes.toStdString();
    const QStringList lines = PageLines(pdf, pages);
    EXPECT_EQ(lines.back().trimmed(), QStringLiteral("(%1)").arg(pages));
    EXPECT_FALSE(PageText(pdf, pages - 1).contains("(1)Call")) << "the notes start a page";
    // The line break became a blank: the gap before "clinic" is two blanks wide.
    std::map<QString, Word> noteWords;
    // emplace keeps the first word box for a text and ignores later ones with the same text.
    for (const Word& word : Words(pdf)) {
        if (word.page == pages) {
            noteWords.emplace(word.text, word);
        }
    }
    ASSERT_TRUE(noteWords.count("the") && noteWords.count("clinic") && noteWords.count("(1)Call"));
    // The gap between "(1)Call" and "the" holds one typed blank and serves as the measure. The
    // "\r\n" before "clinic" is two characters, each printed as a blank, so that gap should be
    // twice as wide.
    const double oneBlank = noteWords.at("the").xMin - noteWords.at("(1)Call").xMax;
    const double twoBlanks = noteWords.at("clinic").xMin - noteWords.at("the").xMax;
    EXPECT_NEAR(twoBlanks, 2 * oneBlank, 0.6);
    // Adds up the letters over all the pieces of the split word. Neither the title "Fever" nor the
    // first note contains a "w", so nothing else on the page adds to the sum.
    int ws = 0;
    ASSERT_FALSE(PageLines(pdf, pages).isEmpty());
    for (const Word& word : Words(pdf)) {
        EXPECT_LE(word.xMax, kRightLimit + 1) << word.text.toStdString();
        if (word.page == pages) {
            ws += static_cast<int>(word.text.count('w'));
        }
    }
    EXPECT_EQ(ws, 140);
}

TEST(PrintPdfTest, HitsPrintInItalicsAndHighlightsUnderlined) {
    PdfFixture f;
    f.store.records[PersonalKey(kTableKind, kTopic, kHighlightTableSub)] =
        SerialiseRanges(std::vector<CharRange>{{7, 11}});
    f.Load("x\\Rplain fever and a cough", "cough");
    const QString pdf = f.Print();
    ASSERT_FALSE(pdf.isEmpty());
    // Font names differ between systems, so either usual word for a slanted face will do.
    const QString fonts = RunTool("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains("Italic") || fonts.contains("Oblique")) << fonts.toStdString();
    // The underline: a dark row just below "fever" and none below "plain".
    const QString image = QString::fromStdString(f.folder.File("page"));
    // At 72 dpi one pixel is one point, so word boxes can be used as pixel positions without
    // conversion.
    RunTool("pdftoppm",
            {"-r", "72", "-gray", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, image});
    const QImage page(image + ".png");
    ASSERT_FALSE(page.isNull());
    // Looks from 3 rows above to 2 rows below the bottom of the word's box for a row that is dark
    // over more than 80 % of the width. For a word 25 points wide that is more than 20 pixels,
    // which a line fills but the feet of letters do not.
    auto darkBelow = [&](const QString& text) {
        for (const Word& word : Words(pdf)) {
            if (word.text != text) {
                continue;
            }
            for (int y = static_cast<int>(word.yMax) - 3; y <= static_cast<int>(word.yMax) + 2;
                 ++y) {
                int dark = 0;
                for (int x = static_cast<int>(word.xMin); x < static_cast<int>(word.xMax); ++x) {
                    dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
                }
                if (dark > (word.xMax - word.xMin) * 0.8) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(darkBelow("fever"));
    EXPECT_FALSE(darkBelow("plain"));
}

// Cancel pressed through a real click while page 3 prints: that page ends, the notes are
// skipped, the failure is reported and no partial file is left.
TEST(PrintPdfTest, CancelOnPageThreeStopsTheJobAndLeavesNoFile) {
    PdfFixture f;
    f.AddNote(1, 10, "a note");
    f.Load(Paragraphs(200));
    bool clicked = false;
    QTimer watch;
    // A timer with interval 0 fires each time the event loop has nothing else to do, so it also
    // runs while f.Print() is busy and handles events for its Cancel button.
    watch.setInterval(0);
    int fired = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++fired;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<qt::CPrintAbortDlg*>(widget);
            // The label picks the moment of the click, and clicked keeps it to one press however
            // often the timer fires while "Page 3" is shown.
            if (dialog && dialog->isVisible() && dialog->PageText()->text() == "Page 3" &&
                !clicked) {
                clicked = true;
                QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
            }
        }
    });
    watch.start();
    const QString pdf = f.Print();
    watch.stop();
    EXPECT_TRUE(clicked) << fired;
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_TRUE(f.boxes.shown.empty()) << "no information box";
    ASSERT_EQ(f.host.messages.shown.size(), 1u); // the view reports the failure itself
    EXPECT_EQ(f.host.messages.shown[0].caption, "Print Error");
    EXPECT_EQ(QDir(f.pdfFolder).entryList(QDir::Files), QStringList{});
}

// Takes the view's lines, ranges and note count around two print runs with the same title, to show
// that printing works without changing the view.
TEST(PrintPdfTest, PrintingTwiceGivesASecondFileAndTheViewIsUnchanged) {
    PdfFixture f;
    f.AddNote(1, 30, "kept");
    f.Load(Paragraphs(10), "fever");
    std::string before;
    for (int n = 0; n < f.view.LineCount(); ++n) {
        // The "|" ends each line, so a line break that moved would change the string even if the
        // letters stayed the same.
        before += std::string(f.view.LineAt(n)->text.begin(), f.view.LineAt(n)->text.end()) + "|";
    }
    const auto hits = f.view.CollectRanges(4);
    const QString first = f.Print("Cold / Flu");
    const QString second = f.Print("Cold / Flu");
    // A slash cannot stand in a file name and becomes "-". The second run finds "Cold - Flu.pdf"
    // taken and goes on to "(2)".
    EXPECT_EQ(QFileInfo(first).fileName(), "Cold - Flu.pdf");
    EXPECT_EQ(QFileInfo(second).fileName(), "Cold - Flu (2).pdf");
    std::string after;
    for (int n = 0; n < f.view.LineCount(); ++n) {
        after += std::string(f.view.LineAt(n)->text.begin(), f.view.LineAt(n)->text.end()) + "|";
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(f.view.CollectRanges(4), hits);
    EXPECT_EQ(f.view.NoteCount(), 1);
}

// A link planted at the name the file would take is never followed nor written through.
TEST(PrintPdfTest, APlantedLinkIsSkippedNotFollowed) {
    PdfFixture f;
    f.Load("text");
    const std::string target = f.folder.File("victim");
    f.folder.Write("victim", "keep");
    // The link bears the very name that "Fever" would get and points to an existing file. The name
    // must count as taken, and the target must still read "keep" afterwards.
    std::filesystem::create_symlink(target, f.pdfFolder.toStdString() + "/Fever.pdf");
    const QString pdf = f.Print();
    EXPECT_EQ(QFileInfo(pdf).fileName(), "Fever (2).pdf");
    EXPECT_EQ(f.folder.Read("victim"), "keep");
}

// A folder for printed topics that cannot be used is named, with why and where to choose another.
TEST(PrintPdfTest, AnUnusablePdfFolderIsNamedWithWhyAndWhereToChooseAnother) {
    // The label chooses how the folder is set up below, and why is the sentence expected in the
    // box. "missing" has no branch of its own, because the path is simply never created.
    const struct {
        const char* label;
        const char* why;
    } cases[] = {
        {"missing", "That folder does not exist."},
        {"a file", "That name is not a folder."},
        {"a FIFO", "That name is not a folder."},
        {"read-only", "That folder cannot be written to."},
        {"a dangling link", "That name is a link to something that no longer exists."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new fixture for each case, so the name "printed" is free again and the count of boxes
        // starts at zero.
        PdfFixture f;
        f.Load("text");
        const std::string label = c.label;
        const std::string folder = f.folder.File("printed");
        if (label == "a file") {
            f.folder.Write("printed", "");
        } else if (label == "a FIFO") {
            // A FIFO is neither a folder nor an ordinary file, and must get the same answer as a
            // file.
            ASSERT_EQ(::mkfifo(folder.c_str(), 0600), 0);
        } else if (label == "read-only") {
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
            // The mode is set by chmod, which ignores the umask. Mode bits do not hold back root,
            // so this case needs an ordinary user.
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        } else if (label == "a dangling link") {
            // The target "gone" is never created: the link itself exists but leads nowhere, which
            // has to be told apart from a missing folder.
            ASSERT_EQ(::symlink(f.folder.File("gone").c_str(), folder.c_str()), 0);
        }
        // Has to come before f.Print(), which is expected to refuse this folder and return an
        // empty path.
        f.settings.WriteText("OPTIONS", "pdf_folder", folder);
        EXPECT_TRUE(f.Print().isEmpty());
        ASSERT_EQ(f.boxes.shown.size(), 1u);
        EXPECT_EQ(f.boxes.shown[0].text,
                  "Topics cannot be printed to the folder\r" + folder + "\r" + c.why +
                      "\rChoose another folder for printed topics with Print Setup on the File "
                      "menu.");
        EXPECT_EQ(f.boxes.shown[0].caption, "Print Error");
        (void)::chmod(folder.c_str(), 0700);
    }
}

} // namespace
} // namespace qvr::test
