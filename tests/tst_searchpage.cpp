// The Search page of a started program, in each language: the two search modes and what
// each sends, the sort by skill level, the status line and the rows, the double-click that
// opens a hit in the tree, and searches that overlap.

#include "app/UMain.h"
#include "classification/UOccupation.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UControls.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workers/USearchController.h"
#include "workers/UTreeLoader.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>

namespace {

// Index of the Search page as clickSideButton and currentPage count pages; a double-click on a hit
// moves to page 0, where the occupation fields edtOccCode and edtOccErTitle are then checked.
constexpr int kSearchPage = 1;
// Index in cmbOrder of the skill-level sort; with it, the hits for "22210" come ordered by their
// seventh code character, as skillLevelOrder_data lists them.
constexpr int kSkillLevelOrder = 4;

// Holds back the hand-offs of search workers. A worker waits until its hand-off has been
// served, so a held worker stands still before its first report while the others go on;
// letting the held ones go one by one decides the order in which overlapping searches
// report, without any timing. (Slowing a query down at the database instead does not
// work: the program opens it read-only without a busy timeout, so a lock held by another
// connection makes the query fail, not wait.)
class SearchHandOffGate final : public THandOffGate {
public:
    // The gate holds searches from construction to destruction, so a test holds searches only
    // while its gate is in scope; copying is deleted because a copy's destructor would unregister
    // the gate while it is still in use.
    SearchHandOffGate() { TThread::setHandOffGate(this); }
    ~SearchHandOffGate() { TThread::setHandOffGate(nullptr); }
    SearchHandOffGate(const SearchHandOffGate&) = delete;
    SearchHandOffGate& operator=(const SearchHandOffGate&) = delete;

    // The searches held so far, in the order they first handed off.
    QList<QPointer<TSearch>> held;

    // Serves the held search's hand-off; its later ones are no longer held.
    void release(qsizetype index) {
        // The search goes into fReleased before its hand-off is served, so when it hands off
        // again, hold lets it pass instead of holding it a second time.
        TSearch* search = held.at(index);
        fReleased.insert(search);
        search->serveHandOff();
    }

    // Called for a worker's hand-off; true holds it. Workers that are not searches, and searches
    // already released, pass at once. A search held again is not appended twice, so an index into
    // held stays the order of first hand-off.
    bool hold(TThread& worker) override {
        auto* search = qobject_cast<TSearch*>(&worker);
        if (!search || fReleased.contains(search))
            return false;
        if (!held.contains(search))
            held.append(search);
        return true;
    }

private:
    // Keyed by address only, and nothing is ever removed, so a released search runs on for as long
    // as the gate lives.
    QSet<const QObject*> fReleased;
};

} // namespace

// Each test function runs against the started program of ProgramTests rather than a new one, which
// is why init resets the page before each of them.
class SearchPageTests : public ProgramTests {
    Q_OBJECT

public:
    using ProgramTests::ProgramTests;

private:
    TStringGrid& results() const { return get<TStringGrid>("gridSrchResult"); }
    QString status() const { return get<TLabel>("lblSrchStatus").text(); }
    TTreeView& tree() const { return get<TTreeView>("treeOccupations"); }
    QStringList hitCodes() const { return gridColumn(results(), 0); }
    // Fills the translated count message: with 3 hits, "%d" becomes "3".
    QString countText(int count) const {
        return text("MSG_SEARCH_RESULTS_COUNT").replace("%d", QString::number(count));
    }

    // Clicks Search, runs meanwhile before any event is served, then serves events until the
    // outcome has reached the page: rows shown, or a message.
    void search(const std::function<void()>& meanwhile = {}) {
        // The spy and the message count are both taken before the click, so the wait ends on a
        // reset or message caused by this search. A failing search leaves the model untouched and
        // shows a message, so waiting for rows alone would never end.
        QSignalSpy resets(results().model(), &QAbstractItemModel::modelReset);
        const qsizetype messages = program().answerer.messages().size();
        QTest::mouseClick(&get<QPushButton>("btnSearch"), Qt::LeftButton);
        // Runs while no event has been served, so the search's result cannot yet have reached the
        // page; skillLevelOrder uses this to change the sort direction between the click and the
        // arrival.
        if (meanwhile)
            meanwhile();
        QVERIFY(serveUntil([&] { return !resets.isEmpty() || program().answerer.messages().size() > messages; }));
    }
    // A search in code mode, the mode each test starts in.
    void searchByCode(const QString& code) {
        get<QLineEdit>("edtSrchCode").setText(code);
        search();
    }
    // Checks exactly the boxes whose digit appears in digits: "25" checks levels 2 and 5 and
    // clears 1, 3 and 4; an empty text clears all five.
    void setLevels(const QString& digits) {
        for (int level = 1; level <= 5; ++level)
            get<QCheckBox>(QStringLiteral("chboxLevel%1").arg(level))
                .setChecked(digits.contains(QString::number(level)));
    }
    // Rows are counted as grid rows with the header as row 0, so row 1 is the first hit at model
    // row 0 and row 2 is the second hit.
    QPoint cellCentre(int row) const { return results().visualRect(results().model()->index(row - 1, 0)).center(); }
    void doubleClickRow(int row) { doubleClickAt(results().viewport(), cellCentre(row)); }
    // Aims at the middle of column 1's header section, in the header viewport's own coordinates,
    // where a header double-click has to land.
    void doubleClickHeader() {
        const QHeaderView& header = *results().horizontalHeader();
        doubleClickAt(header.viewport(),
                      {header.sectionViewportPosition(1) + header.sectionSize(1) / 2, header.height() / 2});
    }
    // Collapsing first means any expanded ancestor found after a double-click was expanded by that
    // double-click, not left over from an earlier test.
    void selectNode(const QString& code) {
        tree().collapseAll();
        tree().Select(nodeWithCode(tree(), code));
    }
    // An empty code stands for no selection, as after a double-click on a hit that no node
    // carries.
    QString selectedCode() const {
        const TTreeNode* node = tree().Selected();
        return node ? node->Data()->Code() : QString();
    }
    // Lets the held search at index go and serves events until it has reported and gone.
    void release(SearchHandOffGate& gate, qsizetype index) {
        // The pointer is copied before release; waiting until it turns null, that is until the
        // search object is destroyed, lets the checks run only after the search has reported.
        const QPointer<TSearch> search = gate.held.at(index);
        gate.release(index);
        QVERIFY(serveUntil([&] { return search.isNull(); }));
    }

private slots:
    // Puts back the mode, criteria, sort and answerer messages left by the previous test, so each
    // test starts in code mode with empty fields, no level box checked and the first order
    // ascending.
    void init() {
        clickSideButton(kSearchPage);
        for (const char* name : {"edtSrchCode", "edtSrchTitle", "edtSrchDesc"})
            get<QLineEdit>(name).clear();
        setLevels({});
        get<QComboBox>("cmbOrder").setCurrentIndex(0);
        get<QRadioButton>("rdOrderASC").click();
        get<QRadioButton>("rdSrchCode").click();
        program().answerer.clear();
    }

    void doubleClickOnAGridNeverFilled() {
        useFreshProgram(); // only a grid never filled shows its empty rows
        init();
        // A grid never filled shows 15 empty rows; a double-click on one must neither leave the
        // page nor change the tree's selection.
        QCOMPARE(results().RowCount(), 15);
        selectNode("2221");
        doubleClickRow(1);
        QCOMPARE(currentPage(), kSearchPage);
        QCOMPARE(selectedCode(), "2221");
    }

    // After a code search the status counts 3 hits. Switching mode blanks the status but keeps the
    // rows, and enables only the new mode's fields.
    void switchingModes() {
        searchByCode("22210");
        const QList<QStringList> rows = gridRows(results());
        QCOMPARE(status(), countText(3));
        get<QRadioButton>("rdSrchKeyword").click();
        QCOMPARE(status(), QString());
        QCOMPARE(gridRows(results()), rows);
        QVERIFY(!get<QLineEdit>("edtSrchCode").isEnabled());
        QVERIFY(get<QLineEdit>("edtSrchTitle").isEnabled());
        QVERIFY(get<QCheckBox>("chboxLevel5").isEnabled());

        // The keyword search must really run in the new mode: only one occupation matches
        // "Clinic".
        get<QLineEdit>("edtSrchTitle").setText("Clinic");
        search();
        QCOMPARE(status(), countText(1));
        const QList<QStringList> keywordRows = gridRows(results());
        get<QRadioButton>("rdSrchCode").click();
        QCOMPARE(status(), QString());
        QCOMPARE(gridRows(results()), keywordRows);
        QVERIFY(get<QLineEdit>("edtSrchCode").isEnabled());
        QVERIFY(!get<QLineEdit>("edtSrchDesc").isEnabled());
    }

    // Each row fills every field, so a search proves which fields its mode reads; unit is the unit
    // group 2221 with its three occupations.
    void criteria_data() {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("levels"); // the level boxes checked
        QTest::addColumn<QStringList>("codes");
        const QStringList unit{"2221", "2221013", "2221021", "2221032"};
        QTest::newRow("code mode reads only the code") << true << "2221"
                                                       << "nurse"
                                                       << "zzz"
                                                       << "1" << unit;
        // Arabic-Indic, Eastern Arabic-Indic and mixed digits must find the same records as Latin
        // digits.
        QTest::newRow("code in Arabic-Indic digits") << true << "٢٢٢١"
                                                     << ""
                                                     << ""
                                                     << "" << unit;
        QTest::newRow("code in Eastern Arabic-Indic digits") << true << "۲۲۲۱"
                                                             << ""
                                                             << ""
                                                             << "" << unit;
        QTest::newRow("code in mixed digits") << true << "2٢۲1"
                                              << ""
                                              << ""
                                              << "" << unit;
        // The code is matched as typed: a leading space is not trimmed and finds nothing.
        QTest::newRow("code as typed") << true << " 2221"
                                       << ""
                                       << ""
                                       << "" << QStringList();
        // Keyword mode ignores the code field, so "1" narrows nothing here.
        QTest::newRow("keyword title, code ignored") << false << "1"
                                                     << "nurse"
                                                     << ""
                                                     << "" << QStringList{"2221013", "2221021", "2221032"};
        QTest::newRow("keyword description") << false << ""
                                             << ""
                                             << "Describes 2221"
                                             << "" << unit;
        // Title and description must both match, so the description narrows the three nurse hits
        // to one.
        QTest::newRow("title and description") << false << ""
                                               << "nurse"
                                               << "Describes 222102"
                                               << "" << QStringList{"2221021"};
        QTest::newRow("levels 2 and 5") << false << ""
                                        << ""
                                        << ""
                                        << "25" << QStringList{"2221032", "2222015"};
        // Level boxes combine with a title: level 1 together with "nurse" keeps one of its three
        // hits.
        QTest::newRow("level 1 and a title") << false << ""
                                             << "nurse"
                                             << ""
                                             << "1" << QStringList{"2221021"};
    }
    void criteria() {
        QFETCH(bool, byCode);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, levels);
        QFETCH(QStringList, codes);
        get<QLineEdit>("edtSrchCode").setText(code);
        get<QLineEdit>("edtSrchTitle").setText(title);
        get<QLineEdit>("edtSrchDesc").setText(description);
        setLevels(levels);
        get<QRadioButton>(byCode ? "rdSrchCode" : "rdSrchKeyword").click();
        search();
        QCOMPARE(hitCodes(), codes);
    }

    // The direction that counts is the one set when the hits arrive: the last two rows flip it
    // after the click and get the order of the later choice.
    void skillLevelOrder_data() {
        QTest::addColumn<bool>("descendingAtClick");
        QTest::addColumn<bool>("descendingAtArrival");
        const QStringList ascending{"2221021", "2221032", "2221013"}; // seventh character 1, 2, 3
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ascending") << false << false << ascending;
        QTest::newRow("descending") << true << true << QStringList{"2221013", "2221032", "2221021"};
        QTest::newRow("turned descending before arrival")
            << false << true << QStringList{"2221013", "2221032", "2221021"};
        QTest::newRow("turned ascending before arrival") << true << false << ascending;
    }
    void skillLevelOrder() {
        QFETCH(bool, descendingAtClick);
        QFETCH(bool, descendingAtArrival);
        QFETCH(QStringList, codes);
        get<QComboBox>("cmbOrder").setCurrentIndex(kSkillLevelOrder);
        get<QRadioButton>(descendingAtClick ? "rdOrderDESC" : "rdOrderASC").click();
        get<QLineEdit>("edtSrchCode").setText("22210");
        // The click on the other direction lands after Search was clicked but before the results
        // are served to the page.
        search([&] { get<QRadioButton>(descendingAtArrival ? "rdOrderDESC" : "rdOrderASC").click(); });
        QCOMPARE(hitCodes(), codes);
    }

    // The header row stays in place through every search. An empty result leaves only the header,
    // with the empty-result message as status; "11" finds exactly 11 and 111, and none of these
    // searches shows a message box.
    void hitCounts() {
        searchByCode("22210");
        const QStringList header = gridRow(results(), 0);
        QCOMPARE(header, texts(searchHeaderKeys(language())));
        QCOMPARE(status(), countText(3));
        // Four grid rows: the header and the three hits.
        QCOMPARE(results().RowCount(), 4);

        searchByCode("8");
        QCOMPARE(status(), text("MSG_SEARCH_RESULTS_EMPTY"));
        QCOMPARE(results().RowCount(), 1);
        QCOMPARE(gridRow(results(), 0), header);

        searchByCode("11");
        QCOMPARE(status(), countText(2));
        QCOMPARE(gridRow(results(), 0), header);
        QCOMPARE(hitCodes(), QStringList({"11", "111"}));
        QCOMPARE(program().answerer.texts(), QStringList());
    }

    void failingSearch() {
        searchByCode("22210");
        const QString shownStatus = status();
        const QList<QStringList> rows = gridRows(results());
        // Renaming the table makes the next search's query fail. It is renamed back right after,
        // before any check, so later tests see the data intact even when a check here fails.
        program().database.exec("alter table occupation rename to occupation_kept");
        searchByCode("2");
        program().database.exec("alter table occupation_kept rename to occupation");
        // A failure shows one message and leaves the previous status and rows as they were.
        QCOMPARE(program().answerer.texts(), QStringList{"Failed"});
        QCOMPARE(status(), shownStatus);
        QCOMPARE(gridRows(results()), rows);
    }

    void doubleClick_data() {
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<bool>("onHeader");
        QTest::addColumn<QString>("code");
        QTest::newRow("on a hit") << 2 << false << "2221021";
        QTest::newRow("on the header, first row current") << 1 << true << "2221013";
        QTest::newRow("on the header, third row current") << 3 << true << "2221032";
    }
    void doubleClick() {
        QFETCH(int, currentRow);
        QFETCH(bool, onHeader);
        QFETCH(QString, code);
        searchByCode("22210");
        // Selecting a different node first makes the final selection a change caused by the
        // double-click.
        selectNode("1");
        // After a search the first hit is current; a click makes another hit current, and a
        // double-click on the header opens whichever hit is current.
        if (currentRow > 1)
            QTest::mouseClick(results().viewport(), Qt::LeftButton, {}, cellCentre(currentRow));
        if (onHeader)
            doubleClickHeader();
        else
            doubleClickRow(currentRow);
        // The double-click moves to page 0, selects the hit's node, expands every ancestor and
        // shows the hit's code and English title in the detail fields.
        QCOMPARE(currentPage(), 0);
        QCOMPARE(selectedCode(), code);
        for (const TTreeNode* ancestor = tree().Selected()->Parent(); ancestor; ancestor = ancestor->Parent())
            QVERIFY(tree().isExpanded(tree().Items().indexOf(ancestor)));
        QCOMPARE(get<QLineEdit>("edtOccCode").text(), code);
        QCOMPARE(get<QLineEdit>("edtOccErTitle").text(), sampleOccupation(code).englishTitle);
    }

    // With no hits, a header double-click does nothing: the page, the selection and the shown code
    // all stay.
    void doubleClickWithoutHits() {
        searchByCode("8");
        selectNode("2221");
        const QString shownCode = get<QLineEdit>("edtOccCode").text();
        doubleClickHeader();
        QCOMPARE(currentPage(), kSearchPage);
        QCOMPARE(selectedCode(), "2221");
        QCOMPARE(get<QLineEdit>("edtOccCode").text(), shownCode);
    }

    void doubleClickOnAHitMissingFromTheTree() {
        // A record added after the tree was loaded: the search finds it, no node carries it.
        program().database.exec(occupationRow(900, "9999999", "Unlisted"));
        // The search runs between adding and deleting the row, so the tree, loaded earlier, has no
        // node for it, and later tests see the sample data.
        searchByCode("9999999");
        program().database.exec("delete from occupation where id = 900");
        QCOMPARE(hitCodes(), QStringList{"9999999"});
        selectNode("2221");
        const QString shownCode = get<QLineEdit>("edtOccCode").text();
        doubleClickRow(1);
        // The page still switches, but no node is selected and the detail fields keep the previous
        // occupation.
        QCOMPARE(tree().Selected(), nullptr);
        QCOMPARE(currentPage(), 0);
        QCOMPARE(get<QLineEdit>("edtOccCode").text(), shownCode);
    }

    // The header follows searchHeaderKeys for the test's language, and each row follows
    // searchColumns, in hit order.
    void columnOrder() {
        searchByCode("22210");
        QCOMPARE(gridRow(results(), 0), texts(searchHeaderKeys(language())));
        QList<QStringList> rows;
        for (const char* code : {"2221013", "2221021", "2221032"})
            rows.append(searchColumns(language(), sampleOccupation(code)));
        QCOMPARE(gridRows(results()), rows);
    }

    void overlappingSearches_data() {
        QTest::addColumn<bool>("earlierArrivesLast");
        QTest::newRow("earlier search arrives last") << true;
        QTest::newRow("earlier search arrives first") << false;
    }
    void overlappingSearches() {
        QFETCH(bool, earlierArrivesLast);
        // A first search without the gate gives a known page; the gate is created only afterwards,
        // so this search is not held.
        searchByCode("111");
        const QList<QStringList> before = gridRows(results());
        const QString statusBefore = status();
        SearchHandOffGate gate;
        get<QLineEdit>("edtSrchCode").setText("2");
        QTest::mouseClick(&get<QPushButton>("btnSearch"), Qt::LeftButton);
        // Each click is served until its search is held, so held[0] is the search for "2" and
        // held[1] is the one for "22210".
        QVERIFY(serveUntil([&] { return gate.held.size() == 1; }));
        get<QLineEdit>("edtSrchCode").setText("22210");
        QTest::mouseClick(&get<QPushButton>("btnSearch"), Qt::LeftButton);
        QVERIFY(serveUntil([&] { return gate.held.size() == 2; }));

        // When the later search reports first, its rows show at once. When the earlier one reports
        // first, its report is not shown: the page keeps the rows and status of the "111" search.
        release(gate, earlierArrivesLast ? 1 : 0);
        if (earlierArrivesLast) {
            QCOMPARE(hitCodes(), QStringList({"2221013", "2221021", "2221032"}));
        } else {
            QCOMPARE(gridRows(results()), before);
            QCOMPARE(status(), statusBefore);
        }
        // Either way the page ends with the later search, and an earlier search reporting after it
        // changes nothing.
        release(gate, earlierArrivesLast ? 0 : 1);
        QCOMPARE(hitCodes(), QStringList({"2221013", "2221021", "2221032"}));
        QCOMPARE(status(), countText(3));
    }
};

int main(int argc, char** argv) { return runWidgetTest<SearchPageTests>(argc, argv, VELMORA_TEST_LANGUAGE); }

#include "tst_searchpage.moc"
