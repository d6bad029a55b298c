/*
 * Lets the user pick a face, style, size, effects and colour while a sample shows the result. The
 * constructor fills the controls from the initial choice and then connects them, so that a change
 * to any of them redraws the sample. The controls themselves hold the current choice, except for
 * the colour, which is kept in colourValue_ because the list cannot express a custom one. Choice()
 * gathers it all, both for the sample and for the caller.
 */
#include "shell/ui/FontDlg.h"

#include "platform/HelpService.h"
#include "platform/qt/QtConversions.h"
#include "shell/HelpContexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

namespace qvr {
namespace {

// The order matches the entries of the style list, so a list index can be compared with these
// values directly. Italic is always one above its upright form.
enum Style { kRegular, kItalic, kBold, kBoldItalic };

// Family names are converted to Latin-1 below, where a character above 0xFF would be lost and the
// name would no longer find its font.
bool FitsLatin1(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            return false;
        }
    }
    return true;
}

// Each part is padded to two hexadecimal digits, so red 255, green 10 and blue 0 give "#ff0a00".
QString ColourSwatchName(Colour c) {
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(c), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(c), 2, 16, QLatin1Char('0'));
}

} // namespace

// Filters in three steps: names that Latin-1 can hold and that are not private to the system, then
// one entry per family, then the faces that pass FaceFitsRecord. The order of the list is the one
// OneEntryPerFamily returns.
QStringList OfferedFontFamilies() {
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families()) {
        if (FitsLatin1(family) && !QFontDatabase::isPrivateFamily(family)) {
            families.push_back(family.toLatin1().toStdString());
        }
    }
    QStringList result;
    for (const std::string& family : OneEntryPerFamily(families)) {
        if (FaceFitsRecord(family)) {
            result.push_back(qt::ToQString(family));
        }
    }
    return result;
}

CFontDlg::CFontDlg(const FontChoice& initial, ColourChooser chooser, HelpService* help,
                   QWidget* parent)
    : CQvrDialog(parent, help::kFontDialog), chooser_(std::move(chooser)) {
    setObjectName(QStringLiteral("font"));
    setWindowTitle(QStringLiteral("Font"));

    // The controls are made without a parent; adding them to layouts that end in this dialog's
    // grid gives them one, and with it an owner.
    faces_ = new QListWidget;
    faces_->setObjectName(QStringLiteral("faces"));
    faces_->addItems(OfferedFontFamilies());
    const QString face = qt::ToQString(initial.face);
    // MatchFixedString ignores case, so a stored "arial" selects an offered "Arial" instead of
    // being added as a second entry.
    QList<QListWidgetItem*> found = faces_->findItems(face, Qt::MatchFixedString);
    if (found.isEmpty() && !face.isEmpty()) {
        // The stored face may be one fontconfig only substitutes; keep it choosable.
        faces_->insertItem(0, face);
        found = faces_->findItems(face, Qt::MatchFixedString);
    }
    // With an empty initial face nothing may be found; no row is then chosen here.
    if (!found.isEmpty()) {
        faces_->setCurrentItem(found.front());
    }
    auto* faceLabel = new QLabel(QStringLiteral("&Font:"));
    faceLabel->setBuddy(faces_);
    NameBuddyAfterLabel(*faceLabel);

    style_ = new QComboBox;
    style_->setObjectName(QStringLiteral("style"));
    style_->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                      QStringLiteral("Bold Italic")});
    // Adds up to the Style value: bold and italic give 2 + 1 = 3, kBoldItalic, and italic alone
    // gives 0 + 1 = 1.
    style_->setCurrentIndex((initial.bold ? kBold : kRegular) + (initial.italic ? 1 : 0));
    auto* styleLabel = new QLabel(QStringLiteral("Font St&yle:"));
    styleLabel->setBuddy(style_);

    size_ = new QSpinBox;
    size_->setObjectName(QStringLiteral("size"));
    // The range must come before the value: the spin box limits a value to the range in force, so
    // a stored size outside it is moved to the nearest limit.
    size_->setRange(kMinFontPoints, kMaxFontPoints);
    size_->setSuffix(QStringLiteral(" pt"));
    size_->setValue(initial.points);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"));
    sizeLabel->setBuddy(size_);

    underline_ = new QCheckBox(QStringLiteral("&Underline"));
    underline_->setObjectName(QStringLiteral("underline"));
    underline_->setChecked(initial.underline);
    strikeOut_ = new QCheckBox(QStringLiteral("Stri&keout"));
    strikeOut_->setObjectName(QStringLiteral("strikeOut"));
    strikeOut_->setChecked(initial.strikeOut);
    colour_ = new QComboBox;
    colour_->setObjectName(QStringLiteral("colour"));
    for (const NamedColour& named : BasicColours()) {
        QPixmap swatch(12, 12);
        swatch.fill(qt::ToQColor(named.colour));
        colour_->addItem(QIcon(swatch), qt::ToQString(named.name));
    }
    // This entry must stay last. SetColour finds it as count() - 1, and ColourPicked treats an
    // index past the basic colours as a request for the chooser.
    colour_->addItem(QStringLiteral("Custom..."));
    auto* colourLabel = new QLabel(QStringLiteral("&Color:"));
    colourLabel->setBuddy(colour_);
    auto* effects = new QGroupBox(QStringLiteral("Effects"));
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    effectsLayout->addWidget(colourLabel);
    effectsLayout->addWidget(colour_);

    sample_ = new QLabel(QStringLiteral("AaBbYyZz"));
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumSize(200, 60);
    // Without this the label would not paint its own background, and the page colour that
    // UpdateSample sets would not show.
    sample_->setAutoFillBackground(true);
    auto* sampleBox = new QGroupBox(QStringLiteral("Sample"));
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample_);
    warning_ = new QLabel;
    warning_->setObjectName(QStringLiteral("contrastWarning"));
    warning_->setWordWrap(true);
    warning_->hide();
    sampleLayout->addWidget(warning_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("help"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(faces_, 1, 0, 3, 1);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(style_, 1, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(size_, 1, 2);
    grid->addWidget(effects, 2, 1, 1, 2);
    grid->addWidget(sampleBox, 3, 1, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);

    // Comes after the sample and warning labels are made, because SetColour also refreshes them.
    SetColour(initial.colour);
    connect(faces_, &QListWidget::currentRowChanged, this, &CFontDlg::UpdateSample);
    connect(style_, &QComboBox::currentIndexChanged, this, &CFontDlg::UpdateSample);
    connect(size_, &QSpinBox::valueChanged, this, &CFontDlg::UpdateSample);
    connect(underline_, &QCheckBox::toggled, this, &CFontDlg::UpdateSample);
    connect(strikeOut_, &QCheckBox::toggled, this, &CFontDlg::UpdateSample);
    // activated fires only on a user's pick, so the setCurrentIndex in SetColour does not come
    // back here. It also fires when the current entry is picked again, which lets the user reopen
    // the chooser from "Custom...".
    connect(colour_, &QComboBox::activated, this, &CFontDlg::ColourPicked);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The help pointer is captured as it is, so the service has to outlive the dialog; with null
    // the Help button does nothing.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [help] {
        if (help) {
            help->ShowContext(help::kFontDialog);
        }
    });
    UpdateSample();
}

// The one place that changes the colour, so the stored value, the chosen entry, the custom entry's
// text and the sample stay in step. The mask drops the top byte, so 0xFF000080 is stored as
// 0x00000080 and can match a basic colour.
void CFontDlg::SetColour(Colour c) {
    colourValue_ = c & 0x00FFFFFFu;
    const int basic = BasicColourIndex(colourValue_);
    const int custom = colour_->count() - 1;
    colour_->setCurrentIndex(basic >= 0 ? basic : custom);
    // A custom colour shows its value in the entry, such as "Custom (#ff0a00)..."; going back to a
    // basic colour removes it again.
    colour_->setItemText(
        custom, basic >= 0 ? QStringLiteral("Custom...")
                           : QStringLiteral("Custom (%1)...").arg(ColourSwatchName(colourValue_)));
    UpdateSample();
}

void CFontDlg::ColourPicked(int index) {
    const std::span<const NamedColour> basic = BasicColours();
    if (index >= 0 && static_cast<std::size_t>(index) < basic.size()) {
        SetColour(basic[static_cast<std::size_t>(index)].colour);
        return;
    }
    const std::optional<Colour> chosen =
        chooser_ ? chooser_(colourValue_, this) : std::optional<Colour>();
    // Needed even when nothing was chosen: the list already stands on the custom entry, and this
    // call moves it back to the entry of the colour in force.
    SetColour(chosen.value_or(colourValue_)); // a cancelled chooser keeps the colour
}

// Reads the controls as they stand, so it can be called at any time, also after the dialog was
// accepted. Without a current face, choice.face keeps its default.
FontChoice CFontDlg::Choice() const {
    FontChoice choice;
    if (const QListWidgetItem* item = faces_->currentItem()) {
        choice.face = item->text().toLatin1().toStdString();
    }
    const int style = style_->currentIndex();
    choice.bold = style == kBold || style == kBoldItalic;
    choice.italic = style == kItalic || style == kBoldItalic;
    choice.points = size_->value();
    choice.underline = underline_->isChecked();
    choice.strikeOut = strikeOut_->isChecked();
    choice.colour = colourValue_;
    return choice;
}

// Takes its values from Choice(), so the sample shows what the caller would get. It runs on each
// change of a control and needs no argument saying which one changed.
void CFontDlg::UpdateSample() {
    if (!sample_) {
        return;
    }
    const FontChoice choice = Choice();
    QFont font(qt::ToQString(choice.face));
    font.setPointSize(choice.points);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    font.setStrikeOut(choice.strikeOut);
    sample_->setFont(font);
    QPalette palette = sample_->palette();
    // The sample stands on the page's own colour, the one the warning measures against.
    const QColor page = QApplication::palette().color(QPalette::Base);
    // These are the two palette roles a label paints with: WindowText for the letters and Window
    // for the filled background.
    palette.setColor(QPalette::WindowText, qt::ToQColor(choice.colour));
    palette.setColor(QPalette::Window, page);
    sample_->setPalette(palette);
    if (warning_) {
        const std::string warning = FontContrastWarning(choice.colour, qt::FromQColor(page));
        warning_->setText(qt::ToQString(warning));
        // An empty warning hides the label, so it takes no room in the sample box until a colour
        // calls for one.
        warning_->setVisible(!warning.empty());
        warning_->setAccessibleDescription(warning_->text());
    }
}

} // namespace qvr
