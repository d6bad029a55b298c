/*
 * Shows the reader's settings in a dialog, with two painted samples that follow the colours as
 * they are chosen. Colours go into the dialog's logic object as soon as the chooser returns one,
 * while the check boxes are read only when OK is pressed. OK then stores everything through the
 * logic, closes the dialog and runs the callbacks, in that order. The samples hold a reference to
 * the same logic object, so a repaint is all they need to show a new colour.
 */
#include "shell/ui/PreferencesDlg.h"

#include "platform/qt/QtConversions.h"
#include "shell/QvrApp.h"
#include "shell/ui/HelpBook.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace qvr {
namespace {

constexpr int kSampleHeight = 44;
constexpr int kSampleWidth = 220;

QString Part(std::size_t i) {
    return qt::ToQString(kSampleParts[i]);
}

} // namespace

std::optional<Colour> ChooseColourWithQt(Colour current, QWidget* parent) {
    QColorDialog dialog(qt::ToQColor(current), parent);
    dialog.setObjectName(QStringLiteral("colourChooser"));
    dialog.setWindowModality(Qt::WindowModal);
    // Both a cancelled dialog and an invalid colour come back as nothing, so a caller never has to
    // test the colour itself.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) {
        return std::nullopt;
    }
    return qt::FromQColor(dialog.selectedColor());
}

CColourSample::CColourSample(const CPreferencesLogic& logic, MarkingColour which, QFont font)
    : logic_(logic), which_(which), font_(std::move(font)) {
    setMinimumSize(kSampleWidth, kSampleHeight);
}

void CColourSample::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Base);
    painter.fillRect(rect(), window);
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel pen draws the right and bottom edges just beyond the rectangle's size, so both
    // are pulled in by one. At 220 by 44 the outline then runs from 0 to 219 and from 0 to 43,
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    // The three parts are measured one by one because each is painted as its own cell; the same
    // widths centre the text and advance from cell to cell.
    const std::array<int, 3> widths = {metrics.horizontalAdvance(Part(0)),
                                       metrics.horizontalAdvance(Part(1)),
                                       metrics.horizontalAdvance(Part(2))};
    const Point origin = SampleOrigin(qt::FromQRect(rect()), widths, metrics.height());
    const QColor font = qt::ToQColor(logic_.State().font);
    // Each row is a text colour and the background behind it. The outer parts use the plain text
    // colour on the window's background, and only the middle one takes the marking's pair.
    const QColor colours[3][2] = {
        {font, window},
        {qt::ToQColor(logic_.MarkingText(which_)), qt::ToQColor(logic_.Marking(which_))},
        {font, window}};
    int x = origin.x;
    for (std::size_t i = 0; i < 3; ++i) {
        const QRect cell(x, origin.y, widths[i], metrics.height());
        painter.fillRect(cell, colours[i][1]);
        painter.setPen(colours[i][0]);
        // drawText takes the baseline, not the top, so the ascent is added to the cell's top edge.
        painter.drawText(QPoint(x, origin.y + metrics.ascent()), Part(i));
        // The next cell starts where this one ends: from an origin of 10, widths of 40, 30 and 50
        // put the cells at 10, 50 and 80.
        x += widths[i];
    }
}

// The logic is built from the app before the body runs, so the check boxes and samples below can
// take their starting values from it.
CPreferencesDlg::CPreferencesDlg(CQvrApp& app, QFont displayFont, ColourChooser chooser,
                                 Applied applied, WriteFailed writeFailed, QWidget* parent)
    : CQvrDialog(parent, help::kPreferences), app_(app), logic_(app), chooser_(std::move(chooser)),
      applied_(std::move(applied)), writeFailed_(std::move(writeFailed)) {
    setObjectName(QStringLiteral("preferences"));
    setWindowTitle(QStringLiteral("Preferences"));

    auto* highlight = new QPushButton(QStringLiteral("&Highlight Color"));
    highlight->setObjectName(QStringLiteral("highlightColour"));
    auto* search = new QPushButton(QStringLiteral("&Search Color"));
    search->setObjectName(QStringLiteral("searchColour"));
    highlightSample_ = new CColourSample(logic_, MarkingColour::Highlight, displayFont);
    highlightSample_->setObjectName(QStringLiteral("highlightSample"));
    highlightSample_->setAccessibleName(QStringLiteral("Highlight color sample"));
    searchSample_ = new CColourSample(logic_, MarkingColour::Search, displayFont);
    searchSample_->setObjectName(QStringLiteral("searchSample"));
    searchSample_->setAccessibleName(QStringLiteral("Search color sample"));
    saveDesktop_ = new QCheckBox(QStringLiteral("Save &Desktop upon program exit"));
    saveDesktop_->setObjectName(QStringLiteral("saveDesktop"));
    saveDesktop_->setChecked(logic_.State().saveDesktop);
    pictures_ = new QCheckBox(QStringLiteral("Display picture &backgrounds"));
    pictures_->setObjectName(QStringLiteral("pictures"));
    pictures_->setChecked(logic_.State().pictures);
    rememberRecent_ = new QCheckBox(QStringLiteral("&Remember recent topics"));
    rememberRecent_->setObjectName(QStringLiteral("rememberRecent"));
    rememberRecent_->setChecked(logic_.State().rememberRecent);
    // "D" is Save Desktop's; the colours take the "o".
    desktopColours_ = new QCheckBox(QStringLiteral("Use the desktop's c&olours"));
    desktopColours_->setObjectName(QStringLiteral("desktopColours"));
    desktopColours_->setChecked(logic_.State().desktopColours);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(highlightSample_, 0, 0);
    grid->addWidget(highlight, 0, 1);
    grid->addWidget(searchSample_, 1, 0);
    grid->addWidget(search, 1, 1);
    // This layout belongs to the dialog, so the widgets added to it and to the nested grid become
    // the dialog's children and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(saveDesktop_);
    layout->addWidget(pictures_);
    layout->addWidget(rememberRecent_);
    layout->addWidget(desktopColours_);
    layout->addWidget(buttons);

    connect(highlight, &QPushButton::clicked, this, [this] { Choose(MarkingColour::Highlight); });
    connect(search, &QPushButton::clicked, this, [this] { Choose(MarkingColour::Search); });
    // OK goes to Store, which accepts the dialog itself; Cancel rejects it without storing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferencesDlg::Store);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FixSize();
}

// Without a chooser the colour buttons do nothing, and a cancelled choice leaves the colour and
// the samples as they were.
void CPreferencesDlg::Choose(MarkingColour which) {
    if (!chooser_) {
        return;
    }
    if (const std::optional<Colour> chosen = chooser_(logic_.Marking(which), this)) {
        logic_.ChooseColour(which, *chosen);
        highlightSample_->update();
        searchSample_->update();
    }
}

void CPreferencesDlg::Store() {
    logic_.SetSaveDesktop(saveDesktop_->isChecked());
    logic_.SetPictures(pictures_->isChecked());
    logic_.SetRememberRecent(rememberRecent_->isChecked());
    logic_.SetDesktopColours(desktopColours_->isChecked());
    const bool written = logic_.Store(app_);
    // The dialog is hidden before the callbacks run, but the result of the write is kept for the
    // test below.
    accept();
    // This runs even when the write failed, so the windows are told of the new settings before the
    // failure is reported.
    if (applied_) {
        applied_();
    }
    if (!written && writeFailed_) {
        writeFailed_();
    }
}

} // namespace qvr
