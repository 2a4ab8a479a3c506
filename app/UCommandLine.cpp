/*
 * Parses the program's arguments with QCommandLineParser: --data, the window system's options
 * accepted and hidden from the help, and --help and --version. Help and version go to standard
 * output with status 0; a parse error or a positional argument goes to standard error with the
 * full usage and status 2. Otherwise the data folder, when given, is stored in the settings and no
 * status is returned, so the caller goes on to start the program.
 */
#include "app/UCommandLine.h"

#include "core/USettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

// Kept apart from status 1, which the splash uses for start-up failures.
constexpr int kExitUsage = 2;

// Written in the local 8-bit encoding with no newline added; the callers put in their own.
void write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// The error, then the whole usage, on standard error.
int usageError(const QCommandLineParser& parser, const QString& error) {
    write(stderr, QStringLiteral("velmora: %1\n\n%2").arg(error, parser.helpText()));
    return kExitUsage;
}

// The window system's options (-platform offscreen, -style fusion, -reverse), read by the
// application object made after this: accepted here, not shown in the help.
void addToolkitOptions(QCommandLineParser& parser) {
    // Without this mode, a single dash followed by a word such as -platform would be read as a run
    // of one-letter options, which are unknown and would fail the parse.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
          "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger"}) {
        // These take a value, so "-platform offscreen" consumes its word; a bare word left over
        // would be refused as a positional argument below.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // Flags that take no value.
    for (const char* name : {"reverse", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

std::optional<int> applyCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Browse an occupational classification and its ISCO-08 cross-reference: the Arab Standard\n"
                       "Classification of Occupations, or other data, such as a database derived from ESCO, under\n"
                       "the name its database gives it.\n"
                       "Without --data, the data folder is \"data\" in the working folder."));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("Read the catalogues and the database from <folder> "
                                                       "(lang/arabic.txt, lang/english.txt, database/KAVDB)."),
                                        QStringLiteral("folder"));
    parser.addOption(dataOption);
    addToolkitOptions(parser);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // parse, rather than process, keeps the exits and messages under this function's control; an
    // unknown option fails here.
    if (!parser.parse(arguments))
        return usageError(parser, parser.errorText());
    // --help-all is answered the same way as --help.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        write(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(versionOption)) {
        write(stdout, QStringLiteral("velmora %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    // Only the first stray argument is named in the error.
    if (!parser.positionalArguments().isEmpty())
        return usageError(parser,
                          QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(dataOption)) {
        const QString folder = parser.value(dataOption);
        // Refuses an empty value such as --data=, which would otherwise become the data folder.
        if (folder.isEmpty())
            return usageError(parser, QStringLiteral("The data folder named by --data is empty."));
        settings.setDataFolder(folder);
    }
    return std::nullopt;
}
