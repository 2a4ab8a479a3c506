"""The sets of job titles that scripts/eval-coder measures the title coder on and
scripts/fit-coder-score fits its score on, and the databases they are coded against.
Python standard library only."""

import csv
import hashlib
import shutil
import sqlite3
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# The shared data folder beside the checkout, or beside a folder above it (a worktree).
DEFAULT_ESCO = next((folder / "shared" / "data" / "esco" for folder in ROOT.parents
                     if (folder / "shared" / "data" / "esco").is_dir()), ROOT.parent / "shared" / "data" / "esco")
TEAM_SETS = {"en": ROOT / "scripts" / "eval-titles-en.csv", "ar": ROOT / "scripts" / "eval-titles-ar.csv"}


def import_esco(esco, database, prog):
    """Builds a database from ESCO's CSV files with scripts/import-esco."""
    imported = subprocess.run([sys.executable, str(ROOT / "scripts" / "import-esco"), str(esco), str(database)],
                              capture_output=True, text=True)
    if imported.returncode != 0:
        raise SystemExit(f"{prog}: import failed: {imported.stderr}")


def in_tenth(code, lang, label, tenth):
    """Whether a label falls in one deterministic tenth (0 to 9) of the labels."""
    digest = hashlib.sha256(f"{code}\t{lang}\t{label}".encode("utf-8")).digest()
    return digest[0] % 10 == tenth


def labels_of_kind(database, kind):
    """The rows (rowid, code, lang, label) of the table occupation_label of one kind, in
    rowid order. A table without the column kind holds alternative titles only."""
    con = sqlite3.connect(database)
    try:
        columns = {row[1].lower() for row in con.execute("pragma table_info(occupation_label)")}
        if "kind" in columns:
            query, values = "select rowid, code, lang, label from occupation_label where kind = ? order by rowid", (kind,)
        elif kind == "alternative":
            query, values = "select rowid, code, lang, label from occupation_label order by rowid", ()
        else:
            return []
        return con.execute(query, values).fetchall()
    finally:
        con.close()


def copy_without(database, copy, rowids):
    """Copies the database without the rows of occupation_label given by rowid."""
    shutil.copyfile(database, copy)
    con = sqlite3.connect(copy)
    try:
        con.executemany("delete from occupation_label where rowid = ?", [(rowid,) for rowid in rowids])
        con.commit()
    finally:
        con.close()


def held_out_alternatives(database, copy, tenth):
    """Copies the database without one tenth of its alternative titles; returns them by
    language as (title, {its unit group})."""
    out = [row for row in labels_of_kind(database, "alternative") if in_tenth(*row[1:], tenth)]
    copy_without(database, copy, [row[0] for row in out])
    held = {"en": [], "fr": [], "ar": []}
    for _, code, lang, label in out:
        held.setdefault(lang, []).append((label, {code[:4]}))
    return held


def team_titles(lang, part):
    """The team's own titles of one language and part (fit or report) as (title, {unit groups})."""
    with open(TEAM_SETS[lang], newline="", encoding="utf-8") as f:
        return [(row["title"], set(row["unit_groups"].split())) for row in csv.DictReader(f)
                if row["lang"] == lang and row["part"] == part]
