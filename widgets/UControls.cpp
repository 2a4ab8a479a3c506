#include "widgets/UControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {

bool releasedInside(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

} // namespace

void TLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (releasedInside(*this, *event))
        emit clicked();
}

void TImage::loadPicture(const QString& svgFile) {
    QSvgRenderer renderer(svgFile);
    const qreal scale = devicePixelRatioF();
    QPixmap picture(size() * scale);
    picture.fill(Qt::transparent);
    QSizeF drawn = renderer.defaultSize();
    drawn.scale(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    renderer.render(&painter, target);
    painter.end();
    picture.setDevicePixelRatio(scale);
    setPixmap(picture);
}

void TPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (releasedInside(*this, *event))
        emit clicked();
}

TBevel::TBevel(Qt::Orientation orientation, QWidget* parent) : QFrame(parent) {
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
}

void TBevel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TBevel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void centreOnDesktop(QWidget& window) {
    QRect place = window.frameGeometry();
    place.moveCenter(window.screen()->availableGeometry().center());
    window.move(place.topLeft());
}
