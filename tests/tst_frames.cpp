// The workspace frames of a started program, in each language: the first display, the side
// buttons and the pages they show, the View page's details, the About window, and the ways
// the program is closed.

#include "app/UAbout.h"
#include "app/UMain.h"
#include "tests/support/ProgramDriver.h"
#include "widgets/UControls.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workers/UTreeLoader.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace {

// Side buttons 0 to 3 show the four pages (see sideButtons_data); 4 opens About and 5 closes the
// program.
constexpr int kAboutButton = 4;
constexpr int kCloseButton = 5;

// A point of the About window's background that no control covers.
QPoint bareBackground(const QWidget& background) {
    // Scans a grid with a 5-pixel step, starting at (5, 5), and returns the first point that has
    // no child widget. If every point is covered, qFatal stops the whole run instead of clicking a
    // child by mistake.
    for (int y = 5; y < background.height(); y += 5)
        for (int x = 5; x < background.width(); x += 5)
            if (!background.childAt(x, y))
                return {x, y};
    qFatal("the About window has no bare background");
}

} // namespace

class FrameTests : public ProgramTests {
    Q_OBJECT

public:
    using ProgramTests::ProgramTests;

private:
    // The eight fields of the View page, from the code down to the detailed description.
    QStringList details() const {
        // Four line edits, then four plain-text edits, in the same order treeClick builds from a
        // sample record: the code, three titles, then three descriptions and the detailed one.
        QStringList texts;
        for (const char* name : {"edtOccCode", "edtOccArTitle", "edtOccErTitle", "edtOccFrTitle"})
            texts.append(get<QLineEdit>(name).text());
        for (const char* name : {"memOccArDesc", "memOccEnDesc", "memOccFrDesc", "memOccDetDesc"})
            texts.append(get<QPlainTextEdit>(name).toPlainText());
        return texts;
    }

    // What the pages hold: the View page's details, the search code and results, and both
    // cross-reference keywords and rows.
    QStringList contents() const {
        // The rows of the three grids are flattened cell by cell into the list. A change to any
        // field or any cell therefore changes the comparison.
        QStringList texts = details();
        for (const char* name : {"edtSrchCode", "edtA2I", "edtI2A"})
            texts.append(get<QLineEdit>(name).text());
        for (const char* name : {"gridSrchResult", "gridA2I", "gridI2A"})
            for (const QStringList& row : gridRows(get<TStringGrid>(name)))
                texts.append(row);
        return texts;
    }

    // Selects the node of the code, then clicks it with the mouse.
    void clickNode(const QString& code) {
        auto& tree = get<TTreeView>("treeOccupations");
        TTreeNode* node = nodeWithCode(tree, code);
        QVERIFY(node);
        // Selects the node first and then clicks it. The visual rect must not be empty, so the
        // click lands on the node's row rather than on blank viewport.
        tree.Select(node);
        const QRect place = tree.visualRect(tree.Items().indexOf(node));
        QVERIFY(!place.isEmpty());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, place.center());
    }

    // Opens the About window with its side button and runs action while it is open; true
    // when it was still open afterwards (it is closed then).
    bool aboutStaysOpen(const std::function<void()>& action) {
        bool opened = false;
        bool stayed = false;
        // The callback runs while About is shown. After the action, it records whether the window
        // is still visible, and rejects it if so, so every test leaves About closed.
        whenVisible(formAbout1, [&] {
            opened = true;
            action();
            stayed = formAbout1->isVisible();
            if (stayed)
                formAbout1->reject();
        });
        clickSideButton(kAboutButton);
        // If the side button never showed About, the callback never ran and nothing was checked,
        // so the run stops.
        if (!opened)
            qFatal("the About window did not open");
        return stayed;
    }

    // Shows the main window again after a test closed it.
    void reopen() {
        // Closing sets the application's terminated flag, which is cleared here. The main window
        // is then shown again so the slots after it run on a live program.
        TApplication::instance()->clearTerminated();
        formMainAr->show();
        QVERIFY(formMainAr->isVisible());
    }

private slots:
    void firstDisplay() {
        // Starts a fresh program so that no earlier slot's clicks or typing change what the first
        // display shows.
        useFreshProgram();
        QCOMPARE(currentPage(), 0);
        QVERIFY(get<QRadioButton>("rdSrchCode").isChecked());
        QVERIFY(get<QLineEdit>("edtSrchCode").isEnabled());
        for (const char* name : {"edtSrchTitle", "edtSrchDesc"})
            QVERIFY2(!get<QLineEdit>(name).isEnabled(), name);
        for (int level = 1; level <= 5; ++level)
            QVERIFY(!get<QCheckBox>(QStringLiteral("chboxLevel%1").arg(level)).isEnabled());
        QCOMPARE(get<TLabel>("lblSrchStatus").text(), QString());

        const auto& ascending = get<QRadioButton>("rdOrderASC");
        QVERIFY(ascending.isChecked());
        QCOMPARE(ascending.text(), language() == LangArabic ? "ترتيب تصاعدي" : "Ascending Order");
        QVERIFY(!get<QRadioButton>("rdOrderDESC").isChecked());
        const auto& order = get<QComboBox>("cmbOrder");
        QCOMPARE(order.currentText(), text("ORDER_CODE"));
        QStringList items;
        for (int i = 0; i < order.count(); ++i)
            items.append(order.itemText(i));
        QCOMPARE(items, texts({"ORDER_CODE", "ORDER_AR_TITLE", "ORDER_EN_TITLE", "ORDER_FN_TITLE", "ORDER_EN_SKILL"}));

        const auto& results = get<TStringGrid>("gridSrchResult");
        QCOMPARE(gridRow(results, 0), texts(searchHeaderKeys(language())));
        // A header row plus 14 empty rows of four cells, and no record behind row 0: the search
        // has not run yet.
        QCOMPARE(results.RowCount(), 15);
        QCOMPARE(gridRows(results), QList<QStringList>(14, QStringList(4, QString())));
        QCOMPARE(results.recordAt<TOccupation>(0), nullptr);

        const QStringList crossReferenceHeader = texts(crossReferenceHeaderKeys(language()));
        QCOMPARE(gridRow(get<TStringGrid>("gridA2I"), 0), crossReferenceHeader);
        // Unlike the search grid, both cross-reference grids start filled with the sample rows.
        QCOMPARE(gridRows(get<TStringGrid>("gridA2I")), crossReferenceRows(language(), sampleA2I()));
        QCOMPARE(gridRow(get<TStringGrid>("gridI2A"), 0), crossReferenceHeader);
        QCOMPARE(gridRows(get<TStringGrid>("gridI2A")), crossReferenceRows(language(), sampleI2A()));
    }

    void frameNotChosen() {
        // The frame of the other language stays hidden and never filled: its header rows hold four
        // empty cells and its order box has no items.
        const TWorkspaceFrame& other = otherFrame(language());
        QVERIFY(other.isHidden());
        for (const char* name : {"gridSrchResult", "gridA2I", "gridI2A"})
            QCOMPARE(gridRow(control<TStringGrid>(other, name), 0), QStringList(4, QString()));
        QCOMPARE(control<QComboBox>(other, "cmbOrder").count(), 0);
    }

    void aboutKeepsItsPlace() {
        const QPoint mainCentre = formMainAr->frameGeometry().center();
        QRect first;
        aboutStaysOpen([&] { first = formAbout1->frameGeometry(); });
        // The first showing places About within 2 pixels, measured as a Manhattan length, of the
        // main window's centre.
        QVERIFY((first.center() - mainCentre).manhattanLength() <= 2); // the first showing centres it
        const QPoint mainPlace = formMainAr->pos();
        // Moves the main window by (60, 40) so that re-centring would change the geometry. The
        // second showing must instead keep the first place, and the main window is moved back
        // afterwards.
        formMainAr->move(mainPlace + QPoint(60, 40));
        QVERIFY(formMainAr->frameGeometry().center() != mainCentre);
        QRect second;
        aboutStaysOpen([&] { second = formAbout1->frameGeometry(); });
        formMainAr->move(mainPlace);
        QCOMPARE(second, first);
    }

    // Plain labels, pictures and the background close About and open nothing. Label2 and Label4
    // open their address and leave the window open. The dividers do neither.
    void aboutClicks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("address"); // the web address it opens, if any
        for (const char* name : {"lblHeader", "Label1", "Label3", "Label5", "Label6", "Label7"})
            QTest::addRow("label %s", name) << name << true << QString();
        for (const char* name : {"Image1", "Image2", "Image3", "imgHeader"})
            QTest::addRow("picture %s", name) << name << true << QString();
        QTest::newRow("background") << "Panel1" << true << QString();
        QTest::newRow("link Label2") << "Label2" << false << TformAbout1::kAddressA;
        QTest::newRow("link Label4") << "Label4" << false << TformAbout1::kAddressB;
        for (const char* name : {"Bevel1", "Bevel2", "Bevel3"})
            QTest::addRow("divider %s", name) << name << false << QString();
    }
    void aboutClicks() {
        QFETCH(QString, name);
        QFETCH(bool, closes);
        QFETCH(QString, address);
        UrlCatcher urls;
        const bool stayed = aboutStaysOpen([&] {
            auto& target = control<QWidget>(*formAbout1, name);
            // Panel1's centre may lie under a child control, so the click goes to a bare point of
            // the background.
            const QPoint point = name == "Panel1" ? bareBackground(target) : target.rect().center();
            QTest::mouseClick(&target, Qt::LeftButton, {}, point);
        });
        QCOMPARE(stayed, !closes);
        // Exactly one address is opened for a link, and none otherwise.
        QCOMPARE(urls.urls, address.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(address)});
    }

    void sideButtons_data() {
        QTest::addColumn<int>("place");
        QTest::newRow("View") << 0;
        QTest::newRow("Search") << 1;
        QTest::newRow("ASCO to ISCO") << 2;
        QTest::newRow("ISCO to ASCO") << 3;
    }
    // Pressing the button of the shown page again, or opening About and closing it with Label3,
    // must keep both the page and everything it holds.
    void sideButtons() {
        QFETCH(int, place);
        clickSideButton(place);
        QCOMPARE(currentPage(), place);
        const QStringList shown = contents();
        clickSideButton(place);
        QCOMPARE(currentPage(), place);
        QCOMPARE(contents(), shown);
        aboutStaysOpen([] { QTest::mouseClick(formAbout1->Label3, Qt::LeftButton); });
        QCOMPARE(currentPage(), place);
        QCOMPARE(contents(), shown);
    }

    void pagesKeepTheirContents() {
        clickSideButton(0);
        // Fills every page, with a node, a search code and both keywords. The trip then visits the
        // pages in both directions before comparing.
        clickNode("2221021");
        get<QLineEdit>("edtSrchCode").setText("2221");
        get<QLineEdit>("edtA2I").setText("nurs");
        get<QLineEdit>("edtI2A").setText("cook");
        const QStringList filled = contents();
        // With the sample data, the keyword "cook" leaves exactly one row in gridI2A, which proves
        // the keyword was applied before the trip.
        QCOMPARE(gridRows(get<TStringGrid>("gridI2A")).size(), 1);
        for (int place : {1, 2, 3, 0, 3, 2, 1, 0}) {
            clickSideButton(place);
            QCOMPARE(currentPage(), place);
        }
        QCOMPARE(contents(), filled);
        // Emptied afterwards, so the slots that follow start with blank keyword fields.
        for (const char* name : {"edtSrchCode", "edtA2I", "edtI2A"})
            get<QLineEdit>(name).clear();
    }

    void treeClick_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("root") << "1";
        QTest::newRow("unit group") << "2221";
        QTest::newRow("occupation") << "2221021";
        // Code 3's sample record leaves some texts empty, so clicking it must clear the fields
        // that the previous node filled.
        QTest::newRow("texts left empty") << "3";
    }
    void treeClick() {
        QFETCH(QString, code);
        clickSideButton(0);
        // Starting from a record with every field filled makes a field left unchanged by the
        // second click show up as a wrong text.
        clickNode("2221013"); // every field holds a text before
        clickNode(code);
        const SampleOccupation& record = sampleOccupation(code);
        QCOMPARE(details(), QStringList({record.code, record.arabicTitle, record.englishTitle, record.frenchTitle,
                                         record.arabicDescription, record.englishDescription, record.frenchDescription,
                                         record.detailedDescription}));
        // The tree shows the titles of the frame's language; the fields show all three.
        const TTreeNode* node = get<TTreeView>("treeOccupations").Selected();
        QCOMPARE(node->Text(), language() == LangArabic ? record.arabicTitle : record.englishTitle);
    }

    void clickWithNothingSelected() {
        clickSideButton(0);
        clickNode("2221032");
        const QStringList shown = details();
        auto& tree = get<TTreeView>("treeOccupations");
        tree.Select(nullptr);
        // Calls the click handler directly with no node selected. Neither the selection nor the
        // shown details may change.
        frame().treeOccupationsClick();
        QCOMPARE(tree.Selected(), nullptr);
        QCOMPARE(details(), shown);
    }

    // Button1 is About in the English frame and Close in the Arabic one.
    void buttonOne() {
        auto& button = get<QPushButton>("Button1");
        // In English, Button1 only opens About: the program is not terminated and the main window
        // stays shown.
        if (language() == LangEnglish) {
            bool aboutShown = false;
            whenVisible(formAbout1, [&] {
                aboutShown = true;
                formAbout1->reject();
            });
            QTest::mouseClick(&button, Qt::LeftButton);
            QVERIFY(aboutShown);
            QVERIFY(!TApplication::instance()->Terminated());
            QVERIFY(formMainAr->isVisible());
            return;
        }
        QTest::mouseClick(&button, Qt::LeftButton);
        // In Arabic, Button1 ends the program with exit status 0 and hides the main window, which
        // reopen then shows again.
        QCOMPARE(requestedExitStatus(), 0);
        QVERIFY(!formMainAr->isVisible());
        reopen();
    }

    void closing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("close button") << false;
        QTest::newRow("close box") << true;
    }
    void closing() {
        QFETCH(bool, closeBox);
        if (closeBox)
            QVERIFY(formMainAr->windowHandle()->close());
        else
            clickSideButton(kCloseButton);
        QVERIFY(TApplication::instance()->Terminated());
        QCOMPARE(requestedExitStatus(), 0);
        QVERIFY(!formMainAr->isVisible());
        reopen();
    }
};

// The build's interface language is handed to the test class, so get, language and the frames work
// on that language's frame.
int main(int argc, char** argv) { return runWidgetTest<FrameTests>(argc, argv, VELMORA_TEST_LANGUAGE); }

#include "tst_frames.moc"
