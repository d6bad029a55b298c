#pragma once
// A printer for tests: a FakeSurface page at a chosen resolution, and a record of every document
// and page with what was drawn on it. It can be told to stop the job at a page or to fail a
// step.

#include "platform/PrintDocument.h"
#include "tests/support/FakeSurface.h"

#include <functional>
#include <string>
#include <vector>

namespace qvr::test {

struct PrintedPage {
    int document = 0; // index into documents
    std::vector<DrawCall> calls;
    bool ended = false;
};

class FakePrintDocument final : public PrintDocument {
public:
    explicit FakePrintDocument(int pixelsPerInch = 96) : surface(pixelsPerInch) {}

    Surface& PageSurface() override { return surface; }
    bool StartDocument(std::string_view name) override {
        if (documentOpen) {
            return false;
        }
        documents.emplace_back(name);
        documentOpen = true;
        return !failStartDocument;
    }
    bool StartPage() override {
        if (!documentOpen || pageOpen) {
            return false;
        }
        surface.ClearCalls();
        pages.push_back({static_cast<int>(documents.size()) - 1, {}, false});
        pageOpen = true;
        return true;
    }
    bool EndPage() override {
        if (!pageOpen) {
            return false;
        }
        pages.back().calls = surface.Calls();
        pages.back().ended = true;
        pageOpen = false;
        return true;
    }
    bool EndDocument() override {
        const bool was = documentOpen && !pageOpen;
        documentOpen = false;
        ++documentsEnded;
        return was;
    }
    bool AbortRequested() override {
        ++abortQueries;
        if (onAbortQuery) {
            onAbortQuery();
        }
        return abortAtPage > 0 && static_cast<int>(pages.size()) >= abortAtPage && pageOpen;
    }

    // The text runs drawn on page n, in order.
    std::vector<std::string> RunsOf(std::size_t n) const {
        std::vector<std::string> runs;
        for (const DrawCall& call : pages.at(n).calls) {
            if (call.kind == DrawCall::Kind::Run) {
                runs.push_back(call.text);
            }
        }
        return runs;
    }

    FakeSurface surface;
    std::vector<std::string> documents;
    std::vector<PrintedPage> pages;
    bool documentOpen = false;
    bool pageOpen = false;
    int documentsEnded = 0;
    int abortQueries = 0;
    int abortAtPage = 0; // stop once this page (from 1) is open
    bool failStartDocument = false;
    std::function<void()> onAbortQuery;
};

} // namespace qvr::test
