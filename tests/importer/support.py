"""Shared helpers for the data-script tests: paths, running the scripts, and
the code rules the databases must follow."""

import os
import re
import sqlite3
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPTS = ROOT / "scripts"
IMPORT_ESCO = SCRIPTS / "import-esco"
BUILD_SAMPLE_DB = SCRIPTS / "build-sample-db"
SAMPLE_SQL = ROOT / "sample" / "kavdb.sql"
GROUP_TITLES = ROOT / "sample" / "isco08-groups-ar.csv"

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
    """ISCO-08 skill level of a unit group, as the last digit of occupation codes."""
    if unit_code.startswith("0"):
        return {"01": "4", "02": "2", "03": "1"}[unit_code[:2]]
    return {"1": "4", "2": "4", "3": "3", "9": "1"}.get(unit_code[0], "2")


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
