#include "ui/click_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace teilerwerk {
namespace {

bool IsPressKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

// X repeats a held key as its release and a new press at the same moment. Qt marks the pair as a
// repeat only when it reads both at once, which it often does not, and hardly ever while a screen
// reader listens to the keys; so a press this soon after the same key's release is the key held.
constexpr qint64 RepeatGapMs = 100;

// The focus frame: in the caption's colour, inset from the edge, wide enough to be seen on any
// background colour that the caption itself can be read on.
constexpr int FocusFrameWidth = 2;
constexpr int FocusFrameInset = 2;

}  // namespace

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::TabFocus);
    // The caption keeps clear of the focus frame at its sides, also where it is fitted to the label.
    const int frameSpace = FocusFrameInset + FocusFrameWidth;
    setContentsMargins(frameSpace, 0, frameSpace, 0);
}

void ClickLabel::click() { emit clicked(); }

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint())) {
        click();
    }
}

bool ClickLabel::IsHeldDown(const QKeyEvent& press) const
{
    return press.key() == keyDown_
        || (press.key() == keyReleased_ && sinceRelease_.isValid() && sinceRelease_.elapsed() < RepeatGapMs);
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    if (!IsPressKey(event->key())) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down presses once, as it clicks a button once.
    const bool held = IsHeldDown(*event);
    keyDown_ = event->key();
    if (!held) {
        click();
    }
}

void ClickLabel::keyReleaseEvent(QKeyEvent* event)
{
    if (!IsPressKey(event->key())) {
        QLabel::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->key() == keyDown_) {
        keyDown_ = 0;
    }
    keyReleased_ = event->key();
    sinceRelease_.start();
}

// A key let go of while the focus is elsewhere is released here too.
void ClickLabel::focusOutEvent(QFocusEvent* event)
{
    keyDown_ = 0;
    QLabel::focusOutEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    const QPen pen(
        palette().color(foregroundRole()), FocusFrameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    const qreal edge = FocusFrameInset + FocusFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(edge, edge, -edge, -edge));
}

}  // namespace teilerwerk
