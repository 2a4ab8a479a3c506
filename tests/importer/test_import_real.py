"""import-esco on the real ESCO v1.2 files, when they are present.

The folder is $VELMORA_ESCO_DIR or ../shared/data/esco beside the repository.
Run as a script, this exits with status 77 (skipped for CTest) without them.
"""

import csv
import filecmp
import re
import shutil
import sys
import tempfile
import unittest
from collections import Counter
from pathlib import Path

import support

URI_IN_DETAIL = re.compile(r"http://data\.europa\.eu/esco/occupation/[0-9a-f-]+")
ESCO_CODE_IN_DETAIL = re.compile(r"ESCO: ([0-9.]+)\n")


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def code_key(code):
    return tuple(int(part) for part in code.split("."))


@unittest.skipUnless(support.have_esco(), f"ESCO files not found in {support.esco_dir()}")
class RealDataTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = Path(tempfile.mkdtemp(prefix="velmora-esco-"))
        cls.db = cls.tmp / "KAVDB"
        result = support.run(support.IMPORT_ESCO, support.esco_dir(), cls.db)
        if result.returncode != 0:
            shutil.rmtree(cls.tmp)
            raise AssertionError(f"import failed: {result.stderr}")
        cls.warnings = [line for line in result.stderr.splitlines() if "warning" in line]

        esco = support.esco_dir()
        cls.groups_en = {row["code"]: row for row in read_csv(esco / "ISCOGroups_en.csv")}
        cls.groups_fr = {row["code"]: row for row in read_csv(esco / "ISCOGroups_fr.csv")}
        # ESCO repeats a few concepts; their rows differ only in modifiedDate,
        # so any of them gives the expected texts.
        cls.concepts = {}
        for lang in ("ar", "en", "fr"):
            for row in read_csv(esco / f"occupations_{lang}.csv"):
                cls.concepts.setdefault(row["conceptUri"], {})[lang] = row

        cls.rows = support.read_rows(cls.db, "occupation")
        cls.entries = {row["code"]: row for row in cls.rows}
        cls.by_uri = {}
        for row in cls.rows:
            if len(row["code"]) == 7:
                uris = URI_IN_DETAIL.findall(row["detailed_description"])
                assert len(uris) == 1, row
                cls.by_uri.setdefault(uris[0], []).append(row)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_one_entry_per_isco_group_and_per_distinct_concept(self):
        lengths = Counter(len(code) for code in self.entries)
        self.assertEqual(lengths, {1: 10, 2: 43, 3: 130, 4: 436, 7: len(self.concepts)})
        self.assertEqual(len(self.rows), len(self.entries), "codes are not unique")
        self.assertEqual({c for c in self.entries if len(c) < 7}, set(self.groups_en))
        self.assertEqual(set(self.by_uri), set(self.concepts))
        self.assertEqual([uri for uri, rows in self.by_uri.items() if len(rows) > 1], [])

    def test_ids_run_from_1_in_code_order(self):
        self.assertEqual([row["id"] for row in self.rows], list(range(1, len(self.rows) + 1)))
        codes = [row["code"] for row in self.rows]
        self.assertEqual(codes, sorted(codes))
        for table in ("occupation", "A2I", "I2A"):
            self.assertEqual(support.column_types(self.db, table, "id"), {"integer"}, table)

    def test_every_code_hangs_below_an_existing_parent(self):
        orphans = [code for code in self.entries
                   if support.parent_code(code) and support.parent_code(code) not in self.entries]
        self.assertEqual(orphans, [])

    def test_occupation_codes_follow_unit_group_serial_and_skill_level(self):
        serials = {}
        for uri, (row,) in self.by_uri.items():
            code = row["code"]
            unit = self.concepts[uri]["en"]["iscoGroup"]
            self.assertEqual(code[:4], unit, uri)
            self.assertEqual(code[6], support.skill_level(unit), code)
            esco_code = ESCO_CODE_IN_DETAIL.search(row["detailed_description"]).group(1)
            self.assertEqual(esco_code, self.concepts[uri]["en"]["code"])
            serials.setdefault(unit, []).append((int(code[4:6]), code_key(esco_code)))
        for unit, pairs in serials.items():
            pairs.sort()
            self.assertEqual([s for s, _ in pairs], list(range(1, len(pairs) + 1)), unit)
            keys = [key for _, key in pairs]
            self.assertEqual(keys, sorted(keys), f"serials of {unit} are not in ESCO code order")

    def test_managers_skill_level_by_sub_major_group(self):
        managers = [code for code in self.entries if len(code) == 7 and code[0] == "1"]
        self.assertEqual({code[:2] for code in managers}, {"11", "12", "13", "14"})
        for code in managers:
            self.assertEqual(code[6], "3" if code.startswith("14") else "4", code)
        # The program's search by skill level finds them where ISCO-08 puts them.
        self.assertEqual({code[:2] for code in support.skill_level_search(self.db, "3") if code[0] == "1"}, {"14"})
        self.assertEqual({code[:2] for code in support.skill_level_search(self.db, "4") if code[0] == "1"},
                         {"11", "12", "13"})

    def test_occupations_carry_esco_texts_in_three_languages(self):
        for uri, langs in self.concepts.items():
            (row,) = self.by_uri[uri]
            for lang in ("ar", "en", "fr"):
                source = langs.get(lang)
                if source is None:
                    self.assertEqual(row[f"{lang}_title"], "")
                    continue
                self.assertEqual(row[f"{lang}_title"], source["preferredLabel"].strip(), uri)
                self.assertEqual(row[f"{lang}_description"], source["description"].strip(), uri)
            for label in langs.get("ar", {}).get("altLabels", "").splitlines():
                self.assertIn(label.strip(), row["detailed_description"])

    def test_alternative_titles_in_three_languages(self):
        labels = [row for row in support.read_rows(self.db, "occupation_label", order="rowid")
                  if row["kind"] == "alternative"]
        counts = Counter(row["lang"] for row in labels)
        # ESCO v1.2 with its repeated concepts once and each label once per occupation.
        self.assertEqual(counts, {"en": 30477, "fr": 12967, "ar": 725})
        got = {(row["code"], row["lang"], row["label"]) for row in labels}
        self.assertEqual(len(got), len(labels), "a label is listed twice for the same occupation")
        expected = set()
        for uri, langs in self.concepts.items():
            (row,) = self.by_uri[uri]
            for lang, source in langs.items():
                for column in ("altLabels", "hiddenLabels"):
                    for label in source[column].splitlines():
                        if label.strip() and label.strip() != source["preferredLabel"].strip():
                            expected.add((row["code"], lang, label.strip()))
        self.assertEqual(got, expected)

    def test_lists_of_the_ilo_definitions(self):
        labels = support.read_rows(self.db, "occupation_label", order="rowid")
        expected = {("5141", "Barber", "example"), ("5141", "Hairstylist", "example"),
                    ("5141", "cutting, washing, tinting and waving hair", "task"),
                    ("8331", "Bus driver", "elsewhere"), ("8331", "Tram driver", "example"),
                    ("7131", "Building painter", "elsewhere"), ("212", "Specialist physician", "elsewhere"),
                    ("1112", "Under-secretary (government)", "example"), ("2133", "Ecologist", "elsewhere")}
        self.assertEqual(expected - {(row["code"], row["label"], row["kind"]) for row in labels}, set())
        ilo = [row for row in labels if row["kind"] != "alternative"]
        # After ESCO's alternative titles, so that those keep their row numbers.
        self.assertEqual(labels[-len(ilo):], ilo)
        self.assertEqual({row["lang"] for row in ilo}, {"en"})
        # ESCO v1.2: every unit group has examples, all but nine have tasks, and
        # many groups name the same titles classified elsewhere.
        counts = Counter(row["kind"] for row in ilo)
        self.assertTrue(1900 <= counts["example"] <= 2050, counts)
        self.assertTrue(3200 <= counts["task"] <= 3350, counts)
        self.assertTrue(600 <= counts["elsewhere"] <= 700, counts)
        units = lambda kind: {row["code"] for row in ilo if row["kind"] == kind and len(row["code"]) == 4}
        self.assertEqual(len(units("example")), 436)
        self.assertEqual(len(units("task")), 427)
        # What the lists are cut from stays out of their items: markers, codes,
        # headings and the punctuation that ends an item.
        leaks = {
            "task": re.compile(r"^[-(]|[.;:,]$|\s\(\s?[a-z]\s?\)\s|\bNotes?$|occupations classified"),
            "example": re.compile(r"^[-(]|[.;:,]$|\s-|-\s|\b[0-9]{3,4}\b|\bNotes?\b|classified"),
        }
        leaks["elsewhere"] = leaks["example"]
        self.assertEqual([row for row in ilo if leaks[row["kind"]].search(row["label"])], [])
        # The only titles left out: two that 2433 lists without a code.
        self.assertEqual(len(self.warnings), 2, self.warnings)
        for warning, title in zip(self.warnings, ["Sales representative (computers)",
                                                  "Sales representative (communications technology)"]):
            self.assertIn(f"group 2433 lists '{title}' as classified elsewhere without the code", warning)

    def test_groups_carry_isco_titles_and_the_arabic_working_translation(self):
        translation = {}
        with open(support.GROUP_TITLES, newline="", encoding="utf-8") as f:
            for row in csv.DictReader(line for line in f if not line.startswith("#")):
                translation[row["code"]] = row["ar_title"]
        self.assertEqual(set(translation), set(self.groups_en), "translation and ISCO groups differ")
        for code, source in self.groups_en.items():
            entry = self.entries[code]
            self.assertEqual(entry["en_title"], source["preferredLabel"].strip(), code)
            self.assertEqual(entry["en_description"], source["description"].strip(), code)
            self.assertEqual(entry["fr_title"], self.groups_fr[code]["preferredLabel"].strip(), code)
            self.assertEqual(entry["ar_title"], translation[code], code)

    def test_cross_reference_lists_every_occupation_with_its_unit_group(self):
        occupations = [row for row in self.rows if len(row["code"]) == 7]
        expected = [
            (occ["code"][:4], occ["code"], self.entries[occ["code"][:4]]["en_title"], occ["ar_title"])
            for occ in occupations
        ]
        for table, order in (("A2I", lambda r: r[1]), ("I2A", lambda r: (r[0], r[1]))):
            with self.subTest(table=table):
                rows = support.read_rows(self.db, table)
                self.assertEqual([row["id"] for row in rows], list(range(1, len(rows) + 1)))
                got = [(r["int_code"], r["ar_code"], r["int_title"], r["ar_title"]) for r in rows]
                self.assertEqual(got, sorted(expected, key=order))

    def test_import_classification_takes_the_database_back_from_csv(self):
        # Long multi-line definitions, labels of every kind and thousands of
        # rows, as an office's export of a full classification has them.
        folder = self.tmp / "csv"
        folder.mkdir()
        files = {}
        for name, table in (("occupations", "occupation"), ("a2i", "A2I"), ("i2a", "I2A"),
                            ("labels", "occupation_label")):
            files[name] = folder / f"{name}.csv"
            support.export_table(self.db, table, files[name])
        again = self.tmp / "from-csv" / "KAVDB"
        result = support.run(support.IMPORT_CLASSIFICATION, "--occupations", files["occupations"], "--a2i",
                             files["a2i"], "--i2a", files["i2a"], "--labels", files["labels"], "--name-en", "ESCO",
                             "--name-ar", "إسكو", again)
        self.assertEqual(result.returncode, 0, result.stderr)
        for table in ("occupation", "A2I", "I2A", "occupation_label"):
            with self.subTest(table=table):
                self.assertEqual(support.read_rows(again, table, order="rowid"),
                                 support.read_rows(self.db, table, order="rowid"))

    def test_rerun_gives_a_byte_identical_database(self):
        again = self.tmp / "again" / "KAVDB"
        result = support.run(support.IMPORT_ESCO, support.esco_dir(), again)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(filecmp.cmp(self.db, again, shallow=False))


if __name__ == "__main__":
    if not support.have_esco():
        print(f"skipped: ESCO files not found in {support.esco_dir()} (set VELMORA_ESCO_DIR)")
        sys.exit(support.SKIP_EXIT)
    unittest.main()
