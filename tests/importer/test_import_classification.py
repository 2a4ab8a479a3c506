"""import-classification on CSV files such as an office exports from its own
spreadsheet of the classification."""

import csv
import os
import shutil
import tempfile
import unittest
from pathlib import Path

import support

OCCUPATION_COLUMNS = ["code", "ar_title", "en_title", "fr_title", "ar_description", "en_description",
                      "fr_description", "detailed_description"]
CROSSWALK_COLUMNS = ["int_code", "ar_code", "int_title", "ar_title"]
NAMES = ["--name-en", "Office classification", "--name-ar", "تصنيف المكتب"]


def write_csv(path, header, rows, bom=False):
    with open(path, "w", encoding="utf-8-sig" if bom else "utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        writer.writerow(header)
        writer.writerows(rows)


class ImportTestCase(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="velmora-classification-"))
        self.addCleanup(shutil.rmtree, self.tmp)
        self.input = self.tmp / "input"
        self.input.mkdir()
        self.out = self.tmp / "out" / "KAVDB"
        self.files = {name: self.input / f"{name}.csv" for name in ("occupations", "a2i", "i2a", "labels")}

    def run_import(self, *options, output=None, labels=True):
        files = ["--occupations", self.files["occupations"], "--a2i", self.files["a2i"], "--i2a", self.files["i2a"]]
        if labels:
            files += ["--labels", self.files["labels"]]
        return support.run(support.IMPORT_CLASSIFICATION, *files, *options, output or self.out)


class RoundTripTest(ImportTestCase):
    def test_demonstration_database_comes_back_row_for_row(self):
        demo = self.tmp / "demo" / "KAVDB"
        built = support.run(support.BUILD_SAMPLE_DB, support.SAMPLE_SQL, demo)
        self.assertEqual(built.returncode, 0, built.stderr)
        for name, table in (("occupations", "occupation"), ("a2i", "A2I"), ("i2a", "I2A"),
                            ("labels", "occupation_label")):
            support.export_table(demo, table, self.files[name])
        result = self.run_import(*NAMES)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(str(self.out), result.stdout)
        for table in ("occupation", "A2I", "I2A"):
            with self.subTest(table=table):
                self.assertEqual(support.read_rows(self.out, table), support.read_rows(demo, table))
        # The demonstration's table has no column kind: its rows are alternative titles.
        labels = support.read_rows(demo, "occupation_label", order="rowid")
        self.assertEqual(support.read_rows(self.out, "occupation_label", order="rowid"),
                         [dict(row, kind="alternative") for row in labels])


class DocumentedExampleTest(ImportTestCase):
    def test_example_of_docs_data_md_imports_as_the_demonstration_has_it(self):
        text = support.DATA_DOC.read_text(encoding="utf-8")
        for name in ("occupations", "a2i", "labels"):
            block = text.index("```csv\n", text.index(f"`{name}.csv`")) + len("```csv\n")
            self.files[name].write_text(text[block:text.index("```", block)], encoding="utf-8")
        shutil.copyfile(self.files["a2i"], self.files["i2a"])
        result = self.run_import(*NAMES)
        self.assertEqual(result.returncode, 0, result.stderr)
        demo = self.tmp / "demo" / "KAVDB"
        self.assertEqual(support.run(support.BUILD_SAMPLE_DB, support.SAMPLE_SQL, demo).returncode, 0)
        titles = lambda db: {row["code"]: (row["ar_title"], row["en_title"], row["fr_title"])
                             for row in support.read_rows(db, "occupation")}
        imported = titles(self.out)
        self.assertEqual(imported, {code: title for code, title in titles(demo).items() if code in imported})
        crosswalk = lambda db: [tuple(row.values()) for row in support.read_rows(db, "A2I")
                                if row["int_code"] == "2221"]
        self.assertEqual([row[1:] for row in crosswalk(self.out)], [row[1:] for row in crosswalk(demo)])
        labels = support.read_rows(self.out, "occupation_label", order="rowid")
        self.assertEqual([(row["code"], row["lang"], row["label"]) for row in labels],
                         [(row["code"], row["lang"], row["label"])
                          for row in support.read_rows(demo, "occupation_label", order="rowid")
                          if row["code"] in imported])


def base_files(files):
    """A small valid classification: one branch down to two occupations."""
    write_csv(files["occupations"], OCCUPATION_COLUMNS, [
        [code, f"عنوان {code}", f"Title {code}", "", "", "", "", ""]
        for code in ("2", "22", "222", "2221", "2221014", "2221024")
    ], bom=True)
    for name in ("a2i", "i2a"):
        write_csv(files[name], CROSSWALK_COLUMNS, [
            ["2221", "2221014", "Nursing professionals", "عنوان 2221014"],
            ["2221", "2221024", "Nursing professionals", "عنوان 2221024"],
        ])
    write_csv(files["labels"], ["code", "lang", "label", "kind"], [
        ["2221014", "en", "staff nurse", ""],
        ["2221", "en", "Nurse", "example"],
    ])


def add_row(path, fields):
    """Appends a record; returns the line it starts on."""
    lines = path.read_bytes().count(b"\n")
    with open(path, "a", encoding="utf-8", newline="") as f:
        csv.writer(f, lineterminator="\r\n").writerow(fields)
    return lines + 1


def set_header(path, header):
    body = path.read_bytes().split(b"\r\n", 1)[1]
    path.write_bytes(header.encode("utf-8") + b"\r\n" + body)


def occupation_row(code, ar_title="عنوان", en_title="Title"):
    return [code, ar_title, en_title, "", "", "", "", ""]


class BadInputTest(ImportTestCase):
    def setUp(self):
        super().setUp()
        base_files(self.files)

    def assert_refused(self, result, *places):
        self.assertEqual(result.returncode, 1, result.stderr)
        for file_name, line, message in places:
            where = f"{self.files[file_name]}:{line}: "
            reported = [text for text in result.stderr.splitlines() if where in text and message in text]
            self.assertTrue(reported, f"no '{where}...{message}' in: {result.stderr}")
        self.assertNotIn("Traceback", result.stderr)
        self.assertFalse(self.out.parent.exists(), "something was written")

    def test_each_bad_input_is_reported_by_file_and_line(self):
        files = self.files

        def missing_column():
            set_header(files["occupations"], "code,ar_title,en_title,ar_description,en_description,fr_description,"
                                             "detailed_description")
            return "occupations", 1, "missing column 'fr_title'"

        def extra_column():
            set_header(files["a2i"], "int_code,ar_code,int_title,ar_title,note")
            return "a2i", 1, "unknown column 'note'"

        def wrong_field_count():
            return "i2a", add_row(files["i2a"], ["2221", "2221014", "Nursing professionals"]), "expected 4 fields"

        def duplicate_code():
            return "occupations", add_row(files["occupations"], occupation_row("2221")), \
                "code 2221 already given on line 5"

        def code_with_a_letter():
            return "occupations", add_row(files["occupations"], occupation_row("22a")), "other characters than digits"

        def code_of_six_digits():
            return "occupations", add_row(files["occupations"], occupation_row("222101")), "has 6 digits"

        def occupation_without_its_unit_group():
            return "occupations", add_row(files["occupations"], occupation_row("2222014")), \
                "code 2222014 has no parent: group 2222 is not in the file"

        def group_without_its_parent():
            return "occupations", add_row(files["occupations"], occupation_row("2311")), \
                "code 2311 has no parent: group 231 is not in the file"

        def no_arabic_nor_english_title():
            return "occupations", add_row(files["occupations"], occupation_row("2221034", " ", "")), \
                "neither an Arabic nor an English title"

        def crosswalk_to_an_unknown_occupation():
            return "i2a", add_row(files["i2a"], ["2221", "2221034", "Nursing professionals", "x"]), \
                "ar_code '2221034' is not a code of"

        def label_of_an_unknown_code():
            return "labels", add_row(files["labels"], ["2221099", "en", "nurse", ""]), \
                "code '2221099' is not a code of"

        def label_in_another_language():
            return "labels", add_row(files["labels"], ["2221014", "de", "Krankenschwester", ""]), \
                "lang 'de' is not one of ar, en, fr"

        def label_of_an_unknown_kind():
            return "labels", add_row(files["labels"], ["2221014", "en", "nurse", "synonym"]), \
                "kind 'synonym' is not one of alternative, example, elsewhere, task"

        def not_utf8():
            line = add_row(files["occupations"], occupation_row("2221034", "x", "Infirmière"))
            path = files["occupations"]
            path.write_bytes(path.read_bytes().replace("Infirmière".encode("utf-8"), "Infirmière".encode("latin-1")))
            return "occupations", line, "not valid UTF-8"

        def field_over_10_mb():
            return "labels", add_row(files["labels"], ["2221014", "en", "x" * (10 * 1024 * 1024 + 1), ""]), \
                "a field is larger than 10 MB"

        def unclosed_quote():
            line = files["a2i"].read_bytes().count(b"\n") + 1
            with open(files["a2i"], "a", encoding="utf-8") as f:
                f.write('2221,"2221014,Nursing\r\n')
            return "a2i", line, "a quoted field is never closed"

        def empty_file():
            files["labels"].write_bytes(b"")
            return "labels", 1, "the file is empty"

        cases = [missing_column, extra_column, wrong_field_count, duplicate_code, code_with_a_letter,
                 code_of_six_digits, occupation_without_its_unit_group, group_without_its_parent,
                 no_arabic_nor_english_title, crosswalk_to_an_unknown_occupation, label_of_an_unknown_code,
                 label_in_another_language, label_of_an_unknown_kind, not_utf8, field_over_10_mb, unclosed_quote,
                 empty_file]
        for case in cases:
            with self.subTest(case.__name__):
                base_files(self.files)
                place = case()
                self.assert_refused(self.run_import(*NAMES), place)

    def test_every_bad_row_of_every_file_is_reported(self):
        first = add_row(self.files["occupations"], occupation_row("2221014"))
        second = add_row(self.files["occupations"], occupation_row("9"))
        parentless = add_row(self.files["occupations"], occupation_row("9111"))
        label = add_row(self.files["labels"], ["2221014", "es", "enfermero", "alternative"])
        self.assert_refused(
            self.run_import(*NAMES),
            ("occupations", first, "code 2221014 already given on line 6"),
            ("occupations", parentless, "code 9111 has no parent: group 911 is not in the file"),
            ("labels", label, "lang 'es'"),
        )
        self.assertNotIn(f":{second}:", self.run_import(*NAMES).stderr)

    def test_a_failed_import_keeps_the_previous_database(self):
        self.out.parent.mkdir()
        self.out.write_bytes(b"previous database")
        add_row(self.files["occupations"], occupation_row("2221014"))
        result = self.run_import(*NAMES)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.out.read_bytes(), b"previous database")
        self.assertEqual(os.listdir(self.out.parent), ["KAVDB"])


class OutputTest(ImportTestCase):
    def setUp(self):
        super().setUp()
        base_files(self.files)

    def test_dataset_from_the_options(self):
        cases = [
            (NAMES, {"name_en": "Office classification", "name_ar": "تصنيف المكتب",
                     "short_name_en": "Office classification", "short_name_ar": "تصنيف المكتب", "source": "",
                     "source_url": "", "version": "", "released": "", "attribution": "", "official": 0}),
            (NAMES + ["--short-name-en", "ASCO", "--short-name-ar", "التصنيف العربي", "--source", "Statistics office",
                      "--source-url", "https://example.org", "--version", "2008", "--released", "2009-05-01",
                      "--attribution", "Used under licence.", "--official"],
             {"name_en": "Office classification", "name_ar": "تصنيف المكتب", "short_name_en": "ASCO",
              "short_name_ar": "التصنيف العربي", "source": "Statistics office", "source_url": "https://example.org",
              "version": "2008", "released": "2009-05-01", "attribution": "Used under licence.", "official": 1}),
        ]
        for options, dataset in cases:
            with self.subTest(options=options):
                result = self.run_import(*options)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(support.table_columns(self.out, "dataset"), support.dataset_columns())
                self.assertEqual(support.read_rows(self.out, "dataset", order="rowid"), [dataset])

    def test_a_text_option_that_is_not_utf8_is_a_usage_error(self):
        # A byte that is no UTF-8, as a shell passes it on from a file in another encoding.
        not_utf8 = os.fsdecode(b"Statistique \xe9")
        for option in ("--name-en", "--short-name-ar", "--source", "--attribution"):
            with self.subTest(option=option):
                result = self.run_import(*NAMES, option, not_utf8)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(f"argument {option}: not valid UTF-8", result.stderr)
                self.assertNotIn("Traceback", result.stderr)
                self.assertFalse(self.out.parent.exists())

    def test_labels_are_optional_and_kind_defaults_to_alternative(self):
        result = self.run_import(*NAMES)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual([tuple(row.values()) for row in support.read_rows(self.out, "occupation_label", "rowid")],
                         [("2221014", "en", "staff nurse", "alternative"), ("2221", "en", "Nurse", "example")])
        result = self.run_import(*NAMES, labels=False)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(support.read_rows(self.out, "occupation_label", "rowid"), [])

    def test_folder_output_is_a_data_folder(self):
        folder = self.tmp / "data"
        result = self.run_import(*NAMES, output=f"{folder}/")
        self.assertEqual(result.returncode, 0, result.stderr)
        support.assert_data_folder(self, folder, result)
        codes = [row["code"] for row in support.read_rows(folder / "database" / "KAVDB", "occupation")]
        self.assertEqual(codes, ["2", "22", "222", "2221", "2221014", "2221024"])


if __name__ == "__main__":
    unittest.main()
