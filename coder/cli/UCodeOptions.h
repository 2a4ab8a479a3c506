#pragma once

#include "coder/UTitleCoder.h"
#include "coder/tasks/UTitleReader.h"

#include <QString>
#include <QStringList>
#include <optional>

// What a run of velmora-code was asked to do.
struct TCodeOptions {
    QString database;
    QString input = QStringLiteral("-");
    QString column; // a name or a number from 1; empty: one title a line
    QString memory;
    QString output; // empty: standard output
    std::optional<int> top;
    std::optional<int> reviewBelow;
    TCodingLevel level = TCodingLevel::Occupation;
    TTextEncoding encoding = TTextEncoding::Detect;
    char delimiter = 0; // 0: detected from the header
    int jobs = 0;       // 0: one a core
    bool byteOrderMark = false;
    bool header = true;
    bool help = false;
    bool version = false;

    // One output row a suggestion: for lines of titles, or when --top asks for it. Otherwise
    // each CSV row keeps its columns and gains Velmora's.
    bool suggestionRows() const { return column.isEmpty() || top.has_value(); }
    int suggestions() const { return top.value_or(3); }
    int threads() const;
};

// A command line that cannot be run: its message.
struct TUsageError {
    QString message;
};

// Reads the arguments (the program's name first); raises TUsageError.
TCodeOptions parseCodeOptions(const QStringList& args);

extern const char* const kCodeUsage;
// What --help writes after the usage line.
extern const char* const kCodeHelp;
