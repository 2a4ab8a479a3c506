#pragma once

#include <QStringList>
#include <optional>

// velmora's command line: --data FOLDER starts on another data folder, --help and
// --version answer and end. Qt's own options have been taken out by the application
// object before this reads the rest.
//
// Applies what the arguments ask to the settings and returns no status when the program
// is to start; else writes help or version to standard output (status 0) or the error
// with the usage to standard error (status 2), and returns the status to end with.
std::optional<int> applyCommandLine(const QStringList& arguments);
