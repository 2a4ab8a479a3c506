#pragma once

#include <QStringList>
#include <optional>

// velmora's command line: --data FOLDER starts on another data folder, --help and
// --version answer and end. Read before any application object with windows exists, so
// that these work with no display; the window system's own options (-platform, -style)
// pass here and are read by the application object made after.
//
// Applies what the arguments ask to the settings and returns no status when the program
// is to start; else writes help or version to standard output (status 0) or the error
// with the usage to standard error (status 2), and returns the status to end with.
std::optional<int> applyCommandLine(const QStringList& arguments);
