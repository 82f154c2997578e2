// SPDX-License-Identifier: MIT
// The probes' view of the X server: a connection that hears of every top-level window made and
// can ask for the DAMAGE of any of them.
#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>

// Connects to $DISPLAY and listens on the root window for new windows; on failure says why in
// `why` and gives nothing.
inline xcb_connection_t* watchForWindows(const char*& why) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) return why = "cannot reach the X server", nullptr;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) return why = "the X server has no DAMAGE extension", nullptr;
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server listens for us before any window can be made.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    return x;
}

// Whether an event of this type is a DAMAGE report.
inline bool isDamageNotify(xcb_connection_t* x, uint8_t type) {
    return type == xcb_get_extension_data(x, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
}
