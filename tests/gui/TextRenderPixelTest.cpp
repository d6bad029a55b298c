// A sample topic painted by the real widgets offscreen: the picture is left in the build folder
// as text-render.png, and pixels are checked where each mark must be.

#include "tests/gui/GuiTextEnvironment.h"
#include "textengine/AnnotationRecords.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace qvr {
namespace {

constexpr std::int32_t kTopic = 10;
constexpr std::string_view kSample = "\\S0\\F1Bold start\\F0 then plain words.\\R"
                                     "\\F8Large heading\\F0\\R"
                                     "\\F3Italic words\\F0 and an icon \\I1 here.\\R"
                                     "A fever line to find.\\R"
                                     "Marked text stays coloured.\\R"
                                     "A note goes here.";

struct Cell {
    int line = -1;
    int first = -1; // first column
    int count = 0;
};

class TextRenderPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One stored note anchored at "note"; the marker goes after the word.
        CNoteAnchorTable anchors;
        anchors.Use(1, static_cast<std::int32_t>(kSample.find("note goes")));
        const std::vector<std::uint8_t> table = anchors.Serialise();
        environment.store.Write(PersonalKey('D', kTopic, 1), table);
        const std::string note = "Ask about the dose.";
        environment.store.Write(PersonalKey('N', kTopic, 1),
                                std::vector<std::uint8_t>(note.begin(), note.end()));

        pane.resize(520, 240);
        pane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        pane.LoadTopic(kTopic, kSample, "fever", "");
        CTopicTextView& view = pane.TopicView();
        const Cell marked = Find("Marked text");
        view.MarkSelection({marked.line, marked.first},
                           {marked.line, marked.first + marked.count - 1});
        view.HighlightSelection();
        pane.ViewWindow()->clearFocus(); // no caret in the picture
        QApplication::processEvents();
        image = pane.ViewWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        image.save(QStringLiteral(QVR_BUILD_DIR "/text-render.png"));
    }

    Cell Find(std::string_view text) const {
        const CTextView& view = pane.View();
        for (int n = 0; n < view.LineCount(); ++n) {
            const LineRecord& line = *view.LineAt(n);
            const std::string_view display(reinterpret_cast<const char*>(line.text.data()),
                                           line.text.size());
            const std::size_t at = display.find(text);
            if (at != std::string_view::npos) {
                return {n, static_cast<int>(at), static_cast<int>(text.size())};
            }
        }
        ADD_FAILURE() << "no line holds " << text;
        return {};
    }

    // The x where column starts, found with the view's own hit test.
    int ColumnLeft(int line, int column) const {
        const Rect box = pane.View().LineRect(line);
        for (int x = 0; x < image.width(); ++x) {
            TextPosition hit;
            if (pane.View().HitTest({x, box.top + 1}, hit) && hit.column >= column) {
                return x - 1;
            }
        }
        return image.width();
    }

    // The pixels of the cells' boxes: from the line's top to its baseline, which lies on the
    // box's bottom edge.
    QRect Box(const Cell& cell) const {
        const Rect line = pane.View().LineRect(cell.line);
        const int left = ColumnLeft(cell.line, cell.first);
        const int right = ColumnLeft(cell.line, cell.first + cell.count);
        return QRect(left + 1, line.top + 1, right - left - 2, line.bottom - line.top - 2);
    }

    double Share(const QRect& box, const std::function<bool(QColor)>& test) const {
        int hits = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                hits += test(image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return box.isEmpty() ? 0.0 : static_cast<double>(hits) / (box.width() * box.height());
    }
    double ShareOf(const QRect& box, QColor colour) const {
        return Share(box, [colour](QColor c) { return c == colour; });
    }
    double Ink(const QRect& box) const {
        return Share(box, [](QColor c) { return c.lightness() < 100; });
    }

    test::GuiTextEnvironment environment;
    CTopicPane pane{environment};
    QImage image;
};

TEST_F(TextRenderPixelTest, MarksAppearWhereTheModelPutsThem) {
    const QColor highlight(255, 255, 0);
    const QColor search(0, 200, 255);
    const QColor window = pane.ViewWindow()->palette().color(QPalette::Base);

    // Most of a search hit's and a highlight's cells show their background colour.
    EXPECT_GT(ShareOf(Box(Find("fever")), search), 0.5);
    EXPECT_GT(ShareOf(Box(Find("Marked")), highlight), 0.5);
    const QRect plain = Box(Find("plain"));
    EXPECT_EQ(ShareOf(plain, highlight), 0.0);
    EXPECT_EQ(ShareOf(plain, search), 0.0);
    EXPECT_GT(ShareOf(plain, window), 0.5);
    EXPECT_GT(Ink(plain), 0.03);

    // Bold carries more ink than plain text in the same size; the large line is taller.
    EXPECT_GT(Ink(Box(Find("Bold"))), Ink(Box(Find("plain"))) * 1.15);
    const Cell large = Find("Large");
    EXPECT_GT(pane.View().LineHeight(large.line), pane.View().LineHeight(0) + 2);
    EXPECT_GT(Ink(Box(large)), 0.03);
    EXPECT_GT(Ink(Box(Find("Italic"))), 0.03);

    // The inline icon sits in its 18 x 14 cell on the baseline, the note icon in its 12 x 12;
    // each is found by the fill colour of its artwork (the teal disc of icon 180, the yellow
    // sheet of the note).
    const Cell iconLine = Find(" here.");
    const int iconColumn = iconLine.first - 1;
    ASSERT_EQ(pane.View().LineAt(iconLine.line)->ByteAt(iconColumn), kInlineIcon);
    const Rect iconBox = pane.View().LineRect(iconLine.line);
    const int iconLeft = ColumnLeft(iconLine.line, iconColumn);
    EXPECT_GT(ShareOf(QRect(iconLeft + 1, iconBox.bottom - 14, 18, 14), QColor(0x4E, 0x9C, 0x96)),
              0.1);
    const Cell noteLine = Find("note");
    const int noteColumn = noteLine.first + noteLine.count;
    ASSERT_EQ(pane.View().LineAt(noteLine.line)->ByteAt(noteColumn), kNoteMarker);
    const Rect noteBox = pane.View().LineRect(noteLine.line);
    const int noteLeft = ColumnLeft(noteLine.line, noteColumn);
    EXPECT_GT(ShareOf(QRect(noteLeft + 1, noteBox.bottom - 12, 12, 12), QColor(0xF7, 0xD9, 0x6A)),
              0.3);
    EXPECT_EQ(pane.TopicView().NoteCount(), 1);
}

TEST_F(TextRenderPixelTest, ASelectionIsDrawnInInverseVideo) {
    CTopicTextView& view = pane.TopicView();
    const Cell plain = Find("plain");
    view.MarkSelection({plain.line, plain.first}, {plain.line, plain.first + plain.count - 1});
    view.RepaintLine(plain.line);
    const QImage before = image;
    image = pane.ViewWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor text = pane.ViewWindow()->palette().color(QPalette::Text);
    EXPECT_GT(ShareOf(Box(plain), text), 0.5);
    image = before;
}

} // namespace
} // namespace qvr
