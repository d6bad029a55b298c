#pragma once
// The boundary between the program and a control library loaded at start: the library's one
// entry receives the program's host, through which it registers its window classes; the program
// then creates control windows by class name. Only these abstract classes, the message numbers and
// plain data cross the boundary; the library shares no other state with the program.

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace qvr {

// Raised whenever a class of this file changes shape; a library refuses a host of another version.
inline constexpr std::uint32_t kControlHostVersion = 1;

// The file and entry of the virtual list box library, looked for in the program data folder.
inline constexpr std::string_view kControlLibraryFileName = "libqxdrvlst.so";
inline constexpr const char* kControlLibraryEntryName = "QxdrvlstAttach";
inline constexpr const char* kControlLibraryExitName = "QxdrvlstDetach";
inline constexpr std::string_view kVirtualListClassName = "QXVList";

// The window that owns a control: it receives the control's requests, notices and owner-draw
// messages.
class ControlOwner {
public:
    virtual LResult OwnerMessage(MessageId message, WParam wParam, LParam lParam) = 0;

protected:
    ~ControlOwner() = default;
};

// Draws entry `index` of the program's icon table on a native painter (a QPainter in the Qt
// build), for owner-drawn rows.
class ControlIcons {
public:
    virtual void DrawIcon(void* nativePainter, int x, int y, int index) = 0;

protected:
    ~ControlIcons() = default;
};

struct ControlCreateParams {
    void* parentWidget = nullptr; // the parent's native widget (a QWidget in the Qt build)
    Rect rect;                    // in the parent's coordinates
    std::uint32_t style = 0;
    std::uint16_t id = 0;
    ControlOwner* owner = nullptr; // not owned; outlives the control
    ControlIcons* icons = nullptr; // not owned; may be none
};

// One control window. Destroying it destroys the native window; the owner destroys it before its
// own native window goes.
class ControlWindow {
public:
    virtual ~ControlWindow() = default;
    virtual LResult Send(MessageId message, WParam wParam, LParam lParam) = 0;
    virtual void* NativeWidget() = 0;
    virtual void SetGeometry(const Rect& rect) = 0;
    virtual Rect Geometry() const = 0;
    virtual void Show() = 0;
    virtual void SetFont(void* nativeFont) = 0;
    // The owner gained the focus: the control takes it (and hands it to its rows when it can).
    virtual void TakeFocus() = 0;
};

class ControlClass {
public:
    // Nothing when the window cannot be made.
    virtual std::unique_ptr<ControlWindow> Create(const ControlCreateParams& params) = 0;

protected:
    ~ControlClass() = default;
};

class ControlHost {
public:
    virtual std::uint32_t Version() const = 0;
    // The class stays the library's and must stay alive until it is unregistered.
    virtual bool RegisterClass(std::string_view name, ControlClass& controlClass) = 0;
    virtual void UnregisterClass(std::string_view name) = 0;

protected:
    ~ControlHost() = default;
};

// The library's entry: registers its classes with the host; 1 on success, 0 when it refuses the
// host (another version) or cannot register.
extern "C" {
using ControlLibraryEntry = int (*)(ControlHost* host, std::uint32_t hostVersion);
using ControlLibraryExit = void (*)(ControlHost* host);
}

} // namespace qvr
