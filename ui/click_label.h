#pragma once

#include <QElapsedTimer>
#include <QLabel>

namespace teilerwerk {

// A label that works like a button: a click counts as a button counts one, the left button pressed
// and released inside it, and from the keyboard it is reached by Tab and pressed by Space or Enter,
// once however long the key is held. A click with the mouse leaves the keyboard focus where it was.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

    // What a click does, for those who press the label without a mouse, such as a screen reader.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsHeldDown(const QKeyEvent& press) const;

    bool pressed_ = false;
    // The press key that is down, and the one released last with the time since its release.
    int keyDown_ = 0;
    int keyReleased_ = 0;
    QElapsedTimer sinceRelease_;
};

}  // namespace teilerwerk
