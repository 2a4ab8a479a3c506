"""build-sample-db, and the demonstration database it makes from sample/kavdb.sql."""

import filecmp
import os
import re
import shutil
import tempfile
import unittest
from pathlib import Path

import support

ACCENTED_FRENCH = re.compile(r"[àâçéèêëîïôœùûü]", re.IGNORECASE)
INT32 = (-2**31, 2**31 - 1)


class SampleDatabaseTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = Path(tempfile.mkdtemp(prefix="velmora-sample-"))
        # A folder that does not exist yet: the script creates it.
        cls.db = cls.tmp / "data" / "database" / "KAVDB"
        result = support.run(support.BUILD_SAMPLE_DB, support.SAMPLE_SQL, cls.db)
        if result.returncode != 0:
            shutil.rmtree(cls.tmp)
            raise AssertionError(f"build failed: {result.stderr}")
        cls.rows = support.read_rows(cls.db, "occupation")
        cls.entries = {row["code"]: row for row in cls.rows}
        cls.occupations = [row for row in cls.rows if len(row["code"]) == 7]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_rebuild_gives_a_byte_identical_file(self):
        again = self.tmp / "again" / "KAVDB"
        result = support.run(support.BUILD_SAMPLE_DB, support.SAMPLE_SQL, again)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(filecmp.cmp(self.db, again, shallow=False))
        self.assertEqual(sorted(os.listdir(again.parent)), ["KAVDB"])

    def test_ids_are_32_bit_integers_numbering_rows_in_order(self):
        for table in ("occupation", "A2I", "I2A"):
            with self.subTest(table=table):
                self.assertEqual(support.column_types(self.db, table, "id"), {"integer"})
                ids = [row["id"] for row in support.read_rows(self.db, table)]
                self.assertEqual(ids, list(range(1, len(ids) + 1)))
                self.assertTrue(INT32[0] <= min(ids) and max(ids) <= INT32[1])
        codes = [row["code"] for row in self.rows]
        self.assertEqual(codes, sorted(codes), "occupation ids are not in code order")

    def test_tree_from_ten_major_groups_down_to_occupations(self):
        codes = set(self.entries)
        self.assertEqual(len(codes), len(self.rows), "codes are not unique")
        self.assertEqual(sorted(c for c in codes if len(c) == 1), list("0123456789"))
        self.assertEqual({len(c) for c in codes}, {1, 2, 3, 4, 7})
        self.assertTrue(all(c.isdigit() for c in codes))
        orphans = [c for c in codes if support.parent_code(c) and support.parent_code(c) not in codes]
        self.assertEqual(orphans, [])
        # Full depth (major, sub-major, minor, unit, occupation) in many branches.
        self.assertGreaterEqual(len({c[0] for c in codes if len(c) == 7}), 5)
        self.assertGreaterEqual(len(self.occupations), 35)
        # Searching a code prefix finds a whole subtree, every level included.
        self.assertEqual({len(c) for c in codes if c.startswith("22")}, {2, 3, 4, 7})

    def test_last_digit_is_the_skill_level_and_every_level_occurs(self):
        for row in self.occupations:
            with self.subTest(code=row["code"]):
                self.assertEqual(row["code"][6], support.skill_level(row["code"][:4]))
        self.assertEqual({row["code"][6] for row in self.occupations}, {"1", "2", "3", "4"})

    def test_texts_in_three_languages(self):
        for row in self.rows:
            with self.subTest(code=row["code"]):
                for column in ("ar_title", "en_title", "fr_title", "ar_description", "en_description",
                               "fr_description", "detailed_description"):
                    self.assertTrue(row[column].strip(), column)
                for column in ("ar_title", "ar_description", "detailed_description"):
                    self.assertRegex(row[column], support.ARABIC_LETTER)
        self.assertTrue(any(ACCENTED_FRENCH.search(row["fr_title"]) for row in self.rows))
        self.assertTrue(all("\n" in row["detailed_description"] for row in self.occupations))

    def test_single_quotes_in_titles_and_descriptions(self):
        self.assertTrue(any("'" in row["en_title"] for row in self.occupations))
        self.assertTrue(any("'" in row["fr_title"] for row in self.occupations))
        self.assertTrue(any("'" in row["en_description"] for row in self.occupations))
        self.assertTrue(any("'" in row["fr_description"] for row in self.occupations))

    def test_alternative_titles_belong_to_occupations_in_three_languages(self):
        labels = support.read_rows(self.db, "occupation_label", order="rowid")
        codes = {row["code"] for row in self.occupations}
        self.assertEqual([row for row in labels if row["code"] not in codes], [])
        self.assertEqual({row["lang"] for row in labels}, {"ar", "en", "fr"})
        for row in labels:
            if row["lang"] == "ar":
                self.assertRegex(row["label"], support.ARABIC_LETTER)
        # A spelling as typed: a final haa where the title has a taa marbuta.
        self.assertTrue(any(row["label"].endswith("ه") for row in labels if row["lang"] == "ar"))

    def test_dataset_names_the_demonstration_as_unofficial(self):
        self.assertEqual(support.table_columns(self.db, "dataset"), support.dataset_columns())
        self.assertEqual(support.read_rows(self.db, "dataset", order="rowid"), [{
            "name_en": "Velmora demonstration occupations",
            "name_ar": "مهن فيلمورا التجريبية",
            "short_name_en": "Demo",
            "short_name_ar": "التصنيف التجريبي",
            "source": "The Velmora team",
            "source_url": "",
            "version": "1",
            "released": "",
            "attribution": "Made up for the demonstration: neither the official Arab classification nor ESCO data.",
            "official": 0,
        }])

    def test_every_occupation_is_cross_referenced_to_its_unit_group(self):
        expected = [
            (occ["code"][:4], occ["code"], self.entries[occ["code"][:4]]["en_title"], occ["ar_title"])
            for occ in self.occupations
        ]
        for table, order in (("A2I", lambda r: r[1]), ("I2A", lambda r: (r[0], r[1]))):
            with self.subTest(table=table):
                got = [(r["int_code"], r["ar_code"], r["int_title"], r["ar_title"])
                       for r in support.read_rows(self.db, table)]
                self.assertEqual(got, sorted(expected, key=order))


class BuildFailureTest(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="velmora-sample-"))
        self.addCleanup(shutil.rmtree, self.tmp)
        self.out = self.tmp / "out" / "KAVDB"

    def build(self, sql):
        script = self.tmp / "broken.sql"
        script.write_text(sql, encoding="utf-8")
        return support.run(support.BUILD_SAMPLE_DB, script, self.out)

    def test_failing_script_leaves_no_database(self):
        cases = {
            "syntax error": ("CREATE TABLE t (a TEXT);\nINSERT INTO t VALUES ('x; y');\nINSERT INTO t VALUES (;\n", 3),
            "unknown table": ("BEGIN;\nCREATE TABLE t (a TEXT);\n\n  INSERT INTO u VALUES ('a');\nCOMMIT;\n", 4),
            "unfinished statement": ("CREATE TABLE t (a TEXT);\nINSERT INTO t VALUES ('a'\n", 2),
        }
        for name, (sql, line) in cases.items():
            with self.subTest(name):
                result = self.build(sql)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"broken.sql, line {line}", result.stderr)
                self.assertFalse(self.out.exists())
                self.assertEqual(os.listdir(self.out.parent), [], "a temporary file was left behind")

    def test_failing_script_keeps_the_previous_database(self):
        self.out.parent.mkdir()
        self.out.write_bytes(b"previous database")
        result = self.build("CREATE TABLE t (a TEXT);\nINSERT INTO nowhere VALUES (1);\n")
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(self.out.read_bytes(), b"previous database")
        self.assertEqual(os.listdir(self.out.parent), ["KAVDB"])

    def test_missing_script(self):
        result = support.run(support.BUILD_SAMPLE_DB, self.tmp / "none.sql", self.out)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("none.sql", result.stderr)
        self.assertFalse(self.out.parent.exists())


if __name__ == "__main__":
    unittest.main()
