#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

#include <memory>

// The box around every pixel of a picture inside the given area that is not the background.
inline QRect InkBounds(const QImage& picture, const QRect& area, QRgb background)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (picture.pixel(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// A label like the given one in all but the alignment of its caption, hidden at the same place in
// the same window, so that it is drawn at the same scale, in the same face and the same way (a label
// that takes the focus lays out its caption as a text document, one that does not with its style).
inline std::unique_ptr<QLabel> AlignedAlike(const QLabel& label, Qt::Alignment alignment)
{
    auto alike = std::make_unique<QLabel>(label.text(), label.parentWidget());
    alike->hide();
    alike->setGeometry(label.geometry());
    alike->setFont(label.font());
    alike->setPalette(label.palette());
    alike->setAutoFillBackground(label.autoFillBackground());
    alike->setFrameStyle(label.frameStyle());
    alike->setLineWidth(label.lineWidth());
    alike->setContentsMargins(label.contentsMargins());
    alike->setMargin(label.margin());
    alike->setIndent(label.indent());
    alike->setWordWrap(label.wordWrap());
    alike->setTextFormat(label.textFormat());
    alike->setFocusPolicy(label.focusPolicy());
    alike->setAlignment(alignment);
    return alike;
}

// Whether a label draws its caption where a caption with the given alignment lies: the ink inside
// its frame must lie, to the pixel, where it lies in a label like it aligned so. Returns what is
// wrong, or an empty text.
inline QString CaptionMisaligned(QLabel& label, Qt::Alignment alignment)
{
    const QImage drawn = label.grab().toImage();
    const QImage aligned = AlignedAlike(label, alignment)->grab().toImage();
    // Inside the frame, clear of the edge pixels that a fractional scale blends with the frame.
    const qreal scale = drawn.devicePixelRatio();
    const QRect contents = label.contentsRect();
    const QRect area
        = QRectF(contents.topLeft() * scale, contents.size() * scale).toAlignedRect().adjusted(1, 1, -1, -1);
    const QRgb background = aligned.pixel(area.topLeft());
    const QRect ink = InkBounds(drawn, area, background);
    const QRect expected = InkBounds(aligned, area, background);
    if (ink == expected && !ink.isEmpty()) {
        return {};
    }
    const auto shown = [](const QRect& r) {
        return QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.left()).arg(r.top());
    };
    return QStringLiteral("%1: caption drawn %2, aligned as asked %3 (in device pixels)")
        .arg(label.objectName(), shown(ink), shown(expected));
}
