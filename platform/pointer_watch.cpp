#include "platform/pointer_watch.h"

#include "platform/handler.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

// Pointer motion of every master device on the root window: raw motion,
// which comes from the devices whatever window the pointer is over and
// whichever client grabs it, and the root window's own motion events, which
// also come for a pointer that another program warps over the bare desktop.
class PointerWatch::RawMotion {
public:
    // Null when the display has no XInput 2.2 or cannot be reached.
    static std::unique_ptr<RawMotion> Open(std::function<void()> moved, std::function<void()> lost) {
        std::unique_ptr<RawMotion> motion(new RawMotion);
        if (!motion->Connect())
            return nullptr;
        motion->moved_ = std::move(moved);
        motion->lost_ = std::move(lost);
        motion->notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(motion->connection_),
                                                              QSocketNotifier::Read);
        QObject::connect(motion->notifier_.get(), &QSocketNotifier::activated, [m = motion.get()] { m->Read(); });
        return motion;
    }

    ~RawMotion() {
        notifier_.reset();
        if (connection_)
            xcb_disconnect(connection_);
    }

    // Reads what has arrived; events that came with replies are queued already.
    void Read() {
        bool moved = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC && generic->extension == opcode_ &&
                (generic->event_type == XCB_INPUT_RAW_MOTION || generic->event_type == XCB_INPUT_MOTION))
                moved = true;
            std::free(event);
        }
        if (xcb_connection_has_error(connection_)) {
            notifier_->setEnabled(false);
            lost_();  // destroys this object
            return;
        }
        if (moved)
            moved_();
    }

private:
    RawMotion() = default;

    bool Connect() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            return false;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_input_id);
        if (!extension || !extension->present)
            return false;
        opcode_ = extension->major_opcode;
        xcb_input_xi_query_version_reply_t* version =
            xcb_input_xi_query_version_reply(connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr);
        const bool recent = version && (version->major_version > 2 ||
                                        (version->major_version == 2 && version->minor_version >= 2));
        std::free(version);
        if (!recent)
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem)
            return false;
        struct {
            xcb_input_event_mask_t head;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
          XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_MOTION};
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_input_xi_select_events_checked(connection_, screens.data->root, 1, &mask.head));
        std::free(error);
        return error == nullptr;
    }

    xcb_connection_t* connection_ = nullptr;
    uint8_t opcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> moved_;
    std::function<void()> lost_;
};

PointerWatch::PointerWatch(QObject* parent) : QObject(parent) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, &PointerWatch::Run);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        motion_ = RawMotion::Open([this] { Request(); }, [this] { UsePolling(); });
    if (motion_) {
        motion_->Read();
    } else {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            qWarning("XInput 2 is not available: the pointer is read every 10 ms");
        UsePolling();
    }
}

PointerWatch::~PointerWatch() = default;

QPoint PointerWatch::CursorPos() { return QCursor::pos(); }

void PointerWatch::WatchWindow(QWidget* window) { window->installEventFilter(this); }

void PointerWatch::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    due_.stop();
    if (enabled_ && !motion_)
        UsePolling();
}

void PointerWatch::Request() {
    if (!enabled_ || due_.isActive())
        return;
    const qint64 since = lastRun_.isValid() ? lastRun_.elapsed() : kMinPeriodMs;
    due_.start(static_cast<int>(std::max<qint64>(0, kMinPeriodMs - since)));
}

void PointerWatch::Run() {
    lastRun_.start();
    if (!motion_ && enabled_)
        due_.start(kMinPeriodMs);  // polling: the next look in 10 ms
    if (OnChange)
        RunGuarded(OnChange);
}

void PointerWatch::UsePolling() {
    if (motion_) {
        // Called from inside the connection's own reading: let it return first.
        QMetaObject::invokeMethod(this, [this] { motion_.reset(); UsePolling(); }, Qt::QueuedConnection);
        return;
    }
    if (enabled_ && !due_.isActive())
        due_.start(kMinPeriodMs);
}

bool PointerWatch::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    // A pointer warped onto or off a window of ours brings no raw motion.
    case QEvent::Enter:
    case QEvent::Leave:
        Request();
        break;
    default:
        break;
    }
    return false;
}
