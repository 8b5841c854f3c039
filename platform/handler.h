#pragma once

#include "platform/message_box.h"

#include <exception>
#include <utility>

// Runs an event handler the way the GUI framework does: an exception that
// escapes it is shown in the error box and the event loop goes on. Every
// signal that drives a handler is connected through Guarded(), so no
// exception ever unwinds through Qt's own frames.
template <class Handler>
void RunGuarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowUnknownException();
    }
}

template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) mutable {
        RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}
