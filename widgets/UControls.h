#pragma once

#include <QFrame>
#include <QLabel>
#include <functional>
#include <memory>
#include <utility>

class QAbstractItemView;
class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;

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
    // Draws the picture to the control's size; words, when given, replaces the first text of
    // the picture that begins with words.first by words.second.
    void loadPicture(const QString& svgFile, const std::pair<QString, QString>& words = {});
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

// A catalogue text, or the English one where the catalogue has none (one older than the key).
QString catalogueText(const char* key, const char* english);

// Gives control the name, and the description where a key is given, that a screen reader says, from the
// catalogue: for a control that no caption or label names.
void nameForReaders(QWidget* control, const char* nameKey, const char* descriptionKey = nullptr);

// Cells as one line of tab-separated text; tabs and line breaks inside a cell become blanks.
QString tabSeparated(QStringList cells);

// The whole text of a field that does not fit its width, else the empty text.
QString wholeTextTip(const QLineEdit& field);
// Shows the whole text of field in its tool tip whenever it does not fit the field's width.
void showWholeTextInToolTip(QLineEdit* field);

// Tab moves through widgets in this order, the first to the last.
void chainTabOrder(const QList<QWidget*>& widgets);

// A caption without its mnemonic marks, for a window title that reuses a button's caption.
QString withoutMnemonic(const QString& caption);

// The context menu of an item view: menuAt gives the menu for a point of the viewport. A
// menu asked for from the keyboard (the Menu key, which the window system sends as a
// context menu event, or Shift+F10) opens at the current item.
using TMenuAt = std::function<std::unique_ptr<QMenu>(const QPoint&)>;
void execContextMenu(QAbstractItemView& view, const QContextMenuEvent& event, const TMenuAt& menuAt);
// Opens the menu for Shift+F10; false for any other key.
bool execKeyboardMenu(QAbstractItemView& view, const QKeyEvent& event, const TMenuAt& menuAt);
