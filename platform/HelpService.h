#pragma once
// The help book as the rest of the program sees it. The help window implements it; without one
// the program runs with NoHelp, and the help commands do nothing.

#include <cstdint>
#include <string_view>

namespace qvr {

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void ShowContents() = 0;
    // The keyword search, starting from keyword (empty: none typed yet).
    virtual void ShowKeywordSearch(std::string_view keyword) = 0;
    // How to use the help book itself.
    virtual void ShowHelpOnHelp() = 0;
    // The page of a fixed help context (a window's, a dialog's, or a command's).
    virtual void ShowContext(std::uint32_t context) = 0;
    // Closes the help window when it is open; the program calls it when it exits.
    virtual void Close() = 0;
    // F1: the page of the active window or dialog. Without a way to tell, the contents.
    virtual void ShowActiveContext() { ShowContents(); }
    // Shift+F1: the next click on a window, a menu item or a toolbar button opens its page.
    virtual void EnterContextMode() {}
};

class NoHelp final : public HelpService {
public:
    void ShowContents() override {}
    void ShowKeywordSearch(std::string_view) override {}
    void ShowHelpOnHelp() override {}
    void ShowContext(std::uint32_t) override {}
    void Close() override {}
};

} // namespace qvr
