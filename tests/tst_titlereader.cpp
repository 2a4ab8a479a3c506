// The titles reader on bytes as users' files and pipes hold them: line ends, encodings,
// CSV quoting and headers, over-long lines; each input read from a file in one piece and
// from a pipe written in small pieces, which must give the same titles and messages.

#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UTitleReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The problem text expected for lines whose bytes do not decode; it is compared exactly with what
// the reader reports, so rewording that message in the reader means rewording it here.
const QString kNotText = QStringLiteral("the line is not valid UTF-8 or UTF-16 text");

// How a case is set up: a CSV column by name or index (neither: one title a line), and
// the reader's options.
struct TSetup {
    // Passed to the TTitleReader constructor as the column's name; empty means no name. A name
    // such as "2" that matches no header field is taken as a column number counted from one.
    QString column;
    // Zero-based column index, handed to setColumnIndex only when it is 0 or more; an index of 4
    // is reported as "no column 5".
    int columnIndex = -1;
    // Passed to setLegacyWithoutMark: with it, the Windows-1256 rows below decode to Arabic;
    // without it, the same bytes become U+FFFD with kNotText.
    bool legacy = false;
    // Passed to setStrict; in the NUL row a strict read stops with an error after the lines before
    // the NUL.
    bool strict = false;
    // Passed to setEncoding; Detect leaves the choice to the reader, which goes by byte-order
    // marks and the bytes themselves.
    TTextEncoding encoding = TTextEncoding::Detect;
    // Passed to setDelimiter; 0 leaves the separator to detection on the header, while a named one
    // wins even when another character is counted more often.
    char delimiter = 0;
};

// What a read gives: one entry a visit ("line|title|problem", and "|fields" for CSV), then
// the error after the input's name, if any.
struct TOutcome {
    // Visits in the order the reader calls the visitor, each built by visitOf.
    QStringList visits;
    // Empty when the read completes cleanly; otherwise the reader's error with its leading display
    // name cut off, so rows can expect ": ..." or ", line N: ..." without knowing the path.
    QString error;
};

// Encodes each UTF-16 code unit of the string as two bytes in the chosen order, with no mark; a
// character outside the BMP is already two surrogate units in a QString, so it gives four bytes.
// For example, 'c' (U+0063) gives 63 00 little-endian and 00 63 big-endian.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray bytes;
    for (const QChar unit : text) {
        // The cast to char keeps the bit pattern, so a unit such as U+0645 splits into the bytes
        // 06 and 45.
        const auto high = static_cast<char>(unit.unicode() >> 8);
        const auto low = static_cast<char>(unit.unicode() & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// Four bytes per code point, lowest first (shifts 0, 8, 16, 24), so 'c' gives 63 00 00 00; toUcs4
// joins surrogate pairs into single code points first.
QByteArray utf32le(const QString& text) {
    QByteArray bytes;
    for (const char32_t point : text.toUcs4())
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((point >> shift) & 0xFF);
    return bytes;
}

// Bytes waiting in a pipe, by FIONREAD; -1 when the ioctl fails, so a caller waiting for 0 cannot
// take a failure for an empty pipe.
int unread(int pipeEnd) {
    int bytes = -1;
    return ::ioctl(pipeEnd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

// The multi-argument arg substitutes title and problem in one pass, so a '%' inside a title is
// never read as a placeholder; visitOf(4, "", "") gives "4||".
QString visitOf(qint64 line, const QString& title, const QString& problem) {
    return QStringLiteral("%1|%2|%3").arg(line).arg(title, problem);
}

// count lines of 1023 letters: 1024 bytes each with their line ends.
QByteArray letterLines(int count, char letter) {
    // Sixty-three such lines fill 64512 bytes, which lets a row place a chosen byte exactly at the
    // end of the first 64 KiB.
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray(1023, letter) + '\n';
    return bytes;
}

// The visits letterLines(count, letter) should give, numbered from 1 with no problem.
QStringList letterVisits(int count, char letter) {
    QStringList visits;
    for (int i = 1; i <= count; ++i)
        visits += visitOf(i, QString(1023, QLatin1Char(letter)), {});
    return visits;
}

// How the reader gets its input: read() from its path, or bytes fed to it.
using TRead = std::function<bool(TTitleReader& reader, const TTitleReader::TVisitor& visit)>;

// Applies every setup option to the reader before the read starts, records each visit through the
// visitor, and turns the reader's result into a TOutcome. By default the read comes from the
// reader's own path; readHalves passes a read that feeds bytes instead.
TOutcome readWith(
    TTitleReader& reader, const TSetup& setup,
    const TRead& read = [](TTitleReader& reader, const auto& visit) { return reader.read(visit); }) {
    // The index is set only when one is given, so a case that selects the column by name or uses
    // one title a line leaves the reader's index alone.
    if (setup.columnIndex >= 0)
        reader.setColumnIndex(setup.columnIndex);
    reader.setLegacyWithoutMark(setup.legacy);
    reader.setStrict(setup.strict);
    reader.setEncoding(setup.encoding);
    reader.setDelimiter(setup.delimiter);
    // A case is CSV exactly when a column is named or indexed, which matches how the visits of the
    // data rows are written.
    const bool csv = !setup.column.isEmpty() || setup.columnIndex >= 0;
    TOutcome outcome;
    const bool complete =
        read(reader, [&](qint64 line, const QString& title, const QString& problem, const QStringList& fields) {
            // Fields are joined with commas whatever separator the input used, so a semicolon row
            // "1;cook" is expected as "1,cook".
            QString visit = visitOf(line, title, problem);
            if (csv)
                visit += u'|' + fields.join(u',');
            outcome.visits += visit;
        });
    if (!complete)
        outcome.error = reader.error().mid(reader.displayName().size());
    else if (!reader.error().isEmpty())
        outcome.error = QStringLiteral("complete, yet: ") + reader.error();
    return outcome;
}

// A pipe whose write end a thread fills in pieces of a size and then closes; the read end
// is named by a path. Writing stops when the reader has gone.
class TPipeFeeder {
public:
    // The bytes are moved into the writer thread, which starts at once, before any reader opens
    // the path; once the pipe's buffer is full, write blocks until the reader drains it.
    TPipeFeeder(QByteArray bytes, qsizetype piece) {
        if (::pipe(fEnds) != 0)
            qFatal("cannot make a pipe");
        fWriter = std::thread([this, bytes = std::move(bytes), piece] {
            // Each write sends at most one piece, and a short write advances by what was taken: 10
            // bytes in 7-byte pieces go as 7 then 3.
            for (qsizetype at = 0; at < bytes.size();) {
                const auto length = std::min(piece, bytes.size() - at);
                const ssize_t written = ::write(fEnds[1], bytes.constData() + at, static_cast<size_t>(length));
                // With SIGPIPE ignored, writing after the reader has closed its end returns -1
                // instead of ending the process, and the loop stops there.
                if (written <= 0)
                    break;
                at += written;
            }
            ::close(fEnds[1]);
        });
    }
    // The read end is closed before the join, so a writer blocked on a full pipe gets an error and
    // returns; joining first could wait forever when the reader stopped early.
    ~TPipeFeeder() {
        ::close(fEnds[0]);
        fWriter.join();
    }
    // /dev/fd/N names the already open read end, so the reader opens it by path as it would a
    // user's file.
    QString path() const { return QStringLiteral("/dev/fd/%1").arg(fEnds[0]); }

private:
    // fEnds[0] is the read end and fEnds[1] the write end, as pipe() fills them.
    int fEnds[2] = {-1, -1};
    std::thread fWriter;
};

// Inputs of each kind in a folder, named "@kind": a folder, a file and a FIFO that give the
// title "cook", a socket, and a terminal the title is typed at, ended by ^D.
class TInputKinds {
public:
    // Holds the folder by reference, so the QTemporaryDir must outlive this object.
    explicit TInputKinds(const QTemporaryDir& dir) : fDir(dir) {}
    // The FIFO writer is joined before anything is closed; then each descriptor that was opened
    // (not -1) is closed.
    ~TInputKinds() {
        if (fWriter.joinable())
            fWriter.join();
        for (const int handle : {fSocket, fTerminal, fTerminalSide})
            if (handle >= 0)
                ::close(handle);
    }
    // Copying is deleted because the object owns a thread and descriptors.
    TInputKinds(const TInputKinds&) = delete;
    TInputKinds& operator=(const TInputKinds&) = delete;

    // A kind "@x" becomes the entry x in the folder (mid(1) drops the '@'). The entry is created,
    // and for a terminal typed at, before the path is returned. Any other string, such as
    // "/dev/zero" or "-", comes back unchanged.
    QString pathOf(const QString& kind) {
        const QString path = fDir.filePath(kind.mid(1));
        const QByteArray name = QFile::encodeName(path);
        // The folder itself is returned before anything is created in it.
        if (kind == u"@folder")
            return fDir.path();
        if (kind == u"@file") {
            QFile file(path);
            // Exactly five bytes, "cook\n", must be written, or the test cannot go on.
            if (!file.open(QIODevice::WriteOnly) || file.write("cook\n") != 5)
                qFatal("cannot write %s", name.constData());
        } else if (kind == u"@fifo") {
            if (::mkfifo(name.constData(), 0600) != 0)
                qFatal("cannot make a FIFO");
            // open with O_WRONLY blocks until a reader opens the FIFO, so "cook\n" is written only
            // once the reader is there; the close then gives that reader its end of input.
            fWriter = std::thread([name] {
                const int handle = ::open(name.constData(), O_WRONLY); // waits for the reader
                if (handle >= 0 && ::write(handle, "cook\n", 5) == 5)
                    ::close(handle);
            });
        } else if (kind == u"@socket") {
            // The socket is only bound, never listening: binding is enough to leave a socket entry
            // at the path for the reader to find by its type.
            fSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The address was zeroed by {}, and at most size - 1 bytes are copied, so the path
            // stays NUL-terminated even if it is cut.
            std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
            if (::bind(fSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                qFatal("cannot make a socket");
        } else if (kind == u"@terminal") {
            // grantpt and unlockpt must succeed before the terminal side named by ptsname can be
            // opened.
            fTerminal = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (fTerminal < 0 || ::grantpt(fTerminal) != 0 || ::unlockpt(fTerminal) != 0)
                qFatal("cannot open a terminal");
            const QString side = QString::fromLocal8Bit(::ptsname(fTerminal));
            // The terminal side is opened and kept open in fTerminalSide until the destructor,
            // before "cook" is typed at the other side.
            fTerminalSide = ::open(QFile::encodeName(side).constData(), O_RDWR | O_NOCTTY);
            // In canonical mode ^D (the default end-of-file character) after "cook\n" makes a
            // later read return 0, which ends the typed input after one line.
            if (fTerminalSide < 0 || ::write(fTerminal, "cook\n\x04", 6) != 6)
                qFatal("cannot type at a terminal");
            // The terminal side's own path is returned, not an entry in the folder.
            return side;
        } else {
            return kind;
        }
        return path;
    }

private:
    const QTemporaryDir& fDir;
    std::thread fWriter;
    int fSocket = -1;
    int fTerminal = -1;
    int fTerminalSide = -1;
};

} // namespace

// Lets TSetup be a QTest column type through addColumn<TSetup>.
Q_DECLARE_METATYPE(TSetup)

class TestTitleReader : public QObject {
    Q_OBJECT

    QTemporaryDir fDir;

    // Truncates, so a row that writes "titles" replaces the previous row's bytes completely; a
    // short write stops the test.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = fDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The whole input is read from a regular file in one piece, always under the same name.
    TOutcome readFile(const QByteArray& bytes, const TSetup& setup) {
        TTitleReader reader(writeFile(QStringLiteral("titles"), bytes), setup.column);
        return readWith(reader, setup);
    }

    // The reader is declared after the feeder, so it is destroyed first, before the feeder closes
    // the read end and joins its writer.
    TOutcome readPipe(const QByteArray& bytes, qsizetype piece, const TSetup& setup) {
        TPipeFeeder feeder(bytes, piece);
        TTitleReader reader(feeder.path(), setup.column);
        return readWith(reader, setup);
    }

    // No file is involved: "fed" is only the display name. The bytes reach the reader in two feed
    // calls cut at split, so "ab\r\ncd" cut at 3 sends "ab\r" then "\ncd", and the CR LF must
    // still end just one line. The second feed is skipped when the first returns false; finish
    // gives the result.
    static TOutcome readHalves(const QByteArray& bytes, qsizetype split, const TSetup& setup) {
        TTitleReader reader(QStringLiteral("fed"), setup.column);
        return readWith(reader, setup, [&](TTitleReader& fed, const TTitleReader::TVisitor& visit) {
            fed.begin(visit);
            if (fed.feed(bytes.first(split)))
                fed.feed(bytes.sliced(split));
            return fed.finish();
        });
    }

private slots:
    void initTestCase() {
        QVERIFY(fDir.isValid());
        // Without this, a write to a pipe whose reader has gone would end the whole test process
        // instead of returning an error to TPipeFeeder.
        std::signal(SIGPIPE, SIG_IGN); // a reader that stops early closes its pipe
    }

    // Each row has the input bytes, the setup, the visits and the error;
    // readsEveryInputAlikeInAnyPieces checks every row through a file, through pipes and through
    // every cut in two.
    void readsEveryInputAlikeInAnyPieces_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TSetup>("setup");
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<QString>("error");
        const TSetup lines;
        const TSetup legacyLines{QString(), -1, true, false};
        const TSetup strictLines{QString(), -1, false, true};
        const TSetup titleColumn{QStringLiteral("title"), -1, false, false};
        const TSetup legacyTitleColumn{QStringLiteral("title"), -1, true, false};
        // Column 0 by index with no name, legacy and strict both on.
        const TSetup firstColumnAsThePage{QString(), 0, true, true};

        // A lone CR, CR LF and LF each end exactly one line; the empty line is still visited as
        // "4||", and the last line is read though no line end follows it.
        QTest::newRow("lone CR, CR LF and LF end lines")
            << QByteArray("cook\rbaker\r\nchef\n\nnurse") << lines
            << QStringList{"1|cook|", "2|baker|", "3|chef|", "4||", "5|nurse|"} << QString();
        // A final CR ends the last line without opening an empty third one, so there are two
        // visits, not three.
        QTest::newRow("last line ends in CR")
            << QByteArray("cook\rbaker\r") << lines << QStringList{"1|cook|", "2|baker|"} << QString();
        QTest::newRow("CSV, last line ends in CR") << QByteArray("id,title\r1,cook\r2,baker\r") << titleColumn
                                                   << QStringList{"1|cook||1,cook", "2|baker||2,baker"} << QString();
        // The first read of a file ends on the stray byte; its line end must still count.
        QTest::newRow("stray byte at the end of the first 64 KiB")
            << letterLines(63, 'a') + QByteArray(1023, 'b') + "\xD9\ncook\n"
            << lines
            << letterVisits(63, 'a') +
                   QStringList{visitOf(64, QString(1023, u'b') + QChar::ReplacementCharacter, kNotText), "65|cook|"}
            << QString();
        const QString arabic = QStringLiteral("مهندس مدني");
        // Nine bytes that the rows expect to decode to the Arabic text above: five letters, a
        // space and four letters.
        const QByteArray arabic1256 = "\xE3\xE5\xE4\xCF\xD3 \xE3\xCF\xE4\xED";
        QTest::newRow("Windows-1256 after 70 KiB of UTF-8")
            << letterLines(70, 'a') + arabic1256 + "\n"
            << legacyLines << letterVisits(70, 'a') + QStringList{visitOf(71, arabic, {})} << QString();
        // Without legacy each undecodable byte becomes its own U+FFFD: 5, a space, then 4,
        // matching the nine bytes.
        QTest::newRow("Windows-1256 after 70 KiB, not allowed")
            << letterLines(70, 'a') + arabic1256 + "\n"
            << lines
            << letterVisits(70, 'a') +
                   QStringList{visitOf(
                       71, QString(5, QChar::ReplacementCharacter) + u' ' + QString(4, QChar::ReplacementCharacter),
                       kNotText)}
            << QString();
        // A single field of 70 KiB fills the first record, so the Windows-1256 bytes only come in
        // the second.
        QTest::newRow("Windows-1256 in a CSV row after 70 KiB")
            << "id,title\n1," + QByteArray(70 * 1024, 'a') + "\n2," + arabic1256 + "\n"
            << legacyTitleColumn
            << QStringList{visitOf(1, QString(70 * 1024, u'a'), {}) + "|1," + QString(70 * 1024, u'a'),
                           visitOf(2, arabic, {}) + "|2," + arabic}
            << QString();
        // The two-byte sequence decodes to the first letter; the lone lead byte at the very end
        // gives U+FFFD with its own message about the input ending mid-character, not kNotText.
        QTest::newRow("incomplete sequence at the end")
            << QByteArray("cook\n\xD9\x85\xD9") << legacyLines
            << QStringList{"1|cook|", visitOf(2, QStringLiteral("م") + QChar::ReplacementCharacter,
                                              QStringLiteral("the input ends in the middle of a character"))}
            << QString();
        // The mark FF FE picks UTF-16 LE; CR and CR LF end lines as in UTF-8, and U+1F373, stored
        // as a surrogate pair, comes back as one title.
        QTest::newRow("UTF-16 LE with a mark, CR line ends")
            << "\xFF\xFE" + utf16(QStringLiteral("cook\r") + arabic + QStringLiteral("\r\n\U0001F373\r"), true) << lines
            << QStringList{"1|cook|", visitOf(2, arabic, {}), visitOf(3, QStringLiteral("\U0001F373"), {})}
            << QString();
        QTest::newRow("UTF-16 BE with a mark, a lone surrogate, an odd last byte")
            << "\xFE\xFF" + utf16(QStringLiteral("cook\n"), false) + QByteArray("\xD8\x3D\0\n", 4) +
                   utf16(QStringLiteral("chef\n") + arabic, false) + "\x06"
            << lines
            << QStringList{"1|cook|", visitOf(2, QChar(QChar::ReplacementCharacter), kNotText), "3|chef|",
                           visitOf(4, arabic + QChar::ReplacementCharacter, kNotText)}
            << QString();
        // Quotes around a UTF-16 field are removed just as in UTF-8.
        QTest::newRow("UTF-16 CSV with a mark")
            << "\xFF\xFE" + utf16(QStringLiteral("id,title\r\n1,\"") + arabic + QStringLiteral("\"\r\n"), true)
            << titleColumn << QStringList{visitOf(1, arabic, {}) + u'|' + "1," + arabic} << QString();
        // UTF-16 without a mark is refused whole, with no visits, whether lines or CSV and lenient
        // or strict.
        const QString noMark16 = QStringLiteral(": the file looks like UTF-16 text without a byte-order mark; save it "
                                                "as UTF-8");
        QTest::newRow("UTF-16 LE without a mark")
            << utf16(QStringLiteral("cook\nbaker\n"), true) << lines << QStringList() << noMark16;
        QTest::newRow("UTF-16 BE without a mark, Arabic")
            << utf16(arabic + QStringLiteral("\r\n") + arabic, false) << strictLines << QStringList() << noMark16;
        QTest::newRow("UTF-16 LE without a mark, one Arabic word a line")
            << utf16(QStringLiteral("طباخ\nمحاسب\n"), true) << lines << QStringList() << noMark16;
        QTest::newRow("UTF-16 LE without a mark, CSV")
            << utf16(QStringLiteral("id,title\n1,cook\n"), true) << titleColumn << QStringList() << noMark16;
        // UTF-32 is refused whole in either byte order; the BE row is raw bytes, four for the mark
        // and four for each of two characters.
        const QString utf32 = QStringLiteral(": the file is UTF-32 text; save it as UTF-8");
        QTest::newRow("UTF-32 LE with a mark")
            << QByteArray("\xFF\xFE\0\0", 4) + utf32le(QStringLiteral("cook\n")) << lines << QStringList() << utf32;
        QTest::newRow("UTF-32 BE with a mark")
            << QByteArray("\0\0\xFE\xFF\0\0\0c\0\0\0\n", 12) << lines << QStringList() << utf32;
        QTest::newRow("unclosed quote, lenient")
            << QByteArray("id,title\n1,\"cook\n2,baker\n3,chef\n") << titleColumn << QStringList()
            << QStringLiteral(", line 2: a quoted field is not closed");
        QTest::newRow("text after a closing quote, lenient")
            << QByteArray("id,title\n1,\"cook\"x\n2,baker\n") << titleColumn << QStringList()
            << QStringLiteral(", line 2: the quotes of a field are not balanced");
        QTest::newRow("quote closed lines later, then text")
            << QByteArray("id,title\n1,cook\n2,\"baker\n3,\"chef\n") << titleColumn << QStringList{"1|cook||1,cook"}
            << QStringLiteral(", line 3: the quotes of a field are not balanced (the record runs to line 4)");
        // A header naming the selected column twice is refused.
        QTest::newRow("duplicate column, by name")
            << QByteArray("id,title,title\n1,cook,baker\n") << titleColumn << QStringList()
            << QStringLiteral(", line 1: the header names the column \"title\" twice");
        QTest::newRow("duplicate column, by index")
            << QByteArray("\njob, job \n") << firstColumnAsThePage << QStringList()
            << QStringLiteral(", line 2: the header names the column \"job\" twice");
        // The leading U+FEFF of the file is dropped (the header reads "id"), yet blanks, tabs and
        // a U+FEFF inside a field are kept. The literals are split because a hex escape would
        // otherwise swallow the letters b and a that follow it.
        QTest::newRow("blanks and U+FEFF kept in fields")
            << QByteArray("\xEF\xBB\xBFid,title\n1,  cook \n\t2,\xEF\xBB\xBF"
                          "baker\t\n")
            << titleColumn
            << QStringList{"1|  cook ||1,  cook ", "2|\xEF\xBB\xBF"
                                                   "baker\t||\t2,\xEF\xBB\xBF"
                                                   "baker\t"}
            << QString();
        QTest::newRow("NUL, strict") << QByteArray("cook\nba\0ker\nchef\n", 17) << strictLines << QStringList{"1|cook|"}
                                     << QStringLiteral(", line 2: the file is not text: it holds NUL bytes");
        // Found by fuzz_title_reader: which fault was named hung on where the pieces split.
        QTest::newRow("NUL after a stray quote, strict CSV")
            << QByteArray("id,title\n1,co\"ok\0\n", 16) << TSetup{QStringLiteral("title"), -1, false, true}
            << QStringList() << QStringLiteral(", line 2: the quotes of a field are not balanced");
        const QString tooLong = QStringLiteral("the line is longer than 65536 bytes");
        QTest::newRow("over-long line") << QByteArray(65537, 'x') + "\ncook\n" + QByteArray(65536, 'y') << lines
                                        << QStringList{visitOf(1, QString(256, u'x'), tooLong), "2|cook|",
                                                       visitOf(3, QString(65536, u'y'), {})}
                                        << QString();
        // The kept title is again 256 characters: 23 × 11 (ten Arabic characters plus a space)
        // plus 3.
        QTest::newRow("over-long line of Windows-1256")
            << (arabic1256 + ' ').repeated(6000) + "\n"
            << legacyLines << QStringList{visitOf(1, (arabic + u' ').repeated(23) + arabic.left(3), tooLong)}
            << QString();
        // A title that holds U+FFFD is text like any other.
        const QString replacement(QChar::ReplacementCharacter);
        // The bytes EF BF BD are a valid U+FFFD, so such a title is read with no problem attached.
        QTest::newRow("U+FFFD in UTF-8 lines and CSV")
            << QByteArray("cook \xEF\xBF\xBD\n\xEF\xBF\xBD\n") << legacyLines
            << QStringList{visitOf(1, "cook " + replacement, {}), visitOf(2, replacement, {})} << QString();
        QTest::newRow("U+FFFD in a UTF-8 CSV field")
            << QByteArray("id,title\n1,\"\xEF\xBF\xBD chef\"\n") << legacyTitleColumn
            << QStringList{visitOf(1, replacement + " chef", {}) + "|1," + replacement + " chef"} << QString();
        QTest::newRow("U+FFFD in UTF-16 lines")
            << "\xFE\xFF" + utf16(replacement + "\ncook " + replacement + "\n", false) << lines
            << QStringList{visitOf(1, replacement, {}), visitOf(2, "cook " + replacement, {})} << QString();
        QTest::newRow("U+FFFD in a UTF-16 CSV field")
            << "\xFF\xFE" + utf16("id,title\r\n1," + replacement + "\r\n", true) << titleColumn
            << QStringList{visitOf(1, replacement, {}) + "|1," + replacement} << QString();

        // The separator: the one found most often outside quotes in the header's first line.
        QTest::newRow("semicolons detected") << QByteArray("id;title;note\r\n1;cook;a, b\r\n") << titleColumn
                                             << QStringList{"1|cook||1,cook,a, b"} << QString();
        // A tab is counted more often than commas, and a comma inside a field then stays part of
        // that field.
        QTest::newRow("tabs detected, commas in a field") << QByteArray("id\ttitle\n1\tcook, head\n") << titleColumn
                                                          << QStringList{"1|cook, head||1,cook, head"} << QString();
        // The three commas inside the quoted field are not counted, so the two semicolons decide
        // the separator.
        QTest::newRow("a quoted header field's separators not counted")
            << QByteArray("\"a,b,c,d\";title;x\n1;cook;y\n") << titleColumn << QStringList{"1|cook||1,cook,y"}
            << QString();
        // The quoted field runs over a line break; its line end is not counted, and the record
        // ends after "title".
        QTest::newRow("a header over two lines: only separators outside quotes count")
            << QByteArray("\n\"a\nb\";title\n1;cook\n") << titleColumn << QStringList{"1|cook||1,cook"} << QString();
        // Text after a closing quote on the header's first line fails the read there.
        QTest::newRow("a stray quote in a header over two lines")
            << QByteArray("\"a\"x;\"b\nc\";title\n1;cook\n") << titleColumn << QStringList()
            << QStringLiteral(", line 1: the quotes of a field are not balanced");
        // The header holds two commas and one semicolon, yet the named ';' is used, so "1,2,3"
        // stays a single field.
        QTest::newRow("semicolon named, commas more often")
            << QByteArray("a,b,c;title\n1,2,3;cook\n")
            << TSetup{QStringLiteral("title"), -1, false, false, TTextEncoding::Detect, ';'}
            << QStringList{"1|cook||1,2,3,cook"} << QString();
        // One ';' against one ',' is a tie; the comma wins, so column "x" holds "cook" and "1;2"
        // is one field.
        QTest::newRow("a tie is a comma") << QByteArray("id;title,x\n1;2,cook\n") << TSetup{QStringLiteral("x")}
                                          << QStringList{"1|cook||1;2,cook"} << QString();
        // One ';' against one tab, with no comma at all, still means a comma, so the whole line is
        // column 0.
        QTest::newRow("a tie without a comma is a comma")
            << QByteArray("title;a\tb\ncook;1\t2\n") << TSetup{QString(), 0} << QStringList{"1|cook;1\t2||cook;1\t2"}
            << QString();

        // The encoding the user names.
        QTest::newRow("Windows-1256 named: UTF-8 bytes too")
            << arabic1256 + "\r\ncaf\xC3\xA9\r\n"
            << TSetup{QString(), -1, false, true, TTextEncoding::Windows1256}
            << QStringList{visitOf(1, arabic, {}), visitOf(2, QStringLiteral("caf\u0623\u00A9"), {})} << QString();
        // A named encoding combines with CSV and semicolon detection.
        QTest::newRow("Windows-1256 named, CSV")
            << "id;title\n1;" + arabic1256 + "\n"
            << TSetup{QStringLiteral("title"), -1, false, false, TTextEncoding::Windows1256}
            << QStringList{visitOf(1, arabic, {}) + "|1," + arabic} << QString();
        // Once UTF-16 LE is named, no mark is needed, unlike detection, which refuses UTF-16
        // without a mark.
        QTest::newRow("UTF-16 LE named, no mark")
            << utf16("cook\n" + arabic + "\n", true) << TSetup{QString(), -1, false, false, TTextEncoding::Utf16LE}
            << QStringList{"1|cook|", visitOf(2, arabic, {})} << QString();
        // A mark matching the named encoding is dropped, so the header's first name is "id".
        QTest::newRow("UTF-16 BE named, its mark dropped")
            << "\xFE\xFF" + utf16("id,title\n1," + arabic + "\n", false)
            << TSetup{QStringLiteral("title"), -1, false, false, TTextEncoding::Utf16BE}
            << QStringList{visitOf(1, arabic, {}) + "|1," + arabic} << QString();
        // Naming UTF-8 turns off the Windows-1256 decoding that legacy would otherwise allow.
        QTest::newRow("UTF-8 named refuses a Windows-1256 line")
            << "cook\n" + arabic1256 + "\n"
            << TSetup{QString(), -1, true, false, TTextEncoding::Utf8}
            << QStringList{"1|cook|", visitOf(2,
                                              QString(5, QChar::ReplacementCharacter) + u' ' +
                                                  QString(4, QChar::ReplacementCharacter),
                                              kNotText)}
            << QString();
        // A mark for another encoding than the one named fails the read before any visit.
        QTest::newRow("UTF-8 named, a UTF-16 mark")
            << "\xFF\xFE" + utf16("cook\n", true) << TSetup{QString(), -1, false, false, TTextEncoding::Utf8}
            << QStringList()
            << QStringLiteral(": the text begins with a UTF-16LE byte-order mark, not in the encoding named");

        // The column: by its name, in letters of either case, by its number.
        QTest::newRow("column in other letters")
            << QByteArray("ID, Title \n1,cook\n") << titleColumn << QStringList{"1|cook||1,cook"} << QString();
        // An exact match is preferred over an either-case one, so the second column is chosen.
        QTest::newRow("column in the same letters first")
            << QByteArray("Title,title\nx,cook\n") << titleColumn << QStringList{"1|cook||x,cook"} << QString();
        // With no exact match and two either-case matches, the header is refused.
        QTest::newRow("column in other letters twice")
            << QByteArray("TITLE,id,Title\ncook,1,x\n") << titleColumn << QStringList()
            << QStringLiteral(
                   ", line 1: the header has more than one column named \"title\" in letters of either case");
        // "2" names no header field, so it is taken as the second column counted from one.
        QTest::newRow("column by number") << QByteArray("id,job\n1,cook\n") << TSetup{QStringLiteral("2")}
                                          << QStringList{"1|cook||1,cook"} << QString();
        QTest::newRow("column by a number too large")
            << QByteArray("\nid,job,x\n1,cook,y\n") << TSetup{QStringLiteral("5")} << QStringList()
            << QStringLiteral(", line 2: the header has no column 5 (it has 3)");
        // Index 4 is zero-based, hence "no column 5".
        QTest::newRow("column by an index too large")
            << QByteArray("id,job\n1,cook\n") << TSetup{QString(), 4} << QStringList()
            << QStringLiteral(", line 1: the header has no column 5 (it has 2)");
        // A header field literally named "2" wins over the number, so the first column is chosen.
        QTest::newRow("column named as a number")
            << QByteArray("2,job\nx,cook\n") << TSetup{QStringLiteral("2")} << QStringList{"1|x||x,cook"} << QString();
        QTest::newRow("over-long CSV record") << "id,title\n1,cook\n2,\"" + QByteArray(1024 * 1024, 'x') + "\"\n"
                                              << titleColumn << QStringList{"1|cook||1,cook"}
                                              << QStringLiteral(", line 3: the record is longer than 1048576 bytes");
    }
    // One reading of a row is checked against the expectation, and so is every other: the whole
    // file, pipes written in 1-, 7- and 4096-byte pieces, and each cut in two, which reach the
    // reader's buffer edges at different points.
    void readsEveryInputAlikeInAnyPieces() {
        QFETCH(QByteArray, bytes);
        QFETCH(TSetup, setup);
        QFETCH(QStringList, visits);
        QFETCH(QString, error);
        const TOutcome whole = readFile(bytes, setup);
        QCOMPARE(whole.error, error);
        QCOMPARE(whole.visits, visits);
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096)}) {
            if (piece < 4096 && bytes.size() > 256 * 1024)
                continue; // a byte at a time through a pipe is slow; the large pieces cover them
            const TOutcome pieces = readPipe(bytes, piece, setup);
            QVERIFY2(pieces.error == error,
                     qPrintable(QStringLiteral("%1-byte pieces: %2").arg(piece).arg(pieces.error)));
            QVERIFY2(pieces.visits == visits, qPrintable(QStringLiteral("%1-byte pieces differ").arg(piece)));
        }
        // Every cut in two, straight into the reader: through a CR LF, a UTF-16 unit, a
        // UTF-8 character, a byte-order mark, the bytes that decide the encoding.
        for (qsizetype split = 1; split < std::min<qsizetype>(bytes.size(), 200); ++split) {
            // Cuts run from 1 to size - 1 and stop at the first 199, where the marks, line ends
            // and detection bytes of every row lie.
            const TOutcome halves = readHalves(bytes, split, setup);
            QVERIFY2(halves.error == error && halves.visits == visits,
                     qPrintable(QStringLiteral("cut at %1: %2").arg(split).arg(halves.error)));
        }
    }

    // What the writer saves comes back whole through the reader: blanks, quotes, line
    // breaks, U+FEFF; a NUL, which no text file holds, as U+FFFD; commas whatever the
    // header's fields hold.
    void savedFieldsReadBackWhole_data() {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<QStringList>>("readBack");
        // Fields with leading and trailing blanks, quotes, every kind of line break, U+FEFF,
        // Arabic text, empty and single-blank fields, each expected back unchanged.
        const QList<QStringList> awkward{
            {QStringLiteral("  cook"), QStringLiteral("baker "), QStringLiteral("\tchef\t")},
            {QStringLiteral("\uFEFFnurse"), QStringLiteral("a, \"b\""), QStringLiteral("line\r\nbreak\rand\nmore")},
            {QStringLiteral("مهندس"), QString(), QStringLiteral(" ")},
        };
        const QStringList header{QStringLiteral("title"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("blanks, quotes, line breaks, U+FEFF") << header << awkward << awkward;
        // A row shorter than the header comes back with just its own fields; it is not padded to
        // three.
        QTest::newRow("a row of one empty field") << header << QList<QStringList>{{QString()}, {QStringLiteral("x")}}
                                                  << QList<QStringList>{{QString()}, {"x"}};
        // The NUL is saved as U+FFFD; the check on the saved bytes confirms that no NUL reaches
        // the file.
        QTest::newRow("NUL") << header << QList<QStringList>{{QStringLiteral("ba") + QChar(0) + QStringLiteral("ker")}}
                             << QList<QStringList>{{QStringLiteral("ba\uFFFDker")}};
        const QList<QStringList> plain{{QStringLiteral("cook"), QStringLiteral("a;b"), QStringLiteral("x\ty")}};
        // The header fields hold more semicolons or tabs than there are commas, so the read back
        // detects commas only if the saver puts those characters inside quotes.
        QTest::newRow("semicolons in the header")
            << QStringList{QStringLiteral("title"), QStringLiteral("a;b;c;d"), QStringLiteral("c")} << plain << plain;
        QTest::newRow("tabs in the header")
            << QStringList{QStringLiteral("title"), QStringLiteral("a\tb\tc\td"), QStringLiteral("c")} << plain
            << plain;
    }
    // Saves with writeCsvFile, which returns an empty string on success, then reads the file back
    // strictly by the column "title" and compares the header and every row.
    void savedFieldsReadBackWhole() {
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<QStringList>, readBack);
        const QString path = fDir.filePath(QStringLiteral("saved.csv"));
        // The callback gets a row index from 0 to rows.size() - 1.
        QCOMPARE(writeCsvFile(path, header, rows.size(), [&](qint64 row) { return rows.at(row); }), QString());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(!saved.readAll().contains('\0'));
        TTitleReader reader(path, QStringLiteral("title"));
        reader.setStrict(true);
        QList<QStringList> fields;
        QVERIFY2(reader.read([&](qint64, const QString&, const QString&, const QStringList& row) { fields += row; }),
                 qPrintable(reader.error()));
        // The header must also come back exactly as saved.
        QCOMPARE(reader.header(), header);
        QCOMPARE(fields, readBack);
    }

    // A disk that fills up while a table is saved fails the save with its cause, and leaves
    // the file that was there as it was: never a file cut short. The size limit stands for
    // the full disk, in a child process of its own.
    void savingOnAFullDiskFails() {
        // The file first holds "old", three bytes, which must survive the failed save.
        const QString path = fDir.filePath(QStringLiteral("full.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // The pipe carries the child's error message back to the parent.
        int result[2];
        QVERIFY(::pipe(result) == 0);
        // The size limit and the ignored signal are set only in the child, so the test process
        // keeps writing files normally.
        const pid_t child = ::fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails rather than ending the process
            // 4096 bytes is far below the 10000 rows of "cook" the save tries to write.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const QByteArray error = writeCsvFile(path, {QStringLiteral("title")}, 10000, [](qint64) {
                                         return QStringList{"cook"};
                                     }).toUtf8();
            ::_exit(::write(result[1], error.constData(), size_t(error.size())) == error.size() ? 0 : 1);
        }
        ::close(result[1]);
        // One read of up to 1024 bytes takes the whole message; if the read fails, length is -1
        // and max makes it an empty message.
        QByteArray error(1024, '\0');
        const ssize_t length = ::read(result[0], error.data(), size_t(error.size()));
        ::close(result[0]);
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The expected message is the path, then ": cannot write: " and the system's text for the
        // error, here "File too large".
        QCOMPARE(QString::fromUtf8(error.first(std::max<ssize_t>(length, 0))),
                 QStringLiteral("%1: cannot write: File too large").arg(path));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The old content is unchanged after the failed save.
        QCOMPARE(old.readAll(), QByteArray("old"));
        // Only "full.csv" remains, so nothing else whose name starts with it, hidden or not, is
        // left in the folder.
        QCOMPARE(QDir(fDir.path()).entryList({QStringLiteral("full.csv*")}, QDir::Files | QDir::Hidden),
                 QStringList{"full.csv"});
    }

    // Files and pipes are read; a folder, a device, a socket are refused by their type, as a
    // path or as standard input. A terminal on standard input is read: people type titles.
    void readsFilesAndPipesOnly_data() {
        QTest::addColumn<QString>("path");      // a path, a kind of input (TInputKinds) or "-"
        QTest::addColumn<QString>("stdinFrom"); // for "-"
        QTest::addColumn<QString>("error");     // after the input's name; none: "cook" is read
        // Messages follow the display name, as readWith leaves them.
        const QString folder = QStringLiteral(": it is a folder, not a file or a pipe");
        const QString device = QStringLiteral(": it is a device, not a file or a pipe");
        QTest::newRow("folder") << "@folder" << QString() << folder;
        QTest::newRow("/dev/zero") << "/dev/zero" << QString() << device;
        QTest::newRow("/dev/null") << "/dev/null" << QString() << device;
        QTest::newRow("socket") << "@socket" << QString() << QStringLiteral(": it is a socket, not a file or a pipe");
        // A terminal given as a path is refused as a device, while the same terminal as standard
        // input is read.
        QTest::newRow("terminal") << "@terminal" << QString() << device;
        QTest::newRow("FIFO with a writer") << "@fifo" << QString() << QString();
        QTest::newRow("regular file") << "@file" << QString() << QString();
        QTest::newRow("standard input from /dev/zero") << "-"
                                                       << "/dev/zero" << device;
        QTest::newRow("standard input from a folder") << "-"
                                                      << "@folder" << folder;
        QTest::newRow("standard input from a FIFO") << "-"
                                                    << "@fifo" << QString();
        QTest::newRow("standard input from a file") << "-"
                                                    << "@file" << QString();
        QTest::newRow("standard input from a terminal") << "-"
                                                        << "@terminal" << QString();
    }
    // For "-" rows the chosen input is placed on descriptor 0 first; then the reader checks the
    // path or standard input by its type.
    void readsFilesAndPipesOnly() {
        QFETCH(QString, path);
        QFETCH(QString, stdinFrom);
        QFETCH(QString, error);
        // A new folder for each row, so the FIFO and socket made by one row are not there for the
        // next.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TInputKinds kinds(dir);
        // The original standard input is saved and put back by the guard, even when a QVERIFY
        // returns early.
        const int savedStdin = ::dup(STDIN_FILENO);
        const auto restore = qScopeGuard([&] {
            ::dup2(savedStdin, STDIN_FILENO);
            ::close(savedStdin);
        });
        if (!stdinFrom.isEmpty()) {
            // Opening a FIFO for reading blocks until the writer thread opens its side; O_NOCTTY
            // keeps the terminal from becoming the process's controlling terminal.
            const int input = ::open(QFile::encodeName(kinds.pathOf(stdinFrom)).constData(), O_RDONLY | O_NOCTTY);
            QVERIFY(input >= 0 && ::dup2(input, STDIN_FILENO) == STDIN_FILENO);
            ::close(input);
        }
        // "-" comes back unchanged from pathOf, and the rows show that the reader then takes
        // standard input.
        TTitleReader reader(kinds.pathOf(path), QString());
        reader.setFilesAndPipesOnly(true);
        const TOutcome outcome = readWith(reader, {});
        QCOMPARE(outcome.error, error);
        QCOMPARE(outcome.visits, error.isEmpty() ? QStringList{"1|cook|"} : QStringList());
    }

    // A line that never ends: the reader keeps a bounded part of it, and the cancel flag
    // ends the read even while no more bytes come.
    void endlessLineIsCancelledInBoundedMemory() {
        // Nothing but this test writes into the pipe, so no line end is ever sent.
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        TTitleReader reader(QStringLiteral("/dev/fd/%1").arg(ends[0]), QString());
        // The reader polls this flag during the read, so it must outlive the reading thread.
        std::atomic<bool> cancelled = false;
        reader.setCancelFlag(&cancelled);
        std::atomic<bool> done = false;
        bool complete = false;
        qint64 visits = 0;
        // read blocks while it waits for bytes, so it runs in its own thread while the test writes
        // and cancels.
        std::thread reading([&] {
            complete = reader.read([&](qint64, const QString&, const QString&, const QStringList&) { ++visits; });
            done = true;
        });
        // The write end is closed before the join and the read end only after it, so a reader
        // still waiting sees the end of input and returns.
        const auto release = qScopeGuard([&] {
            ::close(ends[1]); // the end of the input for a reader that did not stop
            reading.join();
            ::close(ends[0]);
        });
        // 64 writes of 64 KiB send 4 MiB with no line end; each write blocks while the pipe is
        // full, so the loop ends only once the reader has taken nearly all of it.
        const QByteArray piece(64 * 1024, 'x');
        for (int i = 0; i < 64; ++i)
            QVERIFY(::write(ends[1], piece.constData(), static_cast<size_t>(piece.size())) == piece.size());
        // The reader has taken every byte and waits for more, which never come.
        QTRY_VERIFY_WITH_TIMEOUT(unread(ends[0]) == 0, 60000);
        // The pause gives the reader time to go back to waiting before the flag is set.
        QTest::qWait(200);
        // The flag is set while no bytes are arriving, so the reader must see it without new
        // input.
        cancelled = true;
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        // In this test a cancelled read returns true, and the unfinished line is never visited.
        QVERIFY(complete);
        QCOMPARE(visits, 0);
        // 4 MiB have passed through, yet the reader may hold at most 64 KiB plus one byte of it.
        QVERIFY(reader.heldBytes() <= 64 * 1024 + 1);
    }
};

// Builds main around a QCoreApplication, with no GUI, and runs the test class.
QTEST_GUILESS_MAIN(TestTitleReader)

#include "tst_titlereader.moc"
