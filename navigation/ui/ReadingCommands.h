#pragma once
// The reader's comforts in the running program: Back and Forward through the topics read in
// this run (Alt+Left, Alt+Right, the mouse's side buttons), the recent topics of the File menu
// when the reader keeps them, the zoom of the text (the View menu, Ctrl and the wheel), and the
// page following a change of the desktop's palette while the reader asks for its colours.

#include "personal/NavigationList.h"
#include "shell/Desktop.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QMenu;

namespace qvr {

class CCommandHandlers;
class CDisplayFont;
class CFullTopicFrame;
class CMainFrame;
class CPersonalData;
class CQvrApp;
class ProgramRun;

class CReadingCommands final : public QObject, public NavigationTarget, public ReadingObserver {
    Q_OBJECT
public:
    struct Parts {
        CQvrApp& app;
        CDesktop& desktop;
        CPersonalData& personal;
        CDisplayFont& font;
        CCommandHandlers& commands;
        CMainFrame& frame;
    };
    // Everything in parts outlives this object, which lives as long as the frame's area.
    CReadingCommands(const Parts& parts, QObject* parent);
    ~CReadingCommands() override;

    bool Back();
    bool Forward();
    // Lays every text out once at percent (clamped to 50..300) of the display font, keeping
    // each reader's place, and stores it.
    void SetZoom(int percent);
    int Zoom() const;

    // NavigationTarget
    std::optional<ReadingPlace> PlaceIn(std::int32_t topicKey, int section) const override;
    bool Show(const NavigationStep& step) override;
    // ReadingObserver
    void TopicShown(const CTopicRequest& request, int section) override;
    void SettingsChanged() override;

    // The open topic window of topicKey showing section; null when there is none.
    CFullTopicFrame* TopicWindow(std::int32_t topicKey, int section) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddCommands();
    void FillFileMenu();
    void OpenRecent(std::uint32_t index);
    void RepaintTexts();

    Parts parts_;
    QMenu* fileMenu_ = nullptr;
    std::vector<QPointer<QAction>> recentActions_;
    bool recentWasOn_ = false;
    int wheelDelta_ = 0; // the part of a wheel notch not yet turned into a zoom step
};

// Adds the reader's comforts to the running program once its frame exists.
void InstallReadingCommands(ProgramRun& run);

} // namespace qvr
