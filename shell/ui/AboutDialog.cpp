/*
 * Builds two fixed-size modal boxes: one with the program's title, notices and, when known, the
 * user's file paths, and a second with a picture, opened from a button of the first. All widgets
 * are made and placed by hand in the constructors, without layouts. The first box is measured in
 * dialog units, the second in pixels around its picture.
 */
#include "shell/ui/AboutDialog.h"

#include "pictures/ui/Artwork.h"
#include "platform/qt/QtConversions.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace qvr {
namespace {

constexpr int kCreditsPictureWidth = 300;
constexpr int kCreditsPictureHeight = 350;

// A path that may break after each folder when it is longer than its line.
QString BreakablePath(const QString& path) {
    // Works on a copy because replace edits in place. The zero-width space after each slash is
    // invisible but lets word wrap break a path that has no blanks.
    QString result = path;
    return result.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}

// Plain text is set explicitly because QLabel otherwise guesses the format and could read a path
// or notice containing tags as rich text.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent, const QString& settingsFile, const QString& notesFile)
    : CQvrDialog(parent, kAboutHelpContext) {
    setWindowTitle(QStringLiteral("About Quillory"));
    const bool files = !settingsFile.isEmpty() || !notesFile.isEmpty();
    // The notices end at unit 74 and the paths take 76 to 136, so the buttons start at 140 with
    // paths and move up to 88 without them.
    const int buttonsTop = files ? 140 : 88;
    setFixedSize(UnitsSize(200, buttonsTop + 22));
    FixSize();
    auto* icon = new QLabel(this);
    icon->setGeometry(Units(10, 10, 20, 20));
    // The geometry must be set before this, since the pixmap is requested at the label's size; the
    // pixel ratio keeps it sharp on dense screens.
    icon->setPixmap(pictures::Artwork::Shared()
                        .Icon(pictures::ArtKind::Icon, pictures::art::kProgramIcon)
                        .pixmap(icon->size(), devicePixelRatioF()));
    QLabel* title = PlainLabel(
        QStringLiteral("%1 version %2")
            .arg(qt::ToQString(strings::kProgramTitle), qt::ToQString(strings::kProgramVersion)),
        this);
    title->setGeometry(Units(40, 10, 150, 10));
    QLabel* notices =
        // Paragraphs: the label wraps them at its width.
        PlainLabel(QStringLiteral("A household health reference book for the desktop, written for "
                                  "this edition: all of its text, pictures and program code are "
                                  "its own.\nIt does not replace the advice of a doctor."),
                   this);
    notices->setObjectName(QStringLiteral("notices"));
    notices->setGeometry(Units(40, 24, 155, 50));
    notices->setWordWrap(true);
    if (files) {
        // The two-argument arg fills both places in one pass, so a "%2" inside the settings path
        // is not taken for the second place. When just one path is known, the other line ends
        // after its label.
        files_ = PlainLabel(QStringLiteral("Settings: %1\nNotes: %2")
                                .arg(BreakablePath(settingsFile), BreakablePath(notesFile)),
                            this);
        files_->setObjectName(QStringLiteral("files"));
        files_->setGeometry(Units(40, 76, 155, 60));
        files_->setWordWrap(true);
        files_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setGeometry(Units(40, buttonsTop, 50, 14));
    ok_->setDefault(true);
    credits_ = new QPushButton(QStringLiteral("&Credits"), this);
    credits_->setGeometry(Units(110, buttonsTop, 50, 14));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(credits_, &QPushButton::clicked, this, &CAboutDlg::ShowCredits);
}

// exec runs its own event loop until the box closes, so openCredits_ is set only for that time. It
// points at a local object and must be cleared before the function returns.
void CAboutDlg::ShowCredits() {
    CCreditsDlg credits(this);
    openCredits_ = &credits;
    credits.exec();
    openCredits_ = nullptr;
}

CCreditsDlg::CCreditsDlg(QWidget* parent) : CQvrDialog(parent, kCreditsHelpContext) {
    setWindowTitle(QStringLiteral("Credits"));
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture284"));
    picture_->setGeometry(0, 0, kCreditsPictureWidth, kCreditsPictureHeight);
    picture_->setPixmap(pictures::Artwork::Shared().Pixmap(
        pictures::ArtKind::Bitmap, pictures::art::kCreditsPicture, devicePixelRatioF()));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    const QSize button = UnitsSize(50, 14);
    // The button stands 10 pixels right of the picture, and the box width adds another 10 beyond
    // it, hence the 20 in the size below.
    ok_->setGeometry(kCreditsPictureWidth + 10, 10, button.width(), button.height());
    setFixedSize(kCreditsPictureWidth + 20 + button.width(), kCreditsPictureHeight);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void CCreditsDlg::PlaceOnShow() {
    CentreOnScreen(*this);
}

} // namespace qvr
