// Records keep their texts as UTF-8 slices of a block that a whole result shares: every
// text comes back as stored, in any script, and changing one record's text leaves the
// records that share its block alone.

#include "classification/UCrossRefController.h"
#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "tests/support/FixtureDatabase.h"

#include <QTest>
#include <algorithm>
#include <string>

namespace {

QString quoted(const QString& text) {
    return text.isNull() ? QStringLiteral("null") : u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

class CompactTextTests : public QObject {
    Q_OBJECT

private slots:
    void occupationTextsRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Arabic") << QStringLiteral("مهندس برمجيات، يطوّر التطبيقات ويختبرها");
        QTest::newRow("French") << QStringLiteral("officier de l'armée de l'air, spécialisé à l'œuvre");
        QTest::newRow("English") << QStringLiteral("Software developer");
        QTest::newRow("mixed with a line break") << QStringLiteral("رمز ESCO: 0110.1\nمعرّف: é");
        QTest::newRow("outside the BMP") << QStringLiteral("تقني 🔧 𝔘");
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("NULL") << QString();
    }
    void occupationTextsRoundTrip() {
        QFETCH(QString, text);
        // The text in every column of the middle one of three rows, so its slices lie
        // between other rows' texts in the block.
        const QString texts = QStringList(8, quoted(text)).join(u',');
        const FixtureDatabase fixture(kClassificationSchema + occupationRow(1, "1") +
                                      QStringLiteral("insert into occupation values (2, %1);").arg(texts) +
                                      occupationRow(3, "3"));
        TSQLiteDatabase database(fixture.path());
        const TOccupationList list = TOccupationTree(&database).load();
        QCOMPARE(list.size(), size_t{3});
        const auto middle = std::find_if(list.begin(), list.end(), [](const auto& item) { return item->Id() == 2; });
        QVERIFY(middle != list.end());
        const TOccupation& occupation = **middle;
        const QString expected = text.isNull() ? QString() : text;
        for (const QString& read :
             {occupation.Code(), occupation.ArabicTitle(), occupation.EnglishTitle(), occupation.FrenshTitle(),
              occupation.ArabicDescription(), occupation.EnglishDescription(), occupation.FrenshDescription(),
              occupation.DetailedDescription()})
            QCOMPARE(read, expected);
        QCOMPARE(occupation.CodeUtf8().toString(), expected);
    }

    // A block keeps every byte as it grows: in ordinary memory, across into memory mapped
    // for it, and while that memory grows by moving its pages; and after letting go of
    // the room it had reserved.
    void blockKeepsEveryByteAsItGrows_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("a few texts") << 1000;
        QTest::newRow("ordinary memory, grown many times") << (600 << 10);
        QTest::newRow("moved into mapped memory") << (3 << 20);
        QTest::newRow("mapped memory grown") << (9 << 20) + 123;
    }
    void blockKeepsEveryByteAsItGrows() {
        QFETCH(int, size);
        const auto byteAt = [](std::size_t i) { return static_cast<char>((i * 7 + i / 4096) % 251); };
        TTextBlock block;
        std::string piece;
        for (std::size_t at = 0, length = 1; at < static_cast<std::size_t>(size); at += piece.size(), ++length) {
            piece.clear();
            for (std::size_t i = at; i < std::min(at + length % 5000, static_cast<std::size_t>(size)); ++i)
                piece.push_back(byteAt(i));
            block.append(piece.data(), piece.size());
        }
        block.fit();
        QCOMPARE(block.size(), static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < block.size(); ++i)
            if (block.data()[i] != byteAt(i))
                QFAIL(qPrintable(QStringLiteral("byte %1 differs").arg(i)));
    }

    void changingOneRecordLeavesTheOthers() {
        const FixtureDatabase fixture(
            kClassificationSchema +
            "insert into A2I values (1, '2221', '2221014', 'Nursing professionals', 'ممرض');"
            "insert into A2I values (2, '2222', '2222014', 'Midwifery professionals', 'قابلة قانونية');");
        TSQLiteDatabase database(fixture.path());
        TCrossRefController controller;
        controller.setDatabase(&database);
        TCrossReferenceList list = controller.loadA2IData();
        QCOMPARE(list.size(), size_t{2});
        list[0]->setArabicTitle(QStringLiteral("ممرضة متخصصة"));
        list[1]->setInternationalCode(QStringLiteral("2222é"));
        QCOMPARE(list[0]->ArabicTitle(), QStringLiteral("ممرضة متخصصة"));
        QCOMPARE(list[0]->InternationalTitle(), QStringLiteral("Nursing professionals"));
        QCOMPARE(list[0]->ArabicCode(), QStringLiteral("2221014"));
        QCOMPARE(list[1]->InternationalCode(), QStringLiteral("2222é"));
        QCOMPARE(list[1]->ArabicTitle(), QStringLiteral("قابلة قانونية"));
        QCOMPARE(list[1]->InternationalTitle(), QStringLiteral("Midwifery professionals"));
        list.erase(list.begin()); // the block outlives the record that went
        QCOMPARE(list[0]->ArabicCode(), QStringLiteral("2222014"));
    }
};

QTEST_GUILESS_MAIN(CompactTextTests)
#include "tst_compacttexts.moc"
