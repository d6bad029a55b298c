/*
 * Shows the Search form and carries values between its controls and logic_, which holds the rules.
 * The constructor initialises logic_ and fills the controls from it; Submit hands the controls'
 * values back and either accepts the dialog or returns the user to the field that failed. Each way
 * of closing ends in done, which passes the query text to the history once. Text is converted
 * between Qt strings and the code page in both directions.
 */
#include "search/ui/SearchDlg.h"

#include "platform/MessageBoxes.h"
#include "platform/qt/CodePageText.h"
#include "shell/HelpContexts.h"
#include "shell/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvr {

CSearchDlg::CSearchDlg(CSearchDialogLogic& logic, MessageBoxes& boxes, QWidget* parent)
    : CQvrDialog(parent, help::kSearchDialog), logic_(logic), boxes_(boxes) {
    setObjectName(QStringLiteral("search"));
    setWindowTitle(QStringLiteral("Search"));
    // Must come before the controls are filled, since they start from the fields and history it
    // prepares.
    logic_.Initialise();
    const SearchDialogFields& start = logic_.Fields();

    query_ = new QComboBox;
    query_->setObjectName(QStringLiteral("query"));
    query_->setEditable(true);
    query_->setInsertPolicy(QComboBox::NoInsert); // the history decides what is added, and where
    // Set before any text goes in, so the limit also cuts a longer starting query.
    query_->lineEdit()->setMaxLength(static_cast<int>(kMaxQueryLength));
    for (const std::string& entry : logic_.History().Entries()) {
        query_->addItem(QStringFromAnsi(entry));
    }
    // Comes after the items: the first item added to an empty combo box becomes current and puts
    // its own text in the edit field.
    query_->setEditText(QStringFromAnsi(start.query));
    auto* label = new QLabel(QStringLiteral("&Word or Phrase:"));
    label->setBuddy(query_);

    credits_ = AddCheck("credits", "&Publication Credits", start.areas.credits);
    advisors_ = AddCheck("advisors", "&Medical and Technical Advisors", start.areas.advisors);
    foreword_ = AddCheck("foreword", "&Foreword", start.areas.foreword);
    topics_ = AddCheck("topics", "&Topics", start.areas.topics);
    hello_ = AddCheck("hello", "Hello, &Dr.?", start.areas.hello);
    extra_ = AddCheck("extra", "&Extra! Extra!", start.areas.extra);
    wholeWord_ = AddCheck("wholeWord", "Who&le word search", start.wholeWord);

    auto* search = new QPushButton(QStringLiteral("&Search"));
    search->setObjectName(QStringLiteral("searchButton"));
    // Enter in the query field presses this button.
    search->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("help"));

    auto* queryRow = new QHBoxLayout;
    queryRow->addWidget(label);
    queryRow->addWidget(query_, 1);
    auto* areas = new QGridLayout;
    areas->addWidget(credits_, 0, 0);
    areas->addWidget(topics_, 0, 1);
    areas->addWidget(advisors_, 1, 0);
    areas->addWidget(hello_, 1, 1);
    areas->addWidget(foreword_, 2, 0);
    areas->addWidget(extra_, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(search);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    auto* fields = new QVBoxLayout;
    fields->addLayout(queryRow);
    fields->addLayout(areas);
    fields->addWidget(wholeWord_);
    // Setting the layout on the dialog makes it the parent of the widgets in the nested layouts,
    // so it deletes them.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    query_->setMinimumWidth(UnitsSize(120, 0).width());

    // Goes to Submit and not to accept, because the checks may keep the dialog open.
    connect(search, &QPushButton::clicked, this, &CSearchDlg::Submit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    query_->setFocus();
    // With the old query selected, typing replaces it.
    query_->lineEdit()->selectAll();
}

QCheckBox* CSearchDlg::AddCheck(const char* name, const char* text, bool checked) {
    auto* box = new QCheckBox(QString::fromLatin1(text));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// Submit uses this to turn the id in a validation failure into a widget; null leaves the focus
// where it is.
QWidget* CSearchDlg::Control(int id) const {
    switch (id) {
    case searchdlg::kQuery:
        return query_;
    case searchdlg::kCredits:
        return credits_;
    case searchdlg::kAdvisors:
        return advisors_;
    case searchdlg::kForeword:
        return foreword_;
    case searchdlg::kTopics:
        return topics_;
    case searchdlg::kHello:
        return hello_;
    case searchdlg::kExtra:
        return extra_;
    case searchdlg::kWholeWord:
        return wholeWord_;
    default:
        return nullptr;
    }
}

SearchDialogFields CSearchDlg::FieldsFromControls() const {
    SearchDialogFields fields;
    fields.query = AnsiFromQString(query_->currentText());
    // Filled by position, so the order must follow the members of SearchAreas; two swapped boxes
    // would still compile but search the wrong areas.
    fields.areas =
        SearchAreas{credits_->isChecked(), advisors_->isChecked(), foreword_->isChecked(),
                    topics_->isChecked(),  hello_->isChecked(),    extra_->isChecked()};
    fields.wholeWord = wholeWord_->isChecked();
    return fields;
}

void CSearchDlg::Submit() {
    if (const auto failure = logic_.Submit(FieldsFromControls())) {
        ShowValidationFailure(boxes_, strings::kProgramTitle, *failure);
        // The focus moves only after the message has been shown, and the dialog stays open for
        // another try.
        if (QWidget* control = Control(failure->focusControl)) {
            control->setFocus();
            if (control == query_) {
                query_->lineEdit()->selectAll();
            }
        }
        return;
    }
    accept();
}

// Both accept and reject come through here, so the query text goes to the history after Cancel
// too. The flag is set before saving, which keeps a repeated call from saving twice.
void CSearchDlg::done(int result) {
    if (!saved_) {
        saved_ = true;
        logic_.SaveHistory(AnsiFromQString(query_->currentText()));
    }
    CQvrDialog::done(result);
}

} // namespace qvr
