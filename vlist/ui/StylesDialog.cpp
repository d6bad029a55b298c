/*
 * Shows the style boxes as two groups of check boxes and returns the edited style. The state lives
 * in StylesDialogLogic, not in the check boxes: a click goes to the logic, and Refresh then copies
 * the state of every box back to the form. RunStylesDialog builds the dialog, places it, runs it
 * and reads the result.
 */
#include "vlist/ui/StylesDialog.h"

#include "platform/qt/QtConversions.h"
#include "vlist/VListStyles.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <map>

namespace qvr::qt {

namespace {

class StylesDialog final : public QDialog {
public:
    StylesDialog(QWidget* parent, std::uint32_t style) : QDialog(parent), logic_(style) {
        setWindowTitle(QStringLiteral("Virtual List Box Styles"));
        auto* controlGroup = new QGroupBox(QStringLiteral("Virtual List Box Styles"));
        auto* controlColumn = new QVBoxLayout(controlGroup);
        for (const StyleBox& box : ControlStyleBoxes()) {
            controlColumn->addWidget(AddBox(box));
        }
        auto* basicGroup = new QGroupBox(QStringLiteral("Basic Styles"));
        auto* basicColumn = new QVBoxLayout(basicGroup);
        for (const StyleBox& box : BasicStyleBoxes()) {
            // The border and scroll-bar boxes sit with the control's own styles.
            const bool withControl =
                box.id == 109 || box.id == kBoxVScroll || box.id == kBoxHScroll;
            (withControl ? controlColumn : basicColumn)->addWidget(AddBox(box));
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // The buttons end the dialog with the library's own result codes rather than through
        // accept and reject.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(kDialogOk); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(kDialogCancel); });
        auto* groups = new QHBoxLayout;
        groups->addWidget(controlGroup);
        groups->addWidget(basicGroup);
        // Installing the layout on the dialog makes it the parent of the groups and buttons, which
        // were created without one.
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(groups);
        layout->addWidget(buttons);
        Refresh();
    }

    std::uint32_t Accepted(std::uint32_t style) const { return logic_.Accept(style); }

    void Place() {
        // The size has to be settled first, as the placement is worked out from width and height.
        adjustSize();
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
        const Rect owner = parentWidget() ? FromQRect(parentWidget()->frameGeometry()) : Rect{};
        const Point at = PlaceDialog(Size{width(), height()}, owner,
                                     Size{screenSize.width(), screenSize.height()});
        move(at.x, at.y);
    }

private:
    QCheckBox* AddBox(const StyleBox& box) {
        auto* check = new QCheckBox(ToQString(box.label));
        const int id = box.id;
        // The clicked signal comes from the user only, not from setChecked, so Refresh cannot lead
        // back into Click. All boxes are refreshed because one click may change the state of
        // others.
        connect(check, &QCheckBox::clicked, this, [this, id] {
            logic_.Click(id);
            Refresh();
        });
        boxes_[id] = check;
        return check;
    }

    void Refresh() {
        for (auto& [id, check] : boxes_) {
            const QSignalBlocker quiet(check);
            check->setChecked(logic_.Checked(id));
            check->setEnabled(logic_.Enabled(id));
        }
    }

    // Holds the true state; what a check box shows is overwritten from here after each click.
    StylesDialogLogic logic_;
    std::map<int, QCheckBox*> boxes_; // children, owned by Qt
};

} // namespace

int RunStylesDialog(QWidget* parent, std::uint32_t& style) {
    StylesDialog dialog(parent, style);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.Place();
    const int result = dialog.exec();
    // Closing the window or pressing Escape ends with 0, neither of the two codes, so anything but
    // OK is reported as Cancel and style stays untouched.
    if (result == kDialogOk) {
        style = dialog.Accepted(style);
        return kDialogOk;
    }
    return kDialogCancel;
}

} // namespace qvr::qt
