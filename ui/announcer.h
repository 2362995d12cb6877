#pragma once

#include <QWidget>

namespace teilerwerk {

// Has a screen reader speak a text at once, wherever the keyboard focus is, while the window shows
// nothing new. Where Qt has no announcement event (before 6.8), this invisible child of the window
// stands in for one: a notification that starts showing, with the text as its name, is spoken
// whatever holds the focus.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* window);

    void Announce(const QString& text);
};

}  // namespace teilerwerk
