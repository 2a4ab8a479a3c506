/*
 * Shared helpers for the program's windows: labels and panels that report a click and keep the
 * mouse from passing through, an SVG picture drawn to size with one text swapped, tool tips for
 * cut-off fields, screen-reader names and English fallbacks from the catalogue, and item-view
 * context menus. Both menu functions go through a TMenuAt callback that builds the menu for a
 * viewport point, and a null menu opens nothing.
 */
#include "widgets/UControls.h"

#include "core/UMessage.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QSvgRenderer>
#include <QToolTip>

namespace {

// Only a left-button release counts, and only while the pointer is still inside the widget's own
// rect, so dragging off before letting go gives no click.
bool releasedInside(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

// Answers a field's tool-tip requests with its whole text when it does not fit.
class TWholeTextTip final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* field = static_cast<QLineEdit*>(watched);
        const QString tip = wholeTextTip(*field);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, field);
        // Every tool-tip event is consumed, so the field's own tool tip never shows alongside or
        // instead of the whole text.
        return true;
    }
};

} // namespace

void TLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (releasedInside(*this, *event))
        emit clicked();
}

namespace {

QByteArray pictureWithWords(const QString& svgFile, const std::pair<QString, QString>& words) {
    QFile file(svgFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray picture = file.readAll();
    if (words.first.isEmpty())
        return picture;
    // The escaped text is sought right after a '>', at the start of an element's text, and only
    // the first match is changed. For example, {"A&B","C"} finds ">A&amp;B" and replaces the eight
    // bytes after the '>' with "C".
    const QByteArray before = words.first.toHtmlEscaped().toUtf8();
    const qsizetype at = picture.indexOf(">" + before);
    if (at >= 0)
        picture.replace(at + 1, before.size(), words.second.toHtmlEscaped().toUtf8());
    return picture;
}

} // namespace

void TImage::loadPicture(const QString& svgFile, const std::pair<QString, QString>& words) {
    QSvgRenderer renderer(pictureWithWords(svgFile, words));
    const qreal scale = devicePixelRatioF();
    // The pixmap is in device pixels while the painter works in widget units: at a ratio of 2, a
    // 100x50 control gets a 200x100 pixmap painted at scale 2, which setDevicePixelRatio then
    // shows at 100x50.
    QPixmap picture(size() * scale);
    picture.fill(Qt::transparent);
    QSizeF drawn = renderer.defaultSize();
    drawn.scale(QSizeF(size()), Qt::KeepAspectRatio);
    // The scaled picture is centred. For example, a 200x100 picture in a 100x100 control becomes
    // 100x50, placed 25 pixels down.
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
    // The frame keeps its size; its centre moves to the centre of the free area of the screen the
    // window is on.
    place.moveCenter(window.screen()->availableGeometry().center());
    window.move(place.topLeft());
}

QString catalogueText(const char* key, const char* english) {
    const QString text = systemMessage.get(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromLatin1(english) : text;
}

void nameForReaders(QWidget* control, const char* nameKey, const char* descriptionKey) {
    control->setAccessibleName(withoutMnemonic(systemMessage.get(QString::fromLatin1(nameKey))));
    if (descriptionKey)
        control->setAccessibleDescription(systemMessage.get(QString::fromLatin1(descriptionKey)));
}

QString tabSeparated(QStringList cells) {
    for (QString& cell : cells)
        for (QChar& character : cell)
            if (character == u'\t' || character == u'\n' || character == u'\r')
                character = u' ';
    return cells.join(u'\t');
}

QString wholeTextTip(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    // The few pixels a line edit keeps free on either side of its text.
    constexpr int kTextSideMargin = 2;
    // For example, 120 pixels of contents with no text margins leave 116 pixels; a text measured
    // wider than that is returned whole.
    const int room = contents.width() - margins.left() - margins.right() - 2 * kTextSideMargin;
    return field.fontMetrics().horizontalAdvance(field.text()) > room ? field.text() : QString();
}

void showWholeTextInToolTip(QLineEdit* field) { field->installEventFilter(new TWholeTextTip(field)); }

void chainTabOrder(const QList<QWidget*>& widgets) {
    // Each widget is linked to the one after it; a list of fewer than two sets nothing.
    for (qsizetype next = 1; next < widgets.size(); ++next)
        QWidget::setTabOrder(widgets[next - 1], widgets[next]);
}

QString withoutMnemonic(const QString& caption) {
    QString plain;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        // "&&" stands for one ampersand; a single one marks the next letter.
        if (caption[at] == u'&' && ++at == caption.size())
            break;
        plain += caption[at];
    }
    return plain;
}

void execContextMenu(QAbstractItemView& view, const QContextMenuEvent& event, const TMenuAt& menuAt) {
    QPoint pos = event.pos();
    if (event.reason() == QContextMenuEvent::Keyboard) {
        const QModelIndex current = view.currentIndex();
        // With no current item, the menu opens at the centre of the first cell.
        pos = view.visualRect(current.isValid() ? current : view.model()->index(0, 0)).center();
    }
    if (std::unique_ptr<QMenu> menu = menuAt(pos))
        menu->exec(view.viewport()->mapToGlobal(pos));
}

bool execKeyboardMenu(QAbstractItemView& view, const QKeyEvent& event, const TMenuAt& menuAt) {
    if (event.key() != Qt::Key_F10 || event.modifiers() != Qt::ShiftModifier)
        return false;
    // The event has no position of its own; because its reason is Keyboard, execContextMenu uses
    // the current item's centre instead.
    execContextMenu(view, QContextMenuEvent(QContextMenuEvent::Keyboard, {}, {}), menuAt);
    return true;
}
