// The database layer and the occupation records: opening, the table test, reading rows
// into records, and every failure with its message.

#include "classification/UCrossRefController.h"
#include "classification/UDataset.h"
#include "classification/UFailureReason.h"
#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "platform/UException.h"
#include "tests/support/FixtureDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The message of the error that action raises, or a failure when it raises none.
template <class Error, class Action> QString raisedMessage(Action action) {
    // Catches only Error. Any other exception leaves the slot and fails it, and the sentinel makes
    // a missing exception show up as a compare mismatch.
    try {
        action();
    } catch (const Error& error) {
        return error.Message();
    }
    return QStringLiteral("<nothing raised>");
}

// Must match, word for word, the statement the occupation tree runs, because statementErrors
// expects it inside the error text.
const QString kLoadStatement = QStringLiteral("select * from occupation order by code asc");

} // namespace

// Each slot builds its own FixtureDatabase and connection, so the slots share no state.
class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    // TableExists compares the name without regard to letter case and counts only tables. A view
    // or an index named occupation answers false.
    void tableTest_data() {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<bool>("exists");
        QTest::newRow("lower case") << "create table occupation (id);" << true;
        QTest::newRow("upper case") << "create table OCCUPATION (id);" << true;
        QTest::newRow("mixed case") << "create table Occupation (id);" << true;
        QTest::newRow("a view") << "create table jobs (id); create view occupation as select * from jobs;" << false;
        QTest::newRow("an index") << "create table jobs (id); create index occupation on jobs(id);" << false;
        QTest::newRow("empty database") << "" << false;
    }
    void tableTest() {
        QFETCH(QString, schema);
        QFETCH(bool, exists);
        const FixtureDatabase fixture(schema);
        TSQLiteDatabase database(fixture.path());
        QCOMPARE(database.TableExists("Occupation"), exists);
    }

    // The name carries a quote and an always-true condition. If it were pasted into the SQL, the
    // existing occupation table would answer true. False shows the name is bound as a parameter.
    void tableTestBindsTheName() {
        const FixtureDatabase fixture("create table occupation (id);");
        TSQLiteDatabase database(fixture.path());
        QVERIFY(!database.TableExists("x' or '1'='1"));
    }

    // A missing folder and a missing file in an existing folder both raise the same kind of
    // message, with the quoted path and the engine's text. The final check shows that opening
    // never creates the file.
    void missingFileIsAnOpenErrorAndCreatesNothing() {
        const FixtureDatabase fixture;
        const QString missing = fixture.folder() + "/missing/KAVDB";
        const QString alsoMissing = fixture.folder() + "/KAVDB";
        QCOMPARE(raisedMessage<ESQLiteException>([&] { TSQLiteDatabase database(missing); }),
                 "Failed to open database \"" + missing + "\" : unable to open database file");
        QCOMPARE(raisedMessage<ESQLiteException>([&] { TSQLiteDatabase database(alsoMissing); }),
                 "Failed to open database \"" + alsoMissing + "\" : unable to open database file");
        QVERIFY(!QFile::exists(alsoMissing));
    }

    // What a database says about its data; what it cannot say leaves the program showing it
    // as before databases named their data.
    void datasetSaysWhatDataItIs_data() {
        // Ten columns; %1 in the row template is the official flag, so one template serves three
        // rows.
        const QString table = "create table dataset (name_en, name_ar, short_name_en, short_name_ar, source, "
                              "source_url, version, released, attribution, official);";
        const QString row = "insert into dataset values ('Demo data', 'بيانات', 'Demo', 'تجريبي', 'The team', '', "
                            "'1', '2026-12-01', 'Made up.', %1);";
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("shown"); // englishSummary, short names and official, or "" for nothing
        QTest::newRow("unofficial") << table + row.arg("0") << "Demo data, 1, 2026-12-01 | Demo | تجريبي | 0";
        QTest::newRow("official") << table + row.arg("1") << "Demo data, 1, 2026-12-01 | Demo | تجريبي | 1";
        // A NULL official flag reads as 0.
        QTest::newRow("official as NULL is not official")
            << table + row.arg("null") << "Demo data, 1, 2026-12-01 | Demo | تجريبي | 0";
        // Without version and release values the summary is the English name alone, and the
        // missing short names fall back to the full names.
        QTest::newRow("short names missing: the names")
            << table + "insert into dataset (name_en, name_ar, official) values ('Long name', 'اسم', 0);"
            << "Long name | Long name | اسم | 0";
        // Every case from here on yields no dataset: no table, zero rows, more than one row, an
        // English name that is only a space, or a missing column.
        QTest::newRow("no table") << QString("create table occupation (id);") << "";
        QTest::newRow("no rows") << table << "";
        QTest::newRow("two rows") << table + row.arg("0") + row.arg("1") << "";
        QTest::newRow("no English name")
            << table + "insert into dataset (name_en, name_ar, official) values (' ', 'اسم', 0);"
            << "";
        QTest::newRow("a column missing") << QString("create table dataset (name_en, name_ar, official);"
                                                     "insert into dataset values ('a', 'b', 0);")
                                          << "";
    }
    void datasetSaysWhatDataItIs() {
        QFETCH(QString, schema);
        QFETCH(QString, shown);
        const FixtureDatabase fixture(schema);
        // readDataset takes a path rather than an open connection, so it opens the file itself.
        const std::optional<TDataset> dataset = readDataset(fixture.path());
        // Joins the four shown fields with " | " so one comparison covers them all; the result is
        // empty when there is no dataset.
        const QString read = dataset ? QStringList{dataset->englishSummary(), dataset->englishShortName,
                                                   dataset->arabicShortName, QString::number(dataset->official)}
                                           .join(" | ")
                                     : QString();
        QCOMPARE(read, shown);
    }

    // A missing path and a plain text file both give an empty optional instead of an exception,
    // and the missing file is not created.
    void datasetOfWhatIsNoDatabaseIsNothingAndCreatesNothing() {
        const FixtureDatabase fixture;
        const QString missing = fixture.folder() + "/KAVDB";
        QVERIFY(!readDataset(missing));
        QVERIFY(!QFile::exists(missing));
        const QString text = fixture.folder() + "/notes.txt";
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database\n");
        file.close();
        QVERIFY(!readDataset(text));
    }

    // A database in write-ahead-log mode is read in place: no -wal or -shm beside it, also
    // where the folder is not writable (which root does not notice).
    void walDatabaseOpensAndAddsNoFile_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("writable folder") << false;
        QTest::newRow("read-only folder") << true;
    }
    void walDatabaseOpensAndAddsNoFile() {
        QFETCH(bool, readOnlyFolder);
        const FixtureDatabase fixture;
        fixture.exec("commit; pragma journal_mode = wal; begin;" + kClassificationSchema + occupationRow(1, "1"));
        // Checked before any TSQLiteDatabase opens it, so a -wal or -shm file seen later can only
        // come from that opening.
        QCOMPARE(QDir(fixture.folder()).entryList(QDir::Files), QStringList{"fixture.db"});
        // Saved here and restored before the assertions, so a failing compare does not leave the
        // folder unwritable for cleanup.
        const auto permissions = QFile::permissions(fixture.folder());
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(fixture.folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QStringList codes;
        {
            TSQLiteDatabase database(fixture.path());
            TOccupationTree tree(&database);
            codes = codesOf(tree.load());
        }
        const QStringList files = QDir(fixture.folder()).entryList(QDir::Files);
        QFile::setPermissions(fixture.folder(), permissions);
        QCOMPARE(codes, QStringList{"1"});
        QCOMPARE(files, QStringList{"fixture.db"});
    }

    // Characters that mean something in a URI stay part of the file name.
    void fileNamesWithUriCharacters_data() {
        // Each name holds a character with a meaning in an SQLite URI: a query mark, a fragment
        // mark, a percent escape, or a parameter separator. Opening must use the exact name and
        // create no other file.
        QTest::addColumn<QString>("fileName");
        QTest::newRow("question mark") << "a?mode=rw.db";
        QTest::newRow("hash") << "a#b.db";
        QTest::newRow("percent") << "100%25.db";
        QTest::newRow("spaces and ampersand") << "a b&immutable=0.db";
    }
    void fileNamesWithUriCharacters() {
        QFETCH(QString, fileName);
        const FixtureDatabase fixture(kClassificationSchema + occupationRow(1, "1"), fileName);
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        QCOMPARE(codesOf(tree.load()), QStringList{"1"});
        QCOMPARE(QDir(fixture.folder()).entryList(QDir::Files), QStringList{fileName});
    }

    // A FIFO and a directory are both refused with the same message before any read is tried, so
    // the FIFO cannot block the open.
    void pathThatIsNoRegularFileIsRefusedAtOnce() {
        const FixtureDatabase fixture;
        const QString fifo = fixture.folder() + "/KAVDB";
        // mkfifo returns 0 on success; anything else ends the slot here.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        for (const QString& path : {fifo, fixture.folder()})
            QCOMPARE(
                raisedMessage<ESQLiteException>([&] { TSQLiteDatabase database(path); }),
                QStringLiteral("Failed to open database \"%1\" : Cannot open file \"%1\". It is not a regular file.")
                    .arg(path));
    }

    // The reason the user reads under the message: the engine's result code travels with
    // the error, and a missing column is named.
    void failureReasons() {
        // The file gets 4096 'x' bytes, which SQLite cannot read as a database header.
        const FixtureDatabase notADatabase;
        QFile file(notADatabase.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        // Catches any std::exception and turns it into the user text through failureReason, the
        // same path the program uses.
        const auto reasonOf = [](const std::function<void()>& action) {
            try {
                action();
            } catch (const std::exception& error) {
                return failureReason(error);
            }
            return QStringLiteral("<nothing raised>");
        };
        // The reason begins with the plain explanation, then a blank line, then the start of the
        // technical message.
        QVERIFY(reasonOf([&] {
                    TSQLiteDatabase(notADatabase.path()).TableExists("Occupation");
                }).startsWith("The database file is damaged or is not an SQLite database.\n\nError executing SQL"));

        const FixtureDatabase locked(kClassificationSchema);
        // A second, raw connection holds an exclusive transaction, so a new TSQLiteDatabase fails
        // while preparing its first statement.
        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(locked.path().toUtf8().constData(), &writer), SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString lockedReason = reasonOf([&] { TSQLiteDatabase(locked.path()).TableExists("Occupation"); });
        // Closed before the compare, so the lock is released even when the compare fails.
        sqlite3_close(writer);
        QCOMPARE(lockedReason, "Another program holds a lock on the database. Close it and start again.\n\n"
                               "Could not prepare SQL statement");

        // The table lacks ar_title, and the reason names the missing column instead of showing the
        // raw message.
        const FixtureDatabase noTitle("create table occupation (id, code); insert into occupation values (1, '1');");
        TSQLiteDatabase database(noTitle.path());
        TOccupationTree tree(&database);
        QCOMPARE(reasonOf([&] { tree.load(); }), "A table of the database has no column \"ar_title\".");
        // Exceptions that do not come from the database also get a reason; std::bad_alloc becomes
        // the memory text.
        QCOMPARE(reasonOf([] { throw std::bad_alloc(); }), "There is not enough memory.");
    }

    void nonAsciiFileNameOpens() {
        const FixtureDatabase fixture(kClassificationSchema + occupationRow(1, "1"), "قاعدة بيانات Données.db");
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        QCOMPARE(codesOf(tree.load()), QStringList{"1"});
    }

    // Codes are ordered as text, not as numbers, so "111" comes before "2".
    void loadIsInCodeOrder() {
        const FixtureDatabase fixture(kClassificationSchema + occupationRow(1, "2") + occupationRow(2, "111") +
                                      occupationRow(3, "11") + occupationRow(4, "1"));
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        QCOMPARE(codesOf(tree.load()), (QStringList{"1", "11", "111", "2"}));
    }

    void recordsHoldEveryColumn() {
        // Extra columns, another column order and NULL texts change nothing.
        const FixtureDatabase fixture(
            "create table occupation (detailed_description, extra, fr_description, en_description, ar_description,"
            " fr_title, en_title, ar_title, code, id);"
            "insert into occupation values ('تفصيل', 'x', 'Décrit', 'Describes', 'وصف', 'Métier', 'Job', 'مهنة', '1', "
            "7);"
            "insert into occupation values (null, null, null, null, null, null, null, null, null, 8);");
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        const TOccupationList list = tree.load();
        // Both rows come back, including the one whose columns are all NULL.
        QCOMPARE(list.size(), size_t{2});
        const TOccupation& full = *list[1]; // NULL codes sort first
        QCOMPARE(full.Id(), 7);
        QCOMPARE((QStringList{full.Code(), full.ArabicTitle(), full.EnglishTitle(), full.FrenshTitle(),
                              full.ArabicDescription(), full.EnglishDescription(), full.FrenshDescription(),
                              full.DetailedDescription()}),
                 (QStringList{"1", "مهنة", "Job", "Métier", "وصف", "Describes", "Décrit", "تفصيل"}));
        const TOccupation& empty = *list[0];
        QCOMPARE(empty.Id(), 8);
        // NULL texts read as empty strings.
        QVERIFY(empty.Code().isEmpty() && empty.ArabicTitle().isEmpty() && empty.DetailedDescription().isEmpty());
    }

    // Checks that each column of an A2I row reaches its own accessor, with the id read as an
    // integer.
    void crossReferenceRecords() {
        const FixtureDatabase fixture(
            kClassificationSchema + "insert into A2I values (3, '2221', '2221014', 'Nursing professionals', 'ممرض');");
        TSQLiteDatabase database(fixture.path());
        TCrossRefController controller;
        controller.setDatabase(&database);
        const TCrossReferenceList list = controller.loadA2IData();
        QCOMPARE(list.size(), size_t{1});
        QCOMPARE(list[0]->Id(), 3);
        QCOMPARE((QStringList{list[0]->InternationalCode(), list[0]->ArabicCode(), list[0]->InternationalTitle(),
                              list[0]->ArabicTitle()}),
                 (QStringList{"2221", "2221014", "Nursing professionals", "ممرض"}));
    }

    // With no rows, the load never looks up ar_title, so the incomplete table loads without error.
    // After a row is inserted the same load raises the raw "Field not found" message.
    void emptyResultLooksUpNoColumn() {
        const FixtureDatabase fixture("create table occupation (id, code);");
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        QVERIFY(tree.load().empty());
        fixture.exec("insert into occupation values (1, 'x');");
        QCOMPARE(raisedMessage<ESQLiteException>([&] { tree.load(); }), "Field not found in dataset: ar_title");
    }

    // Ids must fit a 32-bit int. NULL shows as '', while text, fractions and values one past
    // either limit raise EConvertError. The two limits themselves pass.
    void idConversion_data() {
        QTest::addColumn<QString>("idValue");
        QTest::addColumn<QString>("message");
        QTest::newRow("NULL") << "null"
                              << "'' is not a valid integer value";
        QTest::newRow("not a number") << "'abc'"
                                      << "'abc' is not a valid integer value";
        QTest::newRow("fraction") << "1.5"
                                  << "'1.5' is not a valid integer value";
        QTest::newRow("above 32 bits") << "2147483648"
                                       << "'2147483648' is not a valid integer value";
        QTest::newRow("below 32 bits") << "-2147483649"
                                       << "'-2147483649' is not a valid integer value";
        QTest::newRow("largest") << "2147483647"
                                 << "";
        QTest::newRow("smallest") << "-2147483648"
                                  << "";
    }
    void idConversion() {
        QFETCH(QString, idValue);
        QFETCH(QString, message);
        // Dropping "integer primary key" lets the id column hold text, NULL or fractions. The
        // first row has a valid id, so only the second row is under test.
        const FixtureDatabase fixture(QString(kClassificationSchema).replace("id integer primary key", "id") +
                                      "insert into A2I values (1, 'a', 'b', 'c', 'd');"
                                      "insert into A2I values (" +
                                      idValue + ", 'a', 'b', 'c', 'd');");
        TSQLiteDatabase database(fixture.path());
        TCrossRefController controller;
        controller.setDatabase(&database);
        if (message.isEmpty()) {
            // The tested value is taken from the last row returned.
            QCOMPARE(controller.loadA2IData().back()->Id(), idValue.toInt());
            return;
        }
        // The conversion error quotes the stored value as text.
        QCOMPARE(raisedMessage<EConvertError>([&] { controller.loadA2IData(); }), message);
    }

    // The table is named A2I, so occupation is missing. Preparing the load fails with result code
    // 1, and the parts of the message are separated by carriage returns.
    void statementErrors() {
        const FixtureDatabase fixture("create table A2I (id);");
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        QCOMPARE(raisedMessage<ESQLiteException>([&] { tree.load(); }),
                 "Error executing SQL.\rError [1]: SQL logic error.\r\"" + kLoadStatement +
                     "\": no such table: occupation");
        // A failing step: abs() overflows only once a row is read.
        fixture.exec("insert into A2I values (-9223372036854775808);");
        // The statement prepares without error; the overflow comes from the step, so the message
        // starts "Could not retrieve data" instead of "Error executing SQL".
        QCOMPARE(
            raisedMessage<ESQLiteException>([&] { database.GetTable("select abs(id) from A2I"); }),
            "Could not retrieve data.\rError [1]: SQL logic error.\r\"select abs(id) from A2I\": integer overflow");
    }

    // Opening a garbage file succeeds, and the failure appears only at the first statement, with
    // result code 26. The message shows TableExists's statement with its ? placeholder unfilled.
    void fileThatIsNoDatabase() {
        const FixtureDatabase fixture;
        QFile file(fixture.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        TSQLiteDatabase database(fixture.path());
        QCOMPARE(raisedMessage<ESQLiteException>([&] { database.TableExists("Occupation"); }),
                 "Error executing SQL.\rError [26]: file is not a database.\r\"select [sql] from sqlite_master where "
                 "[type] = 'table' and lower(name) = ? \": file is not a database");
    }

    // 400 rows with 200-character texts fill the file well past 12288 bytes. Cutting it to that
    // size leaves the header readable but the content broken, which gives result code 11.
    void truncatedDatabase() {
        QString rows;
        for (int id = 1; id <= 400; ++id)
            rows += occupationRow(id, QString::number(id), QString(200, u'x'));
        const FixtureDatabase fixture(kClassificationSchema + rows);
        QFile file(fixture.path());
        QVERIFY(file.resize(3 * 4096));
        TSQLiteDatabase database(fixture.path());
        QCOMPARE(raisedMessage<ESQLiteException>([&] { database.TableExists("Occupation"); }),
                 "Error executing SQL.\rError [11]: database disk image is malformed.\r\"select [sql] from "
                 "sqlite_master where [type] = 'table' and lower(name) = ? \": database disk image is malformed");
    }

    // One connection has already loaded once and the other has run nothing yet. While the raw
    // writer holds its exclusive lock, both fail while preparing.
    void lockedByAnotherConnection() {
        const FixtureDatabase fixture(kClassificationSchema + occupationRow(1, "1"));
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        TSQLiteDatabase freshDatabase(fixture.path()); // has not read the schema yet
        TOccupationTree freshTree(&freshDatabase);
        QCOMPARE(tree.load().size(), size_t{1});

        sqlite3* writer = nullptr;
        QCOMPARE(sqlite3_open(fixture.path().toUtf8().constData(), &writer), SQLITE_OK);
        QCOMPARE(sqlite3_exec(writer, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
        const QString lockedTree = raisedMessage<ESQLiteException>([&] { tree.load(); });
        const QString lockedFresh = raisedMessage<ESQLiteException>([&] { freshTree.load(); });
        sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(writer);

        QCOMPARE(lockedTree, "Could not prepare SQL statement");
        QCOMPARE(lockedFresh, "Could not prepare SQL statement");
        // After the rollback and close, the connection that failed loads again, so a lock failure
        // leaves it usable.
        QCOMPARE(tree.load().size(), size_t{1});
    }

    void valuesReachTheEngineUnchanged() {
        // Characters outside the legacy code page, quotes and NULs are bound as they are.
        const QString title = QString::fromUtf16(u"Straße Ω 中 'x' \0 ممرض", 20);
        const FixtureDatabase fixture(kClassificationSchema);
        sqlite3* db = nullptr;
        sqlite3_open(fixture.path().toUtf8().constData(), &db);
        sqlite3_stmt* insert = nullptr;
        // The row is written through the raw SQLite API, so what is stored does not depend on
        // TSQLiteDatabase.
        sqlite3_prepare_v2(db, "insert into occupation (id, code, en_title) values (1, '1', ?)", -1, &insert, nullptr);
        const QByteArray bytes = title.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, and the explicit byte
        // count keeps the NUL.
        sqlite3_bind_text(insert, 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        QCOMPARE(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        sqlite3_close(db);

        TSQLiteDatabase database(fixture.path());
        // The title is bound as a parameter. A row is found only if the bound value equals the
        // stored text, and FieldAsString must return it unchanged.
        const auto table = database.GetTable("select en_title from occupation where en_title = ?", {title});
        QVERIFY(!table->Eof());
        QCOMPARE(table->FieldAsString(0), title);
    }

    // The tree and the controller use one TSQLiteDatabase. A second thread loads 300 occupations
    // twenty times while this thread searches twenty times, and every result must be complete.
    void twoThreadsShareTheConnection() {
        QString rows;
        for (int id = 1; id <= 300; ++id)
            rows += occupationRow(id, QString::number(id));
        const FixtureDatabase fixture(kClassificationSchema + rows +
                                      "insert into A2I values (1, '2221', '2221014', 'Nursing', 'ممرض');");
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        TCrossRefController controller;
        controller.setDatabase(&database);

        // Each vector is written by only one thread and is read only after join.
        std::vector<size_t> occupationCounts;
        std::vector<size_t> crossReferenceCounts;
        std::thread reader([&] {
            for (int i = 0; i < 20; ++i)
                occupationCounts.push_back(tree.load().size());
        });
        for (int i = 0; i < 20; ++i)
            crossReferenceCounts.push_back(controller.searchA2I("Nurs").size());
        reader.join();
        QCOMPARE(occupationCounts, std::vector<size_t>(20, 300));
        QCOMPARE(crossReferenceCounts, std::vector<size_t>(20, 1));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
