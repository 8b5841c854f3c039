#include "platform/balloon_hint.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTail = 12;     // the tail's height and width at its base
constexpr int kPadding = 6;   // text to border
constexpr qreal kRadius = 7;  // the body's corners
const QColor kFill(255, 255, 225);
const QColor kBorder(64, 64, 64);

// Which corner the tail leaves from: the top left unless the balloon would
// leave the monitor there.
struct TailCorner {
    bool right = false;
    bool bottom = false;
};

// The balloon's outline in its own coordinates with the tail at the top left:
// its tip at (0, 0), the body below and to the right of it.
QPainterPath TopLeftOutline(QSize body) {
    const QRectF box(0.5, kTail + 0.5, body.width() - 1, body.height() - 1);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    QPainterPath tail;
    tail.moveTo(0.5, 0.5);
    tail.lineTo(kRadius + kTail, kTail + 1.5);
    tail.lineTo(kRadius, kTail + kRadius);
    tail.closeSubpath();
    return path.united(tail).simplified();
}

class BalloonWindow : public QWidget {
public:
    BalloonWindow() {
        setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose, false);
        setObjectName(QStringLiteral("sAlphaHints1"));
        document_.setDocumentMargin(0);
        document_.setDefaultFont(font());
    }

    // Shows text with the tail's tip at point, kept within area.
    void ShowAt(const QString& text, QPoint point, const QRect& area) {
        SetText(text);
        const QSize whole(body_.width(), body_.height() + kTail);
        corner_.right = point.x() + whole.width() > area.right() + 1 && point.x() - whole.width() + 1 >= area.left();
        corner_.bottom = point.y() + whole.height() > area.bottom() + 1 && point.y() - whole.height() + 1 >= area.top();
        QTransform mirror;
        if (corner_.right)
            mirror = mirror.translate(whole.width(), 0).scale(-1, 1);
        if (corner_.bottom)
            mirror = QTransform(mirror).translate(0, whole.height()).scale(1, -1);
        outline_ = mirror.map(TopLeftOutline(body_));
        const QPoint tip(corner_.right ? whole.width() - 1 : 0, corner_.bottom ? whole.height() - 1 : 0);
        // Only the balloon's own shape is drawn: no compositor is needed.
        setMask(QRegion(outline_.toFillPolygon().toPolygon()).united(QRegion(QRect(tip, QSize(1, 1)))));
        // A balloon larger than the monitor's room either way is moved back onto it.
        QPoint place = point - tip;
        place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - whole.width())));
        place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - whole.height())));
        move(place);
        update();
    }

private:
    void SetText(const QString& text) {
        // Plain text that looks like HTML is rendered as HTML, as the
        // component's HTML mode does; a "<" alone stays a "<".
        document_.setHtml(Qt::mightBeRichText(text) ? text : text.toHtmlEscaped().replace('\n', "<br>"));
        document_.setTextWidth(-1);
        if (document_.idealWidth() > TsAlphaHints::kMaxWidth)
            document_.setTextWidth(TsAlphaHints::kMaxWidth);
        else
            document_.setTextWidth(std::ceil(document_.idealWidth()));
        const QSize text_size = document_.size().toSize();
        const QSize body(std::max(text_size.width(), 1) + 2 * kPadding, std::max(text_size.height(), 1) + 2 * kPadding);
        body_ = body;
        resize(body.width(), body.height() + kTail);
    }

public:
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kBorder, 1));
        painter.setBrush(kFill);
        painter.drawPath(outline_);
        painter.translate(kPadding, (corner_.bottom ? 0 : kTail) + kPadding);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        document_.documentLayout()->draw(&painter, context);
    }

private:
    QTextDocument document_;
    QPainterPath outline_;
    QSize body_;
    TailCorner corner_;
};

// The monitor that holds the point, or the primary one.
QRect MonitorAt(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(point, QSize(1, 1)).adjusted(-10000, -10000, 10000, 10000);
}

}  // namespace

TsAlphaHints::TsAlphaHints(QObject* parent) : QObject(parent) {
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &TsAlphaHints::HideHint);
}

TsAlphaHints::~TsAlphaHints() { delete window_; }

void TsAlphaHints::ShowHint(QPoint point, const QString& text, int hideTimeMs) {
    QString shown = text;
    bool canShow = true;
    if (OnShowHint)
        OnShowHint(shown, canShow, point);
    if (!canShow)
        return;
    if (!window_)
        window_ = new BalloonWindow;
    auto* balloon = static_cast<BalloonWindow*>(window_);
    balloon->ShowAt(shown, point, MonitorAt(point));
    balloon->show();
    balloon->raise();
    hideTimer_.stop();
    if (hideTimeMs > 0)
        hideTimer_.start(hideTimeMs);
    if (!showing_) {
        showing_ = true;
        emit ShowingChanged();
    }
}

void TsAlphaHints::HideHint() {
    hideTimer_.stop();
    if (!showing_)
        return;
    showing_ = false;
    window_->hide();
    emit ShowingChanged();
}
