// The title coder: the refusals, the index and the ranking on a small classification.

#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "coder/UTitleFullText.h"
#include "coder/UTitleRanking.h"
#include "coder/UTitleScore.h"
#include "coder/UTitleScoreWeights.h"
#include "tests/support/FixtureDatabase.h"

#include <QTest>
#include <algorithm>
#include <thread>

namespace {

// Two cooks with the same titles (ties go by code), accountants, an insurance agent, a
// nurse and a truck driver, their unit groups, and alternative titles.
const QString kClassification = QStringLiteral(
    "insert into occupation values (1, '2221', 'اختصاصيو التمريض', 'Nursing professionals', 'Cadres infirmiers',"
    " '', '', '', '');"
    "insert into occupation values (2, '2221014', 'ممرض', 'Nurse', 'Infirmier', '', 'Cares for patients.', '', '');"
    "insert into occupation values (3, '2411', 'المحاسبون', 'Accountants', 'Comptables', '', '', '', '');"
    "insert into occupation values (4, '2411014', 'محاسب', 'Accountant', 'Comptable', '', '', '', '');"
    "insert into occupation values (5, '2411024', 'محاسب قانوني', 'Chartered accountant', 'Expert-comptable',"
    " '', '', '', '');"
    "insert into occupation values (6, '3321013', 'وكيل مبيعات التأمين', 'Insurance sales agent',"
    " 'Agent commercial en assurances', '', '', '', '');"
    "insert into occupation values (7, '5120022', 'طباخ', 'Cook', 'Cuisinier', '', '', '', '');"
    "insert into occupation values (8, '5120012', 'طباخ', 'Cook', 'Cuisinier', '', '', '', '');"
    "insert into occupation values (9, '8332012', 'سائق شاحنة', 'Truck driver', 'Conducteur de poids lourd',"
    " '', 'Drives heavy goods vehicles.', '', '');"
    "insert into occupation values (10, '9112011', 'عامل نظافة', 'Office cleaner', 'Agent d''entretien',"
    " '', 'Cleans offices for an insurance company.', '', '');"
    "create table occupation_label (code text, lang text, label text);"
    "insert into occupation_label values ('8332012', 'en', 'lorry driver');"
    "insert into occupation_label values ('8332012', 'en', 'HGV driver');"
    "insert into occupation_label values ('2221014', 'fr', 'infirmière diplômée');"
    "insert into occupation_label values ('9999999', 'en', 'belongs to no occupation');");

// The suggestion a coder of a classification of its own makes first for a title.
TCodingResult codeFirst(const QString& classification, const QString& title) {
    FixtureDatabase fixture(classification);
    TSQLiteDatabase database(fixture.path());
    TTitleCoder coder(database);
    return coder.code(title, 1);
}

// Checks that the row's code comes first for the row's title on a classification of its own.
void checkFirstCode(const QString& classification) {
    QFETCH(QString, title);
    QFETCH(QString, code);
    const TCodingResult result = codeFirst(classification, title);
    QCOMPARE(result.status, TCodingResult::TStatus::Coded);
    QCOMPARE(result.suggestions.front().code, code);
}

} // namespace

class TestTitleCoder : public QObject {
    Q_OBJECT

    FixtureDatabase fFixture{kClassificationSchema + kClassification};
    TSQLiteDatabase fDatabase{fFixture.path()};
    TTitleCoder fCoder{fDatabase};

private slots:
    void refusals_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << ""
                               << "the title is empty";
        QTest::newRow("blank") << " \u00A0 "
                               << "the title is blank";
        QTest::newRow("201 characters") << QString(201, u'a')
                                        << "the title is 201 characters long; at most 200 are taken";
        QTest::newRow("tab") << "nurse\tward"
                             << "the title holds a control character (U+0009)";
        QTest::newRow("line break") << "nurse\n"
                                    << "the title holds a control character (U+000A)";
        QTest::newRow("escape") << "nurse\u001B[0m"
                                << "the title holds a control character (U+001B)";
        QTest::newRow("200 characters") << QString(199, u'a') + u'b' << "";
        QTest::newRow("200 Arabic characters in surrogate-free text") << QString(200, QChar(0x0645)) << "";
    }
    void refusals() {
        QFETCH(QString, title);
        QFETCH(QString, reason);
        QCOMPARE(TTitleCoder::refusal(title), reason);
        const TCodingResult result = fCoder.code(title);
        QCOMPARE(result.status == TCodingResult::TStatus::Refused, !reason.isEmpty());
        QCOMPARE(result.reason, reason);
    }

    // Each suggestion is a unit group of its own, with its occupation that matched best.
    void ranking_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("codes"); // the first suggestions' occupations, in order
        QTest::newRow("plain") << "chartered accountant" << QStringList{"2411024"};
        QTest::newRow("any word order") << "accountant chartered" << QStringList{"2411024"};
        QTest::newRow("index style") << "Accountant, chartered" << QStringList{"2411024"};
        QTest::newRow("index style with a colon") << "Agent, sales: insurance" << QStringList{"3321013"};
        QTest::newRow("alternative title") << "HGV driver" << QStringList{"8332012"};
        QTest::newRow("Arabic everyday spelling") << "ســائق شَاحنه" << QStringList{"8332012"};
        QTest::newRow("Arabic article and plural") << "المحاسبون القانونيون" << QStringList{"2411024"};
        QTest::newRow("Arabic 'and' before a word") << "سكرتير ومحاسب" << QStringList{"2411014"};
        QTest::newRow("Arabic waw of the word's own, after the article") << "الوكيل" << QStringList{"3321013"};
        QTest::newRow("French without its accent") << "infirmiere diplomee" << QStringList{"2221014"};
        QTest::newRow("a word cut short") << "accoun" << QStringList{"2411014"};
        QTest::newRow("ties by code") << "cook" << QStringList{"5120012"};
        QTest::newRow("query syntax is text") << "\"nurse\"* NEAR(-" << QStringList{"2221014"};
        QTest::newRow("noise only") << "senior (full-time)" << QStringList{};
        QTest::newRow("unknown words") << "zzzqx" << QStringList{};
    }
    void ranking() {
        QFETCH(QString, title);
        QFETCH(QStringList, codes);
        const TCodingResult result = fCoder.code(title, 10);
        QCOMPARE(result.status, codes.isEmpty() ? TCodingResult::TStatus::NoSuggestion : TCodingResult::TStatus::Coded);
        QStringList got, groups;
        for (const auto& suggestion : result.suggestions) {
            got.append(suggestion.code);
            groups.append(suggestion.unitGroup);
            QVERIFY(suggestion.code.isEmpty() || suggestion.unitGroup == suggestion.code.left(4));
            QVERIFY(suggestion.score >= 0 && suggestion.score <= 100);
        }
        QCOMPARE(got.mid(0, codes.size()), codes);
        groups.removeDuplicates();
        QCOMPARE(groups.size(), got.size());
        for (size_t i = 1; i < result.suggestions.size(); ++i)
            QVERIFY(result.suggestions[i - 1].score >= result.suggestions[i].score);
    }

    // A unit group is ranked on all that speaks for it: its occupations' titles, its own
    // title and the ILO's lists, examples and titles classified in it from elsewhere, and
    // its tasks a little. An occupation is named only by its own texts.
    void unitGroupsOnAllTheirEvidence_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unitGroup"); // the first
        QTest::addColumn<QString>("code");      // its occupation, empty for none
        QTest::addColumn<QString>("label");
        // Two painters each way, but three texts of 7131 cover "painter" whole.
        QTest::newRow("more texts agreeing") << "painter"
                                             << "7131"
                                             << "7131011"
                                             << "House painter";
        QTest::newRow("the group's title alone") << "visual artists"
                                                 << "2651"
                                                 << ""
                                                 << "Visual artists";
        QTest::newRow("an example of the group") << "cab driver"
                                                 << "8322"
                                                 << ""
                                                 << "Cab driver";
        QTest::newRow("classified here from elsewhere") << "trolleybus driver"
                                                        << "8331"
                                                        << ""
                                                        << "Trolleybus driver";
        QTest::newRow("a task") << "collecting fares"
                                << "8322"
                                << ""
                                << "collecting fares and payments";
        QTest::newRow("an occupation beats its group's example") << "taxi driver"
                                                                 << "8322"
                                                                 << "8322011"
                                                                 << "Taxi driver";
    }
    void unitGroupsOnAllTheirEvidence() {
        QFETCH(QString, title);
        QFETCH(QString, unitGroup);
        QFETCH(QString, code);
        QFETCH(QString, label);
        FixtureDatabase fixture(
            kClassificationSchema + occupationRow(1, "2651", "Visual artists") +
            occupationRow(2, "2651011", "Portrait painter") + occupationRow(3, "7131", "Painters and decorators") +
            occupationRow(4, "7131011", "House painter") + occupationRow(5, "7131021", "Decorator") +
            occupationRow(6, "8322", "Car, taxi and van drivers") + occupationRow(7, "8322011", "Taxi driver") +
            occupationRow(8, "8322021", "Parking valet") + occupationRow(9, "8331", "Bus and tram drivers") +
            occupationRow(10, "8331011", "Bus driver") +
            "create table occupation_label (code text, lang text, label text, kind text);"
            "insert into occupation_label values ('7131021', 'en', 'painter and decorator', 'alternative');"
            "insert into occupation_label values ('8322', 'en', 'Cab driver', 'example');"
            "insert into occupation_label values ('8322', 'en', 'Taxi driver', 'example');"
            "insert into occupation_label values ('8331', 'en', 'Trolleybus driver', 'elsewhere');"
            "insert into occupation_label values ('8322', 'en', 'collecting fares and payments', 'task');");
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        const TCodingResult result = coder.code(title, 5);
        QCOMPARE(result.status, TCodingResult::TStatus::Coded);
        const TCodeSuggestion& first = result.suggestions.front();
        QCOMPARE(first.unitGroup, unitGroup);
        QCOMPARE(first.code, code);
        QCOMPARE(first.label, label);
        QCOMPARE(first.codeAt(TCodingLevel::UnitGroup), unitGroup);
        QCOMPARE(first.codeAt(TCodingLevel::Occupation), code.isEmpty() ? unitGroup : code);
    }

    // Everyday Arabic words for a trade find the classification's titles, which name it
    // otherwise: a taxi is a سيارة أجرة, a trailer a شاحنة, a driver a سائق.
    void everydayArabicWords_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::newRow("taxi") << "تاكسي"
                              << "8322072";
        QTest::newRow("Egyptian driver of a taxi") << "سواق تاكسي"
                                                   << "8322072";
        QTest::newRow("Egyptian driver of a trailer") << "سواق تريلا"
                                                      << "8332012";
    }
    void everydayArabicWords() {
        checkFirstCode(
            kClassificationSchema +
            "insert into occupation values (1, '8322072', 'سائق سيارة أجرة', 'Taxi driver', '', '', '', '', '');"
            "insert into occupation values (2, '8332012', 'سائق شاحنة', 'Truck driver', '', '', '', '', '');"
            "insert into occupation values (3, '8331012', 'سائق الحافلة', 'Bus driver', '', '', '', '', '');");
    }

    // The word that names an occupation weighs more than the others: the last of an English
    // title, or the last before "of", "for", a comma and the like ("director of sales" is
    // headed by "director"). Each word asked for is in two titles of as many words, and
    // heads only the one expected, which comes later in code order: a tie goes to the other.
    void theHeadWordDecides_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::newRow("named last") << "manager"
                                    << "1000002";
        QTest::newRow("named before of") << "director"
                                         << "1000004";
        QTest::newRow("named before a comma") << "engineer"
                                              << "1000006";
    }
    void theHeadWordDecides() {
        checkFirstCode(kClassificationSchema + occupationRow(1, "1000001", "Manager trainee") +
                       occupationRow(2, "1000002", "Office manager") + occupationRow(3, "1000003", "Director trainee") +
                       occupationRow(4, "1000004", "Director of sales") +
                       occupationRow(5, "1000005", "Engineer apprentice") +
                       occupationRow(6, "1000006", "Engineer, civil"));
    }

    // The labels of a column stand one after the other; after Arabic or accented letters,
    // which take more than a byte each, a label must still be read from its own start.
    void answerCarriesTheMatchingLabel_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("first alternative") << "lorry driver"
                                           << "8332012"
                                           << "lorry driver";
        QTest::newRow("second alternative") << "HGV driver"
                                            << "8332012"
                                            << "HGV driver";
        QTest::newRow("accented alternative") << "infirmiere diplomee"
                                              << "2221014"
                                              << "infirmière diplômée";
        QTest::newRow("Arabic title") << "ممرض"
                                      << "2221014"
                                      << "ممرض";
        QTest::newRow("title after Arabic") << "nurse"
                                            << "2221014"
                                            << "Nurse";
        QTest::newRow("last title") << "conducteur poids lourd"
                                    << "8332012"
                                    << "Conducteur de poids lourd";
    }

    void answerCarriesTheMatchingLabel() {
        QFETCH(QString, title);
        QFETCH(QString, code);
        QFETCH(QString, label);
        const TCodingResult result = fCoder.code(title, 1);
        QCOMPARE(result.suggestions.size(), size_t(1));
        const TCodeSuggestion& best = result.suggestions.front();
        QCOMPARE(best.code, code);
        QCOMPARE(best.unitGroup, code.left(4));
        QCOMPARE(best.label, label);
        QVERIFY2(best.score >= 90, qPrintable(QString::number(best.score)));
    }

    // A generic word that titles of many unit groups share, none of them most, needs more
    // detail and scores under 40; two groups that the title fits alike are ambiguous, the
    // two of them first. In both languages.
    void flags_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("needsDetail");
        QTest::addColumn<bool>("ambiguous");
        QTest::addColumn<QStringList>("groups"); // the first, in order
        QTest::newRow("one generic word") << "driver" << true << false << QStringList{};
        QTest::newRow("one generic word, Arabic") << "سائق" << true << false << QStringList{};
        QTest::newRow("the same word, made specific") << "bus driver" << false << false << QStringList{"8331"};
        QTest::newRow("the same word, made specific, Arabic") << "سائق حافلة" << false << false << QStringList{"8331"};
        QTest::newRow("two groups alike") << "cook" << false << true << QStringList{"3434", "5120"};
        QTest::newRow("the same, Arabic") << "طباخ" << false << true << QStringList{"3434", "5120"};
        QTest::newRow("one group's own word") << "pastry" << false << false << QStringList{"7512"};
    }
    void flags() {
        QFETCH(QString, title);
        QFETCH(bool, needsDetail);
        QFETCH(bool, ambiguous);
        QFETCH(QStringList, groups);
        // Drivers in five unit groups, each in both languages; cooks in two, alike, and a
        // pastry cook.
        const auto row = [](int id, const char* code, const char* arabic, const char* english) {
            return QStringLiteral("insert into occupation values (%1, '%2', '%3', '%4', '', '', '', '', '');")
                .arg(id)
                .arg(QLatin1String(code), QString::fromUtf8(arabic), QLatin1String(english));
        };
        FixtureDatabase fixture(kClassificationSchema + row(1, "8311011", "سائق قطار", "Train driver") +
                                row(2, "8322011", "سائق تاكسي", "Taxi driver") +
                                row(3, "8331011", "سائق حافلة", "Bus driver") +
                                row(4, "8332011", "سائق شاحنة", "Truck driver") +
                                row(5, "8341011", "سائق جرار", "Tractor driver") + row(6, "3434011", "طباخ", "Cook") +
                                row(7, "5120011", "طباخ", "Cook") + row(8, "7512011", "طباخ حلويات", "Pastry cook"));
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        const TCodingResult result = coder.code(title, 5);
        QCOMPARE(result.status, TCodingResult::TStatus::Coded);
        QCOMPARE(result.needsDetail, needsDetail);
        QCOMPARE(result.ambiguous, ambiguous);
        if (needsDetail)
            QVERIFY2(result.suggestions.front().score < 40,
                     qPrintable(QString::number(result.suggestions.front().score)));
        QStringList got;
        for (const auto& suggestion : result.suggestions)
            got.append(suggestion.unitGroup);
        QCOMPARE(got.mid(0, groups.size()), groups);
    }

    // While a title is typed, its last word stands also for the words it begins, unless a
    // space follows it; a title coded whole takes its words as they are.
    void theWordBeingTyped_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("unitGroup"); // the first
        QTest::newRow("typed, cut short") << "taxi dr" << true << "8322";
        QTest::newRow("typed, Arabic") << "سائق تا" << true << "8322";
        QTest::newRow("typed, a space after it") << "taxi dr " << true << "2211";
        QTest::newRow("whole") << "taxi dr" << false << "2211";
        QTest::newRow("typed, one letter") << "taxi d" << true << "8322";
    }
    void theWordBeingTyped() {
        QFETCH(QString, title);
        QFETCH(bool, typing);
        QFETCH(QString, unitGroup);
        FixtureDatabase fixture(
            kClassificationSchema +
            "insert into occupation values (1, '2211011', 'طبيب عام', 'General practitioner',"
            " '', '', '', '', '');"
            "insert into occupation values (2, '8322011', 'سائق تاكسي', 'Taxi driver', '', '', '',"
            " '', '');"
            "insert into occupation values (3, '9999011', 'تاجر', 'Taxidermist', '', '', '', '', '');"
            "create table occupation_label (code text, lang text, label text);"
            "insert into occupation_label values ('2211011', 'en', 'dr');");
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        const TCodingResult result = coder.code(title, 3, typing ? TTitleInput::Typing : TTitleInput::Whole);
        QCOMPARE(result.status, TCodingResult::TStatus::Coded);
        QCOMPARE(result.suggestions.front().unitGroup, unitGroup);
    }

    // The score is the chance that a group is right: more of what a careful coder looks for
    // never lowers it, and more of what makes them doubt never raises it.
    void scoreFollowsTheEvidence_data() {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<int>("direction");
        for (const char* good : {"title_coverage", "label_coverage", "label_head", "title_head", "margin"})
            QTest::newRow(good) << good << 1;
        for (const char* doubtful : {"full_groups", "near_groups", "unknown_words"})
            QTest::newRow(doubtful) << doubtful << -1;
    }
    void scoreFollowsTheEvidence() {
        QFETCH(QString, feature);
        QFETCH(int, direction);
        const auto& names = TScoreEvidence::kNames;
        const auto found = std::find(names.begin(), names.end(), feature.toStdString());
        QVERIFY(found != names.end());
        // Each value is a rising function of its feature, so the weight's sign is the direction.
        const double weight = kFittedScoreWeights[static_cast<size_t>(found - names.begin())];
        QVERIFY2(direction * weight >= 0, qPrintable(QString::number(weight)));
    }

    // A unit group matched by its own title alone names none of its occupations.
    void onlyGroupsAndSevenCharacterCodesAreAnswered() {
        QCOMPARE(fCoder.occupationCount(), 8);
        const TCodingResult result = fCoder.code(QStringLiteral("Nursing professionals"), 10);
        QVERIFY(!result.suggestions.empty());
        for (const auto& suggestion : result.suggestions) {
            QCOMPARE(suggestion.unitGroup.size(), 4);
            QVERIFY(suggestion.code.isEmpty() || suggestion.code.size() == 7);
        }
        QCOMPARE(result.suggestions.front().unitGroup, QStringLiteral("2221"));
        QCOMPARE(result.suggestions.front().code, QString());
    }

    // Built on a worker while the program's connection serves other queries; then coded
    // from another thread.
    void builtOnAWorkerBesideOtherQueries() {
        std::unique_ptr<TTitleCoder> coder;
        std::thread worker([&] { coder = std::make_unique<TTitleCoder>(fDatabase); });
        for (int i = 0; i < 20; ++i)
            QVERIFY(fDatabase.TableExists(QStringLiteral("occupation")));
        worker.join();
        QCOMPARE(coder->code(QStringLiteral("truck driver")).suggestions.front().code, QStringLiteral("8332012"));
    }

    // A copy answers as the coder it was made from, while both code on their own threads.
    void aCopyCodesBesideItsOriginal() {
        const QStringList titles{
            "chartered accountant", "HGV driver",         "ســائق شَاحنه", "infirmiere diplomee", "accoun", "cook",
            "cleans offices",       "senior (full-time)", "zzzqx"};
        std::vector<TCodingResult> expected;
        for (const QString& title : titles)
            expected.push_back(fCoder.code(title, 5));
        const std::unique_ptr<TTitleCoder> copy = fCoder.copy();
        QCOMPARE(copy->occupationCount(), fCoder.occupationCount());
        QCOMPARE(copy->labelCount(), fCoder.labelCount());
        const auto codeAll = [&](TTitleCoder& coder, std::vector<QString>& differences) {
            for (int round = 0; round < 20; ++round)
                for (qsizetype i = 0; i < titles.size(); ++i) {
                    const TCodingResult got = coder.code(titles.at(i), 5);
                    const TCodingResult& want = expected[static_cast<size_t>(i)];
                    if (got.status != want.status || got.suggestions != want.suggestions)
                        differences.push_back(titles.at(i));
                }
        };
        std::vector<QString> copyDifferences, originalDifferences;
        std::thread other([&] { codeAll(*copy, copyDifferences); });
        codeAll(fCoder, originalDifferences);
        other.join();
        QVERIFY(copyDifferences.empty());
        QVERIFY(originalDifferences.empty());
    }

    // SQLite may hand the tokenizer a copy of a row's text rather than the text bound: the
    // build stops with a message rather than guessing which column the copy is.
    void aCopiedRowTextStopsTheBuild() {
        TTitleFullText table;
        TTitleFullText::TRow row;
        row[0] = {QByteArrayLiteral("Cook"), "cook", {{4, false}}};
        try {
            table.beginRows();
            table.addRow(0, row, TTitleFullText::TBinding::Copies);
            QFAIL("the index was built from copies of the rows' texts");
        } catch (const ESQLiteException& error) {
            QVERIFY2(error.Message().startsWith(QStringLiteral("Could not build the title index: ")),
                     qPrintable(error.Message()));
        }
    }

    // The coder finds the rows a title matches from its own lists of entries and weighs
    // them by its own BM25, from its index, as a full-text table of the same terms would:
    // the same candidates with the same relevance, also when more rows match than are kept
    // (the best come late among them), when the title's words are everywhere (both must
    // match, in the same titles), when only descriptions hold it, for a word cut short, also
    // one that begins two terms of the same rows, and in Arabic. Words appear in titles,
    // alternative titles (twice in some) and descriptions, in rows of many lengths.
    void ownBm25IsTheFullTextTables_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("more rows than kept") << "kelvar";
        QTest::newRow("two words, one rare") << "kelvar worker";
        QTest::newRow("words everywhere") << "worker operator";
        QTest::newRow("words everywhere, never together") << "worker beta";
        QTest::newRow("descriptions only") << "zorbing";
        QTest::newRow("a word cut short") << "kelva";
        QTest::newRow("a word cut short, two terms in the same rows") << "kelv worker";
        QTest::newRow("Arabic") << "محاسب قانوني";
    }
    void ownBm25IsTheFullTextTables() {
        QFETCH(QString, title);
        QString sql = kClassificationSchema + "create table occupation_label (code text, lang text, label text);";
        for (int n = 0; n < 1100; ++n) {
            const QString code = QStringLiteral("9%1").arg(n, 6, 10, QChar(u'0'));
            const QString padding = QStringLiteral(" alpha").repeated(n % 13);
            sql += QStringLiteral("insert into occupation values (%1, '%2', '%3', 'Worker operator%4%5', '', '',"
                                  " 'Works%6%7.', '', '');")
                       .arg(n + 1)
                       .arg(code, n % 6 == 0 ? QStringLiteral("محاسب قانوني") : QStringLiteral("عامل"),
                            n % 3 == 0 ? QStringLiteral(" kelvar") : QString(), padding + (n % 9 == 0 ? " kelvin" : ""),
                            n % 4 == 0 ? QStringLiteral(" with kelvar zorbing") : QString(),
                            QStringLiteral(" beta").repeated(n % 17));
            if (n % 5 == 0)
                sql += QStringLiteral("insert into occupation_label values ('%1', 'en', 'kelvar kelvar assistant');")
                           .arg(code);
        }
        FixtureDatabase fixture(sql);
        TSQLiteDatabase database(fixture.path());
        const std::unique_ptr<TTitleRanking> own = TTitleRanking::build(database);
        const std::unique_ptr<TTitleRanking> table = TTitleRanking::build(database);
        table->useFullTextRelevance();
        const std::vector<TTitleFullText::TMatch> got = own->candidates(title), want = table->candidates(title);
        QVERIFY(!want.empty());
        QCOMPARE(got.size(), want.size());
        // Rows of equal relevance may come in either order, and the last kept be any of them.
        const double lowest = want.back().relevance;
        QSet<int> gotRows, wantRows;
        for (size_t i = 0; i < want.size(); ++i) {
            QVERIFY2(
                std::abs(got[i].relevance - want[i].relevance) <= 1e-9 * std::abs(want[i].relevance),
                qPrintable(QStringLiteral("%1: %2 against %3").arg(i).arg(got[i].relevance).arg(want[i].relevance)));
            if (want[i].relevance > lowest * (1 + 1e-9))
                wantRows.insert(want[i].row);
            if (got[i].relevance > lowest * (1 + 1e-9))
                gotRows.insert(got[i].row);
        }
        QCOMPARE(gotRows, wantRows);
    }

    // A description is indexed up to the end of its first sentence.
    void descriptionsAreCutAtTheirFirstSentence_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("indexed");
        const QString twoSentences = QStringLiteral("Repairs boilers%1Paints fences.");
        QTest::newRow("full stop and space") << twoSentences.arg(". ") << "boilers" << true;
        QTest::newRow("second sentence") << twoSentences.arg(". ") << "fences" << false;
        QTest::newRow("full stop and no-break space") << twoSentences.arg(".\u00A0") << "fences" << false;
        QTest::newRow("full stop inside a word") << twoSentences.arg(".x ") << "fences" << true;
        QTest::newRow("full stop before an Arabic letter") << twoSentences.arg(".\u0648") << "fences" << true;
        QTest::newRow("exclamation mark") << twoSentences.arg("! ") << "fences" << false;
        QTest::newRow("line break") << twoSentences.arg("\n") << "fences" << false;
        QTest::newRow("Arabic question mark") << QStringLiteral("يصلح الغلايات؟ يطلي الأسوار") << "الأسوار" << false;
        QTest::newRow("before an Arabic question mark")
            << QStringLiteral("يصلح الغلايات؟ يطلي الأسوار") << "الغلايات" << true;
        QTest::newRow("no stop") << QStringLiteral("Repairs boilers and paints fences") << "fences" << true;
    }
    void descriptionsAreCutAtTheirFirstSentence() {
        QFETCH(QString, description);
        QFETCH(QString, word);
        QFETCH(bool, indexed);
        FixtureDatabase fixture(
            kClassificationSchema +
            QStringLiteral("insert into occupation values (1, '7000001', '', 'Qqq', '', '', '%1', '', '');")
                .arg(description));
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        const TCodingResult result = coder.code(word);
        QCOMPARE(result.status, indexed ? TCodingResult::TStatus::Coded : TCodingResult::TStatus::NoSuggestion);
    }

    // Alternative titles reach their entry in whatever order they are read, their codes
    // and languages as written.
    void alternativeTitlesReachTheirEntry_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::newRow("first of an entry") << "bread artisan"
                                           << "1111111";
        QTest::newRow("another entry between") << "stone setter"
                                               << "2222222";
        QTest::newRow("the first entry again") << "boulanger"
                                               << "1111111";
        QTest::newRow("code with spaces") << "wall builder"
                                          << "2222222";
        QTest::newRow("language with spaces") << "dry stone waller"
                                              << "2222222";
    }
    void alternativeTitlesReachTheirEntry() {
        QFETCH(QString, title);
        QFETCH(QString, code);
        const TCodingResult result =
            codeFirst(kClassificationSchema +
                          "insert into occupation values (1, '1111111', '', 'Baker', '', '', '', '', '');"
                          "insert into occupation values (2, '2222222', '', 'Mason', '', '', '', '', '');"
                          "create table occupation_label (code text, lang text, label text);"
                          "insert into occupation_label values ('1111111', 'en', 'bread artisan');"
                          "insert into occupation_label values ('2222222', 'en', 'stone setter');"
                          "insert into occupation_label values ('1111111', 'fr', 'boulanger');"
                          "insert into occupation_label values (' 2222222 ', 'en', 'wall builder');"
                          "insert into occupation_label values ('2222222', ' en ', 'dry stone waller');"
                          "insert into occupation_label values ('3333333', 'en', 'belongs to no occupation');",
                      title);
        QCOMPARE(result.status, TCodingResult::TStatus::Coded);
        QCOMPARE(result.suggestions.front().code, code);
        QCOMPARE(result.suggestions.front().label, title);
    }

    // The words of a larger classification are found and analysed on either thread of the
    // build, a description's on whichever comes to it first, in a word table of its own: a
    // title of each word finds its own occupation. Every fifth occupation has a
    // description only. Each description names the next occupation's title word too, or
    // a word of its own when that one has no title: its label scores the same either way.
    void everyWordKeepsItsAnalysis() {
        constexpr int kOccupations = 400;
        const auto hasTitles = [](int n) { return n % 5 != 4; };
        const auto codeOf = [](int n) { return QStringLiteral("9%1").arg(n + 1, 6, 10, QChar(u'0')); };
        const auto descriptionOf = [](int n) {
            return QStringLiteral("Tends machine%1x and gauges%1y beside kelvar%2 operators").arg(n + 1).arg(n + 2);
        };
        QString sql = kClassificationSchema;
        for (int n = 0; n < kOccupations; ++n)
            sql +=
                QStringLiteral("insert into occupation values (%1, '%2', '', '%3', '', '', '%4. Oils them.', '', '');")
                    .arg(n + 1)
                    .arg(codeOf(n), hasTitles(n) ? QStringLiteral("Kelvar%1 operators").arg(n + 1) : QString(),
                         descriptionOf(n));
        FixtureDatabase fixture(sql);
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        int descriptionScore = -1;
        for (int n = 0; n < kOccupations; ++n) {
            const QString code = codeOf(n);
            const TCodingResult byDescription = coder.code(QStringLiteral("gauges%1y").arg(n + 1), 1);
            QVERIFY2(!byDescription.suggestions.empty() && byDescription.suggestions.front().code == code &&
                         byDescription.suggestions.front().label == descriptionOf(n),
                     qPrintable(code));
            if (descriptionScore < 0)
                descriptionScore = byDescription.suggestions.front().score;
            QCOMPARE(byDescription.suggestions.front().score, descriptionScore);
            if (!hasTitles(n))
                continue;
            const TCodingResult byTitle = coder.code(QStringLiteral("kelvar%1 operator").arg(n + 1), 1);
            QVERIFY2(!byTitle.suggestions.empty() && byTitle.suggestions.front().code == code &&
                         byTitle.suggestions.front().label == QStringLiteral("Kelvar%1 operators").arg(n + 1),
                     qPrintable(code));
        }
    }

    // The page builds its coder from the tree's records, which keep their texts: the index
    // keeps slices of them rather than copies. Taken in the tree's order, from two query
    // results, with spaces around a title and a description's text that is not UTF-8, it
    // answers as the coder that read the table, and its labels read as their texts trimmed,
    // after the records themselves have gone.
    void keptRecordsAnswerAsTheTable_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("title with spaces around it") << "nurse"
                                                     << "Nurse";
        QTest::newRow("title of the other result") << "truck driver"
                                                   << "Truck driver";
        QTest::newRow("alternative title") << "lorry driver"
                                           << "lorry driver";
        QTest::newRow("description with spaces before it") << "patients" << QString();
        QTest::newRow("description not UTF-8") << "boilers" << QString();
        QTest::newRow("group of the first occupation") << "nursing professionals" << QString();
        QTest::newRow("two occupations of one title, in code order") << "cook"
                                                                     << "Cook";
        QTest::newRow("Arabic title") << "سائق شاحنة"
                                      << "سائق شاحنة";
    }
    void keptRecordsAnswerAsTheTable() {
        QFETCH(QString, title);
        QFETCH(QString, label);
        FixtureDatabase fixture(
            kClassificationSchema +
            QStringLiteral(
                "insert into occupation values (1, '2221', '', 'Nursing professionals', '', '', '', '', '');"
                "insert into occupation values (2, '2221014', 'ممرض', ' Nurse  ', '', '', '  Cares for patients. "
                "Sleeps.', '', '');"
                "insert into occupation values (3, '8332', '', 'Heavy truck drivers', '', '', '', '', '');"
                "insert into occupation values (5, '5120', '', 'Cooks', '', '', '', '', '');"
                "insert into occupation values (6, '5120022', '', 'Cook', '', '', '', '', '');"
                "insert into occupation values (7, '5120012', '', 'Cook', '', '', '', '', '');"
                "insert into occupation values (4, '8332012', 'سائق شاحنة', 'Truck driver', '', '',"
                " cast(x'52657061697273206e6f6e2d5554463a20ff20626f696c6572732e' as text), '', '');"
                "create table occupation_label (code text, lang text, label text);"
                "insert into occupation_label values ('8332012', 'en', 'lorry driver');"));
        TSQLiteDatabase database(fixture.path());
        TTitleCoder read(database);
        TKeptTexts kept;
        {
            TOccupationTree tree(&database);
            for (const QString& prefix : {QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("2")})
                for (const auto& record : tree.searchByCode(prefix, 1, 1)) // descending: not the table's order
                    kept.push_back(record->Texts());
        }
        TTitleCoder shared(database, std::move(kept));
        const TCodingResult expected = read.code(title);
        QCOMPARE(expected.status, TCodingResult::TStatus::Coded);
        QCOMPARE(shared.code(title).suggestions, expected.suggestions);
        if (!label.isEmpty())
            QCOMPARE(expected.suggestions.front().label, label);
    }

    // The labels' words name their parts in 16 bits while every part's id fits: past 65,536
    // distinct words, the last occupation's title, met last, still reads as its own words.
    void wordsBeyondSixteenBits() {
        constexpr int kWords = 66000, kWordsPerDescription = 100;
        const QString consonants = QStringLiteral("bcdfghjklmnprstvz"), vowels = QStringLiteral("aeiou");
        const auto madeUpWord = [&](int n) {
            QString word(u'q');
            for (int pair = 0; pair < 3; ++pair, n /= 85)
                word += QString(consonants[n % 85 / 5]) + vowels[n % 5];
            return word;
        };
        QString sql = kClassificationSchema;
        for (int row = 0; row < kWords / kWordsPerDescription; ++row) {
            QStringList words;
            for (int i = 0; i < kWordsPerDescription; ++i)
                words.append(madeUpWord(row * kWordsPerDescription + i));
            sql += QStringLiteral("insert into occupation values (%1, '1%2', '', 'Clerk', '', '', '%3', '', '');")
                       .arg(row + 1)
                       .arg(row, 6, 10, QChar(u'0'))
                       .arg(words.join(u' '));
        }
        sql +=
            QStringLiteral("insert into occupation values (0, '9999999', '', 'Zorbiquel weaver', '', '', '', '', '');");
        FixtureDatabase fixture(sql);
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        const TCodingResult result = coder.code(QStringLiteral("zorbiquel weaver"), 1);
        QCOMPARE(result.status, TCodingResult::TStatus::Coded);
        QCOMPARE(result.suggestions.front().code, QStringLiteral("9999999"));
        QCOMPARE(result.suggestions.front().label, QStringLiteral("Zorbiquel weaver"));
        QVERIFY2(result.suggestions.front().score >= 90, qPrintable(QString::number(result.suggestions.front().score)));
    }

    // The labels' texts are kept in one growing block: a title read back from beyond its
    // first mebibyte, after the block has moved to memory of its own, is still its own.
    void labelTextsBeyondTheFirstMebibyte() {
        constexpr int kOccupations = 150;
        const QString longWord(50, u'q');
        QStringList padding;
        for (int i = 0; i < 160; ++i)
            padding.append(longWord);
        const QString description = padding.join(u' '); // about 8 KB, one sentence
        QString sql = kClassificationSchema;
        for (int n = 0; n < kOccupations; ++n)
            sql += QStringLiteral("insert into occupation values (%1, '9%2', '', 'Kelvar%1 operators', '', '', '%3', "
                                  "'', '');")
                       .arg(n + 1)
                       .arg(n + 1, 6, 10, QChar(u'0'))
                       .arg(description);
        FixtureDatabase fixture(sql);
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        for (int n = 0; n < kOccupations; ++n) {
            const TCodingResult result = coder.code(QStringLiteral("kelvar%1").arg(n + 1), 1);
            QVERIFY2(!result.suggestions.empty(), qPrintable(QString::number(n + 1)));
            QCOMPARE(result.suggestions.front().label, QStringLiteral("Kelvar%1 operators").arg(n + 1));
        }
    }

    // A classification of another shape is coded with what it has, and the coder says what
    // it left out: an alternative titles' table that lacks a column or cannot be read (its
    // module is missing), a classification without occupations. A title that matches only a
    // group above the unit groups suggests nothing.
    void classificationShapes_data() {
        QTest::addColumn<QString>("sql"); // after the schema
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code"); // the best suggestion; empty for none
        QTest::addColumn<QStringList>("warnings");
        const QString cook = occupationRow(1, "5120012", "Cook") + occupationRow(2, "7", "Craft workers");
        // The table of alternative titles with these columns, and a row of these values.
        const auto labels = [](const char* columns, const char* values) {
            return QStringLiteral("create table occupation_label (%1); insert into occupation_label values (%2);")
                .arg(columns, values);
        };
        const QString unused = QStringLiteral(": its alternative titles are not used");
        QTest::newRow("alternative titles used")
            << cook + labels("code, lang, label", "'5120012', 'en', 'chef'") << "chef"
            << "5120012" << QStringList{};
        QTest::newRow("labels without code")
            << cook + labels("lang, label", "'en', 'chef'") << "cook"
            << "5120012" << QStringList{"the table occupation_label has no column code" + unused};
        QTest::newRow("labels without lang")
            << cook + labels("code, label", "'5120012', 'chef'") << "cook"
            << "5120012" << QStringList{"the table occupation_label has no column lang" + unused};
        QTest::newRow("labels without label")
            << cook + labels("code, lang, text", "'5120012', 'en', 'chef'") << "cook"
            << "5120012" << QStringList{"the table occupation_label has no column label" + unused};
        QTest::newRow("labels unreadable")
            << cook + "pragma writable_schema = on;"
                      "insert into sqlite_master values ('table', 'occupation_label', 'occupation_label', 0,"
                      " 'create virtual table occupation_label using missing_module(code, lang, label)');"
            << "cook"
            << "5120012" << QStringList{"the table occupation_label cannot be read" + unused};
        QTest::newRow("empty occupation table")
            << QString() << "cook" << QString() << QStringList{"the occupation table is empty: no title can be coded"};
        QTest::newRow("groups only") << occupationRow(1, "7", "Craft workers") << "craft" << QString()
                                     << QStringList{"the occupation table holds no occupation (no code of seven "
                                                    "characters): no title can be coded"};
        QTest::newRow("a title matching only a major group") << cook << "7" << QString() << QStringList{};
    }
    void classificationShapes() {
        QFETCH(QString, sql);
        QFETCH(QString, title);
        QFETCH(QString, code);
        QFETCH(QStringList, warnings);
        FixtureDatabase fixture(kClassificationSchema + sql);
        TSQLiteDatabase database(fixture.path());
        TTitleCoder coder(database);
        QCOMPARE(coder.warnings(), warnings);
        const TCodingResult result = coder.code(title);
        QCOMPARE(result.status, code.isEmpty() ? TCodingResult::TStatus::NoSuggestion : TCodingResult::TStatus::Coded);
        QCOMPARE(result.suggestions.empty() ? QString() : result.suggestions.front().code, code);
    }

    void databaseWithoutAlternativeTitles() {
        FixtureDatabase bare(kClassificationSchema + occupationRow(1, "2221014", "Nurse"));
        TSQLiteDatabase database(bare.path());
        TTitleCoder coder(database);
        QCOMPARE(coder.code(QStringLiteral("nurses")).suggestions.front().code, QStringLiteral("2221014"));
    }
};

QTEST_GUILESS_MAIN(TestTitleCoder)
#include "tst_titlecoder.moc"
