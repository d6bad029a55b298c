#pragma once
// The message protocol between the program and the virtual list box control: the control's
// messages (VLB_*), the requests it sends its owner (VLQ_*), its notices (VLN_*), its styles
// (VLBS_*) and the request block. The numbers are the interface between the two deliverables and
// never change.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>

namespace qvr {

// Messages the program sends to the control.
inline constexpr MessageId VLB_RELOAD = 0x05F4;
inline constexpr MessageId VLB_SELECT = 0x05F5;
inline constexpr MessageId VLB_GETSELECTION = 0x05F6;
inline constexpr MessageId VLB_GETITEMTEXT = 0x05F7;
inline constexpr MessageId VLB_GETITEMTEXTLEN = 0x05F8;
inline constexpr MessageId VLB_GETTOTAL = 0x05F9;
inline constexpr MessageId VLB_SELECTMATCH = 0x05FA;
inline constexpr MessageId VLB_FINDMATCH = 0x05FB;
inline constexpr MessageId VLB_GETITEMBOX = 0x05FC;
inline constexpr MessageId VLB_GETITEMVALUE = 0x05FD;
inline constexpr MessageId VLB_SETITEMVALUE = 0x05FE;
inline constexpr MessageId VLB_SETROWHEIGHT = 0x05FF;
inline constexpr MessageId VLB_GETROWHEIGHT = 0x0600;
inline constexpr MessageId VLB_FINDEXACT = 0x0601;
inline constexpr MessageId VLB_START = 0x0602;
inline constexpr MessageId VLB_SETTABS = 0x0603;
inline constexpr MessageId VLB_GETTOP = 0x0604;
inline constexpr MessageId VLB_SETTOP = 0x0605;
inline constexpr MessageId VLB_GETHEXTENT = 0x0606;
inline constexpr MessageId VLB_SETHEXTENT = 0x0607;
inline constexpr MessageId VLB_REFRESH = 0x0608;
inline constexpr MessageId VLB_GETROWS = 0x0609;
inline constexpr MessageId VLB_SCROLLDOWN = 0x060A;
inline constexpr MessageId VLB_SCROLLUP = 0x060B;

// Requests the control sends its owner; lParam is the address of the control's request block.
inline constexpr MessageId VLQ_FINDMATCH = 0x0658;
inline constexpr MessageId VLQ_FINDEXACT = 0x0659;
inline constexpr MessageId VLQ_SELECTMATCH = 0x065A;
inline constexpr MessageId VLQ_ITEMVALUE = 0x065B;
inline constexpr MessageId VLQ_ITEMTEXT = 0x065C;
inline constexpr MessageId VLQ_ITEMTEXTLEN = 0x065D;
inline constexpr MessageId VLQ_FIRST = 0x065E;
inline constexpr MessageId VLQ_PREV = 0x065F;
inline constexpr MessageId VLQ_NEXT = 0x0660;
inline constexpr MessageId VLQ_LAST = 0x0661;
inline constexpr MessageId VLQ_AT = 0x0662;
inline constexpr MessageId VLQ_COUNT = 0x0663;
inline constexpr MessageId VLQ_ATPERCENT = 0x0664;
// Not part of the control's paging: asked for a screen reader, which hears a list whose rows
// stand at levels as a tree. index and value = a position in; value = the item's level out (0 the
// top), status 0. With index -1 the owner says whether its rows stand at levels at all: status 0
// when they do. An owner that does not know the request leaves the status unanswered: its list
// is flat.
inline constexpr MessageId VLQ_ITEMLEVEL = 0x0665;

// Notices to the owner: wParam = control id, lParam = the position of the row that left, or 0.
inline constexpr MessageId VLN_ROWGONE = 0x06C6;
inline constexpr MessageId VLN_ALLGONE = 0x06C7;

// Styles, the low 16 bits of the control's window style.
inline constexpr std::uint32_t VLBS_NOTIFY = 0x0001;
inline constexpr std::uint32_t VLBS_NOREDRAW = 0x0004;
inline constexpr std::uint32_t VLBS_OWNERDRAWFIXED = 0x0010;
inline constexpr std::uint32_t VLBS_HASSTRINGS = 0x0040;
inline constexpr std::uint32_t VLBS_USETABSTOPS = 0x0080;
inline constexpr std::uint32_t VLBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr std::uint32_t VLBS_WANTKEYBOARDINPUT = 0x0400;
inline constexpr std::uint32_t VLBS_DISABLENOSCROLL = 0x1000;
inline constexpr std::uint32_t VLBS_3DLOOK = 0x4000;
inline constexpr std::uint32_t VLBS_BYVALUE = 0x8000;

// The window system's general styles the control and its owner use (upper 16 bits).
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_GROUP = 0x00020000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;

// The request block, one per control, lent to the owner by address for every request. The
// fields keep their order; text and match are pointer-sized here.
struct VListRequest {
    std::uint16_t controlId = 0; // set by the control before every request
    std::uint16_t status = 0;    // set by the owner: 0 done, anything else: no such item
    std::int32_t value = 0;      // item value, in and out
    std::int32_t index = 0;      // item index, in and out
    char* text = nullptr;        // out: the owner's text (valid until the next request)
    const char* match = nullptr; // in: the text to search for
};
static_assert(offsetof(VListRequest, controlId) == 0);
static_assert(offsetof(VListRequest, status) == 2);
static_assert(offsetof(VListRequest, value) == 4);
static_assert(offsetof(VListRequest, index) == 8);
static_assert(offsetof(VListRequest, text) == 16 || sizeof(void*) == 4);
static_assert(offsetof(VListRequest, text) == 12 || sizeof(void*) == 8);
static_assert(offsetof(VListRequest, match) == offsetof(VListRequest, text) + sizeof(void*));
static_assert(sizeof(VListRequest) == (sizeof(void*) == 8 ? 32 : 20));
static_assert(sizeof(LParam) >= sizeof(void*), "lParam must carry the request block's address");

inline LParam RequestParam(VListRequest* request) {
    return reinterpret_cast<LParam>(request);
}
inline VListRequest* RequestFromParam(LParam lParam) {
    return reinterpret_cast<VListRequest*>(lParam);
}

// Window messages between the control and its owner that are not the control's own.
namespace vlmsg {
// Child notice: wParam = control id, lParam = the notice code below.
inline constexpr MessageId kCommand = 0x0111;
// Owner drawing: lParam = the address of a DrawItemRequest (vlist/ListDrawing.h).
inline constexpr MessageId kDrawItem = 0x002B;
// Row height for owner-drawn rows: lParam = the address of a MeasureItemRequest; the owner fills
// its height.
inline constexpr MessageId kMeasureItem = 0x002C;
// A key reached the inner list: wParam = the key code; the owner answers -1 (left to the
// control), -2 (handled) or a row.
inline constexpr MessageId kVKeyToItem = 0x002E;
// A character reached the inner list: wParam = the character.
inline constexpr MessageId kCharToItem = 0x002F;
// The window's text, asked of the owner for the control's accessible name: wParam = the size of
// the buffer, lParam = its address; the owner copies at most size - 1 bytes and a NUL and
// answers the length copied (0 for none).
inline constexpr MessageId kGetText = 0x000D;

inline constexpr LParam kNoticeSelChange = 1;
inline constexpr LParam kNoticeDblClk = 2;
inline constexpr LParam kNoticeSelCancel = 3;

// Key codes as the key notices carry them.
inline constexpr WParam kKeyTab = 0x09;
inline constexpr WParam kKeyReturn = 0x0D;
inline constexpr WParam kKeyPageUp = 0x21;
inline constexpr WParam kKeyPageDown = 0x22;
inline constexpr WParam kKeyEnd = 0x23;
inline constexpr WParam kKeyHome = 0x24;
inline constexpr WParam kKeyUp = 0x26;
inline constexpr WParam kKeyDown = 0x28;
} // namespace vlmsg

} // namespace qvr
