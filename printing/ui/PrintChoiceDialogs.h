#pragma once
// The questions asked before a job: the desktop's Print dialog (pages, copies, "Print notes")
// on the chosen printer, and the desktop's file dialog for the name of a PDF. The print service
// asks them through PrintChoiceDialogs, so that a test can answer in their place.

#include "printing/PrintCommand.h"
#include "printing/ui/QtPrinters.h"

#include <QString>
#include <optional>

class QCheckBox;
class QPrintDialog;
class QWidget;

namespace qvr::qt {

inline constexpr std::string_view kPrintNotesLabel = "Print no&tes";

class PrintChoiceDialogs {
public:
    virtual ~PrintChoiceDialogs() = default;
    // The Print dialog for a job on printers' current printer; it may choose another of them.
    virtual PrintOptionsChooser& PrintOptions(CQtPrinters& printers, QWidget* parent) = 0;
    // The file a PDF of the topic is saved as, starting from suggested (a full path); none when
    // cancelled. A name that exists comes back only once the user agreed to replace it.
    virtual std::optional<QString> PdfName(const QString& suggested, QWidget* parent) = 0;
};

// The Print dialog of Qt Print Support, with a "Notes" page holding "Print notes".
class CPrintDialogChooser final : public PrintOptionsChooser {
public:
    // Both outlive the chooser.
    CPrintDialogChooser(CQtPrinters& printers, QWidget* parent);
    bool Choose(CPrintSettings& job, int pageCount) override;

    // The dialog while it is open (for tests); null otherwise.
    static QPrintDialog* Open();

private:
    CQtPrinters& printers_;
    QWidget* parent_;
};

// The desktop's dialogs.
class CDesktopChoiceDialogs final : public PrintChoiceDialogs {
public:
    PrintOptionsChooser& PrintOptions(CQtPrinters& printers, QWidget* parent) override;
    std::optional<QString> PdfName(const QString& suggested, QWidget* parent) override;

private:
    std::optional<CPrintDialogChooser> chooser_;
};

} // namespace qvr::qt
