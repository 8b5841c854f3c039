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
class PointerWatch::MotionConnection {
public:
    // Null when the display has no XInput 2.2 or cannot be reached.
    // readable runs when events may wait to be read; lost when the
    // connection broke.
    static std::unique_ptr<MotionConnection> Open(std::function<void()> readable, std::function<void()> lost) {
        std::unique_ptr<MotionConnection> motion(new MotionConnection);
        if (!motion->Connect())
            return nullptr;
        motion->readable_ = std::move(readable);
        motion->lost_ = std::move(lost);
        motion->notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(motion->connection_),
                                                              QSocketNotifier::Read);
        QObject::connect(motion->notifier_.get(), &QSocketNotifier::activated, [m = motion.get()] { m->readable_(); });
        return motion;
    }

    ~MotionConnection() {
        notifier_.reset();
        if (connection_)
            xcb_disconnect(connection_);
    }

    // Reads what has arrived, also events queued while a reply was read;
    // true when the pointer moved.
    bool Read() {
        bool moved = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC && generic->extension == opcode_) {
                if (generic->event_type == XCB_INPUT_RAW_MOTION) {
                    // A device moved the pointer; where to, a motion event
                    // on the root window tells when the pointer is over it.
                    known_ = false;
                    moved = true;
                } else if (generic->event_type == XCB_INPUT_MOTION) {
                    const auto* motion = reinterpret_cast<const xcb_input_motion_event_t*>(event);
                    pointer_ = QPoint(motion->root_x >> 16, motion->root_y >> 16);  // 16.16 fixed point
                    known_ = true;
                    moved = true;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_)) {
            notifier_->setEnabled(false);
            lost_();
            return false;
        }
        return moved;
    }

    // Paused, the socket wakes no one; events wait in it for the next Read.
    void SetPaused(bool paused) { notifier_->setEnabled(!paused && !xcb_connection_has_error(connection_)); }

    // The pointer's position: from the last motion event while no device
    // has moved it since, else asked of the server on this connection.
    QPoint Pointer() {
        if (known_)
            return pointer_;
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        if (reply) {
            pointer_ = QPoint(reply->root_x, reply->root_y);
            known_ = true;
            std::free(reply);
        }
        // Events that came in with the reply wait in the connection's queue,
        // where the socket notifier would not see them.
        QMetaObject::invokeMethod(notifier_.get(), [this] { readable_(); }, Qt::QueuedConnection);
        return pointer_;
    }

    // Something moved the pointer without a device: the next read asks the server.
    void Forget() { known_ = false; }

private:
    MotionConnection() = default;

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
        root_ = screens.data->root;
        struct {
            xcb_input_event_mask_t head;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
          XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_MOTION};
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_input_xi_select_events_checked(connection_, screens.data->root, 1, &mask.head));
        const bool selected = error == nullptr;
        std::free(error);
        return selected;
    }

    xcb_connection_t* connection_ = nullptr;
    uint8_t opcode_ = 0;
    xcb_window_t root_ = 0;
    QPoint pointer_;
    bool known_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> readable_;
    std::function<void()> lost_;
};

PointerWatch::PointerWatch(QObject* parent) : QObject(parent) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, &PointerWatch::Run);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        motion_ = MotionConnection::Open([this] { Readable(); }, [this] { UsePolling(); });
    if (motion_) {
        Readable();
    } else {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            qWarning("XInput 2 is not available: the pointer is read every 10 ms");
        UsePolling();
    }
}

PointerWatch::~PointerWatch() = default;

QPoint PointerWatch::CursorPos() {
    // Scaled screens count in the toolkit's own pixels: ask the toolkit.
    if (motion_ && qFuzzyCompare(qApp->devicePixelRatio(), 1.0))
        return motion_->Pointer();
    return QCursor::pos();
}

void PointerWatch::WatchWindow(QWidget* window) { window->installEventFilter(this); }

void PointerWatch::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    due_.stop();
    if (motion_) {
        paused_ = false;
        motion_->SetPaused(false);
    } else if (enabled_) {
        UsePolling();
    }
}

void PointerWatch::Request() {
    pending_ = true;
    if (!enabled_ || due_.isActive())
        return;
    const qint64 since = lastRun_.isValid() ? lastRun_.elapsed() : kMinPeriodMs;
    due_.start(static_cast<int>(std::max<qint64>(0, kMinPeriodMs - since)));
}

void PointerWatch::Readable() {
    if (motion_->Read()) {
        motionSeen_ = true;
        Request();
    }
}

// While the pointer keeps moving, its events are read once per run rather
// than as each arrives: a mouse reports up to a thousand times a second.
void PointerWatch::Run() {
    bool moved = !motion_;  // polling: the pointer may always have moved
    if (motion_) {
        moved = motionSeen_ || (paused_ && motion_->Read());
        motionSeen_ = false;
    }
    if (moved || pending_) {
        pending_ = false;
        lastRun_.start();
        if (OnChange)
            RunGuarded(OnChange);
    }
    if (!motion_) {
        if (enabled_)
            due_.start(kMinPeriodMs);  // polling: the next look in 10 ms
    } else if (moved) {
        paused_ = true;
        motion_->SetPaused(true);
        if (enabled_ && !due_.isActive())
            due_.start(kMinPeriodMs);
    } else if (paused_) {
        paused_ = false;  // the pointer rests: its next event wakes the watch
        motion_->SetPaused(false);
    }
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
        Request();
        break;
    // A pointer warped onto or off a window of ours brings no motion event.
    case QEvent::Enter:
    case QEvent::Leave:
        if (motion_)
            motion_->Forget();
        Request();
        break;
    default:
        break;
    }
    return false;
}
