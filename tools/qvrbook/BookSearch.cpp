/*
 * Runs the book search from the command line and prints what it finds. RunSearch turns the
 * arguments into a request through ParseOptions, opens the book folder, and hands both to the
 * search engine with a callback that never stops it. It then writes either the count alone or one
 * tab-separated line per hit followed by the count. The exit code is 2 for a bad command line, 1
 * when the book cannot be opened and 0 otherwise, even when nothing was found. Usage and errors go
 * to the error stream, so the output stream carries results only.
 */
#include "tools/qvrbook/BookSearch.h"

#include "content/ContentSet.h"
#include "platform/TextLines.h"
#include "platform/posix/PosixSystemInfo.h"
#include "search/SearchEngine.h"
#include "tools/qvrbook/Commands.h"

#include <ostream>
#include <string>

namespace qvr::book {
namespace {

constexpr std::string_view kUsage =
    "usage: qvrbook search DIR QUERY [--whole-word] [--areas LIST] [--count] [--threads N]\n"
    "  LIST: credits,advisors,foreword,topics,hello,extra (default topics,hello,extra)\n"
    "  --count: print only the number of records found\n"
    "  --threads N: search a large book on N threads, 1 to 8 (default: as the program, the\n"
    "    processor count up to 8)\n";

struct SearchCommandLine {
    SearchRequest request;
    bool countOnly = false;
    qvr::SearchOptions engine;
};

// Nobody presses Cancel in a command-line run.
class RunToTheEnd final : public SearchCallback {
public:
    bool BeforeRecord(std::int32_t) override { return true; }
    void IconChanged(int) override {}
};

// Switches one area on through a table of member pointers and leaves the others alone, so calls
// add up and a repeated name does no harm. Names must match exactly, letter case and blanks
// included.
bool SetArea(SearchAreas& areas, std::string_view name) {
    const std::pair<std::string_view, bool SearchAreas::*> kNames[] = {
        {"credits", &SearchAreas::credits},   {"advisors", &SearchAreas::advisors},
        {"foreword", &SearchAreas::foreword}, {"topics", &SearchAreas::topics},
        {"hello", &SearchAreas::hello},       {"extra", &SearchAreas::extra}};
    for (const auto& [known, field] : kNames) {
        if (name == known) {
            areas.*field = true;
            return true;
        }
    }
    return false;
}

// The title with its trailing blanks removed, by the record's full number.
std::string TitleOf(const CRecordFile& titles, std::int32_t record) {
    return std::string(
        WithoutTrailingSpaces(titles.RecordText(record).value_or(std::string_view())));
}

// The folder and the query must come before the options. An option that lacks its value falls
// through to the last branch and is refused like an unknown one.
std::optional<SearchCommandLine> ParseOptions(std::span<const std::string> arguments) {
    if (arguments.size() < 2) {
        return std::nullopt;
    }
    SearchCommandLine options;
    SearchRequest& request = options.request;
    request.query = arguments[1];
    request.areas.topics = request.areas.hello = request.areas.extra = true;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == "--whole-word") {
            request.wordRule = WordRule::WholeWord;
        } else if (arguments[i] == "--areas" && i + 1 < arguments.size()) {
            // The list replaces the three default areas instead of adding to them: "--areas
            // credits" searches the credits alone.
            const auto areas = ParseSearchAreas(arguments[++i]);
            if (!areas) {
                return std::nullopt;
            }
            request.areas = *areas;
        } else if (arguments[i] == "--count") {
            options.countOnly = true;
        } else if (arguments[i] == "--threads" && i + 1 < arguments.size()) {
            const std::string& count = arguments[++i];
            // Exactly one character is accepted, so "08" and "10" are refused. This test and the
            // subtraction below work only while kMaxSearchThreads is a single digit.
            if (count.size() != 1 || count[0] < '1' || count[0] > '0' + kMaxSearchThreads) {
                return std::nullopt;
            }
            options.engine.threads = count[0] - '0';
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

std::optional<SearchAreas> ParseSearchAreas(std::string_view list) {
    SearchAreas areas;
    if (list.empty()) {
        return std::nullopt;
    }
    // With "topics,hello" the first pass sets topics and cuts the list to "hello"; the second
    // finds no comma, so substr takes the rest and the loop ends. An empty item, such as a
    // trailing comma leaves, is an unknown name and fails the whole list.
    while (true) {
        const std::size_t comma = list.find(',');
        if (!SetArea(areas, list.substr(0, comma))) {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            return areas;
        }
        list.remove_prefix(comma + 1);
    }
}

int RunSearch(std::span<const std::string> arguments, CommandContext& context) {
    const auto options = ParseOptions(arguments);
    if (!options) {
        context.err << kUsage;
        return 2;
    }
    std::string folder = arguments[0];
    // An empty folder name stays empty, since adding a slash would turn it into the root folder.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    PosixSystemInfo system;
    CContentSet book(context.files, system, folder);
    // A run of the tool is short and the compiler replaces book files by rename, so mapping
    // them is safe here and saves copying the whole book.
    book.SetImageMode(ImageMode::Map);
    if (!book.Open()) {
        context.err << "qvrbook search: cannot open the book files in " << arguments[0] << "\n";
        return 1;
    }
    RunToTheEnd callback;
    const SearchResult result = qvr::RunSearch(book, options->request, callback, options->engine);
    if (options->countOnly) {
        context.out << result.hits.Count() << '\n';
        return 0;
    }
    // Record numbers start at 1, so the loop includes RecordCount() itself.
    for (std::int32_t record = 1; record <= result.hits.RecordCount(); ++record) {
        if (result.hits.IsHit(record)) {
            context.out << record << '\t' << TitleOf(*book.TitlesFile(), record) << '\n';
        }
    }
    context.out << result.hits.Count() << " records found\n";
    return 0;
}

} // namespace qvr::book
