/*
 * Reads the live keyboard state over the application's xcb connection. The keycode range comes
 * from the setup. Both the mapping and the key vector requests are sent before either reply is
 * awaited. FreeReply releases the replies with std::free through unique_ptr. Any failure returns
 * nothing held.
 */
#include "ScaleKeys.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace kelvoran {

namespace {
struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
} // namespace

ScaleKeys ReadScaleKeys() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return {};
    }
    // The state of the keys themselves at this moment, not the events queued for the program.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int first = setup->min_keycode;
    // With keycodes 8 through 255 this gives 248 rows, which fits the byte the request takes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mappingCookie =
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count));
    const auto keymapCookie = xcb_query_keymap(connection);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeReply> mapping(
        xcb_get_keyboard_mapping_reply(connection, mappingCookie, nullptr));
    std::unique_ptr<xcb_query_keymap_reply_t, FreeReply> keymap(
        xcb_query_keymap_reply(connection, keymapCookie, nullptr));
    if (!mapping || !keymap) {
        return {};
    }
    // Copies the reply's 32 bytes into the fixed array that DecodeScaleKeys takes.
    std::array<std::uint8_t, 32> pressed{};
    for (std::size_t i = 0; i < pressed.size(); ++i) {
        pressed[i] = keymap->keys[i];
    }
    // DecodeScaleKeys receives the keysym count itself, so it bounds its own walk by that count.
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    return DecodeScaleKeys(pressed, first, mapping->keysyms_per_keycode,
                           std::span<const std::uint32_t>(syms, static_cast<std::size_t>(length)));
}

} // namespace kelvoran
