#pragma once
// Folders of this machine.

#include "platform/Folders.h"

namespace qvr {

class PosixFolders final : public Folders {
public:
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder) const override;
    bool Create(const std::string& folder) override;
};

} // namespace qvr
