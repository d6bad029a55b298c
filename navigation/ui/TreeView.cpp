/*
 * Hosts a topic list control inside a pane and relays between it and the window around it. Build
 * makes the model, the list window and its control; until it has succeeded, the other methods
 * answer with 0, -1, null or an empty result. SelectRow only asks the list to move: currentRow_ is
 * written by Build and by SendToParent when the list reports WM_QVR_ROWCHANGED, which also runs
 * the rowChanged callback. Both searches work on the same model and titles and read currentRow_.
 */
#include "navigation/ui/TreeView.h"

#include "navigation/RecordSources.h"
#include "navigation/ui/NavigationServices.h"
#include "pictures/ui/Artwork.h"
#include "platform/qt/QtSystemColours.h"
#include "platform/qt/QtWaitCursor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <limits>

namespace qvr {
namespace {

constexpr int kListLeft = 4;
constexpr int kListTop = 4;

} // namespace

CTreeView::CTreeView(NavigationServices& services, Events events, QWidget* parent)
    : QWidget(parent), services_(services), events_(std::move(events)) {
    // As a child widget it is deleted with the pane. It refuses focus, so that focus goes to the
    // pane, whose focusInEvent hands it on to the control.
    owner_ = new QWidget(this);
    owner_->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

// Resetting here also frees the model while titles_ still exists. The model holds a bare pointer
// to titles_, which is declared after list_ and would otherwise be destroyed first.
CTreeView::~CTreeView() {
    // The control goes before the widget that holds it.
    list_.reset();
}

// The new model and list stay in locals until the control exists, so a first call that fails
// leaves list_ and model_ null.
bool CTreeView::Build(std::shared_ptr<const CRecordFileSet> entries, const TopicListSpec& spec) {
    if (!entries) {
        return false;
    }
    titles_ = std::make_unique<RecordFileTitles>(services_.content.TitlesFile());
    auto model = std::make_unique<CTopicListModel>(titles_.get());
    if (!AttachListSource(*model, *entries, spec)) {
        return false;
    }
    qt::QtSystemColours colours;
    // ListWindowHost is a private base, so the conversion has to happen inside this class;
    // make_unique could not do it from a CTreeView.
    ListWindowHost& host = *this;
    auto list = std::make_unique<CTopicListWnd>(host, SystemTreeListColours(colours));
    // Gives owner_ its size before Create reads it below. On a first call list_ is still null, so
    // only the geometry is set.
    PlaceList();
    if (!list->Create(services_.controls, 0, Size{owner_->width(), owner_->height()}, this)) {
        return false;
    }
    // The bare pointer is taken before the move, because the local is null afterwards and the list
    // owns the model from then on.
    model_ = model.get();
    list->AttachModel(std::move(model));
    list_ = std::move(list);
    // AttachListSource was given only a reference, so the pane holds the shared pointer to keep
    // the record files alive alongside the model.
    entries_ = std::move(entries);
    list_->Start(model_->RowCount());
    list_->Select(0);
    currentRow_ = 0;
    return true;
}

QWidget* CTreeView::ListWidget() const {
    ControlWindow* control = list_ ? list_->Control() : nullptr;
    return control ? static_cast<QWidget*>(control->NativeWidget()) : nullptr;
}

// currentRow_ is left alone here; it follows when the list reports the change through
// SendToParent.
void CTreeView::SelectRow(std::int32_t row) {
    if (list_) {
        list_->Select(row);
    }
}

void CTreeView::FocusList() {
    if (QWidget* control = ListWidget()) {
        control->setFocus(Qt::OtherFocusReason);
        if (list_) {
            // Qt's focus goes to the control widget itself, so the list window is told separately.
            list_->OnFocusGained();
        }
    }
}

CListFinder::Result CTreeView::FindInList(std::string_view text) {
    if (!model_) {
        return {};
    }
    CListFinder::Result result;
    {
        // The inner block ends the wait cursor's life before SelectRow runs, so the work of a row
        // change is not done under it.
        const qt::WaitCursor wait;
        const CRecordFile* file = services_.content.TitlesFile();
        // A missing file or a negative count becomes 0; cast directly, -1 would turn into
        // 4294967295 titles.
        const auto count = static_cast<std::uint32_t>(file ? std::max(0, file->RecordCount()) : 0);
        result = finder_.Find(text, currentRow_, *model_, *titles_, count, services_.boxes);
    }
    if (result.outcome == CListFinder::Outcome::Found) {
        SelectRow(result.row);
    }
    return result;
}

CListFinder::Result CTreeView::TypeInList(std::string_view text) {
    if (!model_) {
        return {};
    }
    const CRecordFile* file = services_.content.TitlesFile();
    const auto count = static_cast<std::uint32_t>(file ? std::max(0, file->RecordCount()) : 0);
    const CListFinder::Result result = finder_.Type(text, *model_, *titles_, count);
    // Unlike Find, Type gets no start row, so further typing can find the row already selected; it
    // is then not selected again.
    if (result.outcome == CListFinder::Outcome::Found && result.row != currentRow_) {
        SelectRow(result.row);
    }
    return result;
}

std::uint32_t CTreeView::RowEntry(std::int32_t row, std::uint32_t offset) const {
    return model_ ? model_->RowEntry(row, offset) : 0;
}

LResult CTreeView::HandleMessage(MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_QVR_GETROW:
        return SelectedRow();
    case WM_QVR_GETROWKEY:
        // The row travels in lParam and the offset within its entry in wParam.
        return static_cast<LResult>(RowEntry(static_cast<std::int32_t>(lParam), wParam));
    case WM_QVR_GETMODEL:
        return reinterpret_cast<LResult>(Model());
    case WM_QVR_OWNMODEL:
        // Answers 1 only while the list still holds the very model that Build gave it.
        return list_ && model_ && list_->Model() == model_ ? 1 : -1;
    case WM_QVR_OPENROW:
        if (events_.openRow) {
            events_.openRow();
        }
        return 0;
    default:
        return 0;
    }
}

void CTreeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceList();
}

void CTreeView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    FocusList();
}

void CTreeView::PlaceList() {
    const Size size = ListWindowSizeFor(Size{width(), height()});
    owner_->setGeometry(kListLeft, kListTop, size.width, size.height);
    if (list_) {
        list_->OnSize(size);
    }
}

namespace {

// The title of the window the widget stands in (its MDI child), into a caller's buffer of size
// bytes at lParam; the length copied.
LResult CopyWindowTitle(const QWidget& widget, WParam size, LParam lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    // A size of 0 must stop here, since size - 1 below would wrap round to a huge length.
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const QWidget* frame = &widget;
    // Climbs to the nearest MDI child or, when there is none, to the topmost parent.
    while (frame->parentWidget() != nullptr &&
           qobject_cast<const QMdiSubWindow*>(frame) == nullptr) {
        frame = frame->parentWidget();
    }
    const QByteArray title = frame->windowTitle().toLatin1();
    // One byte is kept for the terminator: with a size of 5, the title "Topics" is copied as
    // "Topi" and 4 is returned.
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(title.size()), size - 1);
    std::memcpy(buffer, title.constData(), length);
    buffer[length] = '\0';
    return static_cast<LResult>(length);
}

} // namespace

void* CTreeView::NativeWidget() {
    return owner_;
}

void CTreeView::ResizeClient(Size) {
    // The pane decides the list window's size; the control follows it in PlaceList.
}

LResult CTreeView::SendToParent(MessageId message, WParam wParam, LParam lParam) {
    if (message == vlmsg::kGetText) {
        return CopyWindowTitle(*this, wParam, lParam);
    }
    if (message == WM_QVR_ROWCHANGED) {
        // Stored before the callback runs, so a callback that asks for the current row gets the
        // new one.
        currentRow_ = static_cast<std::int32_t>(lParam);
        if (events_.rowChanged) {
            events_.rowChanged(currentRow_);
        }
    } else if (message == WM_QVR_FOCUSFIND && events_.focusFind) {
        events_.focusFind();
    }
    return 0;
}

void CTreeView::PostCommandToMainFrame(int command) {
    // Checked before the narrowing cast, which could otherwise turn an out-of-range number into
    // some other command.
    if (command < 0 || command > std::numeric_limits<CommandId>::max()) {
        return;
    }
    // The frame routes it to the active window, after the control's own handling.
    services_.frame->PostCommand(static_cast<CommandId>(command));
}

void CTreeView::DrawIcon(void* nativePainter, int x, int y, int index) {
    // The icon table: entries 0 to 5 hold the six inline icons, the others stay empty.
    constexpr int kFilled = static_cast<int>(std::size(pictures::art::kInlineIcons));
    if (nativePainter == nullptr || index < 0 || index >= kFilled) {
        return;
    }
    auto& painter = *static_cast<QPainter*>(nativePainter);
    // The image is requested for the painter's own pixel ratio, so it suits the screen or device
    // being drawn on.
    const QImage icon = pictures::Artwork::Shared().Image(pictures::ArtKind::Icon,
                                                          pictures::art::kInlineIcons[index],
                                                          painter.device()->devicePixelRatioF());
    painter.drawImage(x, y, icon);
}

int CTreeView::FontHeight() const {
    return QFontMetrics(font()).height();
}

} // namespace qvr
