/*
 * The constructor builds the whole window and connects it to a CWelcomeLogic that it only refers
 * to. Next advances the logic and ShowTip copies the new state into the label and the Goto Topic
 * button, while the check box passes its value straight on. Both Close and Goto Topic leave
 * through CloseAndSave. The picture is painted as the dialog's background, under the child
 * widgets.
 */
#include "shell/ui/WelcomeDlg.h"

#include "platform/qt/QtConversions.h"
#include "shell/ui/HelpBook.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace qvr {
namespace {

// The picture's own size; the window is made to show it whole.
constexpr int kPictureWidth = 530;
constexpr int kPictureHeight = 260;

QLabel* TextOverPicture(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Plain text keeps characters such as < in a tip from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setMargin(6);
    QPalette palette = label->palette();
    // The fill is only drawn because of setAutoFillBackground. Alpha 225 of 255 makes it about 88
    // percent opaque.
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 225));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

CWelcomeDlg::CWelcomeDlg(CWelcomeLogic& logic, QPixmap picture, OpenTopic openTopic,
                         WriteFailed writeFailed, QWidget* parent)
    : CQvrDialog(parent, help::kWelcome), logic_(logic), picture_(std::move(picture)),
      openTopic_(std::move(openTopic)), writeFailed_(std::move(writeFailed)) {
    setObjectName(QStringLiteral("welcome"));
    setWindowTitle(QStringLiteral("Welcome to Quillory!"));
    setModal(true);

    tip_ = TextOverPicture(QString(), QStringLiteral("tip"));
    tip_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Room for at least four lines, margins included: a line height of 16 gives 64 pixels.
    tip_->setMinimumHeight(tip_->fontMetrics().height() * 4);
    auto* caution = TextOverPicture(qt::ToQString(kWelcomeCaution), QStringLiteral("caution"));
    showAtStart_ =
        new QCheckBox(QStringLiteral("&Show this Welcome message when starting the program."));
    showAtStart_->setObjectName(QStringLiteral("showAtStart"));
    showAtStart_->setAutoFillBackground(true);
    // Set before toggled is connected below, so the starting value is not sent back to the logic.
    showAtStart_->setChecked(logic_.ShowAtStart());

    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    goto_ = new QPushButton(QStringLiteral("&Goto Topic"));
    goto_->setObjectName(QStringLiteral("gotoTopic"));
    next_ = new QPushButton(QStringLiteral("&Next"));
    next_->setObjectName(QStringLiteral("next"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(close);
    buttons->addWidget(goto_);
    buttons->addWidget(next_);
    buttons->addStretch();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    // The picture shows through the empty top row; the tip and the caution sit below it.
    grid->addLayout(buttons, 0, 1, 3, 1);
    grid->addWidget(tip_, 1, 0);
    grid->addWidget(caution, 2, 0);
    grid->addWidget(showAtStart_, 3, 0, 1, 2);
    grid->setRowStretch(0, 1);
    // The picture's house and sub-title keep clear of the panels: the top row holds the whole
    // picture, and the panels sit on a plain band below it.
    grid->setRowMinimumHeight(0, kPictureHeight - grid->contentsMargins().top());
    // Maximum keeps the panels from growing past their size hints, so spare height goes to the
    // stretching top row.
    tip_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    caution->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    grid->setColumnStretch(0, 1);
    // The height comes to 260 + 86 = 346, as the division drops the fraction.
    setMinimumSize(kPictureWidth, kPictureHeight + kPictureHeight / 3);

    connect(close, &QPushButton::clicked, this, &CWelcomeDlg::CloseAndSave);
    connect(goto_, &QPushButton::clicked, this, &CWelcomeDlg::GotoTopic);
    connect(next_, &QPushButton::clicked, this, [this] {
        logic_.Next();
        ShowTip();
    });
    connect(showAtStart_, &QCheckBox::toggled, this,
            [this](bool on) { logic_.SetShowAtStart(on); });

    const bool tips = logic_.HasTips();
    // Next is set only here, while ShowTip sets Goto Topic again for each tip, since a tip may
    // have no topic.
    next_->setEnabled(tips);
    goto_->setEnabled(tips && logic_.GotoTopic().has_value());
    // The first tip is filled in before FixSize, so the layout already holds its text.
    ShowTip();
    FixSize();
}

void CWelcomeDlg::ShowTip() {
    tip_->setText(logic_.HasTips() ? qt::ToQString(logic_.TipText())
                                   : QStringLiteral("No tip can be shown: the tips that come "
                                                    "with the book are missing or damaged."));
    goto_->setEnabled(logic_.HasTips() && logic_.GotoTopic().has_value());
}

void CWelcomeDlg::CloseAndSave() {
    // A failed write is reported, but the dialog is accepted all the same, so it cannot hold the
    // window open.
    if (!logic_.Close() && writeFailed_) {
        writeFailed_();
    }
    accept();
}

void CWelcomeDlg::GotoTopic() {
    // The topic is copied out before the logic is closed and is opened only after the dialog has
    // been accepted.
    const std::optional<TipTopic> topic = logic_.GotoTopic();
    CloseAndSave();
    if (topic && openTopic_) {
        openTopic_(*topic);
    }
}

void CWelcomeDlg::PlaceOnShow() {
    CentreOnScreen(*this);
}

void CWelcomeDlg::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The picture covers only the upper part, so the band below it needs its own fill.
    painter.fillRect(rect(), palette().window());
    painter.drawPixmap(PictureRect(), picture_);
}

// A width of 530 gives a height of 260, and 795 gives 260 * 795 / 530 = 390. Multiplying first
// matters: 260 / 530 would be 0 in whole numbers.
QRect CWelcomeDlg::PictureRect() const {
    // At its own shape across the whole width.
    return QRect(0, 0, width(), kPictureHeight * width() / kPictureWidth);
}

} // namespace qvr
