"""Shared helpers for the data-script tests: paths, running the scripts, and
the code rules the databases must follow."""

import csv
import os
import re
import sqlite3
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPTS = ROOT / "scripts"
sys.dont_write_bytecode = True  # no cache of velmora_data beside the scripts
sys.path.insert(0, str(SCRIPTS))
import velmora_data  # noqa: E402
IMPORT_ESCO = SCRIPTS / "import-esco"
BUILD_SAMPLE_DB = SCRIPTS / "build-sample-db"
IMPORT_CLASSIFICATION = SCRIPTS / "import-classification"
SAMPLE_SQL = ROOT / "sample" / "kavdb.sql"
GROUP_TITLES = ROOT / "sample" / "isco08-groups-ar.csv"
CATALOGUES = ROOT / "sample" / "lang"
CATALOGUE_NAMES = ("arabic.txt", "english.txt")
DATA_DOC = ROOT / "docs" / "data.md"

ESCO_FILES = (
    "ISCOGroups_en.csv",
    "ISCOGroups_fr.csv",
    "occupations_ar.csv",
    "occupations_en.csv",
    "occupations_fr.csv",
)

# Exit status that CTest's SKIP_RETURN_CODE maps to "skipped".
SKIP_EXIT = 77

ARABIC_LETTER = re.compile(r"[\u0621-\u064a]")


def esco_dir():
    """ESCO CSV folder: $VELMORA_ESCO_DIR, else ../shared/data/esco next to the repository."""
    configured = os.environ.get("VELMORA_ESCO_DIR")
    return Path(configured) if configured else ROOT.parent / "shared" / "data" / "esco"


def have_esco():
    folder = esco_dir()
    return all((folder / name).is_file() for name in ESCO_FILES)


def run(script, *args):
    """Runs one of the scripts with this interpreter; returns the CompletedProcess."""
    return subprocess.run(
        [sys.executable, str(script), *map(str, args)],
        cwd=ROOT,
        capture_output=True,
        text=True,
        encoding="utf-8",
    )


def parent_code(code):
    """The code an entry hangs below: seven-character occupations below their
    four-digit unit group, groups below the code one digit shorter."""
    if len(code) == 7:
        return code[:4]
    return code[:-1] if len(code) > 1 else None


def skill_level(unit_code):
    """ISCO-08 skill level of a unit group, as the last digit of occupation codes:
    by sub-major group for the armed forces and the managers."""
    by_submajor = {"01": "4", "02": "2", "03": "1", "11": "4", "12": "4", "13": "4", "14": "3"}
    if unit_code[:2] in by_submajor:
        return by_submajor[unit_code[:2]]
    return {"2": "4", "3": "3", "9": "1"}.get(unit_code[0], "2")


def skill_level_search(db_path, levels):
    """Codes the program's search by skill level finds for the given level
    digits, with its own condition: the digit somewhere after the sixth
    character."""
    con = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    try:
        condition = " or ".join("(code like ?)" for _ in levels)
        values = [f"%______{level}%" for level in levels]
        return {code for (code,) in con.execute(f"select code from occupation where ({condition})", values)}
    finally:
        con.close()


def read_rows(db_path, table, order="id"):
    """All rows of a table as dicts, in the given order (rowid order by default)."""
    con = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    try:
        con.row_factory = sqlite3.Row
        return [dict(row) for row in con.execute(f"SELECT * FROM {table} ORDER BY {order}")]
    finally:
        con.close()


def column_types(db_path, table, column):
    con = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    try:
        return {t for (t,) in con.execute(f"SELECT DISTINCT typeof({column}) FROM {table}")}
    finally:
        con.close()


def _columns(con, table):
    return [(name, kind.lower(), notnull, default)
            for _, name, kind, notnull, default, _ in con.execute(f"pragma table_info({table})")]


def table_columns(db_path, table):
    """(name, type, not null, default) of each column of a table."""
    con = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    try:
        return _columns(con, table)
    finally:
        con.close()


def dataset_columns():
    """The columns of the table dataset as the scripts create it."""
    con = sqlite3.connect(":memory:")
    try:
        velmora_data.create_tables(con)
        return _columns(con, "dataset")
    finally:
        con.close()


def esco_attribution():
    """The attribution paragraph of docs/data.md as one line."""
    text = DATA_DOC.read_text(encoding="utf-8")
    start = text.index("> This product uses data from ESCO")
    lines = []
    for line in text[start:].splitlines():
        if not line.startswith(">"):
            break
        lines.append(line[1:].strip())
    return " ".join(lines).replace("(<https://esco.ec.europa.eu>)", "(https://esco.ec.europa.eu)")


def assert_data_folder(test, folder, result):
    """A data folder the program can start on: the database and a copy of the
    catalogues, each named in what the script printed, and nothing else."""
    database = Path(folder) / "database" / "KAVDB"
    test.assertTrue(database.is_file(), result.stderr)
    test.assertIn(str(database), result.stdout)
    test.assertEqual(sorted(os.listdir(database.parent)), ["KAVDB"])
    test.assertEqual(sorted(os.listdir(Path(folder) / "lang")), sorted(CATALOGUE_NAMES))
    for name in CATALOGUE_NAMES:
        copy = Path(folder) / "lang" / name
        test.assertEqual(copy.read_bytes(), (CATALOGUES / name).read_bytes(), name)
        test.assertIn(str(copy), result.stdout)


def export_table(db_path, table, path):
    """Writes a table to CSV as an office's spreadsheet would: its columns in
    order, rows in rowid order, the id left out."""
    con = sqlite3.connect(f"file:{db_path}?mode=ro", uri=True)
    try:
        cursor = con.execute(f"select * from {table} order by rowid")
        names = [column[0] for column in cursor.description]
        rows = [["" if value is None else value for name, value in zip(names, row) if name != "id"]
                for row in cursor]
    finally:
        con.close()
    with open(path, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f)
        writer.writerow([name for name in names if name != "id"])
        writer.writerows(rows)
