#pragma once
// CTreeView: the left pane of a topic list window. It holds the list window (a CTopicListWnd
// on the loaded library's "QXVList" control), the list model, and Find in List; the control's
// owner widget sits 4 pixels in from the pane's edges.

#include "navigation/FindInList.h"
#include "navigation/ListPaneQuery.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListSetup.h"
#include "navigation/TopicListWnd.h"
#include "platform/QvrMessages.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace qvr {

struct NavigationServices;
class CRecordFileSet;

// It answers the preview's questions (ListPaneQuery), and as messages that the splitter passes
// on: WM_QVR_GETROW, WM_QVR_GETROWKEY, WM_QVR_GETMODEL, WM_QVR_OWNMODEL and WM_QVR_OPENROW.
class CTreeView final : public QWidget,
                        public MessageTarget,
                        public ListPaneQuery,
                        private ListWindowHost,
                        private ControlIcons {
    Q_OBJECT
public:
    struct Events {
        std::function<void(std::int32_t row)> rowChanged;
        std::function<void()> focusFind;
        std::function<void()> openRow; // Enter, double click
    };

    CTreeView(NavigationServices& services, Events events, QWidget* parent = nullptr);
    ~CTreeView() override;

    // Builds the model over entries with the spec's filter and makes the list window; false
    // (and no list) when any part cannot be made.
    bool Build(std::shared_ptr<const CRecordFileSet> entries, const TopicListSpec& spec);

    CTopicListModel* Model() const override { return model_; }
    CTopicListWnd* List() const { return list_.get(); }
    std::int32_t CurrentRow() const { return currentRow_; }
    void SelectRow(std::int32_t row);
    void FocusList();
    QWidget* ListWidget() const;

    CListFinder& Finder() { return finder_; }
    // Find in List for text, with the wait cursor; the found row becomes the selection. True
    // when a row was found (the focus then stays where it was).
    CListFinder::Result FindInList(std::string_view text);
    // The Find box's text changed: the first matching title becomes the selection, without a
    // message or a wait cursor.
    CListFinder::Result TypeInList(std::string_view text);

    // ListPaneQuery
    std::int32_t SelectedRow() const override { return model_ ? currentRow_ : -1; }
    std::uint32_t RowEntry(std::int32_t row, std::uint32_t offset) const override;

    LResult HandleMessage(MessageId message, WParam wParam, LParam lParam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // ListWindowHost
    void* NativeWidget() override;
    void ResizeClient(Size size) override;
    LResult SendToParent(MessageId message, WParam wParam, LParam lParam) override;
    void PostCommandToMainFrame(int command) override;
    int FontHeight() const override;
    // ControlIcons: entry index of the program's icon table.
    void DrawIcon(void* nativePainter, int x, int y, int index) override;

    void PlaceList();

    NavigationServices& services_;
    Events events_;
    QWidget* owner_ = nullptr; // the list window's own widget, holding the control
    std::shared_ptr<const CRecordFileSet> entries_;
    std::unique_ptr<CTopicListWnd> list_;
    CTopicListModel* model_ = nullptr; // owned by list_
    std::unique_ptr<RecordFileTitles> titles_;
    std::int32_t currentRow_ = 0;
    CListFinder finder_;
};

} // namespace qvr
