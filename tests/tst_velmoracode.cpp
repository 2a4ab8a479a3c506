// velmora-code as a user runs it: its output, its inputs and its exit statuses.

#include "coder/tasks/UCodingMemory.h"
#include "tests/support/FixtureDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Classification rows added to kClassificationSchema for the shared fixture. It holds the unit
// group 2411 with two occupations under it, and a cook and a truck driver whose unit groups 5120
// and 8332 have no rows of their own. The expected rows give unit_group as a code's first four
// digits, for example 2411024 → 2411. The one alternative label holds a comma and double quotes,
// so csvOutputIsExact can check that the field is quoted and its quotes are doubled.
const QString kClassification = QStringLiteral(
    "insert into occupation values (1, '2411', 'المحاسبون', 'Accountants', 'Comptables', '', '', '', '');"
    "insert into occupation values (2, '2411014', 'محاسب', 'Accountant', 'Comptable', '', '', '', '');"
    "insert into occupation values (3, '2411024', 'محاسب قانوني', 'Chartered accountant', 'Expert-comptable',"
    " '', '', '', '');"
    "insert into occupation values (4, '5120012', 'طباخ', 'Cook', 'Cuisinier', '', '', '', '');"
    "insert into occupation values (5, '8332012', 'سائق شاحنة', 'Truck driver', 'Conducteur de poids lourd',"
    " '', '', '', '');"
    "create table occupation_label (code text, lang text, label text);"
    "insert into occupation_label values ('8332012', 'en', 'lorry driver, \"heavy\" goods');");

// What one run of the program left behind: its exit status and the bytes of its standard output
// and standard error.
struct TRun {
    // Stays -1 when the process did not exit normally, for example when a signal killed it. That
    // way a crash never compares equal to a real status.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Where a run's standard output goes.
enum class TOutput {
    Pipe,       // a pipe the test reads
    DevFull,    // /dev/full: every write fails, "no space left on device"
    Closed,     // no standard output at all
    ReaderGone, // a pipe whose reader has closed it, with SIGPIPE ignored (as services run)
    SizeLimit,  // a file that may grow to only kSizeLimit bytes: a disk filling in mid-run
};
// The limit in bytes, used as both the soft and the hard RLIMIT_FSIZE. It is small enough that 100
// coded rows overrun it partway through.
constexpr rlim_t kSizeLimit = 1000;

// One occupation, a major group above no unit group, and alternative titles in a table
// of its own that lacks a column, or that cannot be read (its module is missing).
const QString kCook =
    QStringLiteral("insert into occupation values (1, '5120012', 'طباخ', 'Cook', 'Cuisinier', '', '', '', '');");
// Its code has a single digit. failureSurfaces codes the title "7" against it and expects a row
// with no suggestion.
const QString kGroupSeven =
    QStringLiteral("insert into occupation values (2, '7', 'مهنة 7', 'Craft workers 7', 'Métiers 7', '', '', '', '');");
// Without a lang column the labels cannot be told apart by language, and the program is expected
// to warn and go on.
const QString kLabelsWithoutLang = QStringLiteral("create table occupation_label (code text, label text);"
                                                  "insert into occupation_label values ('5120012', 'chef de partie');");
// writable_schema lets a row go straight into sqlite_master. The table is declared there with a
// module that does not exist, and no table is ever created, so SQLite has a schema entry it cannot
// open.
const QString kUnreadableLabels =
    QStringLiteral("pragma writable_schema = on;"
                   "insert into sqlite_master values ('table', 'occupation_label', 'occupation_label', 0,"
                   " 'create virtual table occupation_label using missing_module(code, lang, label)');");

// The output with each row's score written as '#' when it is 0 to 100: the scores are
// the ranking's to fit; the rest of the output is exact. The score is the column the
// header names "score" or "velmora_score". With keepZero a score of 0 (a remembered code
// the coder did not suggest) stays as it is.
QByteArray maskScores(const QByteArray& csv, bool keepZero = false) {
    // masked collects the result. field gathers the current field's raw bytes, quotes included.
    QByteArray masked, field;
    // scoreColumn stays -1 until a header field is named score or velmora_score. If no header
    // names it, nothing is masked.
    qsizetype column = 0, scoreColumn = -1;
    bool quoted = false, header = true;
    // Runs at each unquoted comma or line feed and once at the end. It finishes the field gathered
    // so far.
    const auto endField = [&] {
        // Header names are matched byte for byte, and a carriage return stays inside the last
        // field of a line. The score column is therefore found only when it is not the last
        // column.
        if (header && (field == "score" || field == "velmora_score"))
            scoreColumn = column;
        bool number = false;
        const int value = field.toInt(&number);
        // Empty scores stay empty, as on a row without a suggestion. With keepZero, "0" stays as
        // it is.
        if (!header && column == scoreColumn && !field.isEmpty() && !(keepZero && field == "0"))
            masked += number && value >= 0 && value <= 100 ? QByteArray("#") : "!" + field;
        else
            masked += field;
        field.clear();
    };
    for (const char c : csv) {
        // A doubled quote "" toggles twice and leaves the state as it was. Quotes are kept in the
        // field, so quoted output compares exactly.
        if (c == '"')
            quoted = !quoted;
        // A comma or line feed inside quotes belongs to the field, as the line break in
        // "Truck\ndriver" does.
        if (!quoted && (c == ',' || c == '\n')) {
            endField();
            masked += c;
            // The column count restarts at each line feed, so scoreColumn indexes the same field
            // on every row.
            column = c == ',' ? column + 1 : 0;
            // Only the first line is the header. Once a line feed has been passed, header stays
            // false.
            header = header && c != '\n';
            continue;
        }
        field += c;
    }
    // When the output ends in a line feed this field is empty and adds nothing. A run cut off by
    // the size limit may end inside a score, and that part is masked too.
    endField(); // output cut off inside a field
    return masked;
}

// People's decisions as (title, code), one TCodingMemory::record each.
using TDecisions = QList<std::pair<QString, QString>>;

// A memory database at path holding decisions, closed when written.
void writeMemory(const QString& path, const TDecisions& decisions) {
    // Each pair is recorded in order, and a repeated pair is recorded again. memoryComesFirst
    // reads two such records as "decided before (2)".
    const auto memory = TCodingMemory::open(path, false);
    for (const auto& [title, code] : decisions)
        memory->record(title, code);
}

// qFatal ends the whole test program rather than one test. It is used where a missing file means
// the setup itself went wrong.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// Makes a file at a path, as a test case needs it.
using TMakeFile = std::function<void(const QString& path)>;

} // namespace

// Lets QTest data columns carry TOutput values and file makers, so the data functions can add them
// and QFETCH can read them.
Q_DECLARE_METATYPE(TOutput)
Q_DECLARE_METATYPE(TMakeFile)

class TestVelmoraCode : public QObject {
    Q_OBJECT

    FixtureDatabase fFixture{kClassificationSchema + kClassification};

    // Starts the program with the arguments, feeds it input, waits for it to end and collects what
    // it wrote. output chooses where its standard output goes, using child-process modifiers that
    // run after the fork and before exec.
    TRun run(const QStringList& arguments, const QByteArray& input = {}, TOutput output = TOutput::Pipe) {
        QProcess process;
        // Used only for SizeLimit, and it lives in the fixture's folder. Each such run replaces
        // the file.
        const QString outputFile = fFixture.folder() + QStringLiteral("/output.csv");
        // -1 marks that no pipe was made. The close after start tests for it.
        int pipeEnds[2] = {-1, -1};
        switch (output) {
        case TOutput::Pipe: break;
        case TOutput::DevFull: process.setStandardOutputFile(QStringLiteral("/dev/full")); break;
        // The program starts with file descriptor 1 closed, so its first write to standard output
        // fails.
        case TOutput::Closed: process.setChildProcessModifier([] { ::close(STDOUT_FILENO); }); break;
        case TOutput::ReaderGone:
            // The read end is closed at once in the parent, before the fork, so no process ever
            // holds it. Every write to the pipe then fails with EPIPE.
            if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
                qFatal("no pipe");
            ::close(pipeEnds[0]);
            // dup2 gives standard output a copy of the write end without FD_CLOEXEC. The original
            // descriptor, which has the flag, closes at exec.
            process.setChildProcessModifier([writeEnd = pipeEnds[1]] {
                // With SIGPIPE ignored, a write to the pipe fails instead of killing the program.
                // The "reader gone" case expects status 0 and silence.
                std::signal(SIGPIPE, SIG_IGN);
                ::dup2(writeEnd, STDOUT_FILENO);
            });
            break;
        case TOutput::SizeLimit:
            process.setStandardOutputFile(outputFile);
            // The limit is set in the child only, so the test's own files are not bound by it.
            process.setChildProcessModifier([] {
                std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails rather than ending the program
                // Soft and hard limits are equal, so the program cannot raise its own soft limit
                // past 1000 bytes.
                const rlimit limit{kSizeLimit, kSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
            break;
        }
        // The program's path comes from the VELMORA_CODE_PROGRAM macro.
        process.start(QStringLiteral(VELMORA_CODE_PROGRAM), arguments);
        // The parent's copy of the write end can only be closed after start, because the child
        // inherits it at fork. Once it is closed, only the child holds the pipe.
        if (pipeEnds[1] >= 0)
            ::close(pipeEnds[1]);
        // The input is buffered by QProcess and sent while waitForFinished runs. Closing the write
        // channel gives the program its end of input, and empty input means immediate end of
        // input.
        process.write(input);
        process.closeWriteChannel();
        // A run that hangs stops the whole test program after 60 seconds instead of blocking it.
        if (!process.waitForFinished(60000))
            qFatal("velmora-code did not finish");
        // A crashed or killed run is reported as -1 so that it never matches an expected status.
        TRun result{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                    process.readAllStandardOutput(), process.readAllStandardError()};
        // With SizeLimit, standard output went to the file and the channel holds nothing, so the
        // file's bytes take its place.
        if (output == TOutput::SizeLimit) {
            QFile written(outputFile);
            if (!written.open(QIODevice::ReadOnly))
                qFatal("no output file");
            result.out = written.readAll();
        }
        return result;
    }

    // Writes content to name in the fixture's folder, replacing any earlier file of that name, and
    // returns the full path. A short write ends the test program.
    QString writeInput(const QString& name, const QByteArray& content) {
        const QString path = fFixture.folder() + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Ranks, an empty row for a title without suggestion and for a refused one, fields
    // quoted as RFC 4180 has them, CRLF line ends.
    void csvOutputIsExact() {
        const TRun result = run({"--database", fFixture.path(), "--top", "2"},
                                "Accountant, chartered\nthe senior\n\nlorry driver\r\nسائق شاحنه\n");
        QCOMPARE(result.exitCode, 4);
        QCOMPARE(maskScores(result.out),
                 QByteArray("line,input,rank,code,unit_group,score,label,flag\r\n"
                            "1,\"Accountant, chartered\",1,2411024,2411,#,Chartered accountant,\r\n"
                            "2,the senior,,,,,,\r\n"
                            "3,,,,,,,\r\n"
                            "4,lorry driver,1,8332012,8332,#,\"lorry driver, \"\"heavy\"\" goods\",\r\n"
                            "5,سائق شاحنه,1,8332012,8332,#,سائق شاحنة,\r\n"));
        // "the senior" gets an empty row but is not counted as refused: only a line that cannot be
        // coded at all is refused.
        QCOMPARE(result.err, QByteArray("velmora-code: (standard input):3: the title is empty\n"
                                        "velmora-code: lines refused: 1 of 5\n"));
    }

    // Each row gives the same title in a different encoding: UTF-8 with a byte-order mark, UTF-16
    // little-endian and UTF-16 big-endian.
    void inputEncodings_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + QString("محاسب\n").toUtf8();
        // UTF-16 little-endian written by hand: the mark, then each QChar's low byte before its
        // high byte, so a line feed becomes 0A 00. Every character here is in the Basic
        // Multilingual Plane, so one QChar is one code unit.
        QByteArray le("\xFF\xFE");
        for (const QChar c : QStringLiteral("محاسب\r\n"))
            le += QByteArray(1, static_cast<char>(c.unicode() & 0xFF)) +
                  QByteArray(1, static_cast<char>(c.unicode() >> 8));
        QTest::newRow("UTF-16 little-endian") << le;
        // The same in big-endian order, high byte first, with no line end at all. This checks that
        // the last line is read without one.
        QByteArray be("\xFE\xFF");
        for (const QChar c : QStringLiteral("محاسب"))
            be += QByteArray(1, static_cast<char>(c.unicode() >> 8)) +
                  QByteArray(1, static_cast<char>(c.unicode() & 0xFF));
        QTest::newRow("UTF-16 big-endian, no final line end") << be;
    }
    void inputEncodings() {
        QFETCH(QByteArray, input);
        // The input is a file named as an operand rather than standard input, so the encoding is
        // found from the file's own bytes.
        const TRun result = run({"--database", fFixture.path(), "--top", "1", writeInput("titles.txt", input)});
        QCOMPARE(result.exitCode, 0);
        // The title comes back as plain UTF-8, with no byte-order mark and no CR. That is the
        // evidence it was decoded rather than copied.
        QVERIFY2(maskScores(result.out).endsWith(QString("1,محاسب,1,2411014,2411,#,محاسب,\r\n").toUtf8()), result.out);
    }

    // A field with a quoted line break is one title, its words coded as if on one line; the
    // line is the data row.
    void csvInputWithQuotedLineBreaks() {
        // Row 7's title and note each hold a quoted line break, and row 8's note holds a quoted
        // comma. Row 9 has only its id, so it has no title field.
        const QString input = writeInput("titles.csv", "id,title,note\r\n"
                                                       "7,\"Truck\ndriver\",\"two\nlines\"\r\n"
                                                       "8,cook,\"a, b\"\r\n"
                                                       "9\r\n");
        // --column selects the title by header name. The other columns do not appear in this
        // output.
        const TRun result = run({"--database", fFixture.path(), "--top", "1", "--column", "title", input});
        // Only row 9 is refused, for its missing field, and that gives status 4.
        QCOMPARE(result.exitCode, 4);
        QCOMPARE(maskScores(result.out), QByteArray("line,input,rank,code,unit_group,score,label,flag\r\n"
                                                    "1,\"Truck\ndriver\",1,8332012,8332,#,Truck driver,\r\n"
                                                    "2,cook,1,5120012,5120,#,Cook,\r\n"
                                                    "3,,,,,,,\r\n"));
        QVERIFY2(result.err.contains(":3: the row has no field for column \"title\""), result.err);
    }

    // Bad lines are reported with their numbers, the run goes on to the end, and the count
    // of lines refused comes last.
    void badLinesInTheMiddle() {
        // Five lines: a good title, one over 200 characters, one with the control character
        // U+0001, one with bytes that are not UTF-8, and the good title again.
        QByteArray input = "cook\n";
        input += QByteArray(201, 'x') + "\n";
        input += "nurse\x01ward\n";
        input += "bad \xFF\xFE utf-8\n";
        input += "cook\n";
        // Named UTF-8: a line that is not is refused rather than read in the legacy code page.
        const TRun result = run({"--database", fFixture.path(), "--top", "1", "--encoding", "utf-8"}, input);
        QCOMPARE(result.exitCode, 4);
        const QList<QByteArray> rows = result.out.split('\n');
        // split on '\n' yields the header, five rows and the empty text after the final line feed.
        QCOMPARE(rows.size(), 7); // the header, five rows, the empty text after the last line end
        QVERIFY(rows.at(1).startsWith("1,cook,1,5120012"));
        // The over-long title's row ends in six empty fields, so nothing was suggested for it
        // although its message says 200 characters are taken.
        QVERIFY(rows.at(2).endsWith(",,,,,,\r"));
        QVERIFY(rows.at(5).startsWith("5,cook,1,5120012"));
        QCOMPARE(result.err, QByteArray("velmora-code: (standard input):2: the title is 201 characters long; at most "
                                        "200 are taken\n"
                                        "velmora-code: (standard input):3: the title holds a control character "
                                        "(U+0001)\n"
                                        "velmora-code: (standard input):4: the line is not valid UTF-8 or UTF-16 "
                                        "text\n"
                                        "velmora-code: lines refused: 3 of 5\n"));
    }

    // The statuses the program keeps: 0 completed, 1 a database or input that cannot be read, 2 a
    // command line it refuses, with 3 and 4 seen elsewhere for output failures and refused lines.
    void exitStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // part of standard error
        const QString db = QStringLiteral("@db");
        // "-" names standard input as the operand. The test feeds it "cook\n".
        QTest::newRow("completed") << QStringList{"--database", db, "-"} << 0 << "";
        QTest::newRow("missing database") << QStringList{"--database", "@dir/none.db"} << 1 << "@dir/none.db";
        QTest::newRow("not a classification")
            << QStringList{"--database", "@dir/empty.db"} << 1 << "@dir/empty.db: not a classification database";
        QTest::newRow("not a database") << QStringList{"--database", "@dir/text.txt"} << 1 << "@dir/text.txt";
        QTest::newRow("missing input") << QStringList{"--database", db, "@dir/none.txt"} << 1 << "@dir/none.txt";
        // --version names the data of a database it can read; one it cannot read is an error.
        QTest::newRow("version, missing database") << QStringList{"--version", "--database", "@dir/none.db"} << 1
                                                   << "@dir/none.db: cannot read the database: Failed to open database";
        QTest::newRow("version, not a database") << QStringList{"--version", "--database", "@dir/text.txt"} << 1
                                                 << "@dir/text.txt: cannot read the database";
        QTest::newRow("missing CSV column") << QStringList{"--database", db, "--column", "job", "@dir/text.txt"} << 1
                                            << "@dir/text.txt, line 1: the header has no column \"job\"";
        // No --database at all is a command-line error (2), not a database error (1).
        QTest::newRow("no database option") << QStringList{"-"} << 2 << "missing --database FILE";
        QTest::newRow("unknown option") << QStringList{"--database", db, "--fast"} << 2
                                        << "unrecognized option '--fast'";
        QTest::newRow("top out of range")
            << QStringList{"--database", db, "--top", "0"} << 2 << "invalid number of suggestions '0'";
        QTest::newRow("top without number")
            << QStringList{"--database", db, "--top"} << 2 << "option '--top' requires an argument";
        QTest::newRow("two inputs") << QStringList{"--database", db, "a", "b"} << 2 << "extra operand 'b'";
        QTest::newRow("unknown level") << QStringList{"--database", db, "--level", "major-group"} << 2
                                       << "invalid level 'major-group'";
        QTest::newRow("level without value")
            << QStringList{"--database", db, "--level"} << 2 << "option '--level' requires an argument";
        QTest::newRow("memory without file")
            << QStringList{"--database", db, "--memory"} << 2 << "option '--memory' requires an argument";
        // The output path equals the database path after replacement, so writing it would
        // overwrite the data being read.
        QTest::newRow("output over the database") << QStringList{"--database", db, "--output", db} << 2
                                                  << "the output would replace '@db', which the run reads";
        QTest::newRow("review without a CSV column")
            << QStringList{"--database", db, "--review-below", "80"} << 2 << "--review-below marks a row of a CSV file";
        QTest::newRow("an encoding unknown")
            << QStringList{"--database", db, "-e", "latin-9"} << 2 << "invalid encoding 'latin-9'";
        QTest::newRow("jobs out of range")
            << QStringList{"--database", db, "--jobs", "0"} << 2 << "invalid number of jobs '0' (1 to 64)";
        QTest::newRow("memory named empty")
            << QStringList{"--database", db, "--memory="} << 2 << "the memory's file name is empty";
    }
    void exitStatus() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // An SQLite file holding only an unrelated table, which is not a classification database.
        FixtureDatabase empty(QStringLiteral("create table other (a text);"), QStringLiteral("empty.db"));
        writeInput("text.txt", "title\nnot a database\n");
        // The copy gives "@dir/empty.db" a real file. On later rows it fails and the first copy
        // stays, since QFile::copy does not overwrite.
        QFile::copy(empty.path(), fFixture.folder() + QStringLiteral("/empty.db"));
        // @db is replaced before @dir in arguments, and @dir before @db in the message. Neither
        // name contains the other, so the order does not change the result.
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("@db"), fFixture.path()).replace(QStringLiteral("@dir"), fFixture.folder());
        message.replace(QStringLiteral("@dir"), fFixture.folder()).replace(QStringLiteral("@db"), fFixture.path());
        // Every row gets "cook\n" on standard input, whether it reads it or not.
        const TRun result = run(arguments, "cook\n");
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message.toUtf8()), result.err);
        // Standard error is empty exactly when the run completed, so a successful run prints no
        // warning here.
        QCOMPARE(result.err.isEmpty(), exitCode == 0);
        // A command-line error (status 2) also points the user to --help.
        if (exitCode == 2)
            QVERIFY(result.err.contains("Try 'velmora-code --help'"));
        // A failed run must not have coded the title, so "cook" must be absent from standard
        // output.
        if (exitCode != 0)
            QVERIFY(!result.out.contains("cook"));
    }

    // Each way the output, the database or a title can fail the run: its status, its
    // messages and, where it matters, the exact output. "@cook", "@labels", "@unreadable"
    // and "@empty" stand for the databases above, "@dir" for the folder of a text file; a
    // run whose output was lost says so, once, and ends.
    void failureSurfaces_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<TOutput>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QByteArray>("written"); // standard output, or the limited file
        // The expected header in title-per-line mode, CRLF-terminated like every row.
        const QByteArray header = "line,input,rank,code,unit_group,score,label,flag\r\n";
        const QByteArray cook = header + "1,cook,1,5120012,5120,#,Cook,\r\n";
        const QStringList coding{"--database", "@cook", "--top", "1"};
        QByteArray manyCooks, manyRows = header;
        // 100 rows of about 30 bytes each come to roughly 3000 bytes, well past kSizeLimit, so the
        // limit is hit in mid-run and not on the first write.
        for (int line = 1; line <= 100; ++line) {
            manyCooks += "cook\n";
            manyRows += QByteArray::number(line) + ",cook,1,5120012,5120,#,Cook,\r\n";
        }
        // The one message a lost output gives, with the system's description of the error after
        // the colon.
        const auto cannotWrite = [](const char* cause) {
            return QByteArray("velmora-code: cannot write the output: ") + cause + '\n';
        };
        QTest::newRow("output to /dev/full") << coding << QByteArray("cook\n") << TOutput::DevFull << 3
                                             << cannotWrite("No space left on device") << QByteArray();
        // Even --help must report a failed write and exit with 3, rather than end with 0 as it
        // does when it can write.
        QTest::newRow("help to /dev/full") << QStringList{"--help"} << QByteArray() << TOutput::DevFull << 3
                                           << cannotWrite("No space left on device") << QByteArray();
        // A closed descriptor fails with EBADF, which the system describes as "Bad file
        // descriptor".
        QTest::newRow("standard output closed") << coding << QByteArray("cook\n") << TOutput::Closed << 3
                                                << cannotWrite("Bad file descriptor") << QByteArray();
        // As `| head -1` leaves it: the run ends quietly, having nothing more to do.
        QTest::newRow("reader gone") << coding << manyCooks << TOutput::ReaderGone << 0 << QByteArray() << QByteArray();
        // written is the whole output the run would have given. failureSurfaces checks that the
        // limited file is its first kSizeLimit bytes.
        QTest::newRow("file size limit reached mid-run")
            << coding << manyCooks << TOutput::SizeLimit << 3 << cannotWrite("File too large") << manyRows;
        QTest::newRow("alternative titles without a language")
            << QStringList{"--database", "@labels", "--top", "1"} << QByteArray("cook\n") << TOutput::Pipe << 0
            << QByteArray("velmora-code: warning: the table occupation_label has no column lang: its alternative "
                          "titles are not used\n")
            << cook;
        QTest::newRow("alternative titles unreadable")
            << QStringList{"--database", "@unreadable", "--top", "1"} << QByteArray("cook\n") << TOutput::Pipe << 0
            << QByteArray("velmora-code: warning: the table occupation_label cannot be read: its alternative titles "
                          "are not used\n")
            << cook;
        QTest::newRow("empty occupation table")
            << QStringList{"--database", "@empty"} << QByteArray("cook\n") << TOutput::Pipe << 0
            << QByteArray("velmora-code: warning: the occupation table is empty: no title can be coded\n")
            << header + "1,cook,,,,,,\r\n";
        // The database "file" is the text file. Its SQLite error spans several lines, and each is
        // expected to carry its own text as shown.
        QTest::newRow("database error, a line each part")
            << QStringList{"--database", "@dir/text.txt"} << QByteArray("cook\n") << TOutput::Pipe << 1
            << QByteArray("velmora-code: @dir/text.txt: cannot read the database: Error executing SQL.\n"
                          "Error [26]: file is not a database.\n"
                          "\"select [sql] from sqlite_master where [type] = 'table' and lower(name) = ? \": file is "
                          "not a database\n")
            << QByteArray();
        QTest::newRow("a title matching only a major group")
            << coding << QByteArray("7\n") << TOutput::Pipe << 0 << QByteArray() << header + "1,7,,,,,,\r\n";
        // What the titles reader makes of awkward input, as the command line reports it.
        const QStringList csv = coding + QStringList{"--column", "title"};
        const auto stdinSays = [](const char* message) {
            return QByteArray("velmora-code: (standard input)") + message + '\n';
        };
        QTest::newRow("CSV: a quote left open") << csv << QByteArray("id,title\n1,\"cook\n2,cook\n") << TOutput::Pipe
                                                << 1 << stdinSays(", line 2: a quoted field is not closed")
                                                << QByteArray(); // nothing before the input is known to be readable
        QTest::newRow("CSV: text after a closing quote")
            << csv << QByteArray("id,title\n1,\"cook\"x\n2,cook\n") << TOutput::Pipe << 1
            << stdinSays(", line 2: the quotes of a field are not balanced")
            << QByteArray(); // nothing before the input is known to be readable
        QTest::newRow("CSV: a column named twice")
            << csv << QByteArray("title,title\ncook,cook\n") << TOutput::Pipe << 1
            << stdinSays(", line 1: the header names the column \"title\" twice")
            << QByteArray(); // nothing before the input is known to be readable
        // The title's tab and trailing space are kept in the input column, which is quoted, while
        // the coding still finds the cook.
        QTest::newRow("CSV: blanks kept in the output, folded for coding")
            << csv << QByteArray("id,title\n1,\tcook \n") << TOutput::Pipe << 0 << QByteArray()
            << header + "1,\"\tcook \",1,5120012,5120,#,Cook,\r\n";
        QTest::newRow("UTF-16 without a byte-order mark")
            << coding << QByteArray("c\0o\0o\0k\0\n\0", 10) << TOutput::Pipe << 1
            << stdinSays(": the file looks like UTF-16 text without a byte-order mark; save it as UTF-8")
            << QByteArray(); // nothing before the input is known to be readable
        QTest::newRow("UTF-32 with a byte-order mark")
            << coding << QByteArray("\xFF\xFE\0\0c\0\0\0\n\0\0\0", 12) << TOutput::Pipe << 1
            << stdinSays(": the file is UTF-32 text; save it as UTF-8")
            << QByteArray(); // nothing before the input is known to be readable
        // A lone CR ends a line just as a line feed does, so two rows are coded.
        QTest::newRow("lone CR line ends") << coding << QByteArray("cook\rcook\r") << TOutput::Pipe << 0 << QByteArray()
                                           << cook + "2,cook,1,5120012,5120,#,Cook,\r\n";
        QTest::newRow("a character cut off at the end")
            << coding << QByteArray("cook\n\xD9") << TOutput::Pipe << 4
            << stdinSays(":2: the input ends in the middle of a character") + "velmora-code: lines refused: 1 of 2\n"
            << cook + "2,\xEF\xBF\xBD,,,,,,\r\n";
        QTest::newRow("NUL in a title")
            << coding << QByteArray("cook\0chef\ncook\n", 15) << TOutput::Pipe << 4
            << QByteArray("velmora-code: (standard input):1: the title holds a control character (U+0000)\n"
                          "velmora-code: lines refused: 1 of 2\n")
            << header + "1,cook\xEF\xBF\xBD"
                        "chef,,,,,,\r\n2,cook,1,5120012,5120,#,Cook,\r\n";
    }
    // Builds four databases for every row, replaces the @-names in the arguments with their paths,
    // runs the program, then checks the status, standard error and what was written.
    void failureSurfaces() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(TOutput, output);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, written);
        // The cook with the one-digit group code beside it, for the ordinary coding rows.
        const FixtureDatabase cook(kClassificationSchema + kCook + kGroupSeven);
        const FixtureDatabase labels(kClassificationSchema + kCook + kLabelsWithoutLang);
        const FixtureDatabase unreadable(kClassificationSchema + kCook + kUnreadableLabels);
        const FixtureDatabase empty(kClassificationSchema);
        writeInput("text.txt", "title\nnot a database\n");
        // Replacement is by substring, and "@dir" comes last so that it only touches what is left
        // after the database names.
        const std::pair<QString, QString> databases[] = {{"@cook", cook.path()},
                                                         {"@labels", labels.path()},
                                                         {"@unreadable", unreadable.path()},
                                                         {"@empty", empty.path()},
                                                         {"@dir", fFixture.folder()}};
        for (QString& argument : arguments)
            for (const auto& [name, path] : databases)
                argument.replace(name, path);
        // Only the database error names a path, so only @dir needs replacing in the expected
        // error.
        error.replace("@dir", fFixture.folder().toUtf8());

        const TRun result = run(arguments, input, output);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.err, error);
        if (output == TOutput::SizeLimit) {
            // Guards the check that follows: were the full output within the limit, matching the
            // file would not prove the limit was hit.
            QVERIFY(written.size() > qsizetype(kSizeLimit));
            // The file holds exactly kSizeLimit bytes: the program wrote up to the limit, and the
            // write past it failed.
            QCOMPARE(result.out.size(), qsizetype(kSizeLimit));
            // The partial file is masked and must begin the expected output, so everything written
            // before the failure was correct.
            QVERIFY2(written.startsWith(maskScores(result.out)), result.out);
        } else if (output == TOutput::Pipe) {
            QCOMPARE(maskScores(result.out), written);
        }
    }

    // The code column at each level: the occupation named in the unit group, or the unit
    // group itself; a group matched only by its own title names no occupation.
    void levelChoosesTheCode_data() {
        QTest::addColumn<QStringList>("level");
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("unitGroup");
        QTest::newRow("occupation by default")
            << QStringList{} << QByteArray("taxi driver") << QByteArray("8322011") << QByteArray("8322");
        // The long form of the level option, with its value as a separate argument.
        QTest::newRow("occupation") << QStringList{"--level", "occupation"} << QByteArray("taxi driver")
                                    << QByteArray("8322011") << QByteArray("8322");
        // The level given after '=' in a single argument.
        QTest::newRow("unit group") << QStringList{"--level=unit-group"} << QByteArray("taxi driver")
                                    << QByteArray("8322") << QByteArray("8322");
        QTest::newRow("unit group, short option")
            << QStringList{"-l", "unit-group"} << QByteArray("taxi driver") << QByteArray("8322") << QByteArray("8322");
        // "plumbers" has no occupation code of its own, so the unit group 7126 fills the code
        // column even at occupation level.
        QTest::newRow("no occupation named, at occupation level")
            << QStringList{"--level", "occupation"} << QByteArray("plumbers") << QByteArray("7126")
            << QByteArray("7126");
    }
    void levelChoosesTheCode() {
        QFETCH(QStringList, level);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, unitGroup);
        // A fixture of its own, built from kUncertainTitles with occupationRows.
        const FixtureDatabase uncertain(kClassificationSchema + occupationRows(1, kUncertainTitles));
        const TRun result = run(QStringList{"--database", uncertain.path(), "--top", "1"} + level, title + '\n');
        QCOMPARE(result.exitCode, 0);
        // The second line, the first data row, is split on commas. This works because none of
        // these fields contains a comma.
        const QList<QByteArray> row = maskScores(result.out).split('\n').at(1).split(',');
        // Only the first six columns are compared, so the label and the flag are left to other
        // tests.
        QCOMPARE(row.mid(0, 6), (QList<QByteArray>{"1", title, "1", code, unitGroup, "#"}));
    }

    // The flags of a title on each of its rows, in the same English words for any title.
    void flagsOnEveryRow_data() {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<int>("rows");
        // With --top 3, "driver" fills all three rows and each carries the same flag.
        QTest::newRow("vague: four unit groups alike") << QByteArray("driver") << QByteArray("needs more detail") << 3;
        QTest::newRow("ambiguous: two identical titles") << QByteArray("chauffeur") << QByteArray("ambiguous") << 2;
        QTest::newRow("clear") << QByteArray("plumbers") << QByteArray() << 1;
        // A title with no suggestion still gets its one row, with an empty flag.
        QTest::newRow("no suggestion") << QByteArray("zzzz") << QByteArray() << 1;
    }
    void flagsOnEveryRow() {
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, flag);
        QFETCH(int, rows);
        const FixtureDatabase uncertain(kClassificationSchema + occupationRows(1, kUncertainTitles));
        const TRun result = run({"--database", uncertain.path(), "--top", "3"}, title + '\n');
        QCOMPARE(result.exitCode, 0);
        QList<QByteArray> lines = result.out.split('\n');
        // The header line ends in CR because the output is split on line feeds only.
        QCOMPARE(lines.takeFirst(), "line,input,rank,code,unit_group,score,label,flag\r");
        QCOMPARE(lines.takeLast(), QByteArray()); // after the last line end
        QCOMPARE(lines.size(), rows);
        for (const QByteArray& line : lines)
            QVERIFY2(line.startsWith("1," + title + ',') && line.endsWith(',' + flag + '\r'), line);
    }

    // The decide-reuse loop: the codes people decided for a title come first, the most
    // decided first, labelled with their count, the same from the memory's database and from
    // its CSV export; a title decided two ways is flagged on every row, and a code the
    // classification no longer has is never written. A remembered code keeps the coder's
    // score for its unit group, wherever the coder ranked it, and has 0 where the coder did
    // not suggest it. The memory is only read.
    void memoryComesFirst_data() {
        QTest::addColumn<TDecisions>("decisions");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("rows"); // after the header, the scores masked but 0
        // Two records that differ only in case are counted together: the expected row says
        // "decided before (2)" under the title "accountant".
        const TDecisions chartered{{"Accountant", "2411024"}, {"accountant", "2411024"}};
        // A third record sends the same title to another code, so the title has been decided two
        // ways.
        const TDecisions twoWays = chartered + TDecisions{{"accountant", "5120012"}};
        const QByteArray differently = "1,accountant,1,2411024,2411,#,decided before (2),decided differently\r\n"
                                       "1,accountant,2,5120012,5120,0,decided before (1),decided differently\r\n";
        QTest::newRow("decided twice: before the coder's own occupation")
            << chartered << QStringList{} << QByteArray("accountant\n")
            << QByteArray("1,accountant,1,2411024,2411,#,decided before (2),\r\n");
        QTest::newRow("decided two ways") << twoWays << QStringList{} << QByteArray("accountant\n") << differently;
        QTest::newRow("decided two ways, one row asked for")
            << twoWays << QStringList{"--top", "1"} << QByteArray("accountant\n")
            << differently.first(differently.indexOf('\n') + 1);
        QTest::newRow("at unit-group level")
            << chartered << QStringList{"--level", "unit-group"} << QByteArray("accountant\n")
            << QByteArray("1,accountant,1,2411,2411,#,decided before (2),\r\n");
        // The coder finds nothing for "zzzz", so the remembered code is the only row and keeps its
        // score of 0.
        QTest::newRow("a title the coder finds nothing for")
            << TDecisions{{"zzzz", "5120012"}} << QStringList{} << QByteArray("zzzz\n")
            << QByteArray("1,zzzz,1,5120012,5120,0,decided before (1),\r\n");
        QTest::newRow("the coder's second unit group, one row asked for")
            << TDecisions{{"cook accountant", "2411024"}} << QStringList{"--top", "1"}
            << QByteArray("cook accountant\n")
            << QByteArray("1,cook accountant,1,2411024,2411,#,decided before (1),\r\n");
        // Both records name a code absent from the classification. The coder's own suggestion is
        // written, with its label instead of "decided before".
        QTest::newRow("a code the classification no longer has")
            << TDecisions{{"accountant", "9999012"}, {"accountant", "9999012"}} << QStringList{}
            << QByteArray("accountant\n") << QByteArray("1,accountant,1,2411014,2411,#,Accountant,\r\n");
    }
    void memoryComesFirst() {
        QFETCH(TDecisions, decisions);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, rows);
        // A folder for each row, so each row's memory database and CSV export start empty.
        const QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("memory.sqlite"));
        const QString csv = folder.filePath(QStringLiteral("memory.csv"));
        // The memory database gets the decisions, then its CSV export is written. The loop below
        // runs the program once against each file.
        writeMemory(database, decisions);
        TCodingMemory::open(database, true)->exportCsv(csv);
        // The folder's files and the database's bytes before any run, to show afterwards that the
        // runs changed neither.
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        const QByteArray bytes = fileBytes(database);
        for (const QString& memory : {database, csv}) {
            const TRun result = run(QStringList{"--database", fFixture.path(), "--memory", memory} + options, input);
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(result.err, QByteArray());
            // keepZero keeps the 0 a remembered code gets when the coder did not suggest it, so
            // that 0 is checked exactly.
            QCOMPARE(maskScores(result.out, true), "line,input,rank,code,unit_group,score,label,flag\r\n" + rows);
        }
        QCOMPARE(fileBytes(database), bytes);
        // No file was added to the folder while the memory was being read.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), files);
    }

    // A memory that cannot be read is named on standard error, once, and the titles are
    // coded without it: the same rows and exit status as without a memory.
    void unreadableMemory_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TMakeFile>("make");
        // Returns a maker that writes bytes to the path. A failed QVERIFY inside it only returns
        // from the lambda.
        const auto withBytes = [](const QByteArray& bytes) {
            return TMakeFile([bytes](const QString& path) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
            });
        };
        // The maker does nothing, so the named file does not exist.
        QTest::newRow("missing") << "memory.sqlite" << TMakeFile([](const QString&) {});
        QTest::newRow("not a database") << "memory.sqlite" << withBytes("cook,5120012\n");
        // The fixture's classification database: an SQLite file without the memory's tables.
        QTest::newRow("a database but not a memory") << "memory.sqlite" << withBytes(fileBytes(fFixture.path()));
        QTest::newRow("damaged: its pages after the first lost")
            << "memory.sqlite" << TMakeFile([](const QString& path) {
                   writeMemory(path, {{"cook", "5120012"}});
                   // Truncating to 1024 bytes keeps the database's first page and loses the rest
                   // of the written memory.
                   QVERIFY(QFile::resize(path, 1024));
               });
        QTest::newRow("a CSV without its columns") << "memory.csv" << withBytes("title,code\r\ncook,5120012\r\n");
        QTest::newRow("a folder") << "memory" << TMakeFile([](const QString& path) { QVERIFY(QDir().mkdir(path)); });
    }
    void unreadableMemory() {
        QFETCH(QString, name);
        QFETCH(TMakeFile, make);
        const QTemporaryDir folder;
        const QString path = folder.filePath(name);
        make(path);
        // A QVERIFY inside make returns only from make, so its failure is checked here before
        // running the program.
        if (QTest::currentTestFailed())
            return;
        // Two titles, so a warning repeated per title would show up as a second line.
        const TRun result = run({"--database", fFixture.path(), "--top", "1", "--memory", path}, "cook\ncook\n");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(maskScores(result.out), QByteArray("line,input,rank,code,unit_group,score,label,flag\r\n"
                                                    "1,cook,1,5120012,5120,#,Cook,\r\n"
                                                    "2,cook,1,5120012,5120,#,Cook,\r\n"));
        // The warning starts with the program's prefix, names the path, ends with the fixed
        // sentence and is the only line on standard error.
        QVERIFY2(result.err.startsWith("velmora-code: warning: ") && result.err.contains(path.toUtf8()) &&
                     result.err.endsWith("; the titles are coded without the memory\n") && result.err.count('\n') == 1,
                 result.err);
    }

    // A CSV file as people have it, coded for a spreadsheet: its rows whole, Velmora's columns
    // after; and a line of titles as a pipeline has it. "@" in the output stands for
    // Velmora's header columns.
    void keptColumns_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("error");
        // Velmora's columns for a cook, each with its leading comma, since they follow the row's
        // own fields. The unit group's titles are empty because the classification has no 5120
        // row.
        const QByteArray cook = ",5120012,5120,,,Cook,طباخ,#,Cook,,5120012,coder\r\n";
        const QByteArray arabicCook = ",5120012,5120,,,Cook,طباخ,#,طباخ,,5120012,coder\r\n"; // its Arabic title matched
        const QByteArray accountant =
            ",2411014,2411,Accountants,المحاسبون,Accountant,محاسب,#,Accountant,,2411014,coder\r\n";
        // Eleven empty fields: no code, no score, no label, no coder code and no decider for a
        // refused row.
        const QByteArray none = ",,,,,,,,,,,\r\n";
        // The existing comment gives what these bytes are. The title is expected to come back as
        // UTF-8.
        const QByteArray cookIn1256 = "\xD8\xC8\xC7\xCE"; // طباخ in the Arabic Windows code page
        const QStringList byTitle{"--column", "title"};
        // The column is found whatever its case, "TITLE" against "Title", and the header is
        // written back as the input had it.
        QTest::newRow("the column named in other letters")
            << QStringList{"-c", "TITLE"} << QByteArray("id,Title,region\r\n1,cook,north\r\n2,accountant,south\r\n")
            << 0 << "id,Title,region,@\r\n1,cook,north" + cook + "2,accountant,south" + accountant << QByteArray();
        // A column given by number counts from 1, so "2" is the title column.
        QTest::newRow("the column by its number") << QStringList{"-c", "2"} << QByteArray("id,title\n1,cook\n") << 0
                                                  << "id,title,@\r\n1,cook" + cook << QByteArray();
        // The semicolons are detected from the header line. The output is comma-separated, and its
        // note field "a;b" is written quoted.
        QTest::newRow("semicolons found in the header") << byTitle << QByteArray("id;title;note\n1;cook;\"a;b\"\n") << 0
                                                        << "id,title,note,@\r\n1,cook,\"a;b\"" + cook << QByteArray();
        QTest::newRow("tabs found in the header") << byTitle << QByteArray("id\ttitle\n1\taccountant\n") << 0
                                                  << "id,title,@\r\n1,accountant" + accountant << QByteArray();
        // With the separator named, "a,b" is a single field. In the comma-separated output it must
        // be quoted.
        QTest::newRow("a separator named")
            << QStringList{"-c", "title", "--delimiter", "semicolon"} << QByteArray("a,b;title\nx,y;cook\n") << 0
            << "\"a,b\",title,@\r\n\"x,y\",cook" + cook << QByteArray();
        // No encoding is named: the Windows-1256 bytes are found and decoded, and the title is
        // matched by its Arabic form.
        QTest::newRow("Windows-1256 found") << byTitle << "id,title\n1," + cookIn1256 + "\n"
                                            << 0 << "id,title,@\r\n1,طباخ" + arabicCook << QByteArray();
        QTest::newRow("Windows-1256 named")
            << QStringList{"-c", "title", "-e", "windows-1256"} << "id,title\n1," + cookIn1256 + "\n"
            << 0 << "id,title,@\r\n1,طباخ" + arabicCook << QByteArray();
        // UTF-8 is named, so each of the four bytes becomes its own U+FFFD. The row is refused and
        // the next row is still coded.
        QTest::newRow("UTF-8 named: a Windows-1256 row refused")
            << QStringList{"-c", "title", "--encoding", "UTF-8"} << "id,title\n1," + cookIn1256 + "\n2,cook\n"
            << 4 << "id,title,@\r\n1,\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" + none + "2,cook" + cook
            << QByteArray("velmora-code: (standard input):1: the line is not valid UTF-8 or UTF-16 text\n"
                          "velmora-code: lines refused: 1 of 2\n");
        // UTF-16 little-endian written by hand, as in inputEncodings_data, here with CRLF line
        // ends.
        QByteArray utf16("\xFF\xFE");
        for (const QChar c : QStringLiteral("id,title\r\n1,طباخ\r\n"))
            utf16 += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
        QTest::newRow("UTF-16 with a mark")
            << byTitle << utf16 << 0 << "id,title,@\r\n1,طباخ" + arabicCook << QByteArray();
        QTest::newRow("a line break inside a title")
            << byTitle << QByteArray("id,title\n1,\"Truck\r\ndriver\"\n") << 0
            << QByteArray("id,title,@\r\n1,\"Truck\r\ndriver\",8332012,8332,,,Truck driver,سائق شاحنة,#,Truck driver,,"
                          "8332012,coder\r\n")
            << QByteArray();
        // --review-below 0 adds a velmora_review column. The cook's row is left unmarked, and the
        // zzzz row, which has no suggestion, is marked "review".
        QTest::newRow("rows to review marked")
            << QStringList{"-c", "title", "--review-below", "0"} << QByteArray("id,title\n1,cook\n2,zzzz\n") << 0
            << "id,title,@,velmora_review\r\n1,cook" + cook.chopped(2) + ",\r\n2,zzzz,,,,,,,,,,,,review\r\n"
            << QByteArray();
        // The input already carries Velmora's columns. They are not kept as row fields: row 1,
        // decided by a person, keeps its code 2411014, while row 2, by the coder, is coded afresh.
        QTest::newRow("a coded file coded again: the coder's rows afresh, a person's kept")
            << byTitle
            << QByteArray("id,velmora_code,title,velmora_score,velmora_coder_code,velmora_decided_by,velmora_flag\n"
                          "1,2411014,cook,,5120012,person,\n2,9999999,cook,50,5120012,coder,ambiguous\n")
            << 0
            << "id,title,@\r\n1,cook,2411014,2411,Accountants,المحاسبون,Accountant,محاسب,,,,5120012,person\r\n2,cook" +
                   cook
            << QByteArray();
        // The two fields past the header's are placed after Velmora's columns, and one warning
        // counts the rows that had them.
        QTest::newRow("a row wider than the header")
            << byTitle << QByteArray("id,title\n1,cook,extra,more\n2,cook\n") << 0
            << "id,title,@\r\n1,cook" + cook.chopped(2) + ",extra,more\r\n2,cook" + cook
            << QByteArray("velmora-code: warning: (standard input): rows with more fields than the header: 1 (the "
                          "first at line 1); their fields past the header's follow Velmora's columns\n");
        // Even with no rows, the header is written, so the output still has its columns.
        QTest::newRow("a header and no rows")
            << byTitle << QByteArray("id,title\r\n") << 0 << QByteArray("id,title,@\r\n")
            << QByteArray("velmora-code: warning: (standard input): the file has a "
                          "header and no rows\n");
        QTest::newRow("no header written") << QStringList{"-c", "title", "--no-header"}
                                           << QByteArray("id,title\n1,cook\n") << 0 << "1,cook" + cook << QByteArray();
        // --bom puts the UTF-8 byte-order mark EF BB BF before the header.
        QTest::newRow("a byte-order mark on standard output")
            << QStringList{"-c", "title", "--bom"} << QByteArray("id,title\n1,cook\n") << 0
            << "\xEF\xBB\xBFid,title,@\r\n1,cook" + cook << QByteArray();
        // At unit-group level the code and the title columns both carry the unit group 2411 and
        // its titles.
        QTest::newRow("at unit-group level")
            << QStringList{"-c", "title", "-l", "unit-group"} << QByteArray("id,title\n1,accountant\n") << 0
            << QByteArray("id,title,@\r\n1,accountant,2411,2411,Accountants,المحاسبون,Accountants,"
                          "المحاسبون,#,Accountant,,2411,coder\r\n")
            << QByteArray();
        // A replacement character typed in the input is accepted and coded, unlike one produced
        // from undecodable bytes, whose line is refused.
        QTest::newRow("a replacement character is text: coded")
            << QStringList{"-n", "1"} << QByteArray("cook \xEF\xBF\xBD\n") << 0
            << QByteArray("line,input,rank,code,unit_group,score,label,flag\r\n1,cook \xEF\xBF\xBD,1,5120012,5120,#,"
                          "Cook,\r\n")
            << QByteArray();
        QTest::newRow("a replacement character in a CSV title")
            << byTitle << QByteArray("id,title\n1,\xEF\xBF\xBD cook\n") << 0
            << "id,title,@\r\n1,\xEF\xBF\xBD cook" + cook << QByteArray();
    }
    // Runs each CSV case against the shared fixture and compares standard error, then the status,
    // then the masked output.
    void keptColumns() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, error);
        const QStringList velmora{"velmora_code",
                                  "velmora_unit_group",
                                  "velmora_unit_group_title_en",
                                  "velmora_unit_group_title_ar",
                                  "velmora_title_en",
                                  "velmora_title_ar",
                                  "velmora_score",
                                  "velmora_label",
                                  "velmora_flag",
                                  "velmora_coder_code",
                                  "velmora_decided_by"};
        // Every "@" in the expected output becomes Velmora's header columns joined by commas. No
        // expected output contains an "@" of its own.
        output.replace("@", velmora.join(u',').toUtf8());
        const TRun result = run(QStringList{"--database", fFixture.path()} + options, input);
        QCOMPARE(result.err, error);
        QCOMPARE(result.exitCode, exitCode);
        // Without a header line, the scores are found under the one it would have had.
        const QByteArray header = "id,title," + velmora.join(u',').toUtf8() + "\r\n";
        const bool headless = options.contains(QStringLiteral("--no-header"));
        // Without a header, maskScores would find no score column, so the header is added before
        // masking and cut off again with mid.
        QCOMPARE(maskScores(headless ? header + result.out : result.out).mid(headless ? header.size() : 0), output);
    }

    // --output: the file takes its name only once the run has completed, with a byte-order
    // mark; a run that fails leaves the file as it was and nothing beside it.
    void outputFile_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<TOutput>("output");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("error");   // part of standard error
        QTest::addColumn<QByteArray>("written"); // the file afterwards, "old" when left as it was
        // 200 coded rows, so the output passes kSizeLimit and the failing row 201 comes late in
        // the input.
        QByteArray manyCooks = "id,title\n";
        for (int row = 1; row <= 200; ++row)
            manyCooks += QByteArray::number(row) + ",cook\n";
        const QStringList csv{"-c", "title"};
        QTest::newRow("completed") << QStringList{"-n", "1"} << QByteArray("cook\n") << TOutput::Pipe << 0
                                   << QByteArray()
                                   << QByteArray("\xEF\xBB\xBFline,input,rank,code,unit_group,score,label,flag\r\n"
                                                 "1,cook,1,5120012,5120,#,Cook,\r\n");
        // Row 201's open quote fails the run only after 200 good rows have been coded. The file
        // must still hold "old".
        QTest::newRow("a quote left open halfway")
            << csv << manyCooks + "201,\"cook\n202,cook\n"
            << TOutput::Pipe << 1 << QByteArray("a quoted field is not closed") << QByteArray("old");
        // The size limit binds every file the program writes, the output being made included, so
        // its write fails in mid-run.
        QTest::newRow("a full disk") << csv << manyCooks << TOutput::SizeLimit << 3 << QByteArray("File too large")
                                     << QByteArray("old");
        QTest::newRow("a column the header lacks")
            << QStringList{"-c", "job"} << manyCooks << TOutput::Pipe << 1
            << QByteArray("the header has no column \"job\"") << QByteArray("old");
    }
    void outputFile() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(TOutput, output);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, written);
        // A folder of its own, so the file list checked at the end holds nothing but this run's
        // files.
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("coded.csv"));
        // A pre-existing coded.csv holding "old", so that a failed run can be seen to leave it
        // untouched.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        const TRun result = run(QStringList{"--database", fFixture.path(), "--output", path} + options, input, output);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(error), result.err);
        QCOMPARE(result.out, QByteArray()); // nothing on standard output
        // "old" has no header, so maskScores leaves it as it is and it compares with the "old"
        // rows directly.
        QCOMPARE(maskScores(fileBytes(path)), written);
        // Hidden files are listed too, so a temporary file left beside the output would fail the
        // check.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"coded.csv"});
    }

    // An output that cannot be made is said before anything is read or written.
    void outputThatCannotBeMade() {
        const QTemporaryDir folder;
        // The folder "none" does not exist, so the output cannot be created.
        const QString path = folder.filePath(QStringLiteral("none/coded.csv"));
        const TRun result = run({"--database", fFixture.path(), "--output", path}, "cook\n");
        QCOMPARE(result.exitCode, 3);
        QVERIFY2(result.err.startsWith("velmora-code: " + path.toUtf8() + ": cannot write: "), result.err);
        // The program must not have made the missing folder in trying to write.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("none"))));
    }

    // What is not a file of titles is refused at once with its name and status 1, and a
    // huge line costs a bounded read: "@dir" stands for a folder of the test's own.
    void inputKinds_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("standardInput"); // a file for standard input, or none
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QByteArray>("lastRow"); // the end of the output
        const QStringList coding{"-n", "1"};
        // A folder as the input operand.
        QTest::newRow("a folder") << coding + QStringList{"@dir"} << QString() << 1
                                  << QByteArray("velmora-code: @dir: it is a folder, not a file or a pipe\n")
                                  << QByteArray();
        // /dev/zero is a character device and would never end, so it is refused before any of it
        // is read.
        QTest::newRow("a device named") << coding + QStringList{"/dev/zero"} << QString() << 1
                                        << QByteArray("velmora-code: /dev/zero: it is a device, not a file or a pipe\n")
                                        << QByteArray();
        QTest::newRow("a device on standard input")
            << coding << QStringLiteral("/dev/zero") << 1
            << QByteArray("velmora-code: (standard input): it is a device, not a file or a pipe\n") << QByteArray();
        // A named pipe is accepted: the writer thread in inputKinds sends one title through it.
        QTest::newRow("a FIFO with a writer") << coding + QStringList{"@dir/fifo"} << QString() << 0 << QByteArray()
                                              << QByteArray("1,cook,1,5120012,5120,#,Cook,\r\n");
        QTest::newRow("a 100 MB line of titles")
            << coding + QStringList{"@dir/huge.txt"} << QString() << 4
            << QByteArray("velmora-code: @dir/huge.txt:2: the line is longer than 65536 bytes\n"
                          "velmora-code: lines refused: 1 of 3\n")
            << QByteArray("3,cook,1,5120012,5120,#,Cook,\r\n");
        // In CSV mode "title" is the header and the huge line is the first record. A record over
        // 1048576 bytes ends the whole run with status 1.
        QTest::newRow("a 100 MB CSV record")
            << coding + QStringList{"-c", "title", "@dir/huge.txt"} << QString() << 1
            << QByteArray("velmora-code: @dir/huge.txt, line 2: the record is longer than 1048576 bytes\n")
            << QByteArray();
    }
    void inputKinds() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, standardInput);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, lastRow);
        const QTemporaryDir folder;
        const QString fifo = folder.filePath(QStringLiteral("fifo"));
        // The FIFO is made for every row. Only a row that names it opens it.
        QVERIFY(::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
        if (arguments.contains(QStringLiteral("@dir/huge.txt"))) {
            QFile huge(folder.filePath(QStringLiteral("huge.txt")));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // 1 << 20 is 1048576 bytes. Written 100 times, it makes one line of 104857600 bytes
            // between "title" and "cook".
            const QByteArray block(1 << 20, 'x');
            QVERIFY(huge.write("title\n") == 6);
            for (int megabyte = 0; megabyte < 100; ++megabyte)
                QVERIFY(huge.write(block) == block.size());
            QVERIFY(huge.write("\ncook\n") == 6);
        }
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("@dir"), folder.path());
        error.replace("@dir", folder.path().toUtf8());
        // The FIFO's writer: blocks until the program opens it.
        std::thread writer;
        // Opening a FIFO for writing blocks until a reader opens it, so the thread is started
        // before the program and joined after it ends.
        if (arguments.contains(fifo))
            writer = std::thread([&fifo] {
                QFile end(fifo);
                if (end.open(QIODevice::WriteOnly))
                    end.write("cook\n");
            });
        QProcess process;
        if (!standardInput.isEmpty())
            process.setStandardInputFile(standardInput);
        process.start(QStringLiteral(VELMORA_CODE_PROGRAM), QStringList{"--database", fFixture.path()} + arguments);
        // Two minutes allow for the program's bounded read through 100 MiB.
        const bool finished = process.waitForFinished(120000);
        // The thread is joined before any QVERIFY can return, since a std::thread destroyed while
        // still joinable would end the program.
        if (writer.joinable())
            writer.join();
        QVERIFY(finished);
        QCOMPARE(process.readAllStandardError(), error);
        QCOMPARE(process.exitCode(), exitCode);
        const QByteArray out = maskScores(process.readAllStandardOutput());
        // On a mismatch only the last 200 bytes are shown, since the huge-line output would be too
        // long to print.
        QVERIFY2(lastRow.isEmpty() ? out.isEmpty() : out.endsWith(lastRow), out.right(200));
    }

    // On a terminal, standard error shows the rows and the rate, written over on one line and
    // cleared at the end; anywhere else (every other test) it holds only the messages.
    void progressOnATerminal() {
        int terminal = -1, side = -1;
        // terminal is the master side, which the test reads, and side is the slave, which the
        // program gets as standard error. Only standard error is a terminal; standard output stays
        // a pipe.
        QVERIFY(::openpty(&terminal, &side, nullptr, nullptr, nullptr) == 0);
        QProcess process;
        process.setChildProcessModifier([side] { ::dup2(side, STDERR_FILENO); });
        process.start(QStringLiteral(VELMORA_CODE_PROGRAM), {"--database", fFixture.path(), "-n", "1"});
        QVERIFY(process.waitForStarted());
        // The line shows after a second of coding, at every 256th row.
        const QByteArray rows = QByteArray("cook\n").repeated(300);
        process.write(rows);
        QTest::qWait(1200);
        process.write(rows);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        // One non-blocking read of at most 4096 bytes takes what the program wrote to the terminal
        // without waiting for more.
        QByteArray shown(4096, '\0');
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
        const ssize_t length = ::read(terminal, shown.data(), size_t(shown.size()));
        ::close(side);
        ::close(terminal);
        // A failed read returns -1, which is clamped to 0 so that the buffer becomes empty rather
        // than being resized by a negative length.
        shown.resize(std::max<ssize_t>(length, 0));
        // Which 256th row is the first shown depends on how fast the machine codes.
        static const QRegularExpression line(QStringLiteral("^\r\x1b\\[Kvelmora-code: ([0-9]+) rows, "));
        const QRegularExpressionMatch first = line.match(QString::fromLatin1(shown));
        // The first count shown must be a multiple of 256. The rate must appear, and the last
        // bytes must erase the line.
        QVERIFY2(first.hasMatch() && first.captured(1).toInt() % 256 == 0 && shown.contains(" rows/s") &&
                     shown.endsWith("\r\x1b[K"),
                 shown);
        // The header plus 600 rows gives 601 line feeds on standard output, which the progress
        // line must not have touched.
        QCOMPARE(process.readAllStandardOutput().count('\n'), 601);
    }

    // The README's recipe for a file too large for one machine: split, coded in parallel
    // and joined, it gives byte for byte what one run gives.
    void splitAndJoinIsOneRun() {
        QFile readme(QStringLiteral(VELMORA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        // The recipe is the shell block that follows this heading in the README.
        const qsizetype section = text.indexOf(QStringLiteral("**A file larger than one machine should code.**"));
        // Adding 6 skips "```sh\n". If the fence is missing, indexOf gives -1 and begin becomes 5,
        // which the check below rejects.
        const qsizetype begin = text.indexOf(QStringLiteral("```sh\n"), section) + 6;
        QVERIFY(section > 0 && begin > section);
        QString recipe = text.mid(begin, text.indexOf(QStringLiteral("```"), begin) - begin);
        QVERIFY(recipe.contains(QStringLiteral("--lines=500000")));
        // 7 lines per part split the 41-line census into several parts, where 500000 would leave
        // one.
        recipe.replace(QStringLiteral("--lines=500000"), QStringLiteral("--lines=7")); // several parts

        const QTemporaryDir folder;
        // The shell's working folder gets the classification under data/database/KAVDB and the
        // census as census.csv.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("data/database")));
        QVERIFY(QFile::copy(fFixture.path(), folder.filePath(QStringLiteral("data/database/KAVDB"))));
        QByteArray census = "id,title,region\r\n";
        // The six titles cycle through the 40 rows. The empty one makes the run refuse lines, and
        // "COOK" differs from "cook" only in case.
        const QList<QByteArray> titles{"cook", "\"Accountant, chartered\"", "سائق شاحنه", "zzzz", "", "COOK"};
        for (int row = 0; row < 40; ++row)
            census += QByteArray::number(row) + ',' + titles[row % titles.size()] + ",north\r\n";
        QFile input(folder.filePath(QStringLiteral("census.csv")));
        QVERIFY(input.open(QIODevice::WriteOnly) && input.write(census) == census.size());
        input.close();

        QProcess shell;
        shell.setWorkingDirectory(folder.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program's own folder goes first on PATH, so the recipe's velmora-code runs the built
        // program.
        environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(VELMORA_CODE_PROGRAM)).path() + u':' +
                                                       environment.value(QStringLiteral("PATH")));
        shell.setProcessEnvironment(environment);
        // -e stops the recipe at its first failing command, and the exit status below then shows
        // it.
        shell.start(QStringLiteral("bash"), {QStringLiteral("-ec"), recipe});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        // More than one rows.*.coded part shows the recipe really split the file.
        QVERIFY(QDir(folder.path()).entryList({QStringLiteral("rows.*.coded")}).size() > 1);

        // One run over the whole census with the same database, column and byte-order mark. Its
        // standard output must equal the joined coded.csv byte for byte.
        const TRun whole = run({"-d", fFixture.path(), "-c", "title", "--bom", input.fileName()});
        QCOMPARE(whole.exitCode, 4); // the empty titles
        QCOMPARE(fileBytes(folder.filePath(QStringLiteral("coded.csv"))), whole.out);
    }

    void helpAndVersion() {
        const TRun help = run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage: velmora-code --database FILE [OPTION]... [INPUT]\n"));
        QVERIFY(help.err.isEmpty());
        // The options' descriptions, and the lines that carry them on, start in one column.
        const QList<QByteArray> lines = help.out.split('\n');
        // The option list starts at the --database line. It ends at the first empty line.
        const auto options = std::find_if(lines.begin(), lines.end(),
                                          [](const QByteArray& line) { return line.startsWith("  -d, --database"); });
        QVERIFY(options != lines.end());
        // The column where that option's description begins, found from its first words.
        const qsizetype column = options->indexOf("the classification");
        // Option lines are skipped. Each line that carries a description on must be blank up to
        // the column and have text exactly at it.
        for (auto line = options; line != lines.end() && !line->isEmpty(); ++line)
            if (!line->trimmed().startsWith('-'))
                QVERIFY2(line->size() > column && line->left(column).trimmed().isEmpty() && line->at(column) != ' ',
                         line->constData());
        const TRun version = run({"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith("velmora-code (Velmora) "));
    }

    // With a database, --version also says what data it holds; one that does not say is named.
    void versionNamesTheData_data() {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("said");
        // The table's ten columns, in the order the rows below insert them.
        const QString table = "create table dataset (name_en, name_ar, short_name_en, short_name_ar, source, "
                              "source_url, version, released, attribution, official);";
        // official is 0 here, so the output adds a line saying the data is not the official
        // classification, then the attribution.
        QTest::newRow("other data") << table + "insert into dataset values ('Derived occupations', 'مهن', 'Derived', "
                                               "'مشتق', 'The office', 'https://example.org', 'v2', '', 'Reused.', 0);"
                                    << "Data: Derived occupations, v2\nSource: The office <https://example.org>\n"
                                       "Not the official Arab Standard Classification of Occupations.\nReused.\n";
        // official is 1 and the source fields are empty, so only the Data line is written, with
        // the version and release date.
        QTest::newRow("official data") << table +
                                              "insert into dataset values ('The classification', 'التصنيف', '', '', "
                                              "'', '', '2008', '2009-01-01', '', 1);"
                                       << "Data: The classification, 2008, 2009-01-01\n";
        // With no dataset table, the line names the database's path, which the test fills in for
        // %1.
        QTest::newRow("no dataset table") << QString() << "Data: %1 does not say what data it holds\n";
    }
    void versionNamesTheData() {
        QFETCH(QString, dataset);
        QFETCH(QString, said);
        const FixtureDatabase database(kClassificationSchema + dataset);
        const TRun version = run({"--version", "--database", database.path()});
        QCOMPARE(version.exitCode, 0);
        // The first line, the program's own version, is skipped. The rest must be exactly what was
        // said.
        QCOMPARE(QString::fromUtf8(version.out.mid(version.out.indexOf('\n') + 1)),
                 said.replace("%1", database.path()));
    }
};

// A test main without a GUI application: each private slot runs as a test, and each slot with a
// _data slot runs once per data row.
QTEST_GUILESS_MAIN(TestVelmoraCode)
#include "tst_velmoracode.moc"
