#pragma once

#include <QFileInfo>
#include <QString>
#include <cstdio>

// The database a bench runs on, named by VELMORA_BENCH_DB; empty, the bench named in a
// message, when no such file exists.
inline QString benchDatabase(const char* bench) {
    const QString path = QString::fromLocal8Bit(qgetenv("VELMORA_BENCH_DB"));
    if (QFileInfo::exists(path))
        return path;
    std::fprintf(stderr, "%s: set VELMORA_BENCH_DB to a database file\n", bench);
    return {};
}
