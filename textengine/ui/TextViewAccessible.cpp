/*
 * Presents a text view to screen readers through Qt's accessibility interfaces. Qt speaks in
 * character offsets into one text, the view in lines and columns; a CAccessibleText built from the
 * view's lines converts between them. Requests from a reader are answered from that text or turned
 * into calls on the view. In the other direction, AnnounceTextChanges compares the view with what
 * was last announced and sends events for the differences. InstallTextViewAccessibility has to run
 * before Qt can create these objects for view windows.
 */
#include "textengine/ui/TextViewAccessible.h"

#include "platform/qt/QtConversions.h"
#include "textengine/AccessibleText.h"
#include "textengine/ui/TextPane.h"
#include "textengine/ui/TextViewWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMdiSubWindow>
#include <algorithm>

namespace qvr {
namespace {

// NoBoundary shares the path of values the switch does not name: both ask for the whole text.
TextUnit UnitFor(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
    case QAccessible::CharBoundary:
        return TextUnit::Character;
    case QAccessible::WordBoundary:
        return TextUnit::Word;
    case QAccessible::SentenceBoundary:
        return TextUnit::Sentence;
    case QAccessible::ParagraphBoundary:
        return TextUnit::Paragraph;
    case QAccessible::LineBoundary:
        return TextUnit::Line;
    case QAccessible::NoBoundary:
        break;
    }
    return TextUnit::Whole;
}

QString Rgb(Colour c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(RedOf(c)).arg(GreenOf(c)).arg(BlueOf(c));
}

// Ranges are half open here, as Qt's are: the end offset is one past the last character. The
// view's own selection includes its last column, so the methods that cross over add or subtract
// one.
class TextViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextViewAccessible(CTextViewWidget* window)
        : QAccessibleWidget(window, QAccessible::StaticText) {}

    CTextViewWidget& Window() const { return *static_cast<CTextViewWidget*>(widget()); }
    // A window exists before its view is set, so callers must allow for null.
    CTextView* View() const { return Window().HasView() ? &Window().View() : nullptr; }

    // The reader's text of the view's current lines.
    const CAccessibleText& Reader() const {
        // Built on demand and kept until the view's lines change, hence the mutable member.
        // Without a view the last text built is returned, which is empty if there never was one.
        if (const CTextView* view = View(); view && !reader_.IsCurrent(*view)) {
            reader_.Build(*view);
        }
        return reader_;
    }

    // --- QAccessibleInterface ---
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the text interface is a second base at another address than the
        // object's first, and Qt uses the returned pointer as it is.
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return Name();
        }
        if (t == QAccessible::Value) {
            return Whole();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.selectableText = true;
        s.multiLine = true;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    // --- QAccessibleTextInterface ---
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        // There is at most one selection, index 0; other indexes get an empty span.
        const OffsetSpan span = selectionIndex == 0 ? Selected() : OffsetSpan{};
        *startOffset = span.start;
        *endOffset = span.end;
    }
    int selectionCount() const override { return Selected().Length() > 0 ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        // With a single selection, adding one replaces what was there.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (CTextView* view = View(); view && selectionIndex == 0) {
            view->ClearSelection();
            Window().update();
            AnnounceChanges();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        CTextView* view = View();
        if (view == nullptr || selectionIndex != 0) {
            return;
        }
        const CAccessibleText& reader = Reader();
        // The offsets may come in either order and lie outside the text: 9 and 4 in a text of 20
        // become start 4 and end 9.
        const int start = std::clamp(std::min(startOffset, endOffset), 0, reader.Length());
        const int end = std::clamp(std::max(startOffset, endOffset), 0, reader.Length());
        if (end <= start) {
            // An empty range clears the selection; removeSelection makes the announcement itself.
            removeSelection(0);
            return;
        }
        // SelectRange includes its last position, so for 4 to 9 the end passed is the position of
        // character 8.
        view->SelectRange(reader.PositionOf(start), reader.PositionOf(end - 1));
        AnnounceChanges();
    }
    int cursorPosition() const override {
        const CTextView* view = View();
        // A caret with no offset in the text is reported as 0, since the result must not be
        // negative.
        return view ? std::max(0, Reader().OffsetOf(view->Caret())) : 0;
    }
    void setCursorPosition(int position) override {
        CTextView* view = View();
        const TextPosition at = Reader().PositionOf(position);
        if (view == nullptr || !at.IsSet()) {
            return;
        }
        const LineRecord* line = view->LineAt(at.line);
        // An offset at a line's end puts the caret on the last character; an empty line gives
        // column 0.
        const int column = std::clamp(at.column, 0, std::max(0, line->Length() - 1));
        if (at.line < view->TopLine() || at.line >= view->TopLine() + view->VisibleLines()) {
            view->ScrollTo(at.line);
        }
        view->PlaceCaret(at.line, column);
        AnnounceChanges();
    }
    QString text(int startOffset, int endOffset) const override {
        const std::string_view all = Reader().Text();
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        // A negative end means the end of the text, which Whole() uses. The lower bound is start,
        // so a reversed range such as 5 to 3 gives an empty string. Latin-1 keeps one character
        // per byte, so offsets index the bytes directly.
        const int end = std::clamp(endOffset < 0 ? static_cast<int>(all.size()) : endOffset, start,
                                   static_cast<int>(all.size()));
        return QString::fromLatin1(all.data() + start, end - start);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Piece(Reader().UnitAt(offset, UnitFor(boundary)), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return Piece(Reader().UnitBefore(offset, UnitFor(boundary)), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return Piece(Reader().UnitAfter(offset, UnitFor(boundary)), startOffset, endOffset);
    }
    int characterCount() const override { return Reader().Length(); }
    QRect characterRect(int offset) const override {
        CTextView* view = View();
        // The offset just past the last character is let through, as a caret may stand there.
        if (view == nullptr || offset < 0 || offset > Reader().Length()) {
            return {};
        }
        const QRect box = qt::ToQRect(view->CharacterRect(Reader().PositionOf(offset)));
        // The view answers in window coordinates, while accessibility clients expect screen
        // coordinates.
        return box.isEmpty() ? QRect() : QRect(Window().mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const CTextView* view = View();
        TextPosition hit;
        const QPoint local = Window().mapFromGlobal(point);
        // The point arrives in screen coordinates. One outside the window is refused before the
        // view is asked, and -1 tells the caller that no character is there.
        if (view == nullptr || !Window().rect().contains(local) ||
            !view->HitTest({local.x(), local.y()}, hit)) {
            return -1;
        }
        return Reader().OffsetOf(hit);
    }
    // Only the start counts: its line is scrolled to, and the end of the substring is ignored.
    void scrollToSubstring(int startIndex, int) override {
        CTextView* view = View();
        const TextPosition at = Reader().PositionOf(startIndex);
        if (view != nullptr && at.IsSet()) {
            view->ScrollTo(at.line);
        }
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // See AnnounceTextChanges.
    void AnnounceChanges();

private:
    QString Name() const {
        // Walks outwards and takes the first match, so a preview pane inside a sub-window is named
        // "Preview" and not by the sub-window's title. With neither around it, the title of the
        // top-level window serves.
        for (const QWidget* w = Window().parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (qobject_cast<const CPreviewPane*>(w) != nullptr) {
                return QStringLiteral("Preview");
            }
            if (qobject_cast<const QMdiSubWindow*>(w) != nullptr) {
                return w->windowTitle();
            }
        }
        return Window().window()->windowTitle();
    }
    QString Whole() const { return text(0, -1); }
    QString Piece(OffsetSpan span, int* startOffset, int* endOffset) const {
        *startOffset = span.start;
        *endOffset = span.end;
        return text(span.start, span.end);
    }
    // The selected characters as offsets; empty without a selection.
    OffsetSpan Selected() const {
        const CTextView* view = View();
        if (view == nullptr) {
            return {};
        }
        int first = -1;
        int last = -1;
        for (int n = 0; n < view->LineCount(); ++n) {
            const LineRecord& line = *view->LineAt(n);
            if (line.selectionStart < 0 || line.selectionEnd < line.selectionStart) {
                continue;
            }
            if (first < 0) {
                first = Reader().OffsetOf({n, line.selectionStart});
            }
            last = Reader().OffsetOf({n, line.selectionEnd + 1});
        }
        return first >= 0 && last > first ? OffsetSpan{first, last} : OffsetSpan{};
    }

    mutable CAccessibleText reader_;
    // What the reader was last told.
    QString announcedText_;
    bool announcedOnce_ = false;
    // cursorPosition() is never negative, so -1 makes the first announcement send the cursor.
    int announcedCursor_ = -1;
    OffsetSpan announcedSelection_;
};

// Describes the run of equal look around offset as a list of name:value pairs and returns the
// run's bounds through the pointers. An offset outside the text gives an empty string and an empty
// range at that offset.
QString TextViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    CTextView* view = View();
    const CAccessibleText& reader = Reader();
    *startOffset = *endOffset = offset;
    if (view == nullptr || offset < 0 || offset >= reader.Length()) {
        return {};
    }
    const OffsetSpan run = reader.AttributeRun(*view, offset);
    *startOffset = run.start;
    *endOffset = run.end;
    const TextPosition at = reader.PositionOf(offset);
    const LineRecord* line = view->LineAt(at.line);
    if (line == nullptr) {
        return {};
    }
    // A line's end reads with the look of its last character.
    const int column = std::clamp(at.column, 0, std::max(0, line->Length() - 1));
    const std::uint16_t word = line->WordAt(column);
    // Cells from kTabCell up are tabs and objects, not characters: their word is not decoded, they
    // get colour 0 on background 0, and the font part is left out.
    const bool text = line->ByteAt(column) < kTabCell;
    const int background = text ? view->DecodeBackground(word) : 0;
    const int colour = text ? view->DecodeTextColour(word) : 0;
    // The colours the view paints with: a hit or a highlight is heard as its colour.
    const bool selected = text && view->IsSelected(word);
    // Index 1 stands in for both decoded indexes when the word is marked as selected.
    const Colour fore = view->TextColour(selected ? 1 : colour);
    const Colour back = view->BackgroundColour(selected ? 1 : background);
    QString out = QStringLiteral("color:%1;background-color:%2;").arg(Rgb(fore), Rgb(back));
    Surface* surface = Window().MeasuringSurface();
    // No surface, or a null font from the view, leaves the description at the two colours.
    const Font* font = surface && text ? view->GetFont(view->DecodeFont(word), *surface) : nullptr;
    if (font != nullptr) {
        const LogicalFont& description = font->Description();
        const int dpi = std::max(1, Window().logicalDpiY());
        // Height is in pixels and may be negative, hence the absolute value: -16 at 96 dots per
        // inch gives 16 * 72 / 96 = 12 points. The floor of 1 on the resolution prevents a
        // division by zero.
        const double points = std::abs(description.height) * 72.0 / dpi;
        out += QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;")
                   .arg(QString::fromLatin1(description.Face().data(),
                                            static_cast<int>(description.Face().size())))
                   .arg(qRound(points))
                   .arg(description.weight > 0 ? description.weight : 400);
        out += description.italic ? QStringLiteral("font-style:italic;")
                                  : QStringLiteral("font-style:normal;");
        out += description.underline ? QStringLiteral("text-underline-style:solid;")
                                     : QStringLiteral("text-underline-style:none;");
    }
    return out;
}

// Sends text, cursor and selection events, each only when its value differs from the one last
// announced. Methods here that change the selection or caret call it too, so a change made by a
// reader is announced like any other.
void TextViewAccessible::AnnounceChanges() {
    const CTextView* view = View();
    if (view == nullptr) {
        return;
    }
    // Must be read before Whole(), cursorPosition() or Selected(): they go through Reader(), which
    // rebuilds the text and makes it current.
    const bool newLines = !reader_.IsCurrent(*view);
    if (newLines || !announcedOnce_) {
        const QString now = Whole();
        // Lines laid out anew may still hold the same text; then no text event goes out.
        if (now != announcedText_ || !announcedOnce_) {
            // The change is reported as the whole old text replaced by the new one from offset 0,
            // with no search for the part that differs.
            QAccessibleTextUpdateEvent update(widget(), 0, announcedText_, now);
            QAccessible::updateAccessibility(&update);
            announcedText_ = now;
            announcedOnce_ = true;
        }
    }
    const int cursor = cursorPosition();
    if (cursor != announcedCursor_) {
        announcedCursor_ = cursor;
        QAccessibleTextCursorEvent moved(widget(), cursor);
        QAccessible::updateAccessibility(&moved);
    }
    const OffsetSpan selected = Selected();
    if (!(selected == announcedSelection_)) {
        announcedSelection_ = selected;
        QAccessibleTextSelectionEvent changed(widget(), selected.start, selected.end);
        changed.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&changed);
    }
}

// Qt offers an object's class name to its factories and then the names of its base classes, so
// classes derived from CTextViewWidget arrive here as well. Null leaves the object to other
// factories. Qt takes ownership of the returned interface.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("qvr::CTextViewWidget")) {
        return new TextViewAccessible(static_cast<CTextViewWidget*>(object));
    }
    return nullptr;
}

} // namespace

void InstallTextViewAccessibility() {
    // The static local installs the factory once, however often this is called. installFactory
    // returns nothing, so the comma expression supplies the value.
    static const bool installed = (QAccessible::installFactory(MakeAccessible), true);
    (void)installed;
}

void AnnounceTextChanges(CTextViewWidget& window) {
    // With no accessibility client active, this avoids building and comparing the text at each
    // change.
    if (!QAccessible::isActive()) {
        return;
    }
    // The result is null when the window has no interface or one of another type, as when the
    // factory was not installed.
    if (auto* reader =
            dynamic_cast<TextViewAccessible*>(QAccessible::queryAccessibleInterface(&window))) {
        reader->AnnounceChanges();
    }
}

} // namespace qvr
