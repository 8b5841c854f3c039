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

// The same for the handler of a repeating source (a timer): the error box is
// shown without blocking and at most one per source is open at a time (see
// ShowErrorBoxFor), so the source keeps running and a repeating failure
// cannot flood the screen.
template <class Handler>
void RunGuardedFor(const void* source, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowExceptionFor(source, error);
    } catch (...) {
        ShowUnknownExceptionFor(source);
    }
}

template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) mutable {
        RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}
