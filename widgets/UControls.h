#pragma once

#include <QFrame>
#include <QLabel>

// A label that reports a click (a press and release on it) and keeps the click from
// reaching the control below.
class TLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture drawn from an SVG source at the control's size, its proportions kept.
class TImage : public TLabel {
    Q_OBJECT

public:
    using TLabel::TLabel;
    void loadPicture(const QString& svgFile);
};

// A panel: a plain area that holds other controls and reports a click on itself.
class TPanel : public QFrame {
    Q_OBJECT

public:
    using QFrame::QFrame;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A divider line; a click on it does nothing at all.
class TBevel : public QFrame {
    Q_OBJECT

public:
    TBevel(Qt::Orientation orientation, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Places a top-level window in the middle of the desktop's free area.
void centreOnDesktop(QWidget& window);
