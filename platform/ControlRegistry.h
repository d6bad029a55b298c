#pragma once
// The program's side of the control libraries: the classes they registered, by name.

#include "platform/ControlLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qvr {

class ControlRegistry final : public ControlHost {
public:
    std::uint32_t Version() const override { return kControlHostVersion; }
    bool RegisterClass(std::string_view name, ControlClass& controlClass) override;
    void UnregisterClass(std::string_view name) override;

    bool HasClass(std::string_view name) const;
    // Nothing when no such class is registered or the window cannot be made.
    std::unique_ptr<ControlWindow> Create(std::string_view name, const ControlCreateParams& params);

private:
    std::map<std::string, ControlClass*, std::less<>> classes_;
};

} // namespace qvr
