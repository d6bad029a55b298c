// The help pages are compiled into this library as Qt resources; this file gives the library a
// source of its own.
namespace qvr {
int HelpPagesLibrary() {
    return 0;
}
} // namespace qvr
