#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Writes a fuzz input to the file of this name in the process's own temporary folder,
// replacing what an earlier input left there, and returns its path. The folder and its
// files go when the process ends.
QString writeScratchFile(const QString& name, const std::uint8_t* data, std::size_t size);

// Removes the files SQLite may have put beside a database of that name (a journal, a
// write-ahead log and its index), so that no input sees what an earlier one left.
void removeDatabaseCompanions(const QString& path);
