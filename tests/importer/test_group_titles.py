"""The team's Arabic working translation of the ISCO-08 group titles
(sample/isco08-groups-ar.csv). Its codes are compared with ESCO's ISCO groups
in test_import_real; this checks the file on its own."""

import csv
import unittest
from collections import Counter

import support

LATIN_LETTER = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"


class GroupTitlesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(support.GROUP_TITLES, newline="", encoding="utf-8") as f:
            cls.lines = f.read().splitlines()
        body = [line for line in cls.lines if not line.startswith("#")]
        cls.header = next(csv.reader(body[:1]))
        cls.rows = list(csv.DictReader(body))

    def test_says_it_is_an_unofficial_working_translation(self):
        self.assertTrue(self.lines[0].startswith("#"))
        self.assertIn("unofficial working translation", self.lines[0].lower())
        self.assertEqual(self.header, ["code", "ar_title"])

    def test_covers_the_isco_08_structure_once(self):
        codes = [row["code"] for row in self.rows]
        self.assertEqual([c for c, n in Counter(codes).items() if n > 1], [])
        self.assertEqual(Counter(len(c) for c in codes), {1: 10, 2: 43, 3: 130, 4: 436})
        self.assertEqual(sorted(c for c in codes if len(c) == 1), list("0123456789"))
        self.assertEqual([c for c in codes if len(c) > 1 and c[:-1] not in codes], [])
        self.assertTrue(all(c.isdigit() for c in codes))

    def test_titles_are_arabic_text(self):
        for row in self.rows:
            title = row["ar_title"]
            with self.subTest(code=row["code"]):
                self.assertRegex(title, support.ARABIC_LETTER)
                self.assertFalse(set(title) & set(LATIN_LETTER), "Latin letters left in the title")
                self.assertEqual(title, " ".join(title.split()), "stray spaces")


if __name__ == "__main__":
    unittest.main()
