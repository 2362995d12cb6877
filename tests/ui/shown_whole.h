#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

// Whether a label's caption shows whole: inside its frame and indent, and within the window, which
// cuts off the bottom of the notice. Returns what is wrong, or an empty text.
inline QString CaptionOverflow(const QLabel& label, const QWidget& window)
{
    const QFontMetrics metrics(label.font(), &label);
    QRect room = label.contentsRect();
    room.setBottom(qMin(room.bottom(), window.height() - 1 - label.y()));
    const int indent = label.frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    room.adjust(indent, 0, -indent, 0);
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(room, flags, label.text());
    if (room.contains(needed)) {
        return {};
    }
    return QStringLiteral("%1 needs %2x%3, has %4x%5")
        .arg(label.objectName())
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// Whether a text box shows its whole text where it stands, unscrolled: the cursor rectangles of its
// first and last character lie inside its visible area. Returns what is wrong, or an empty text.
inline QString TextOverflow(const QPlainTextEdit& box)
{
    QTextCursor cursor(box.document());
    const QRect first = box.cursorRect(cursor);
    cursor.movePosition(QTextCursor::End);
    const QRect last = box.cursorRect(cursor);
    const QRect visible = box.viewport()->rect();
    if (visible.contains(first) && visible.contains(last)) {
        return {};
    }
    return QStringLiteral("%1 at %2 pt: text from (%3,%4) to (%5,%6), visible %7x%8")
        .arg(box.objectName())
        .arg(box.font().pointSizeF())
        .arg(first.left())
        .arg(first.top())
        .arg(last.right())
        .arg(last.bottom())
        .arg(visible.width())
        .arg(visible.height());
}
