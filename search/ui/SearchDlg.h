#pragma once
// The Search dialog (dialog 255, "Search"): the query with its history, the six areas and the
// whole-word rule. What the fields mean, the checks made on "&Search" and the history are
// CSearchDialogLogic's; the form only reads the controls and puts the focus where it is sent.

#include "platform/qt/QtDialog.h"
#include "search/SearchDialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace qvr {

class MessageBoxes;

class CSearchDlg final : public CQvrDialog {
    Q_OBJECT
public:
    // logic and boxes outlive the dialog; logic is initialised here from the settings file.
    CSearchDlg(CSearchDialogLogic& logic, MessageBoxes& boxes, QWidget* parent);

    // The control of dialog 255 with this id; null for an id it does not have.
    QWidget* Control(int id) const;
    QComboBox* Query() const { return query_; }

    // The controls' values now.
    SearchDialogFields FieldsFromControls() const;

    // Closing by any way saves the history and the query field's text.
    void done(int result) override;

private:
    void Submit();
    QCheckBox* AddCheck(const char* name, const char* text, bool checked);

    CSearchDialogLogic& logic_;
    MessageBoxes& boxes_;
    QComboBox* query_ = nullptr;
    QCheckBox* credits_ = nullptr;
    QCheckBox* advisors_ = nullptr;
    QCheckBox* foreword_ = nullptr;
    QCheckBox* topics_ = nullptr;
    QCheckBox* hello_ = nullptr;
    QCheckBox* extra_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    bool saved_ = false;
};

} // namespace qvr
