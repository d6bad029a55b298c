/*
 * Keeps a child window's place and state across sessions and its entry in the registry, while
 * host_ handles the window itself. Create checks the free resources, takes saved entry n out of
 * the settings, has the host make the window and then registers it. When the window goes,
 * WindowDestroying saves a new entry or discards the old one, and WindowDestroyed takes it off the
 * registry. Activation is answered by a posted message, handled in HandleMessage.
 */
#include "shell/ChildWindow.h"

#include "shell/Desktop.h"
#include "shell/QvrApp.h"
#include "shell/SettingsCatalogue.h"

#include <limits>

namespace qvr {
namespace {

using settings::DesktopField;
using settings::DesktopKey;
namespace desktop = settings::desktop;

// Reading also deletes the key, so a saved entry is used up by the window restored from it.
std::int32_t TakeInt(ProfileFile& settings, DesktopField field, int n, std::int32_t fallback) {
    const std::string key = DesktopKey(field, n);
    const std::int32_t value = settings.ReadInt(desktop::kSection, key, fallback);
    (void)settings.DeleteKey(desktop::kSection, key);
    return value;
}

// Accepts -32768 to 32767; a saved 40000 is refused.
bool FitsWindowCoordinate(std::int32_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

ChildWindowCore::ChildWindowCore(CDesktop& desktop, ChildWindowHost& host, DocType docType,
                                 ChildThresholds thresholds)
    : desktop_(desktop), host_(host), docType_(docType), thresholds_(thresholds) {}

ChildWindowCore::~ChildWindowCore() {
    // Whatever path destroyed the window, the registry never keeps a pointer to a freed object.
    desktop_.Registry().Unregister(this);
}

// All three limits must hold, and meeting one exactly is enough: with userPercent 10, 10 passes
// and 9 does not.
bool ChildWindowCore::ResourcesAllow() const {
    const SystemInfo& system = desktop_.System();
    return system.FreeUserResources() >= thresholds_.userPercent &&
           system.FreeGdiResources() >= thresholds_.gdiPercent &&
           system.FreeMemory() >= thresholds_.memory;
}

bool ChildWindowCore::Create(int n) {
    // Stays set until the window is registered or Create has failed, so that WindowDestroyed
    // leaves the registry alone for a half-made window.
    creating_ = true;
    if (!Restore(n)) {
        creating_ = false;
        return false;
    }
    const FrameFacts* facts = desktop_.Facts();
    // A new window follows a maximised active one, whatever state its own entry held.
    if (facts != nullptr && facts->ActiveChildMaximised()) {
        placement_.show = kShowMaximised;
    }
    // Set before the window exists, so that a WindowDestroying during creation discards the right
    // entry.
    desktopIndex_ = n;
    if (!host_.CreateChildWindow(title_, placement_)) {
        desktopIndex_ = 0;
        creating_ = false;
        return false;
    }
    // Only a restored window in the normal state with a place of its own is moved, and before it
    // is shown, so it does not jump.
    if (n > 0 && placement_.show == kShowShow && !placement_.UsesDefaultPlace()) {
        host_.MoveChildWindow(placement_);
    }
    host_.ShowChildWindow(placement_.show);
    desktop_.Registry().Register(this);
    creating_ = false;
    return true;
}

bool ChildWindowCore::Restore(int n) {
    // Checked before any key is taken, so a refusal leaves the saved entry in the settings.
    if (!ResourcesAllow()) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    ProfileFile& settings = desktop_.Settings();
    ChildPlacement placement;
    placement.y = TakeInt(settings, DesktopField::Top, n, 0);
    placement.x = TakeInt(settings, DesktopField::Left, n, 0);
    // The Bottom and Right keys hold height and width, as Save writes them: a window from top 20
    // to bottom 120 has 100 under Bottom.
    placement.height = TakeInt(settings, DesktopField::Bottom, n, 0);
    placement.width = TakeInt(settings, DesktopField::Right, n, 0);
    placement.show = TakeInt(settings, DesktopField::State, n, desktop::kStateDefault);
    // Only the three saved states mean anything; a damaged one (a hidden window, say) would
    // open a window the user cannot see, so it opens normally at the default place instead.
    const bool knownState = placement.show == kShowMinimised || placement.show == kShowMaximised ||
                            placement.show == kShowShow;
    const bool usableRect = FitsWindowCoordinate(placement.x) &&
                            FitsWindowCoordinate(placement.y) && placement.width > 0 &&
                            placement.height > 0 && FitsWindowCoordinate(placement.width) &&
                            FitsWindowCoordinate(placement.height);
    // Only a normal window keeps its rectangle. A maximised entry with x 50 becomes zeros with the
    // maximised state, and a normal one with width 0 opens normally at the default place.
    if (!knownState || placement.show != kShowShow || !usableRect) {
        placement = ChildPlacement{0, 0, 0, 0, knownState ? placement.show : kShowShow};
    }
    placement_ = placement;
    return true;
}

bool ChildWindowCore::Save(int n) {
    if (n == 0) {
        return false;
    }
    ProfileFile& settings = desktop_.Settings();
    // The document type goes first and alone decides success. Later write failures are let pass,
    // since Restore reads a missing width or height as 0 and uses the default place.
    if (!settings.WriteInt(desktop::kSection, DesktopKey(DesktopField::DocType, n), docType_)) {
        return false;
    }
    const Rect rect = host_.ChildRectInArea();
    (void)settings.WriteInt(desktop::kSection, DesktopKey(DesktopField::Top, n), rect.top);
    (void)settings.WriteInt(desktop::kSection, DesktopKey(DesktopField::Left, n), rect.left);
    (void)settings.WriteInt(desktop::kSection, DesktopKey(DesktopField::Bottom, n), rect.Height());
    (void)settings.WriteInt(desktop::kSection, DesktopKey(DesktopField::Right, n), rect.Width());
    (void)settings.WriteInt(desktop::kSection, DesktopKey(DesktopField::State, n),
                            SavedShowCommand(host_.ChildState()));
    return true;
}

void ChildWindowCore::WindowDestroying() {
    // A second notice would otherwise save the same window again as another entry.
    if (destroyingHandled_) {
        return;
    }
    destroyingHandled_ = true;
    if (desktop_.App().SaveFlagAtClose()) {
        // The entry is confirmed with EntrySaved only after Save has succeeded.
        if (Save(desktop_.NextEntry())) {
            (void)desktop_.EntrySaved();
        }
    } else {
        Discard(desktopIndex_);
    }
}

void ChildWindowCore::WindowDestroyed() {
    // A window destroyed during Create is not registered yet; Create itself reports that failure.
    if (!creating_) {
        desktop_.Registry().Unregister(this);
    }
}

void ChildWindowCore::BecameActive() {
    // Posted, so the present activation finishes before the focus is moved.
    host_.PostToSelf(WM_QVR_CHILDACTIVATED, 0, 0);
}

LResult ChildWindowCore::HandleMessage(MessageId message, WParam, LParam) {
    switch (message) {
    case WM_QVR_CHILDACTIVATED: {
        // Only a window still active when its message comes takes the focus: two windows
        // activated one after the other would otherwise hand the focus, and with it the
        // activation, back and forth for ever.
        const FrameFacts* facts = desktop_.Facts();
        if (facts != nullptr && facts->ProgramActive() && host_.IsActiveChild()) {
            AfterModal();
        }
        return 0;
    }
    case WM_QVR_ISACTIVECHILD:
        return host_.IsActiveChild() ? kMessageAnswerYes : 0;
    case WM_QVR_ACTIVATECHILD:
        host_.ActivateChild();
        return 0;
    case WM_QVR_SETTINGSCHANGED:
        SettingsChanged();
        return 0;
    default:
        return 0;
    }
}

} // namespace qvr
