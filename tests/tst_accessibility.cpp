// What a screen reader is given, in each language: a name in the frame's language for every
// control that takes the focus, on each page and in the coding memory and About windows, a
// description for the boxes whose name says too little, and the cells and column names of
// the grids and the tree through Qt's table interface.

#include "app/UMain.h"
#include "tests/support/ProgramDriver.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

constexpr int kCodeTitlesPage = 4;
constexpr int kAboutButton = 4;

// Runs action on the modal window named name once it is the active modal window.
void whenModalShows(const QString& name, const std::function<void(QWidget&)>& action) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, name, action] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window->objectName() != name)
            return;
        poll->deleteLater();
        action(*window);
    });
    poll->start(5);
}

// A name a reader can say in the frame's language: any name in English; in Arabic one with
// an Arabic letter, unless it is a code or a number.
bool namedInLanguage(const QString& name, TLanguage language) {
    if (name.trimmed().isEmpty())
        return false;
    static const QRegularExpression arabicLetter(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    static const QRegularExpression codeOrNumber(QStringLiteral("^[\\d\\s.,/-]+$"));
    return language == LangEnglish || name.contains(arabicLetter) || codeOrNumber.match(name).hasMatch();
}

// The controls under root's interface that take the focus and show, as
// "objectName: accessible name", whose name a reader could not say in language. The cells
// of a grid or tree are no controls of their own: their texts are checked apart.
QStringList unnamedControls(QAccessibleInterface* root, TLanguage language) {
    QStringList unnamed;
    const auto* widget = qobject_cast<const QWidget*>(root->object());
    if (widget && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus) {
        const QString name = root->text(QAccessible::Name);
        if (!namedInLanguage(name, language))
            unnamed.append(widget->objectName() + QStringLiteral(" (") +
                           QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral("): \"") + name +
                           u'"');
    }
    if (root->tableInterface())
        return unnamed;
    for (int index = 0; index < root->childCount(); ++index)
        if (QAccessibleInterface* child = root->child(index))
            unnamed += unnamedControls(child, language);
    return unnamed;
}

// The column header cells among a table's children, from the first column.
QList<QAccessibleInterface*> columnHeaders(QAccessibleInterface& table) {
    QList<QAccessibleInterface*> headers;
    for (int index = 0; index < table.childCount(); ++index)
        if (QAccessibleInterface* child = table.child(index); child && child->role() == QAccessible::ColumnHeader)
            headers.append(child);
    return headers;
}

QAccessibleInterface* accessibleOf(QWidget& widget) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(&widget);
    if (!found)
        qFatal("no accessible interface for %s", qPrintable(widget.objectName()));
    return found;
}

} // namespace

class AccessibilityTests : public ProgramTests {
    Q_OBJECT

public:
    using ProgramTests::ProgramTests;

private:
    void showPage(int page) {
        if (page == kCodeTitlesPage)
            QTest::mouseClick(&get<QPushButton>("btnCodeTitles"), Qt::LeftButton);
        else
            clickSideButton(page);
        QCOMPARE(currentPage(), page);
    }

    // The cells of table's first data row and its column names, as the table interface
    // gives them, beside what the grid's model holds.
    static void compareFirstRow(QAbstractItemView& view) {
        QAccessibleTableInterface* table = accessibleOf(view)->tableInterface();
        QVERIFY(table);
        const QAbstractItemModel& model = *view.model();
        QVERIFY(model.rowCount() > 0);
        QCOMPARE(table->rowCount(), model.rowCount());
        QCOMPARE(table->columnCount(), model.columnCount());
        for (int column = 0; column < model.columnCount(); ++column) {
            QAccessibleInterface* cell = table->cellAt(0, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), model.index(0, column).data().toString());
            QVERIFY(!cell->text(QAccessible::Name).isEmpty());
        }
    }

private slots:
    // Every control that takes the focus on a page has a name a reader can say in the
    // frame's language: the caption of a button, the label before a field, or a name of its
    // own for what has neither (the grids, the tree, the occupation's details).
    void pageControlsNamed_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("View") << 0;
        QTest::newRow("Search") << 1;
        QTest::newRow("ASCO to ISCO") << 2;
        QTest::newRow("ISCO to ASCO") << 3;
        QTest::newRow("Code Titles") << kCodeTitlesPage;
    }
    void pageControlsNamed() {
        QFETCH(int, page);
        showPage(page);
        const QStringList unnamed = unnamedControls(accessibleOf(*formMainAr), language());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    // The windows opened from the frame: the coding memory's and About.
    void windowControlsNamed_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("coding memory") << "formCodingMemory";
        QTest::newRow("About") << "formAbout1";
    }
    void windowControlsNamed() {
        QFETCH(QString, window);
        bool opened = false;
        QStringList unnamed;
        whenModalShows(window, [&](QWidget& shown) {
            opened = true;
            unnamed = unnamedControls(accessibleOf(shown), language());
            shown.close();
        });
        if (window == QLatin1String("formAbout1")) {
            clickSideButton(kAboutButton);
        } else {
            showPage(kCodeTitlesPage);
            QTest::mouseClick(&get<QPushButton>("btnCodingMemory"), Qt::LeftButton);
        }
        QVERIFY(opened);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    // The threshold and the code box are named by their labels, which do not say what
    // they do: a reader is told by their descriptions.
    void boxesDescribed_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("threshold") << "edtReviewThreshold"
                                   << "MSG_CODE_REVIEW_HINT";
        QTest::newRow("code box") << "cmbChoice"
                                  << "MSG_CODE_APPLY_CHOICE_HINT";
    }
    void boxesDescribed() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        const QString description = accessibleOf(get<QWidget>(box))->text(QAccessible::Description);
        QVERIFY2(description.contains(text(key)), qPrintable(description));
    }

    // A field is labelled by the caption before it, not only by the box around it: a reader
    // finds the caption through the field's label relation (a combo box's name on Linux is
    // its current item, its caption coming by that relation alone).
    void fieldsLabelledByCaptions_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("search code") << "edtSrchCode"
                                     << "Label12";
        QTest::newRow("search title") << "edtSrchTitle"
                                      << "lbl";
        QTest::newRow("search description") << "edtSrchDesc"
                                            << "Label10";
        QTest::newRow("sort choice") << "cmbOrder"
                                     << "Label11";
        QTest::newRow("ASCO to ISCO keyword") << "edtA2I"
                                              << "Label14";
        QTest::newRow("ISCO to ASCO keyword") << "edtI2A"
                                              << "Label16";
        QTest::newRow("View page code") << "edtOccCode"
                                        << "Label1";
        QTest::newRow("threshold") << "edtReviewThreshold"
                                   << "lblReviewThreshold";
    }
    void fieldsLabelledByCaptions() {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QStringList labels;
        for (const auto& [label, relation] : accessibleOf(get<QWidget>(field))->relations(QAccessible::Label))
            labels.append(label->text(QAccessible::Name));
        // The box around a field labels it too.
        QVERIFY2(labels.contains(get<QLabel>(caption).text().remove(u'&')), qPrintable(labels.join(u'|')));
    }

    // The grids and the tree give a reader each cell's text through the table interface; a
    // grid's column headers are named by their texts and described by their hints.
    void cellsThroughTableInterface_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("hasRows");
        QTest::newRow("ASCO to ISCO grid") << "gridA2I" << 2 << true;
        QTest::newRow("ISCO to ASCO grid") << "gridI2A" << 3 << true;
        QTest::newRow("tree") << "treeOccupations" << 0 << true;
        QTest::newRow("search results") << "gridSrchResult" << 1 << false;
        QTest::newRow("suggestions") << "gridCodeSuggestions" << kCodeTitlesPage << false;
        QTest::newRow("coded titles") << "gridCodedTitles" << kCodeTitlesPage << false;
    }
    void cellsThroughTableInterface() {
        QFETCH(QString, view);
        QFETCH(int, page);
        QFETCH(bool, hasRows);
        showPage(page);
        auto& shown = get<QAbstractItemView>(view);
        if (hasRows)
            compareFirstRow(shown);
        auto* grid = qobject_cast<TStringGrid*>(&shown);
        if (!grid)
            return;
        const QList<QAccessibleInterface*> headers = columnHeaders(*accessibleOf(*grid));
        QCOMPARE(headers.size(), grid->ColCount());
        for (int column = 0; column < grid->ColCount(); ++column) {
            QVERIFY(!grid->Cells(column, 0).isEmpty());
            QCOMPARE(headers[column]->text(QAccessible::Name), grid->Cells(column, 0));
            QCOMPARE(headers[column]->text(QAccessible::Description),
                     grid->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
    }
};

int main(int argc, char** argv) { return runWidgetTest<AccessibilityTests>(argc, argv, VELMORA_TEST_LANGUAGE); }

#include "tst_accessibility.moc"
