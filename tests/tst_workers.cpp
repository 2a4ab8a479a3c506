// The workers: the tree loader's reports and the tree it builds, the search worker's
// reports, the hand-off to the UI thread, and ending while work is still running.

#include "classification/UCrossRefController.h"
#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/HandOffGate.h"
#include "tests/support/ServeUntil.h"
#include "workers/USearchController.h"
#include "workers/UTreeController.h"
#include "workers/UTreeLoader.h"
#include "workers/UTreeNodes.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

// Registers TLoadStatus with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH in reportSequences.
Q_DECLARE_METATYPE(TLoadStatus)

namespace {

// The text initTestCase writes into the catalogue under MSG_ARABIC_LOAD_TREE; reportSequences
// expects every progress report of a load to carry exactly this text.
const QString kLoadStatus = QStringLiteral("Loading the classification tree...");

// Builds one occupationRow per code, with ids counting from 1 in list order, so {"2", "1"} stores
// "2" with id 1 and "1" with id 2.
QString rowsFor(const QStringList& codes) {
    QString rows;
    for (int i = 0; i < codes.size(); ++i)
        rows += occupationRow(i + 1, codes[i]);
    return rows;
}

// The tree as text: each node's code, its children in brackets.
QString shapeOf(const TTreeNode* node) {
    // Walks a sibling chain, recursing into each node's first child, and joins the siblings with
    // commas. For a root "1" with child "11" and sibling "2" the result is "1(11),2"; a null node
    // gives an empty string.
    QStringList row;
    for (; node; node = node->getNextSibling()) {
        QString text = node->Data()->Code();
        if (node->HasChildren())
            text += u'(' + shapeOf(node->getFirstChild()) + u')';
        row.append(text);
    }
    return row.join(u',');
}

// Receives a tree load's reports as a workspace frame would.
class LoadReceiver : public QObject {
public:
    // Every report is kept in arrival order, so the tests' list comparisons check the order and
    // any repeats as well as the values.
    QList<int> percents;
    QStringList statuses;
    QList<TLoadStatus> exits;
    QList<QObject*> trees;

    // The sender argument is ignored; only the percent and the status text are recorded, one entry
    // each per report.
    void treeLoaderProgress(QObject*, int percent, const QString& Status) {
        percents.append(percent);
        statuses.append(Status);
    }
    // Records the tree pointer the exit report passes along with its result; reportSequences
    // expects it to be null.
    void treeLoaderExit(QObject* Tree, TLoadStatus Result) {
        trees.append(Tree);
        exits.append(Result);
    }
};

// A tree controller over a fixture, wired to a receiver, loading into its own nodes under
// Qt's model tester.
struct TreeLoad {
    // A fixture without the occupation table makes qFatal end the whole run, because no later step
    // of a load could work without it.
    explicit TreeLoad(const QString& databaseFile) {
        if (!controller->initializeDatabase(databaseFile))
            qFatal("fixture without the occupation table");
        // Both handlers are bound to the receiver member before any build starts, so no report can
        // go out before it is wired.
        controller->setOnProgress({&receiver, &LoadReceiver::treeLoaderProgress});
        controller->setOnExit({&receiver, &LoadReceiver::treeLoaderExit});
    }
    // Starts the load and serves UI-thread events until the exit report has been recorded; the
    // caller checks the result of serveUntil with QVERIFY.
    bool finish() {
        controller->buildTree();
        return serveUntil([this] { return !receiver.exits.isEmpty(); });
    }

    // The order of the members matters: the controller is declared last, so it is destroyed first,
    // before the receiver, the tester and the nodes that its loader reports into.
    TTreeNodes nodes;
    // Checks the model after every change the load makes to it.
    QAbstractItemModelTester tester{&nodes, QAbstractItemModelTester::FailureReportingMode::QtTest};
    LoadReceiver receiver;
    std::unique_ptr<TTreeControler> controller = std::make_unique<TTreeControler>(&nodes);
};

// Receives a search's reports as the search page would.
class SearchReceiver : public QObject {
public:
    // As in LoadReceiver, each report is appended in arrival order.
    QList<int> percents;
    std::vector<std::pair<TOccupationList, TSearchStatus>> exits;

    void handleSearchProgress(QObject*, int percent) { percents.append(percent); }
    // The hit list is taken by value and moved into exits, so each exit keeps its own copy of the
    // hits.
    void handleSearchExit(TOccupationList SearchResult, TSearchStatus Result) {
        exits.emplace_back(std::move(SearchResult), Result);
    }
};

// The set takes ownership and hands back a raw pointer that is valid only while the set holds the
// search. The handlers are wired, then the criteria applied, and only then is the search started,
// so the worker never runs with missing handlers or criteria.
TSearch* startSearch(TWorkerSet& workers, TOccupationTree* tree, SearchReceiver& receiver,
                     const std::function<void(TSearch&)>& criteria) {
    auto* search = workers.adopt(std::make_unique<TSearch>(tree));
    search->setOnProgress({&receiver, &SearchReceiver::handleSearchProgress});
    search->setOnExit({&receiver, &SearchReceiver::handleSearchExit});
    criteria(*search);
    search->start();
    return search;
}

} // namespace

// fCatalogueFolder lives as long as the test object, so the catalogue file written in initTestCase
// stays on disk for every test.
class TestWorkers : public QObject {
    Q_OBJECT

    QTemporaryDir fCatalogueFolder;

private slots:
    // Writes a catalogue with a single key, prefixed with the UTF-8 byte order mark, makes it the
    // English resource file, selects English and loads it, so the loader's status text comes from
    // this file.
    void initTestCase() {
        const QString catalogue = fCatalogueFolder.filePath("english.txt");
        QFile file(catalogue);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("\xEF\xBB\xBFMSG_ARABIC_LOAD_TREE=" + kLoadStatus).toUtf8());
        file.close();
        settings.setEnglishResFile(catalogue);
        settings.setLanguage(LangEnglish);
        systemMessage.loadResourceFiles();
    }

    // The expected percents start with 10, then 30 twice, then one report per node at 30 +
    // 70*k/count, truncated. For three nodes that gives 30+23 = 53, 30+46 = 76 and 100. The
    // hand-off count is the number of progress reports plus one for the exit, for example 6 + 1 =
    // 7 for three nodes.
    void reportSequences_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<TLoadStatus>("outcome");
        // Each node goes with its report in one trip to the UI thread, which costs a
        // sleep and a wake-up of each thread on a busy machine.
        QTest::addColumn<int>("handOffs");
        // An empty occupation table reports only 10 and then ends in failure.
        QTest::newRow("none") << 0 << QList<int>{10} << TLoadStatus::tsFailure << 2;
        QTest::newRow("one") << 1 << QList<int>{10, 30, 30, 100} << TLoadStatus::tsSuccess << 5;
        QTest::newRow("three") << 3 << QList<int>{10, 30, 30, 53, 76, 100} << TLoadStatus::tsSuccess << 7;
        QTest::newRow("seven") << 7 << QList<int>{10, 30, 30, 40, 50, 60, 70, 80, 90, 100} << TLoadStatus::tsSuccess
                               << 11;
    }
    // The gate lets the test serve the loader's hand-offs to the UI thread one at a time, so it
    // can count them exactly.
    void reportSequences() {
        QFETCH(int, count);
        QFETCH(QList<int>, percents);
        QFETCH(TLoadStatus, outcome);
        QFETCH(int, handOffs);
        QStringList codes;
        for (int i = 1; i <= count; ++i)
            codes.append(QString::number(i));
        const FixtureDatabase fixture(kClassificationSchema + rowsFor(codes));
        TreeLoad load(fixture.path());
        HandOffGate<TTreeLoader> gate;
        load.controller->buildTree();
        int served = 0;
        // exits is checked before the next serve, so the loop stops right after the exit's
        // hand-off. serveNext returning false also stops it, so a loader that never exits cannot
        // hang the test.
        while (load.receiver.exits.isEmpty() && gate.serveNext())
            ++served;
        QCOMPARE(served, handOffs);
        QCOMPARE(load.receiver.percents, percents);
        // Every status must equal the catalogue text, which shows that the loader reads it through
        // the resources loaded in initTestCase.
        QCOMPARE(load.receiver.statuses, QStringList(percents.size(), kLoadStatus));
        QCOMPARE(load.receiver.exits, QList<TLoadStatus>{outcome});
        QCOMPARE(load.receiver.trees, QList<QObject*>{nullptr});
        // The model must end up with one node per stored row, none for an empty table.
        QCOMPARE(load.nodes.Count(), count);
    }

    void treeShapes_data() {
        QTest::addColumn<QStringList>("codes"); // in any stored order
        QTest::addColumn<QString>("shape");
        // The codes are stored with "2" first and the deepest codes before their parents, yet the
        // expected shape is the same as for sorted input.
        QTest::newRow("prefix levels") << QStringList{"2", "1112", "11112", "11111", "1111", "111", "11", "1"}
                                       << "1(11(111(1111(11111,11112),1112))),2";
        // With no two-digit code, both deeper codes end up directly under "1", as siblings of each
        // other.
        QTest::newRow("missing level") << QStringList{"1", "111", "1111"} << "1(111,1111)";
        QTest::newRow("repeated code") << QStringList{"1", "11", "11", "11"} << "1(11(11(11)))";
        QTest::newRow("occupations under their unit group")
            << QStringList{"2", "22", "222", "2221", "2221014", "2221024", "2222014", "2222"}
            << "2(22(222(2221(2221014,2221024),2222(2222014))))";
        // The next code leaves the last one's path at each level in turn.
        QTest::newRow("branching back") << QStringList{"1", "11", "111", "1111", "112", "12", "121", "2", "21"}
                                        << "1(11(111(1111),112),12(121)),2(21)";
        QTest::newRow("repeated codes at two levels")
            << QStringList{"1", "11", "111", "11", "111"} << "1(11(11,111(111)))";
    }
    // Comparing the text of the whole tree checks each node's parent and the order of siblings in
    // one step.
    void treeShapes() {
        QFETCH(QStringList, codes);
        QFETCH(QString, shape);
        const FixtureDatabase fixture(kClassificationSchema + rowsFor(codes));
        TreeLoad load(fixture.path());
        QVERIFY(load.finish());
        QCOMPARE(shapeOf(load.nodes.GetFirstNode()), shape);
    }

    // A fresh load is built for each language, and only the node texts are checked, so the texts
    // depend on the language in force when the load runs.
    void nodeTextsFollowTheLanguage() {
        const FixtureDatabase fixture(kClassificationSchema + rowsFor({"1", "11"}));
        for (const TLanguage language : {LangArabic, LangEnglish}) {
            settings.setLanguage(language);
            TreeLoad load(fixture.path());
            QVERIFY(load.finish());
            const TTreeNode* child = load.nodes.GetFirstNode()->getFirstChild();
            QCOMPARE(child->Text(), language == LangArabic ? "مهنة 11" : "Occupation 11");
            // The model's display data for the node's index must match the node's own text, so a
            // view shows the same language.
            QCOMPARE(load.nodes.data(load.nodes.indexOf(child)).toString(), child->Text());
        }
        // Restores the language set in initTestCase so later tests see English texts.
        settings.setLanguage(LangEnglish);
    }

    // The number passed to searchTree matches the row ids rowsFor assigns. Id 5 is the fifth code,
    // "11111", which is four levels below the level of "1". Id 7, "21", lies in the second
    // top-level subtree, so the search must go past the first one.
    void searchTree() {
        const FixtureDatabase fixture(kClassificationSchema + rowsFor({"1", "11", "111", "1111", "11111", "2", "21"}));
        TreeLoad load(fixture.path());
        QVERIFY(load.finish());
        const TTreeControler& controller = *load.controller;
        TTreeNode* first = load.nodes.GetFirstNode();
        QCOMPARE(controller.searchTree(nullptr, 1), nullptr);
        QCOMPARE(controller.searchTree(first, 99), nullptr);
        const TTreeNode* leaf = controller.searchTree(first, 5);
        QVERIFY(leaf);
        QCOMPARE(leaf->Level(), 4);
        QCOMPARE(leaf->Data()->Code(), "11111");
        QCOMPARE(controller.searchTree(first, 7)->Data()->Code(), "21");
    }

    void failingLoadReportsFailure() {
        // Dropping the primary key lets the id column take the text 'x', which makes the load fail
        // after its 10 report. The node of the valid row "1" must not be left in the model.
        const FixtureDatabase fixture(QString(kClassificationSchema).replace("id integer primary key", "id") +
                                      rowsFor({"1"}) + "insert into occupation (id, code) values ('x', '2');");
        TreeLoad load(fixture.path());
        QVERIFY(load.finish());
        QCOMPARE(load.receiver.percents, QList<int>{10});
        QCOMPARE(load.receiver.exits, QList<TLoadStatus>{TLoadStatus::tsFailure});
        QCOMPARE(load.nodes.Count(), 0);
    }

    // Opening a database without the occupation table must fail and leave no tree, but the file
    // name is still recorded.
    void databaseWithoutTheOccupationTable() {
        const FixtureDatabase fixture("create table A2I (id);");
        TTreeNodes nodes;
        TTreeControler controller(&nodes);
        QVERIFY(!controller.initializeDatabase(fixture.path()));
        QCOMPARE(controller.OccupationTree(), nullptr);
        QCOMPARE(controller.DbFile(), fixture.path());
    }

    // The first row shows that, by code, the title, description and skill level are ignored. In
    // the second row the code is ignored and empty keywords return every row. With order field 1
    // and order type 2 the hits come back in ascending code order.
    void searchReports_data() {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QStringList>("criteria"); // code, title, description, skill levels
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("by code") << true << QStringList{"11", "ignored", "ignored", "9"} << QStringList{"11", "111"};
        QTest::newRow("no keyword criteria")
            << false << QStringList{"2", "", "", ""} << QStringList{"1", "11", "111", "2"};
        QTest::newRow("by keyword") << false << QStringList{"ignored", "occupation 11", "", ""}
                                    << QStringList{"11", "111"};
        QTest::newRow("no match") << true << QStringList{"9", "", "", ""} << QStringList{};
    }
    // QTRY_COMPARE keeps serving events until the exit report arrives. A single progress report,
    // at 0, is expected before it.
    void searchReports() {
        QFETCH(bool, byCode);
        QFETCH(QStringList, criteria);
        QFETCH(QStringList, codes);
        const FixtureDatabase fixture(kClassificationSchema + rowsFor({"1", "11", "111", "2"}));
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        TWorkerSet workers;
        SearchReceiver receiver;
        startSearch(workers, &tree, receiver, [&](TSearch& search) {
            search.setSearchCode(byCode);
            search.setCode(criteria[0]);
            search.setTitle(criteria[1]);
            search.setDescription(criteria[2]);
            search.setSkillLevel(criteria[3]);
            search.setOrderField(1);
            search.setOrderType(2);
        });
        QTRY_COMPARE(receiver.exits.size(), size_t{1});
        QCOMPARE(receiver.percents, QList<int>{0});
        QCOMPARE(receiver.exits[0].second, TSearchStatus::tsSuccess);
        QCOMPARE(codesOf(receiver.exits[0].first), codes);
        QTRY_COMPARE(workers.count(), size_t{0}); // released once it has reported
    }

    // A database without the occupation table makes the search end in failure with an empty hit
    // list.
    void failingSearchReportsFailure() {
        const FixtureDatabase fixture("create table A2I (id);");
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        TWorkerSet workers;
        SearchReceiver receiver;
        startSearch(workers, &tree, receiver, [](TSearch& search) { search.setSearchCode(true); });
        QTRY_COMPARE(receiver.exits.size(), size_t{1});
        QCOMPARE(receiver.exits[0].second, TSearchStatus::tsFailure);
        QVERIFY(receiver.exits[0].first.empty());
    }

    // 20 groups of 10 codes, 100..109 up to 2000..2009, so 200 rows in all.
    void overlappingWorkOnOneConnection() {
        QStringList codes;
        for (int group = 1; group <= 20; ++group)
            for (int member = 0; member < 10; ++member)
                codes.append(QString::number(group * 100 + member));
        const FixtureDatabase fixture(kClassificationSchema + rowsFor(codes) +
                                      "insert into A2I values (1, '2221', '2221014', 'Nursing', 'ممرض');"
                                      "insert into I2A values (1, '2221', '2221014', 'Nursing', 'ممرض');");
        TreeLoad load(fixture.path());
        // The tree is taken before the load starts, so the searches run against it while the
        // loader and the cross-reference queries share the same database.
        TOccupationTree* tree = load.controller->OccupationTree();
        TCrossRefController crossReferences;
        crossReferences.setDatabase(load.controller->Database());

        TWorkerSet workers;
        // Receivers are QObjects and cannot be copied or moved, hence the unique_ptr in each map
        // entry.
        std::map<int, std::unique_ptr<SearchReceiver>> receivers;
        for (int group = 1; group <= 20; ++group) {
            receivers[group] = std::make_unique<SearchReceiver>();
            startSearch(workers, tree, *receivers[group], [group](TSearch& search) {
                search.setSearchCode(true);
                // For groups below 10 the prefix is two digits: group 1 gives "10", which matches
                // 100..109 and also 1000..1009. From group 10 on it is three digits: group 11
                // gives "110", which matches only 1100..1109.
                search.setCode(QString::number(group * 100 + 5).left(group < 10 ? 2 : 3));
                search.setOrderField(1);
                search.setOrderType(1);
            });
        }
        // The load starts only after all 20 searches are running, so it overlaps them.
        load.controller->buildTree();
        size_t crossReferenceRows = 0;
        // Each poll runs both cross-reference queries on the UI thread while the workers are still
        // busy. With one matching row in each table, each poll adds 2 rows, hence the positive,
        // even total checked below.
        QVERIFY(serveUntil([&] {
            crossReferenceRows += crossReferences.searchA2I("Nurs").size() + crossReferences.loadI2AData().size();
            return !load.receiver.exits.isEmpty() && workers.count() == 0;
        }));

        QCOMPARE(load.receiver.exits, QList<TLoadStatus>{TLoadStatus::tsSuccess});
        QCOMPARE(load.nodes.Count(), codes.size());
        QVERIFY(crossReferenceRows > 0 && crossReferenceRows % 2 == 0);
        for (int group = 1; group <= 20; ++group) {
            const auto& exits = receivers[group]->exits;
            QCOMPARE(exits.size(), size_t{1});
            QCOMPARE(exits[0].second, TSearchStatus::tsSuccess);
            const QStringList found = codesOf(exits[0].first);
            const QString prefix = QString::number(group * 100 + 5).left(group < 10 ? 2 : 3);
            QStringList expected = codes.filter(QRegularExpression('^' + prefix));
            // Order type 1 on field 1 is expected to return descending codes, so the filtered list
            // is sorted the same way.
            std::sort(expected.begin(), expected.end(), std::greater<>());
            QCOMPARE(found, expected);
        }
    }

    // 3000 rows make the load last long enough for the controller to be destroyed partway through.
    void endingWhileTheTreeLoads() {
        QStringList codes;
        for (int i = 1000; i < 4000; ++i)
            codes.append(QString::number(i));
        const FixtureDatabase fixture(kClassificationSchema + rowsFor(codes));
        TreeLoad load(fixture.path());
        load.controller->buildTree();
        // Waits until at least 10 nodes are in, so the load is surely under way when it is ended.
        QVERIFY(serveUntil([&] { return load.nodes.Count() >= 10; }));
        load.controller.reset(); // stops the loader, then closes the database
        QVERIFY(load.receiver.exits.isEmpty());
        const int built = load.nodes.Count();
        // qWait serves events for 50 ms, so any insertion still queued from the loader would land
        // in this window.
        QTest::qWait(50);
        QCOMPARE(load.nodes.Count(), built); // no insertion arrives afterwards
    }

    // The set is destroyed before the UI thread serves any event. processEvents then delivers
    // whatever is still queued, and nothing may reach the receiver.
    void endingBeforeAHandOffIsServed() {
        const FixtureDatabase fixture(kClassificationSchema + rowsFor({"1"}));
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        SearchReceiver receiver;
        {
            TWorkerSet workers;
            startSearch(workers, &tree, receiver, [](TSearch& search) { search.setSearchCode(true); });
            // The workers go without the UI thread ever serving their first report.
        }
        QCoreApplication::processEvents();
        QVERIFY(receiver.percents.isEmpty() && receiver.exits.empty());
    }

    // Three rows: the handler resets the set directly, resets it from a posted event served in a
    // nested loop, or resets it directly and then throws.
    void handOffThatEndsItsWorker_data() {
        QTest::addColumn<bool>("inNestedLoop"); // the set goes in an event the call serves
        QTest::addColumn<bool>("raises");       // the call raises once the set has gone
        QTest::newRow("the call ends it") << false << false;
        QTest::newRow("an event served inside the call ends it") << true << false;
        QTest::newRow("the call ends it, then raises") << false << true;
    }
    void handOffThatEndsItsWorker() {
        // The progress report's handler destroys the set that owns the search, and so the
        // search itself, while the UI thread is still serving the search's hand-off.
        QFETCH(bool, inNestedLoop);
        QFETCH(bool, raises);
        const FixtureDatabase fixture(kClassificationSchema + rowsFor({"1"}));
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        auto workers = std::make_unique<TWorkerSet>();
        QObject receiver;
        bool handled = false;
        TSearch* search = workers->adopt(std::make_unique<TSearch>(&tree));
        search->setOnProgress({&receiver, [&](QObject*, int) {
                                   if (inNestedLoop) {
                                       // The reset is posted as a zero-delay timer and served by
                                       // the nested serveUntil, so the set goes while both the
                                       // hand-off and the nested loop are still on the stack.
                                       QTimer::singleShot(0, &receiver, [&workers] { workers.reset(); });
                                       serveUntil([&workers] { return !workers; });
                                   } else {
                                       workers.reset();
                                   }
                                   handled = true;
                                   if (raises)
                                       throw std::runtime_error("raised after the worker has gone");
                               }});
        search->start();
        // Waits until the handler has run. By then the set, and the search with it, are gone.
        QVERIFY(serveUntil([&handled] { return handled; }));
        QVERIFY(!workers);
        QCoreApplication::processEvents(); // nothing of the search is left to arrive
    }

    // The receiver is destroyed right after the search starts, so the search's reports have no
    // receiver left to reach.
    void reportToAReceiverThatIsGone() {
        const FixtureDatabase fixture(kClassificationSchema + rowsFor({"1", "11"}));
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        TWorkerSet workers;
        auto receiver = std::make_unique<SearchReceiver>();
        startSearch(workers, &tree, *receiver, [](TSearch& search) { search.setSearchCode(true); });
        receiver.reset();
        // The exit report and its hits are dropped; the worker still ends and is released.
        QTRY_COMPARE(workers.count(), size_t{0});
    }
};

// Runs the tests under a QCoreApplication without a GUI. The moc include that follows is needed
// because TestWorkers, a Q_OBJECT class, is defined in this file.
QTEST_GUILESS_MAIN(TestWorkers)
#include "tst_workers.moc"
