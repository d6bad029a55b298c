#pragma once
// The Qt forms of the List of Bookmarks, List of Notes and Topic History dialogs. Each shows
// the state of its dialog logic (personal/ListDialogs.h) and hands it the user's clicks; what
// to open afterwards is the logic's Finish.

#include "personal/ListDialogs.h"

#include "platform/qt/QtDialog.h"

#include <QDialog>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace qvr {

// The three dialogs' common form: a label, a list of lines and the buttons.
class CListDialogForm : public CQvrDialog {
    Q_OBJECT
public:
    QListWidget* List() const { return list_; }
    QPushButton* GotoButton() const { return goto_; }
    QPushButton* CloseButton() const { return close_; }
    // The chosen 1-based index after the dialog ended with Goto.
    std::optional<std::uint32_t> Chosen() const { return chosen_; }
    // Centres the dialog on frame (the main window's rectangle), keeping its size.
    void CentreOnFrame(const QRect& frame);

protected:
    CListDialogForm(const QString& caption, const QString& label, std::uint32_t helpContext,
                    QWidget* parent);
    // Centred on the main window, each division rounding toward zero.
    void PlaceOnShow() override;
    void Show(const std::vector<ListLine>& lines, std::optional<std::size_t> selection);
    void EndWithGoto(std::optional<std::uint32_t> chosen, int code);
    std::optional<std::size_t> SelectedLine() const;

    QLabel* label_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* goto_ = nullptr;
    QPushButton* close_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
    std::optional<std::uint32_t> chosen_;
};

class CBookmarkDlg final : public CListDialogForm {
    Q_OBJECT
public:
    CBookmarkDlg(CBookmarkList& list, QWidget* parent = nullptr);
    QPushButton* DeleteButton() const { return delete_; }
    // Runs Finish for how the dialog ended.
    std::optional<GotoTarget> Finish(bool& bookmarksChanged);

private:
    void Refill();
    CBookmarkDialog logic_;
    QPushButton* delete_ = nullptr;
};

class CNoteListDlg final : public CListDialogForm {
    Q_OBJECT
public:
    CNoteListDlg(const CNoteTopicList& list, QWidget* parent = nullptr);
    std::optional<GotoTarget> Finish() const;

private:
    CNoteListDialog logic_;
};

class CHistoryDlg final : public CListDialogForm {
    Q_OBJECT
public:
    CHistoryDlg(const CTopicHistory& history, QWidget* parent = nullptr);
    std::optional<GotoTarget> Finish() const;

private:
    CHistoryDialog logic_;
};

} // namespace qvr
