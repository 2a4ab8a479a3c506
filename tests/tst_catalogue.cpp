// The message catalogue: file decoding, line rules, the KEY=VALUE split and lookups.

#include "core/UMessage.h"
#include "core/USettings.h"
#include "core/UUtils.h"
#include "platform/UException.h"
#include "platform/UTextFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Points the global settings at a catalogue file for the length of a test.
class CatalogueFiles {
public:
    // The settings are copied before both catalogue paths are pointed into the temporary folder.
    // The destructor puts back the whole object, including a language a test sets, so each test
    // starts from the same settings.
    CatalogueFiles() {
        fSaved = settings;
        settings.setArabicResFile(fDir.filePath(QStringLiteral("arabic.txt")));
        settings.setEnglishResFile(fDir.filePath(QStringLiteral("english.txt")));
    }
    ~CatalogueFiles() { settings = fSaved; }
    // Copying is refused so that only one object puts the saved settings back when it goes out of
    // scope.
    CatalogueFiles(const CatalogueFiles&) = delete;
    CatalogueFiles& operator=(const CatalogueFiles&) = delete;

    // Writes the bytes unchanged, with no encoding, to the path the settings now hold for that
    // language. A failed QVERIFY returns from this helper only, so a failed open skips the write
    // but not the rest of the calling test.
    void write(TLanguage language, const QByteArray& bytes) const {
        QFile file(language == LangArabic ? settings.ArabicResFile() : settings.EnglishResFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    // The folder that both paths point into. It and the files written in it are removed when the
    // object is destroyed.
    QTemporaryDir fDir;
    TSettings fSaved;
};

// Puts a byte order mark before the text. The reader relies on the mark:
// utf8WithoutMarkIsReadAsLegacy shows that UTF-8 without one is decoded as the legacy code page.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Looks up each key in order, so that one comparison shows every value at once.
QStringList entries(const TSystemMessage& catalogue, const QStringList& keys) {
    QStringList values;
    for (const QString& key : keys)
        values.append(catalogue.get(key));
    return values;
}

// Arabic values and an accented Latin letter, with CR LF line ends and none after the last line.
// One catalogue checks both scripts in each encoding.
const QString kArabicCatalogue = QStringLiteral("MSG_APP_TITLE=فيلمورا\r\nORDER_CODE=الرقم الرمزي\r\nMSG_X=élan");

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    // hasList is false only for empty text, where splitString gives no list at all.
    void splitString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("key and value") << "KEY=A" << true << QStringList{"KEY", "A"};
        QTest::newRow("second separator cuts the value") << "KEY=A=B" << true << QStringList{"KEY", "A", "B"};
        QTest::newRow("two separators in a row") << "KEY==A" << true << QStringList{"KEY", "", "A"};
        QTest::newRow("leading separator") << "=A" << true << QStringList{"", "A"};
        // A trailing separator adds no empty piece, but a leading one does: "=A" gives an empty
        // first piece, "KEY=" gives only "KEY", and "=" alone gives one empty piece.
        QTest::newRow("trailing separator") << "KEY=" << true << QStringList{"KEY"};
        QTest::newRow("separator alone") << "=" << true << QStringList{""};
        QTest::newRow("no separator") << "KEY" << true << QStringList{"KEY"};
        QTest::newRow("empty text") << "" << false << QStringList{};
    }
    void splitString() {
        QFETCH(QString, text);
        QFETCH(bool, hasList);
        QFETCH(QStringList, pieces);
        // The global function is called through :: because the slot of the same name hides it
        // inside the class.
        const auto result = ::splitString(text, u'=');
        QCOMPARE(result.has_value(), hasList);
        if (result)
            QCOMPARE(*result, pieces);
    }

    void lineEnds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << "A=1\r\nB=2" << QStringList{"A=1", "B=2"};
        QTest::newRow("lone LF") << "A=1\nB=2" << QStringList{"A=1", "B=2"};
        QTest::newRow("lone CR") << "A=1\rB=2" << QStringList{"A=1", "B=2"};
        QTest::newRow("final line end adds nothing") << "A=1\r\nB=2\r\n" << QStringList{"A=1", "B=2"};
        QTest::newRow("blank line in the middle") << "A=1\n\nB=2" << QStringList{"A=1", "", "B=2"};
        // A CR after an LF starts a second line end rather than joining the first, so "\n\r"
        // leaves an empty line between the two.
        QTest::newRow("LF CR is two line ends") << "A=1\n\rB=2" << QStringList{"A=1", "", "B=2"};
        // The length of 11 keeps the NUL inside the QString. Everything after it, "C=3" here, is
        // dropped.
        QTest::newRow("NUL ends the text") << QString::fromUtf16(u"A=1\nB=2\0C=3", 11) << QStringList{"A=1", "B=2"};
        QTest::newRow("empty text") << "" << QStringList{};
    }
    void lineEnds() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(splitTextLines(text), lines);
    }

    // One load of a file of awkward lines. The expected values trace how each line is split and
    // which piece becomes the value.
    void lookupRules() {
        CatalogueFiles files;
        files.write(LangArabic, encoded(QStringLiteral("KEY=A=B\n"
                                                       "EMPTY==A\n"
                                                       "=NOKEY\n"
                                                       "MSG_APP_TITLE=first\n"
                                                       "MSG_APP_TITLE=second\n"
                                                       "SPACED = X\n"
                                                       "\n"
                                                       "ONLYKEY\n"
                                                       "BARE=\n"
                                                       "AFTER=still aligned\n"),
                                        QStringConverter::Utf8));
        TSystemMessage catalogue;
        QVERIFY(catalogue.loadResourceFiles());

        // "KEY=A=B" splits into KEY, A and B. Only the second piece is the value.
        QCOMPARE(catalogue.get("KEY"), "A");
        // "EMPTY==A" has an empty second piece, so the value is empty and A is ignored.
        QCOMPARE(catalogue.get("EMPTY"), "");
        QCOMPARE(catalogue.get(""), "NOKEY");
        // Keys match regardless of letter case, and of two lines with the same key the first wins.
        QCOMPARE(catalogue.get("msg_app_title"), "first");
        // Spaces around '=' stay part of the pieces: the key is "SPACED " and the value " X", so
        // "SPACED" finds nothing.
        QCOMPARE(catalogue.get("SPACED"), "");
        QCOMPARE(catalogue.get("SPACED "), " X");
        QCOMPARE(catalogue.get("ONLYKEY"), "");
        QCOMPARE(catalogue.get("BARE"), "");
        // The blank line and the line without '=' before it do not shift the entries, so AFTER
        // keeps its own value.
        QCOMPARE(catalogue.get("AFTER"), "still aligned");
        // An unknown key gives an empty string, not an error.
        QCOMPARE(catalogue.get("MISSING_KEY"), "");
    }

    // With nothing loaded, every lookup is empty, even on a const catalogue.
    void getBeforeLoadingFindsNothing() {
        const TSystemMessage catalogue;
        QCOMPARE(catalogue.get("MSG_APP_TITLE"), "");
    }

    // The same three entries in four encodings. Each must decode to the same values.
    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("UTF-8 with mark") << encoded(kArabicCatalogue, QStringConverter::Utf8);
        QTest::newRow("UTF-16 LE with mark") << encoded(kArabicCatalogue, QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 BE with mark") << encoded(kArabicCatalogue, QStringConverter::Utf16BE);
        // The same text in Windows-1256, without a mark: é is 0xE9, the Arabic letters their own bytes.
        QTest::newRow("legacy code page") << QByteArray("MSG_APP_TITLE=\xDD\xED\xE1\xE3\xE6\xD1\xC7\r\n"
                                                        "ORDER_CODE=\xC7\xE1\xD1\xDE\xE3 \xC7\xE1\xD1\xE3\xD2\xED\r\n"
                                                        "MSG_X=\xE9lan");
    }
    void encodings() {
        QFETCH(QByteArray, bytes);
        CatalogueFiles files;
        files.write(LangArabic, bytes);
        TSystemMessage catalogue;
        // No language is set here, so these tests rely on the restored settings choosing the
        // Arabic file.
        catalogue.loadResourceFiles();
        const QStringList keys{"MSG_APP_TITLE", "ORDER_CODE", "MSG_X"};
        QCOMPARE(entries(catalogue, keys), (QStringList{"فيلمورا", "الرقم الرمزي", "élan"}));
    }

    void utf8WithoutMarkIsReadAsLegacy() {
        CatalogueFiles files;
        files.write(LangArabic, QStringLiteral("MSG_X=élan").toUtf8());
        TSystemMessage catalogue;
        catalogue.loadResourceFiles();
        // The two UTF-8 bytes of é are two Windows-1256 characters.
        QCOMPARE(catalogue.get("MSG_X"), QStringLiteral("\u0623\u00A9lan"));
    }

    void languageChoosesTheFile() {
        CatalogueFiles files;
        files.write(LangEnglish, encoded(QStringLiteral("MSG_APP_TITLE=Velmora"), QStringConverter::Utf8));
        // The language is set after CatalogueFiles has saved the settings, so its destructor sets
        // it back.
        settings.setLanguage(LangEnglish);
        TSystemMessage catalogue;
        catalogue.loadResourceFiles(); // the Arabic file does not exist and is not opened
        QCOMPARE(catalogue.get("MSG_APP_TITLE"), "Velmora");
    }

    // A second load adds to the first: A keeps its first value, 1, while B, new in the second
    // file, gets 3.
    void loadingAppends() {
        CatalogueFiles files;
        files.write(LangArabic, encoded(QStringLiteral("A=1"), QStringConverter::Utf8));
        TSystemMessage catalogue;
        catalogue.loadResourceFiles();
        files.write(LangArabic, encoded(QStringLiteral("A=2\nB=3"), QStringConverter::Utf8));
        catalogue.loadResourceFiles();
        QCOMPARE(entries(catalogue, {"A", "B"}), (QStringList{"1", "3"}));
    }

    void missingFileRaisesAndAddsNothing() {
        CatalogueFiles files;
        // Nothing was written, so the Arabic file this language chooses does not exist.
        settings.setLanguage(LangArabic);
        TSystemMessage catalogue;
        try {
            catalogue.loadResourceFiles();
            QFAIL("a missing catalogue loaded");
        } catch (const EFOpenError& error) {
            QVERIFY2(error.Message().contains(settings.ArabicResFile()), qPrintable(error.Message()));
        }
        // The empty key still finds nothing, which shows the throw left the catalogue with no
        // entries.
        QCOMPARE(catalogue.get(""), "");
    }

    // Only a regular file of at most 16 MB is read; anything else is refused at once, a FIFO
    // without a writer included, with the reason in the message.
    void whatIsReadAsACatalogue_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty: read
        QTest::newRow("16 MB") << "at the limit"
                               << "";
        QTest::newRow("16 MB and a byte") << "over the limit"
                                          << "It is larger than 16 MB, the most that is read.";
        QTest::newRow("FIFO") << "fifo"
                              << "It is not a regular file.";
        QTest::newRow("folder") << "folder"
                                << "It is not a regular file.";
        QTest::newRow("/dev/zero") << "device"
                                   << "It is not a regular file.";
    }
    void whatIsReadAsACatalogue() {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        CatalogueFiles files;
        settings.setLanguage(LangArabic);
        const QString fileName = settings.ArabicResFile();
        // 16 * 1024 * 1024 = 16,777,216 bytes. "At the limit" pads the file to exactly this size
        // and it is read; one byte more is refused.
        constexpr qint64 kLimit = 16 * 1024 * 1024;
        if (kind == "at the limit" || kind == "over the limit") {
            files.write(LangArabic, "MSG_APP_TITLE=x\n");
            // The resize fills the file with zero bytes after the line. The entry is still read as
            // x, since a NUL ends the text.
            QVERIFY(QFile::resize(fileName, kind == "at the limit" ? kLimit : kLimit + 1));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(fileName).constData(), 0644), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(fileName));
        } else {
            // The device replaces the Arabic path outright. The expected message reads the path
            // back from the settings, so it names /dev/zero.
            settings.setArabicResFile(QStringLiteral("/dev/zero"));
        }
        TSystemMessage catalogue;
        try {
            catalogue.loadResourceFiles();
            // Getting here when a refusal is expected fails the test. When none is expected, the
            // entry must have been read.
            QVERIFY2(refusal.isEmpty(), "read");
            QCOMPARE(catalogue.get("MSG_APP_TITLE"), "x");
        } catch (const EFOpenError& error) {
            // The refusal is the fixed open-error text, with the path in quotes and the reason
            // appended.
            QCOMPARE(error.Message(),
                     QStringLiteral("Cannot open file \"%1\". %2").arg(settings.ArabicResFile(), refusal));
        }
    }

    void shippedCatalogues_data() {
        QTest::addColumn<TLanguage>("language");
        QTest::newRow("Arabic") << LangArabic;
        QTest::newRow("English") << LangEnglish;
    }
    void shippedCatalogues() {
        QFETCH(TLanguage, language);
        const TSettings saved = settings;
        // The catalogues shipped in the source tree are loaded directly, not copies of them.
        settings.setArabicResFile(VELMORA_SOURCE_DIR "/sample/lang/arabic.txt");
        settings.setEnglishResFile(VELMORA_SOURCE_DIR "/sample/lang/english.txt");
        settings.setLanguage(language);
        TSystemMessage catalogue;
        catalogue.loadResourceFiles();
        // The settings are put back right after the load, since no CatalogueFiles object restores
        // them here.
        settings = saved;
        const QStringList keys{"MSG_APP_TITLE",
                               "MSG_ARABIC_DB_MISSING",
                               "MSG_ARABIC_LOAD_TREE",
                               "MSG_SEARCH_RESULTS_CODE",
                               "MSG_SEARCH_RESULTS_AR_TITLE",
                               "MSG_SEARCH_RESULTS_EN_TITLE",
                               "MSG_SEARCH_RESULTS_FR_TITLE",
                               "MSG_SEARCH_RESULTS_EMPTY",
                               "MSG_SEARCH_RESULTS_COUNT",
                               "MSG_GRID_AR_TITLE",
                               "MSG_GRID_AR_CODE",
                               "MSG_GRID_INT_CODE",
                               "MSG_GRID_INT_TITLE",
                               "ORDER_CODE",
                               "ORDER_AR_TITLE",
                               "ORDER_EN_TITLE",
                               "ORDER_FN_TITLE",
                               "ORDER_EN_SKILL",
                               "MSG_COPY_CODE",
                               "MSG_COPY_ROW"};
        // Each key listed must have a non-empty value in both languages.
        for (const QString& key : keys)
            QVERIFY2(!catalogue.get(key).isEmpty(), qPrintable(key));
        // A data file the start-up cannot read is named, with the way to name another folder.
        for (const char* key : {"MSG_ARABIC_DB_MISSING", "MSG_STARTUP_DATA_FOLDER"}) {
            QVERIFY2(catalogue.get(key).contains("%1"), key);
            QVERIFY2(catalogue.get(key).contains("velmora --data FOLDER"), key);
        }
        // The count message has exactly one percent sign, and it belongs to %d. formatCount fills
        // only the first conversion, so a second one would be shown as text.
        QCOMPARE(catalogue.get("MSG_SEARCH_RESULTS_COUNT").count(u'%'), 1);
        QVERIFY(catalogue.get("MSG_SEARCH_RESULTS_COUNT").contains("%d"));
    }

    // formatCount fills the first integer conversion, with its flags and width, and leaves later
    // conversions and other letters as text. %% becomes one percent sign.
    void countPattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Occupations found: %d"
                               << "Occupations found: 3";
        QTest::newRow("i and u") << "%i / %u"
                                 << "3 / %u";
        QTest::newRow("width") << "[%5d]"
                               << "[    3]";
        QTest::newRow("zero padded") << "[%03d]"
                                     << "[003]";
        QTest::newRow("left aligned") << "[%-4d]"
                                      << "[3   ]";
        QTest::newRow("sign") << "%+d"
                              << "+3";
        QTest::newRow("percent sign") << "100%% sure: %d"
                                      << "100% sure: 3";
        QTest::newRow("only the first conversion") << "%d of %d"
                                                   << "3 of %d";
        // %s, %x, %n, %p and a precision are not filled. The %d after them is the first conversion
        // that can be filled, so it takes the 3.
        QTest::newRow("other conversions stay") << "%s %x %n %p %.2d %d"
                                                << "%s %x %n %p %.2d 3";
        QTest::newRow("huge width is text") << "%999999999d"
                                            << "%999999999d";
        QTest::newRow("width past int is text") << "Found: %99999999999d"
                                                << "Found: %99999999999d";
        // A width of four digits or more leaves the whole conversion as text, as 1000 does here.
        QTest::newRow("four-digit width is text") << "[%1000d]"
                                                  << "[%1000d]";
        QTest::newRow("lone percent at the end") << "found %"
                                                 << "found %";
        QTest::newRow("no conversion") << "عدد المهن"
                                       << "عدد المهن";
        QTest::newRow("Arabic around it") << "عدد المهن التي عُثر عليها: %d"
                                          << "عدد المهن التي عُثر عليها: 3";
    }
    void countPattern() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(formatCount(pattern, 3), text);
    }

    // Trim removes blanks and control characters such as tab, \x01, CR and LF from both ends. It
    // keeps inner blanks and the no-break space.
    void trim_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks and controls") << "\t \x01nurse \r\n"
                                             << "nurse";
        QTest::newRow("inner blanks stay") << "  a b  "
                                           << "a b";
        QTest::newRow("no-break space stays") << "\u00A0x\u00A0"
                                              << "\u00A0x\u00A0";
        QTest::newRow("only blanks") << " \t "
                                     << "";
    }
    void trim() {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(Trim(text), trimmed);
    }
};

// The tests run under a core application only, with no widgets.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
