/*
 * Shows a preview of the selected list row. ShowRow fetches the row's entry and the one after it,
 * PlanPreview turns them into a plan, and Apply carries the plan out on the two text panes and the
 * strip. The panes take turns, and whether pane A is hidden is the state that both Apply and
 * LayOut go by. The strip works out its positions when it is resized and uses them when it paints.
 */
#include "navigation/ui/PreviewVw.h"

#include "navigation/ui/NavigationServices.h"
#include "personal/RecordKinds.h"
#include "pictures/ui/Artwork.h"
#include "pictures/ui/PictureButton.h"
#include "platform/qt/QtConversions.h"
#include "search/ResultSnippets.h"
#include "textengine/ui/TextPane.h"

#include <QPainter>
#include <QResizeEvent>

namespace qvr {
namespace {

QImage Marker(int number, qreal dpr) {
    return pictures::Artwork::Shared().Image(pictures::ArtKind::Icon, number, dpr);
}

// The values go in the order left, right, top, bottom, which is not the order of QMargins (left,
// top, right, bottom).
Margins ToMargins(const PaneMargins& m) {
    return Margins{m.left, m.right, m.top, m.bottom};
}

} // namespace

CPreviewStrip::CPreviewStrip(const SystemInfo& system, pictures::CPictureButton::CommandPoster post,
                             QWidget* parent)
    : QWidget(parent) {
    button_ = pictures::CPictureButton::Make(*this, std::move(post), system);
    if (button_) {
        button_->setObjectName("previewPictureButton");
        button_->resize(pictures::CPictureButton::kWidth, pictures::CPictureButton::kHeight);
    }
    if (const auto cursor = pictures::Artwork::Shared().Cursor(pictures::art::kPreviewCursor)) {
        setCursor(*cursor);
    }
}

void CPreviewStrip::SetMarks(bool notes, bool bookmark) {
    // Unchanged marks cause no repaint, so this can be called for every row shown.
    if (notes == notes_ && bookmark == bookmark_) {
        return;
    }
    notes_ = notes;
    bookmark_ = bookmark;
    update();
}

void CPreviewStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const StripLayout layout = LayOutStrip(Size{width(), height()});
    if (button_) {
        button_->move(layout.button.left, layout.button.top);
    }
    // Kept for paintEvent, which draws no marks until a resize has supplied a position.
    marks_ = layout.marks;
}

void CPreviewStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (!marks_) {
        return;
    }
    const MarkPlaces places = PlaceMarks(*marks_, notes_, bookmark_);
    painter.fillRect(qt::ToQRect(places.erase), palette().base());
    const qreal dpr = devicePixelRatioF();
    if (places.bookmarkIcon) {
        painter.drawImage(places.bookmarkIcon->x, places.bookmarkIcon->y,
                          Marker(pictures::art::kBookmarkMarker, dpr));
    }
    if (places.noteIcon) {
        painter.drawImage(places.noteIcon->x, places.noteIcon->y,
                          Marker(pictures::art::kNoteMarker, dpr));
    }
}

CPreviewVw::CPreviewVw(NavigationServices& services, const ListPaneQuery& list, QWidget* parent)
    : QWidget(parent), services_(services), list_(list) {
    paneA_ = new CPreviewPane(services_.texts, this);
    paneA_->setObjectName("previewPaneA");
    // Pane B is the one showing at the start; Apply swaps the two from here.
    paneA_->hide();
    paneB_ = new CPreviewPane(services_.texts, this);
    paneB_->setObjectName("previewPaneB");
    // The button's command goes to the main frame, which hands it to the active list as it
    // hands Enter or Ctrl+I: one enabling rule, one way of opening.
    strip_ = new CPreviewStrip(
        services_.system,
        [&services = services_](CommandId id) { services.frame->PostCommand(id); }, this);
}

CPreviewVw::~CPreviewVw() = default;

std::string CPreviewVw::ShortText(std::uint32_t record) const {
    const auto text = services_.content.ShortText(record);
    // Copied before the book check is told of the read, so the result does not hang on what that
    // call does to the book. A record without text gives an empty string, and the check is told
    // all the same.
    std::string copy = text ? std::string(*text) : std::string();
    services_.bookCheck->AfterBookRead();
    return copy;
}

// Nothing is redrawn here; the query takes effect the next time Apply gives pane A a text. Even an
// empty query marks the pane as previewing a search result.
void CPreviewVw::SetResultSearch(std::string query, bool wholeWord) {
    resultQuery_ = std::move(query);
    resultWholeWord_ = wholeWord;
}

std::string CPreviewVw::Snippets(std::uint32_t record) const {
    if (!resultQuery_ || record == 0) {
        return {};
    }
    const auto text = services_.content.TopicText(record);
    if (!text) {
        return {};
    }
    return MakeResultSnippets(*text, *resultQuery_,
                              resultWholeWord_ ? WordRule::WholeWord : WordRule::Anywhere)
        .markup;
}

void CPreviewVw::ShowRow(std::int32_t row) {
    // A negative row means whatever the list has selected. If nothing is selected either, both
    // entries are 0 and the plan is made from those.
    row_ = row;
    if (row_ < 0) {
        row_ = list_.SelectedRow();
    }
    const std::uint32_t entry = row_ >= 0 ? list_.RowEntry(row_, 0) : 0;
    const std::uint32_t next = row_ >= 0 ? list_.RowEntry(row_, 1) : 0;
    // The record number is the low 16 bits of the entry: 0x00010003 gives record 3.
    rowRecord_ = entry & 0xFFFFu;
    // The facts are functions, so PlanPreview can look up notes and bookmarks by itself. Any read
    // status other than Loaded counts as having no notes.
    PreviewFacts facts;
    facts.hasNotes = [this](std::uint16_t number) {
        const auto key = PersonalKey(kTableKind, number, kAnchorTableSub);
        return services_.personal.Annotations().Read(key).status == RecordStatus::Loaded;
    };
    facts.bookmarked = [this](std::uint32_t key) {
        const CBookmarkList* bookmarks = services_.personal.Bookmarks();
        return bookmarks != nullptr && bookmarks->Contains(key);
    };
    Apply(PlanPreview(entry, next, list_.Model() != nullptr, facts));
}

void CPreviewVw::Apply(const PreviewPlan& plan) {
    // Stored before the early return because paintEvent depends on it; a plan that draws nothing
    // leaves the panes and the strip as they were.
    unknown_ = plan.unknown;
    if (!plan.draw) {
        update();
        return;
    }
    if (plan.paneBText) {
        paneB_->SetMargins(ToMargins(plan.paneBMargins));
        paneB_->SetText(ShortText(*plan.paneBText));
    }
    // Margins are also set when pane A is shown without a new text, so it does not appear with
    // those of an earlier row.
    if (plan.paneAText || plan.pane == PreviewPaneChoice::A) {
        paneA_->SetMargins(ToMargins(plan.paneAMargins));
    }
    if (plan.paneAText) {
        // Snippets only for a topic's own row: the text pane shows the hits of that section.
        paneA_->SetText(Snippets(rowRecord_) + ShortText(*plan.paneAText));
    } else if (plan.clearPaneA) {
        paneA_->SetText("");
    }
    // isHidden tells whether pane A itself was hidden, even before the window is on screen;
    // isVisible would be false for both panes then. The swap is skipped when the right pane is
    // already showing.
    if (plan.pane == PreviewPaneChoice::A && paneA_->isHidden()) {
        paneB_->hide();
        paneA_->show();
    } else if (plan.pane == PreviewPaneChoice::B && !paneA_->isHidden()) {
        paneA_->hide();
        paneB_->show();
    }
    if (pictures::CPictureButton* button = strip_->Button()) {
        button->setVisible(plan.button != PictureState::Hidden);
        button->SetState(plan.button == PictureState::Pressed
                             ? pictures::PictureButtonState::Pressed
                             : pictures::PictureButtonState::Up);
    }
    strip_->SetMarks(plan.notesMark, plan.bookmarkMark);
    // Needed after the swap, since the layout depends on which pane is showing.
    LayOut();
    update();
}

void CPreviewVw::SettingsChanged() {
    paneA_->Relayout();
    paneB_->Relayout();
}

void CPreviewVw::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CPreviewVw::LayOut() {
    const PreviewLayout layout = LayOutPreview(Size{width(), height()}, !paneA_->isHidden());
    paneA_->setGeometry(qt::ToQRect(layout.paneA));
    paneB_->setGeometry(qt::ToQRect(layout.paneB));
    strip_->setGeometry(qt::ToQRect(layout.strip));
}

void CPreviewVw::paintEvent(QPaintEvent*) {
    if (!unknown_) {
        return;
    }
    QPainter painter(this);
    const QString text = qt::ToQString(std::string(kUnknownTreeValue));
    const QFontMetrics metrics(font());
    // Centred across, with the baseline two line heights down: a width of 300 and a text 100 wide
    // start at x 100.
    painter.drawText((width() - metrics.horizontalAdvance(text)) / 2, 2 * metrics.height(), text);
}

} // namespace qvr
