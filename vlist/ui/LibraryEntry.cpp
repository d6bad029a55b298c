// The library's exported functions: the entry that registers "QXVList" with the program's host,
// and the dialog editor's VLISTINFO, VLISTSTYLE and VLISTFLAGS. Everything else stays hidden.

#include "platform/ControlLibrary.h"
#include "vlist/VListStyles.h"
#include "vlist/ui/StylesDialog.h"
#include "vlist/ui/VListAccessible.h"
#include "vlist/ui/VListWidget.h"

#include <cstdlib>
#include <cstring>
#include <new>

#define QVR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class VirtualListClass final : public qvr::ControlClass {
public:
    std::unique_ptr<qvr::ControlWindow> Create(const qvr::ControlCreateParams& params) override {
        if (params.owner == nullptr) {
            return nullptr;
        }
        try {
            return std::make_unique<qvr::qt::VListWidget>(params);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
};

VirtualListClass& TheClass() {
    static VirtualListClass controlClass;
    return controlClass;
}

// The style block a dialog editor lends: x, y, width, height, id (16 bits each), then the style.
constexpr std::size_t kStyleOffset = 10;

} // namespace

QVR_EXPORT int QxdrvlstAttach(qvr::ControlHost* host, std::uint32_t hostVersion) {
    if (host == nullptr || hostVersion != qvr::kControlHostVersion ||
        host->Version() != qvr::kControlHostVersion) {
        return 0;
    }
    if (!host->RegisterClass(qvr::kVirtualListClassName, TheClass())) {
        return 0;
    }
    qvr::qt::InstallAccessibleFactory();
    return 1;
}

QVR_EXPORT void QxdrvlstDetach(qvr::ControlHost* host) {
    if (host != nullptr) {
        host->UnregisterClass(qvr::kVirtualListClassName);
    }
    // The factory's code goes with the library.
    qvr::qt::RemoveAccessibleFactory();
}

// A 512-byte block the caller releases with free(); none when the memory cannot be had.
QVR_EXPORT void* VLISTINFO() {
    void* block = std::calloc(1, qvr::kControlInfoSize);
    if (block != nullptr) {
        const auto info = qvr::BuildControlInfo();
        std::memcpy(block, info.data(), info.size());
    }
    return block;
}

QVR_EXPORT int VLISTSTYLE(void* parentWidget, void* styleBlock, void* /*stringToId*/,
                          void* /*idToString*/) {
    if (styleBlock == nullptr) {
        return qvr::kDialogCancel;
    }
    auto* bytes = static_cast<unsigned char*>(styleBlock);
    std::uint32_t style = 0;
    std::memcpy(&style, bytes + kStyleOffset, sizeof style);
    const int result = qvr::qt::RunStylesDialog(static_cast<QWidget*>(parentWidget), style);
    if (result == qvr::kDialogOk) {
        std::memcpy(bytes + kStyleOffset, &style, sizeof style);
    }
    return result;
}

QVR_EXPORT int VLISTFLAGS(std::uint32_t style, char* text, int maxLength) {
    if (text == nullptr || maxLength <= 0) {
        return 0;
    }
    return qvr::StyleFlagsText(style, std::span<char>(text, static_cast<std::size_t>(maxLength)));
}
