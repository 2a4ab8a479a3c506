#pragma once

#include "coder/UTitleCoder.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TSQLiteDatabase;

// What a title gave: the coder's own first suggestion beside the suggestions written, the
// memory's first.
struct TTitleAnswer {
    TCodingResult result;
    std::optional<TCodeSuggestion> coderFirst;
};

// A row's own parts of its output lines, before and after its title's; and, for a row a
// person decided before, its decision in place of a title's part.
struct TRowParts {
    QByteArray before;
    QByteArray after;
    std::optional<QByteArray> decided;
};

// How a run of velmora-code lays its rows out. Each output line is a row's part before its
// title's, one of its title's parts, and the row's part after.
class TRowLayout {
public:
    virtual ~TRowLayout() = default;
    // The header line, the input's header (CSV) being known.
    virtual QByteArray header(const QStringList& inputHeader) = 0;
    // A row's own parts, before and after its title's.
    virtual TRowParts rowParts(qint64 line, const QString& input, const QStringList& fields) = 0;
    // A title's parts; on a coding thread.
    virtual QByteArrayList titleParts(const TTitleAnswer& answer) const = 0;
    // The title's part of a row without a title to code.
    virtual QByteArray emptyPart() const = 0;
    // What is said of the input once it has all been read.
    virtual void reportEnd(const QString&) const {}
};

// For pipelines: a title's best unit groups, one line each, after its line and input.
std::unique_ptr<TRowLayout> suggestionRows(TCodingLevel level);
// For spreadsheets: each row of a CSV file whole, with Velmora's columns after its own;
// with reviewBelow, the review mark too. Velmora's columns from an earlier run are
// replaced, and a person's decisions in them kept.
std::unique_ptr<TRowLayout> keptColumns(TSQLiteDatabase& database, const TTitleCoder& coder, TCodingLevel level,
                                        std::optional<int> reviewBelow);
