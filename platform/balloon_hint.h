#pragma once

#include <QPoint>
#include <QString>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <functional>

// The balloon of the hover hint: a pale yellow balloon with curved corners,
// a dark border and a tail at its top-left corner whose tip is the given
// point; where the balloon would leave the monitor that holds the point, the
// tail leaves from another corner, so the balloon stays on the monitor and
// still points at the point. The text may carry simple HTML tags and is
// wrapped at 120 pixels. The balloon is top-most, never takes the
// activation, and shows and vanishes at once.
class TsAlphaHints : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 120;  // the text's wrapping width

    explicit TsAlphaHints(QObject* parent = nullptr);
    ~TsAlphaHints() override;

    // Shows a balloon with text at point (screen pixels). A hideTimeMs of 0
    // sets no hiding timer: the balloon stays until HideHint. OnShowHint runs
    // first and may change the text and the point or refuse the balloon.
    void ShowHint(QPoint point, const QString& text, int hideTimeMs);
    // Removes the balloon; without one it does nothing.
    void HideHint();
    // True from the moment a balloon shows until it is hidden.
    bool HintShowing() const { return showing_; }

    // The before-show event: text, permission to show, point.
    std::function<void(QString&, bool&, QPoint&)> OnShowHint;

    // The balloon's window, while one exists (tests and the end-to-end checks read it).
    QWidget* Window() const { return window_; }

signals:
    // HintShowing() changed.
    void ShowingChanged();

private:
    QWidget* window_ = nullptr;
    QTimer hideTimer_;
    bool showing_ = false;
};
