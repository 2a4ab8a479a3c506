#pragma once

#include "classification/UOccupation.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A small SQLite database built by a test in a folder of its own, removed with it.
class FixtureDatabase {
public:
    // Creates fileName in a new temporary folder and runs sql on it.
    explicit FixtureDatabase(const QString& sql = {}, const QString& fileName = QStringLiteral("fixture.db"));
    const QString& path() const { return fPath; }
    QString folder() const { return fDir.path(); }
    // Runs more statements on the same file through a writable connection of its own.
    void exec(const QString& sql) const;

private:
    QTemporaryDir fDir;
    QString fPath;
};

// The three tables the program reads.
extern const QString kClassificationSchema;

// An occupation row: the id, the code and its English title; the other texts derive from them.
QString occupationRow(int id, const QString& code, const QString& englishTitle = {});

// The codes of a list of occupations, in list order.
QStringList codesOf(const TOccupationList& list);
