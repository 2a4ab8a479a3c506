"""The database Velmora reads and the writing of it, shared by the data scripts
(import-esco, import-classification, build-sample-db): its tables, its one
dataset row, and files written to a temporary name and renamed into place,
alone or as a whole data folder. Python standard library only."""

import argparse
import os
import re
import signal
import sqlite3
import stat
import sys
import tempfile

try:
    import fcntl
except ImportError:  # Windows, where a file still open cannot be removed anyway
    fcntl = None

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUES = os.path.join(ROOT, "sample", "lang")
CATALOGUE_NAMES = ("arabic.txt", "english.txt")
# Where the program looks in a data folder.
DATABASE_IN_FOLDER = os.path.join("database", "KAVDB")
CATALOGUES_IN_FOLDER = "lang"

DATASET_COLUMNS = ("name_en", "name_ar", "short_name_en", "short_name_ar", "source", "source_url", "version",
                   "released", "attribution", "official")

SCHEMA = (
    "CREATE TABLE occupation (id INTEGER PRIMARY KEY, code TEXT NOT NULL, ar_title TEXT, "
    "en_title TEXT, fr_title TEXT, ar_description TEXT, en_description TEXT, "
    "fr_description TEXT, detailed_description TEXT)",
    "CREATE TABLE A2I (id INTEGER PRIMARY KEY, int_code TEXT, ar_code TEXT, int_title TEXT, ar_title TEXT)",
    "CREATE TABLE I2A (id INTEGER PRIMARY KEY, int_code TEXT, ar_code TEXT, int_title TEXT, ar_title TEXT)",
    "CREATE INDEX occupation_code ON occupation(code)",
    "CREATE TABLE occupation_label (code TEXT NOT NULL, lang TEXT NOT NULL, label TEXT NOT NULL, "
    "kind TEXT NOT NULL DEFAULT 'alternative')",
    "CREATE INDEX occupation_label_code ON occupation_label(code)",
    "CREATE TABLE dataset (name_en text not null, name_ar text not null, short_name_en text not null, "
    "short_name_ar text not null, source text not null default '', source_url text not null default '', "
    "version text not null default '', released text not null default '', attribution text not null default '', "
    "official integer not null default 0)",
)

STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM)


class Interrupted(BaseException):
    """SIGINT or SIGTERM arrived; a BaseException so that it unwinds through
    every clean-up on its way out, as KeyboardInterrupt does."""

    def __init__(self, signum):
        super().__init__(signum)
        self.signum = signum


class CsvLines:
    """Iterates over a file's lines as text, counting them, so that a CSV
    record can be reported by the physical line it starts on even when quoted
    fields span several lines. Lines are decoded one by one (not in chunks) so
    that an encoding error is reported on the right line too: bad_encoding is
    called with the line's number, and unless it raises, the line goes on with
    its bad bytes replaced. Leading lines that start with '#' can be
    skipped."""

    def __init__(self, f, bad_encoding, skip_comments=False):
        self._f = f
        self._bad_encoding = bad_encoding
        self.count = 0
        self.skip_comments = skip_comments

    def __iter__(self):
        return self

    def __next__(self):
        while True:
            raw = next(self._f)
            self.count += 1
            if self.count == 1 and raw.startswith(b"\xef\xbb\xbf"):
                raw = raw[3:]  # byte order mark
            try:
                line = raw.decode("utf-8")
            except UnicodeDecodeError:
                self._bad_encoding(self.count)
                line = raw.decode("utf-8", errors="replace")
            if self.skip_comments and line.startswith("#"):
                continue
            return line


def utf8_text(text):
    """An argparse type for a text the database stores: one that is not valid
    UTF-8 (Python keeps its bytes as lone surrogates) is a usage error, not a
    failure in the middle of the write."""
    try:
        text.encode("utf-8")
    except UnicodeEncodeError:
        raise argparse.ArgumentTypeError("not valid UTF-8") from None
    return text


def create_tables(con):
    for statement in SCHEMA:
        con.execute(statement)


def insert_dataset(con, dataset):
    """Writes the one row that names the data; dataset maps every column of
    DATASET_COLUMNS to its value."""
    con.execute(f"INSERT INTO dataset ({', '.join(DATASET_COLUMNS)}) VALUES ({', '.join('?' * len(DATASET_COLUMNS))})",
                [dataset[column] for column in DATASET_COLUMNS])


def is_folder_output(output):
    """An existing folder, or a name ending in a slash, is a data folder to
    fill; anything else is the database file itself."""
    return os.path.isdir(output) or output.endswith(("/", os.sep))


def read_catalogues():
    """{name: bytes} of the interface catalogues a data folder needs; read
    before anything is written, so that a missing one stops the run early."""
    catalogues = {}
    for name in CATALOGUE_NAMES:
        with open(os.path.join(CATALOGUES, name), "rb") as f:
            catalogues[name] = f.read()
    return catalogues


def write_output(output, fill, prog):
    """Writes the database to output, or into output/database/KAVDB beside a
    copy of the repository's catalogues in output/lang when output is a data
    folder. fill(con) fills the empty database (see write_database). Returns
    the paths written, the database first."""
    if not is_folder_output(output):
        write_database(output, fill, prog)
        return [output]
    copies = read_catalogues()
    database = os.path.join(output, DATABASE_IN_FOLDER)
    write_database(database, fill, prog)
    written = [database]
    for name, data in copies.items():
        path = os.path.join(output, CATALOGUES_IN_FOLDER, name)
        write_file(path, data, prog)
        written.append(path)
    return written


def write_database(output, fill, prog):
    """Builds a database in a temporary file beside output with fill(con), a
    connection in autocommit mode (fill decides the transactions), then
    renames it into place. Nothing is left behind when fill raises."""

    def build(tmp):
        con = sqlite3.connect(tmp, isolation_level=None)
        try:
            # Durability comes from the fsync before the rename; the setting
            # is not stored in the file.
            con.execute("PRAGMA synchronous = OFF")
            fill(con)
        finally:
            con.close()

    _write_atomically(output, build, prog)


def write_file(path, data, prog):
    """Writes bytes to path through a temporary file and a rename."""

    def copy(tmp):
        with open(tmp, "wb") as f:
            f.write(data)

    _write_atomically(path, copy, prog)


def _write_atomically(output, write, prog):
    output = os.path.abspath(output)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    remove_leftovers(output, prog)
    lock, tmp = _create_temporary(output)
    try:
        write(tmp)
        with open(tmp, "rb") as f:
            os.fsync(f.fileno())
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(tmp, 0o666 & ~umask)
        os.replace(tmp, output)
    except BaseException:
        for leftover in (tmp, tmp + "-journal"):
            try:
                os.remove(leftover)
            except FileNotFoundError:
                pass
        raise
    finally:
        # Only now: closing the lock before SQLite is done with the file would
        # let another run take it for a leftover.
        os.close(lock)


def temporary_name(base):
    """The names of the temporary file written beside an output named base,
    and of its journal: mkstemp's eight characters between our prefix and
    suffix."""
    return re.compile(rf"(\.{re.escape(base)}\.[a-z0-9_]{{8}}\.tmp)(-journal)?")


def _create_temporary(output):
    """Creates the temporary file and locks it for the life of this run, so
    that another run can tell it from one left behind."""
    folder, base = os.path.split(output)
    while True:
        fd, tmp = tempfile.mkstemp(prefix=f".{base}.", suffix=".tmp", dir=folder)
        if fcntl is None:
            return fd, tmp
        fcntl.flock(fd, fcntl.LOCK_EX)
        if os.fstat(fd).st_nlink:  # not removed by another run before it was locked
            return fd, tmp
        os.close(fd)


def _abandoned(tmp):
    """Whether a temporary file (or the journal of one) belongs to no running
    write: only a regular file that nobody holds locked."""
    try:
        if not stat.S_ISREG(os.lstat(tmp).st_mode):
            return False
    except FileNotFoundError:
        return True  # a journal without its database
    if fcntl is None:
        return True
    with open(tmp, "rb") as f:
        try:
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return False
    return True


def remove_leftovers(output, prog):
    """Removes the temporary files of writes to output that were killed
    before they could remove their own; nothing of any other name."""
    folder, base = os.path.split(output)
    pattern = temporary_name(base)
    # Sorted, so a database goes before its journal.
    for name in sorted(os.listdir(folder)):
        found = pattern.fullmatch(name)
        if not found:
            continue
        path = os.path.join(folder, name)
        try:
            if _abandoned(os.path.join(folder, found.group(1))):
                os.remove(path)
                print(f"{prog}: removed {path}, left by an interrupted run", file=sys.stderr)
        except FileNotFoundError:
            pass  # removed meanwhile by another run
        except OSError as e:
            print(f"{prog}: warning: {path}: left by an interrupted run, but cannot be removed: {e.strerror}",
                  file=sys.stderr)


def _stop(signum, frame):
    # Ignore a second signal, which would cut the clean-up short.
    for each in STOP_SIGNALS:
        signal.signal(each, signal.SIG_IGN)
    raise Interrupted(signum)


def catch_stop_signals():
    """Turns SIGINT and SIGTERM into Interrupted, so that the temporary files
    are removed on the way out."""
    for signum in STOP_SIGNALS:
        if signal.getsignal(signum) is not signal.SIG_IGN:  # ignored by whoever started us, it stays so
            signal.signal(signum, _stop)


def end_by_signal(prog, interrupted):
    """Ends the process by the signal that interrupted it, as the caller
    expects of a program that was stopped; the temporary files are gone by
    now."""
    print(f"{prog}: interrupted by {signal.Signals(interrupted.signum).name}", file=sys.stderr)
    signal.signal(interrupted.signum, signal.SIG_DFL)
    os.kill(os.getpid(), interrupted.signum)
    return 128 + interrupted.signum  # where the signal does not end the process at once
