#pragma once
// The inside of a topic list window: the Find-in-List toolbar (ordinary lists only), and the
// splitter with the list pane (CTreeView) and the preview pane (CPreviewVw). It runs the list
// window's commands; the frame around it only routes them here and keeps the desktop entry.

#include "navigation/LineOpening.h"
#include "navigation/TopicListSetup.h"
#include "shell/CommandIds.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QSplitter;
class QToolBar;
class QToolButton;

namespace qvr {

class CPreviewVw;
class CRecordFileSet;
class CTreeView;
struct NavigationServices;

class CTopicListPanes final : public QWidget {
    Q_OBJECT
public:
    CTopicListPanes(NavigationServices& services, TopicListSpec spec, QWidget* parent = nullptr);
    ~CTopicListPanes() override;

    // Builds the list over entries; false when the list cannot be made (the window is then not
    // created).
    bool Build(std::shared_ptr<const CRecordFileSet> entries);

    const TopicListSpec& Spec() const { return spec_; }
    QString Title() const;

    // Commands: false when the command is not the list's.
    bool OnCommand(int id);
    // Whether the command is enabled; nothing when it is not the list's.
    std::optional<bool> CommandEnabled(int id) const;

    // WM_QVR_FOCUSFIND / WM_QVR_FOCUSLIST, and what the window does after a modal dialog.
    void FocusFind();
    void FocusList();
    void AfterModal();
    bool FocusOnList() const { return focusOnList_; }

    // The bookmark or notes lists changed: the preview shows its row again.
    void PersonalListsChanged();
    void SettingsChanged();

    CTreeView* ListPane() const { return tree_; }
    CPreviewVw* PreviewPane() const { return preview_; }
    QLineEdit* FindBox() const { return findBox_; }
    QToolBar* FindToolBar() const { return toolBar_; }
    QSplitter* Splitter() const { return splitter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeToolBar();
    void OpenCurrentRow();
    void ToggleBookmark();
    void FindNext();
    // Each change of the Find box's text: the list goes to the first title that matches.
    void TypedInFindBox();

    NavigationServices& services_;
    TopicListSpec spec_;
    QToolBar* toolBar_ = nullptr;
    QLineEdit* findBox_ = nullptr;
    QToolButton* findButton_ = nullptr;
    QSplitter* splitter_ = nullptr;
    CTreeView* tree_ = nullptr;
    CPreviewVw* preview_ = nullptr;
    bool focusOnList_ = false;
};

} // namespace qvr
