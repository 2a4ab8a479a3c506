// The program used with the keyboard alone, in each language: the pages opened by their
// shortcuts with the focus in their first input and their side button checked, Tab through
// each page and back to the side column, the grids as one Tab stop, a search and a hit
// opened, a title coded and a suggestion taken, and the context menus opened from the keys.
// Every key goes to the focused widget, as the keyboard sends it.

#include "app/UMain.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workspaces/UCodeTitlesPage.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int kViewPage = 0;
constexpr int kSearchPage = 1;
constexpr int kA2IPage = 2;
constexpr int kCodeTitlesPage = 4;
constexpr int kAboutButton = 4;
constexpr int kCloseButton = 5;
constexpr int kSuggestedOccupation = 2; // the column of the suggestions grid

QWidget* focused() { return QApplication::focusWidget(); }

QString focusedName() { return focused() ? focused()->objectName() : QStringLiteral("(none)"); }

// A key as the keyboard sends it: to the widget with the focus, else to the active window.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = focused() ? focused() : QApplication::activeWindow();
    if (!target)
        qFatal("no widget to take a key");
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

// The texts of the actions of the menu that action opens, the menu closed again; empty when
// no menu opened.
QStringList menuOpenedBy(const std::function<void()>& action) {
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* item : menu->actions())
                texts.append(item->text());
            menu->close();
        }
    });
    action();
    return texts;
}

} // namespace

class KeyboardTests : public ProgramTests {
    Q_OBJECT

public:
    using ProgramTests::ProgramTests;

private:
    QString sideButton(int place) const { return sideButtonName(language(), place); }
    // The side button of each page, in page order.
    QString pageButton(int page) const {
        return page == kCodeTitlesPage ? QStringLiteral("btnCodeTitles") : sideButton(page);
    }
    QStringList checkedSideButtons() const {
        QStringList names;
        for (const QAbstractButton* button : get<QWidget>("pnlButtons").findChildren<QAbstractButton*>())
            if (button->isChecked())
                names.append(button->objectName());
        return names;
    }
    void openByShortcut(int page) {
        press(Qt::Key_1 + page, Qt::ControlModifier);
        QCOMPARE(currentPage(), page);
        markProgramUsed();
    }
    // The names the focus goes through from where it is, Tab by Tab, up to and with the
    // first side button it reaches; radio buttons left out, which Qt makes one Tab stop a set.
    QStringList tabWalk() const {
        const QWidget& column = get<QWidget>("pnlButtons");
        QStringList names;
        for (int step = 0; step < 60; ++step) {
            press(Qt::Key_Tab);
            if (!qobject_cast<QRadioButton*>(focused()))
                names.append(focusedName());
            if (focused() && focused()->parentWidget() == &column)
                break;
        }
        return names;
    }
    TStringGrid& suggestions() const { return get<TStringGrid>("gridCodeSuggestions"); }

private slots:
    void init() {
        // A menu that was opened took the activation with it.
        formMainAr->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(formMainAr));
    }

    void pageByShortcut_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("walk");
        // The walk ends on About: Close comes after it, last in the ring.
        QTest::newRow("browse") << kViewPage
                                << QStringList{"edtOccCode",   "edtOccArTitle", "edtOccErTitle", "edtOccFrTitle",
                                               "memOccArDesc", "memOccEnDesc",  "memOccFrDesc",  "memOccDetDesc"};
        QTest::newRow("search") << kSearchPage << QStringList{"btnSearch", "cmbOrder", "gridSrchResult"};
        QTest::newRow("asco to isco") << kA2IPage << QStringList{"btnA2ISearch", "gridA2I"};
        QTest::newRow("isco to asco") << kA2IPage + 1 << QStringList{"btnsrchI2A", "gridI2A"};
        QTest::newRow("code titles") << kCodeTitlesPage
                                     << QStringList{"cmbCodingLevel",  "gridCodeSuggestions", "btnOpenTitles",
                                                    "btnCodingMemory", "edtReviewThreshold",  "cmbReviewFilter",
                                                    "gridCodedTitles", "txtCodedOccupation",  "cmbChoice"};
    }
    // Each page opens by its shortcut with the focus in its first input and its side button
    // alone checked; Tab goes through its controls in reading order, the grids once each, on
    // to About and Close, and round to the first side button; Tab from the last page button
    // goes into the page.
    void pageByShortcut() {
        QFETCH(int, page);
        QFETCH(QStringList, walk);
        const QStringList firstInputs{"treeOccupations", "edtSrchCode", "edtA2I", "edtI2A", "edtCodeTitle"};
        // From another page, so that the shortcut changes the page.
        openByShortcut(page == kViewPage ? kSearchPage : kViewPage);
        openByShortcut(page);
        QCOMPARE(focusedName(), firstInputs.at(page));
        QCOMPARE(checkedSideButtons(), QStringList{pageButton(page)});

        const QStringList walked = tabWalk();
        QCOMPARE(walked, walk + QStringList{sideButton(kAboutButton)});
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), sideButton(kCloseButton));
        {
            QWidget* w = focused();
            for (int i = 0; i < 400 && w; ++i) {
                w = w->nextInFocusChain();
                if (w->isVisibleTo(w->window()) && (w->focusPolicy() & Qt::TabFocus))
                    qDebug() << i << w << w->focusPolicy() << w->isEnabled() << w->focusProxy();
                if (w == focused())
                    break;
            }
        }
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), sideButton(0));
        // Back from the first side button to Close, and past the page buttons into the page.
        press(Qt::Key_Backtab);
        QCOMPARE(focusedName(), sideButton(kCloseButton));
        get<QPushButton>("btnCodeTitles").setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), firstInputs.at(page));
        QCOMPARE(checkedSideButtons(), QStringList{pageButton(page)});
    }

    // Tab goes along a row the way the frame reads: to the right in English, to the left in Arabic.
    void tabFollowsReadingDirection() {
        openByShortcut(kSearchPage + 1);
        const int from = focused()->mapToGlobal(focused()->rect().center()).x();
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), "btnA2ISearch");
        const int to = focused()->mapToGlobal(focused()->rect().center()).x();
        QVERIFY2(language() == LangArabic ? to < from : to > from,
                 qPrintable(QStringLiteral("%1 to %2").arg(from).arg(to)));
    }

    void gridIsOneTabStop_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("asco to isco, Tab") << kA2IPage << "gridA2I" << Qt::KeyboardModifiers();
        QTest::newRow("asco to isco, Ctrl+Tab") << kA2IPage << "gridA2I" << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("isco to asco, Ctrl+Tab")
            << kA2IPage + 1 << "gridI2A" << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    // Down moves inside a grid; Tab and Ctrl+Tab leave it from any cell, forward and back.
    void gridIsOneTabStop() {
        QFETCH(int, page);
        QFETCH(QString, grid);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        openByShortcut(page);
        auto& view = get<TStringGrid>(grid);
        view.setFocus(Qt::TabFocusReason);
        view.setCurrentIndex(view.model()->index(0, 0));
        press(Qt::Key_Down);
        QCOMPARE(view.currentIndex().row(), 1);
        press(Qt::Key_Tab, modifiers);
        QVERIFY2(focused() != &view, qPrintable(focusedName()));
        view.setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab, modifiers | Qt::ShiftModifier);
        QVERIFY2(focused() != &view, qPrintable(focusedName()));
        QCOMPARE(view.currentIndex().row(), 1);
    }

    // A code typed and Enter lists the hit; Tab to the results and Enter opens it in the
    // tree, on the View page with its button checked.
    void searchAndOpenHit() {
        openByShortcut(kSearchPage);
        auto& results = get<TStringGrid>("gridSrchResult");
        QSignalSpy filled(results.model(), &QAbstractItemModel::modelReset);
        typeText(focused(), "2222015");
        press(Qt::Key_Return);
        QVERIFY(serveUntil([&] { return !filled.isEmpty(); }));
        QCOMPARE(gridColumn(results, 0), QStringList{"2222015"});
        while (focused() != &results && focusedName() != sideButton(kAboutButton))
            press(Qt::Key_Tab);
        QCOMPARE(focused(), &results);
        press(Qt::Key_Return);
        QCOMPARE(currentPage(), kViewPage);
        QCOMPARE(checkedSideButtons(), QStringList{pageButton(kViewPage)});
        QCOMPARE(focusedName(), "treeOccupations");
        QCOMPARE(get<TTreeView>("treeOccupations").Selected()->Data()->Code(), "2222015");
        QCOMPARE(get<QLineEdit>("edtOccCode").text(), "2222015");
    }

    // A title typed, Down into the suggestions and Enter: the first suggestion's occupation
    // opens in the tree. Up from the first suggestion goes back to the title.
    void codeTitleAndTakeSuggestion() {
        openByShortcut(kCodeTitlesPage);
        QVERIFY(serveUntil([this] { return frame().findChild<TCodeTitlesPage*>()->indexReady(); }));
        QCOMPARE(focusedName(), "edtCodeTitle");
        auto& title = get<QLineEdit>("edtCodeTitle");
        title.clear();
        typeText(focused(), "theatre nurse");
        QVERIFY(serveUntil([this] { return suggestions().RowCount() > 1; }));
        press(Qt::Key_Down);
        QCOMPARE(focusedName(), "gridCodeSuggestions");
        QCOMPARE(suggestions().currentIndex().row(), 0);
        press(Qt::Key_Up);
        QCOMPARE(focusedName(), "edtCodeTitle");
        QCOMPARE(title.text(), "theatre nurse");
        press(Qt::Key_Down);
        const QString taken = suggestions().Cells(kSuggestedOccupation, 1);
        QCOMPARE(taken, "2221013");
        press(Qt::Key_Return);
        QCOMPARE(currentPage(), kViewPage);
        QCOMPARE(checkedSideButtons(), QStringList{pageButton(kViewPage)});
        QCOMPARE(focusedName(), "treeOccupations");
        QCOMPARE(get<QLineEdit>("edtOccCode").text(), taken);
    }

    void contextMenuFromKeys_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("menuKey");
        for (const bool menuKey : {false, true}) {
            const char* key = menuKey ? "Menu key" : "Shift+F10";
            QTest::addRow("tree, %s", key) << kViewPage << "treeOccupations" << menuKey;
            QTest::addRow("cross reference grid, %s", key) << kA2IPage << "gridA2I" << menuKey;
        }
    }
    // Shift+F10, and the Menu key (which the window system sends as a context menu event
    // from the keyboard), open the context menu of the current row, wherever the mouse is.
    void contextMenuFromKeys() {
        QFETCH(int, page);
        QFETCH(QString, view);
        QFETCH(bool, menuKey);
        openByShortcut(page);
        auto& items = get<QAbstractItemView>(view);
        items.setFocus(Qt::TabFocusReason);
        items.setCurrentIndex(items.model()->index(0, 0));
        const QStringList shown = menuOpenedBy([&] {
            if (menuKey) {
                QContextMenuEvent event(QContextMenuEvent::Keyboard, {-50, -50}, items.mapToGlobal(QPoint(-50, -50)));
                QApplication::sendEvent(focused(), &event);
            } else {
                press(Qt::Key_F10, Qt::ShiftModifier);
            }
        });
        QCOMPARE(shown, texts({"MSG_COPY_CODE", "MSG_COPY_ROW"}));
    }
};

int main(int argc, char** argv) { return runWidgetTest<KeyboardTests>(argc, argv, VELMORA_TEST_LANGUAGE); }

#include "tst_keyboard.moc"
