"""import-esco on small hand-made CSV files laid out like ESCO's download."""

import ast
import csv
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import support

GROUP_COLUMNS = ["conceptType", "conceptUri", "code", "preferredLabel", "status", "altLabels", "inScheme",
                 "description"]
OCCUPATION_COLUMNS = ["conceptType", "conceptUri", "iscoGroup", "preferredLabel", "altLabels", "hiddenLabels",
                      "status", "modifiedDate", "regulatedProfessionNote", "scopeNote", "definition", "inScheme",
                      "description", "code", "naceCode"]
LANGS = ("ar", "en", "fr")
URI = "http://example.org/occupation/"


def occupation(key, unit, code, langs=LANGS, modified="2024-01-01T00:00:00Z", **fields):
    """One made-up concept; texts default to something recognisable per language."""
    texts = {}
    for lang in langs:
        texts[lang] = {
            "preferredLabel": fields.get(f"{lang}_title", f"{lang} title {key}"),
            "description": fields.get(f"{lang}_description", f"{lang} description {key}"),
            "altLabels": fields.get(f"{lang}_alt", ""),
            "hiddenLabels": fields.get(f"{lang}_hidden", ""),
        }
    return {"uri": URI + key, "unit": unit, "code": code, "modified": modified, "texts": texts}


class Fixture:
    """ESCO-like CSV files for a few unit groups (with all their parent groups)
    and a list of occupations, plus a matching Arabic group-title file.
    definitions replaces the English definitions of some groups."""

    def __init__(self, units, occupations, definitions=None):
        codes = set()
        for unit in units:
            codes.update(unit[:n] for n in range(1, 5))
        self.groups = sorted(codes)
        self.occupations = occupations
        self.definitions = definitions or {}

    def write(self, folder):
        folder = Path(folder)
        folder.mkdir(parents=True, exist_ok=True)
        with self._writer(folder / "ISCOGroups_en.csv", GROUP_COLUMNS) as w:
            for code in self.groups:
                w.writerow(["ISCOGroup", f"http://example.org/isco/C{code}", code, f"Group {code}", "released", "",
                            "scheme", self.definitions.get(code, f"Definition of group {code}")])
        with self._writer(folder / "ISCOGroups_fr.csv", GROUP_COLUMNS) as w:
            for code in self.groups:
                w.writerow(["ISCOGroup", f"http://example.org/isco/C{code}", code, f"Groupe {code}", "released", "",
                            "scheme", ""])
        for lang in LANGS:
            with self._writer(folder / f"occupations_{lang}.csv", OCCUPATION_COLUMNS) as w:
                for occ in self.occupations:
                    text = occ["texts"].get(lang)
                    if text is None:
                        continue
                    w.writerow(["Occupation", occ["uri"], occ["unit"], text["preferredLabel"], text["altLabels"],
                                text["hiddenLabels"], "released", occ["modified"], "", "", "", "scheme",
                                text["description"], occ["code"], ""])
        titles = folder / "groups-ar.csv"
        with open(titles, "w", encoding="utf-8", newline="") as f:
            f.write("# Test titles, not a translation\n")
            w = csv.writer(f)
            w.writerow(["code", "ar_title"])
            for code in self.groups:
                w.writerow([code, f"مجموعة {code}"])
        return titles

    class _writer:
        def __init__(self, path, header):
            self.f = open(path, "w", encoding="utf-8", newline="")
            self.w = csv.writer(self.f, lineterminator="\r\n")
            self.w.writerow(header)

        def __enter__(self):
            return self.w

        def __exit__(self, *exc):
            self.f.close()


class ImporterTestCase(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="velmora-import-"))
        self.addCleanup(shutil.rmtree, self.tmp)
        self.esco = self.tmp / "esco"
        self.out = self.tmp / "out" / "KAVDB"

    def import_fixture(self, fixture, expect_ok=True):
        titles = fixture.write(self.esco)
        return self.run_import(titles, expect_ok)

    def run_import(self, titles, expect_ok=True):
        result = support.run(support.IMPORT_ESCO, self.esco, self.out, "--group-titles", titles)
        if expect_ok:
            self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def entries(self):
        return {row["code"]: row for row in support.read_rows(self.out, "occupation")}


class ContentTest(ImporterTestCase):
    def test_quotes_commas_and_line_breaks_inside_fields_survive(self):
        title = 'fitter, "senior" grade'
        description = 'Fits parts, checks "clearances";\nreports faults,\r\nthen signs off.'
        fr_title = "monteur d'essai, \"chef\""
        alternatives = "مركّب أول\nمركّب، ثانٍ \"خبير\""
        self.import_fixture(Fixture(["7233"], [
            occupation("a", "7233", "7233.1", en_title=title, en_description=description,
                       fr_title=fr_title, ar_alt=alternatives),
        ]))
        entry = self.entries()["7233012"]
        self.assertEqual(entry["en_title"], title)
        self.assertEqual(entry["en_description"], description)
        self.assertEqual(entry["fr_title"], fr_title)
        self.assertIn("مركّب أول\nمركّب، ثانٍ \"خبير\"", entry["detailed_description"])

    def test_serials_follow_esco_codes_compared_number_by_number(self):
        # File order is scrambled; 2654.1.10 must come after 2654.1.7, which
        # plain string comparison gets wrong.
        self.import_fixture(Fixture(["2654", "2655"], [
            occupation("d", "2654", "2654.1.10"),
            occupation("f", "2654", "2654.2"),
            occupation("b", "2654", "2654.1.7"),
            occupation("g", "2655", "2655.3"),
            occupation("a", "2654", "2654.1"),
            occupation("c", "2654", "2654.1.7.1"),
            occupation("e", "2654", "2654.1.10.2"),
        ]))
        by_title = {row["en_title"]: code for code, row in self.entries().items() if len(code) == 7}
        self.assertEqual(by_title, {
            "en title a": "2654014",
            "en title b": "2654024",
            "en title c": "2654034",
            "en title d": "2654044",
            "en title e": "2654054",
            "en title f": "2654064",
            "en title g": "2655014",
        })

    def test_last_digit_is_the_isco_skill_level(self):
        # By major group, except the armed forces and the managers, whose
        # sub-major groups differ: hospitality, retail and other services
        # managers (14) are at level 3.
        cases = {
            "0110": "4", "0210": "2", "0310": "1",
            "1120": "4", "1211": "4", "1321": "4", "1411": "3", "1439": "3",
            "2221": "4", "3212": "3",
            "4110": "2", "5120": "2", "6121": "2", "7512": "2", "8322": "2",
            "9112": "1",
        }
        self.import_fixture(Fixture(cases, [occupation(unit, unit, f"{unit}.1") for unit in cases]))
        entries = self.entries()
        for unit, level in cases.items():
            with self.subTest(unit=unit):
                self.assertIn(f"{unit}01{level}", entries)
        # The program's search by skill level sees the same.
        for level in "1234":
            with self.subTest(level=level):
                expected = {f"{unit}01{level}" for unit, of_unit in cases.items() if of_unit == level}
                self.assertEqual(support.skill_level_search(self.out, level), expected)

    def test_repeated_concept_keeps_its_most_recently_modified_row(self):
        self.import_fixture(Fixture(["2422"], [
            occupation("a", "2422", "2422.1", modified="2025-11-26T10:00:00Z", en_title="a newer"),
            occupation("a", "2422", "2422.1", modified="2025-07-31T09:00:00Z", en_title="a older"),
            occupation("b", "2422", "2422.2", modified="2025-07-31T09:00:00Z", en_title="b older"),
            occupation("b", "2422", "2422.2", modified="2025-11-26T10:00:00Z", en_title="b newer"),
            occupation("c", "2422", "2422.3", en_title="c first"),
            occupation("c", "2422", "2422.3", en_title="c second"),
        ]))
        occupations = {code: row["en_title"] for code, row in self.entries().items() if len(code) == 7}
        self.assertEqual(occupations, {"2422014": "a newer", "2422024": "b newer", "2422034": "c first"})

    def test_tables_ids_and_cross_reference(self):
        self.import_fixture(Fixture(["2221", "0110"], [
            occupation("nurse", "2221", "2221.2"),
            occupation("officer", "0110", "0110.1", ar_alt="ضابط\n\n ضابط ميدان \n"),
            occupation("no-arabic", "2221", "2221.1", langs=("en", "fr")),
        ]))
        rows = support.read_rows(self.out, "occupation")
        codes = [row["code"] for row in rows]
        self.assertEqual(codes, ["0", "01", "011", "0110", "0110014", "2", "22", "222", "2221", "2221014", "2221024"])
        self.assertEqual([row["id"] for row in rows], list(range(1, len(rows) + 1)))

        entries = self.entries()
        unit = entries["2221"]
        self.assertEqual(
            (unit["ar_title"], unit["en_title"], unit["fr_title"], unit["en_description"]),
            ("مجموعة 2221", "Group 2221", "Groupe 2221", "Definition of group 2221"),
        )
        officer = entries["0110014"]
        self.assertEqual(
            (officer["ar_title"], officer["en_title"], officer["fr_title"]),
            ("ar title officer", "en title officer", "fr title officer"),
        )
        self.assertEqual(
            (officer["ar_description"], officer["en_description"], officer["fr_description"]),
            ("ar description officer", "en description officer", "fr description officer"),
        )
        # Alternative titles one a line, then the way back to ESCO.
        detail = officer["detailed_description"]
        self.assertRegex(detail, r"ضابط\nضابط ميدان\n")
        self.assertIn("0110.1", detail)
        self.assertIn(URI + "officer", detail)
        self.assertLess(detail.index("ضابط ميدان"), detail.index(URI + "officer"))
        self.assertEqual(entries["2221014"]["ar_title"], "")
        self.assertIn(URI + "no-arabic", entries["2221014"]["detailed_description"])

        expected = [
            (1, "0110", "0110014", "Group 0110", "ar title officer"),
            (2, "2221", "2221014", "Group 2221", ""),
            (3, "2221", "2221024", "Group 2221", "ar title nurse"),
        ]
        for table in ("A2I", "I2A"):
            with self.subTest(table=table):
                rows = [tuple(row.values()) for row in support.read_rows(self.out, table)]
                self.assertEqual(rows, expected)
        self.assertEqual(support.column_types(self.out, "occupation", "id"), {"integer"})

    def test_alternative_titles_each_once_in_first_seen_order(self):
        # Alternative then hidden labels, blanks trimmed, repeats and the
        # preferred title dropped; the first occurrence decides the order.
        self.import_fixture(Fixture(["7512"], [
            occupation("baker", "7512", "7512.1", en_title="baker",
                       en_alt="pastry cook\nbread maker\n pastry cook \nbaker\n\nbread maker\noven hand",
                       en_hidden="bred maker\noven hand\npastry cook\nbakker",
                       ar_title="خباز", ar_alt="خباز\nفران\nفران"),
        ]))
        labels = support.read_rows(self.out, "occupation_label", order="rowid")
        self.assertEqual([(row["code"], row["lang"], row["label"]) for row in labels], [
            ("7512012", "en", "pastry cook"),
            ("7512012", "en", "bread maker"),
            ("7512012", "en", "oven hand"),
            ("7512012", "en", "bred maker"),
            ("7512012", "en", "bakker"),
            ("7512012", "ar", "فران"),
        ])

    def test_header_only_occupation_file_is_imported_with_a_warning(self):
        # The file is there and well formed, so the import goes on without
        # that language's titles, but says so: an empty download would
        # otherwise pass unnoticed.
        for lang, language in (("ar", "Arabic"), ("en", "English"), ("fr", "French")):
            with self.subTest(lang=lang):
                shutil.rmtree(self.esco, ignore_errors=True)
                titles = Fixture(["2221"], [occupation("nurse", "2221", "2221.1")]).write(self.esco)
                path = self.esco / f"occupations_{lang}.csv"
                path.write_bytes(path.read_bytes().split(b"\r\n")[0] + b"\r\n")
                result = self.run_import(titles)
                self.assertIn(f"occupations_{lang}.csv", result.stderr)
                self.assertIn("no rows", result.stderr)
                self.assertIn(f"no {language} occupation titles", result.stderr)
                nurse = self.entries()["2221014"]
                for other in LANGS:
                    self.assertEqual(nurse[f"{other}_title"], "" if other == lang else f"{other} title nurse")


# Group definitions in the shapes the ILO's text takes in ESCO's files: lists
# one item a line or several to a line, headings after the last item of the
# list before, codes with odd spacing, "Note" or a paragraph ending a list,
# items without a code or naming no group, and tasks "In such cases".
ILO_DEFINITIONS = {
    "1321": "Manufacturing managers plan production.\n"
            "Example of the occupations included here:\n"
            "- Manufacturer\n"
            "Some related occupations classified elsewhere:\n"
            "- Rickshaw puller - 9331.",
    "8322": "Car, taxi and van drivers drive cars and vans.\n"
            "Tasks include -\n"
            "(a) driving cars to transport passengers;\n"
            "(b) collecting fares; (c) checking the tyre(s) and oil.\n"
            "(d ) keeping the vehicle clean,\n"
            "Examples of the occupations classified here:\n"
            "- Taxi driver\n"
            "- Car driver - Van driver\n"
            "- Parking valet.\n"
            "Some related occupations classified elsewhere:\n"
            "- Driver (motorized rickshaw) - 8321 - Bus driver - 8331\n"
            "- Rickshaw puller -9331\n"
            "- Pedal vehicle driver- 9 331\n"
            "- Transport manager-132\n"
            "- Bus conductor\n"
            "- Tram driver - 8339.\n"
            "Notes\n"
            "Drivers who also give first aid are classified elsewhere:\n"
            "- see (a) ambulance workers.",
    "8331": "Bus and tram drivers drive buses. "
            "Tasks include - (a) driving buses; (b) assisting passengers with luggage.\n"
            "In such cases tasks would include -\n"
            "(a) driving trams.\n"
            "Examples of the occupations classified here: - Bus driver\n"
            "- Motor coach driver Note\n"
            "Drivers who mainly sell tickets are classified as clerks.\n"
            "Some related occupations classified elsewhere: - Car driver - 8322 Notes\n"
            "Taxi drivers are classified in Unit Group 8322.",
    "9331": "Drivers of human-powered vehicles.\n"
            "Examples of occupations classified here:\n"
            "- Rickshaw puller - Bicycle courier\n"
            "They move people and goods by:\n"
            "- pulling or pedalling the vehicle.\n"
            "Some related occupations classified elsewhere:\n"
            "- Driver (motorized rickshaw) - 8321.\n"
            "Excluded from this group are: - motorcyclists; - tram drivers.",
}


class IloListsTest(ImporterTestCase):
    def test_lists_of_the_group_definitions_become_labels(self):
        # ESCO's alternative titles first, then the ILO's lists in code order,
        # each group's examples, titles classified elsewhere (under the group
        # they name) and tasks; each row once. A title classified elsewhere
        # without a code, or in no group of the file, is left out with a
        # warning naming the group that lists it.
        result = self.import_fixture(Fixture(
            ["1321", "8321", "8322", "8331", "9331"],
            [occupation("courier", "9331", "9331.1", en_alt="bike courier")],
            ILO_DEFINITIONS,
        ))
        labels = support.read_rows(self.out, "occupation_label", order="rowid")
        self.assertEqual([tuple(row.values()) for row in labels], [
            ("9331011", "en", "bike courier", "alternative"),
            ("132", "en", "Transport manager", "elsewhere"),
            ("1321", "en", "Manufacturer", "example"),
            ("8321", "en", "Driver (motorized rickshaw)", "elsewhere"),
            ("8322", "en", "Taxi driver", "example"),
            ("8322", "en", "Car driver", "example"),
            ("8322", "en", "Van driver", "example"),
            ("8322", "en", "Parking valet", "example"),
            ("8322", "en", "Car driver", "elsewhere"),
            ("8322", "en", "driving cars to transport passengers", "task"),
            ("8322", "en", "collecting fares", "task"),
            ("8322", "en", "checking the tyre(s) and oil", "task"),
            ("8322", "en", "keeping the vehicle clean", "task"),
            ("8331", "en", "Bus driver", "example"),
            ("8331", "en", "Motor coach driver", "example"),
            ("8331", "en", "Bus driver", "elsewhere"),
            ("8331", "en", "driving buses", "task"),
            ("8331", "en", "assisting passengers with luggage", "task"),
            ("8331", "en", "driving trams", "task"),
            ("9331", "en", "Rickshaw puller", "example"),
            ("9331", "en", "Bicycle courier", "example"),
            ("9331", "en", "Rickshaw puller", "elsewhere"),
            ("9331", "en", "Pedal vehicle driver", "elsewhere"),
        ])
        groups_file = (self.esco / "ISCOGroups_en.csv").read_text(encoding="utf-8").split("\n")
        line = next(n for n, text in enumerate(groups_file, start=1) if ",8322,Group 8322," in text)
        where = f"ISCOGroups_en.csv, line {line}: group 8322 lists"
        warnings = [text for text in result.stderr.splitlines() if "warning" in text]
        self.assertEqual(len(warnings), 2, result.stderr)
        self.assertIn(f"{where} 'Bus conductor' as classified elsewhere without the code of its group", warnings[0])
        self.assertIn(f"{where} 'Tram driver' as classified in 8339, which is not a group in the file", warnings[1])


def set_header(path, replace):
    """Rewrites the first line of a file."""
    lines = Path(path).read_text(encoding="utf-8").split("\n")
    lines[0] = replace(lines[0])
    Path(path).write_text("\n".join(lines), encoding="utf-8")


def append(path, text):
    """Appends raw text; returns the line number it starts on."""
    content = Path(path).read_text(encoding="utf-8")
    with open(path, "a", encoding="utf-8", newline="") as f:
        f.write(text)
    return content.count("\n") + 1


class BadInputTest(ImporterTestCase):
    UNITS = ["2221", "5311"]

    def fixture(self):
        return Fixture(self.UNITS, [
            occupation("nurse", "2221", "2221.1", en_description="multi\nline, \"quoted\""),
            occupation("carer", "5311", "5311.1"),
        ])

    def assert_refused(self, result, file_name, line):
        self.assertNotEqual(result.returncode, 0)
        where = file_name if line is None else f"{file_name}, line {line}"
        self.assertIn(where, result.stderr)
        self.assertFalse(self.out.exists(), "an output file was left behind")
        if self.out.parent.exists():
            self.assertEqual(os.listdir(self.out.parent), [], "a temporary file was left behind")

    def test_bad_input_is_refused_with_file_and_line(self):
        esco = lambda name: self.esco / name
        row = ",".join(["Occupation", URI + "x", "{unit}", "x", "", "", "released", "", "", "", "", "scheme", "x",
                        "{code}", ""]) + "\r\n"

        def missing_file():
            (esco("occupations_fr.csv")).unlink()
            return "occupations_fr.csv", None

        def missing_column():
            set_header(esco("occupations_en.csv"), lambda h: h.replace("iscoGroup,", "group,"))
            return "occupations_en.csv", 1

        def unterminated_quote():
            line = append(esco("occupations_ar.csv"), row.format(unit="2221", code="2221.9").replace(",x,", ',"x,', 1))
            return "occupations_ar.csv", line

        def wrong_field_count():
            line = append(esco("ISCOGroups_fr.csv"), "ISCOGroup,u,5311,Titre,released,,scheme,,extra\r\n")
            return "ISCOGroups_fr.csv", line

        def unknown_unit_group():
            line = append(esco("occupations_en.csv"), row.format(unit="2299", code="2299.1"))
            return "occupations_en.csv", line

        def unit_group_that_is_not_a_unit():
            line = append(esco("occupations_fr.csv"), row.format(unit="531", code="531.1"))
            return "occupations_fr.csv", line

        def missing_group_title():
            titles = self.esco / "groups-ar.csv"
            lines = titles.read_text(encoding="utf-8").splitlines(keepends=True)
            titles.write_text("".join(l for l in lines if not l.startswith("531,")), encoding="utf-8")
            return "groups-ar.csv", None

        cases = [missing_file, missing_column, unterminated_quote, wrong_field_count, unknown_unit_group,
                 unit_group_that_is_not_a_unit, missing_group_title]
        for case in cases:
            with self.subTest(case.__name__):
                shutil.rmtree(self.esco, ignore_errors=True)
                titles = self.fixture().write(self.esco)
                file_name, line = case()
                self.assert_refused(self.run_import(titles, expect_ok=False), file_name, line)

    def test_repeated_column_is_refused_naming_it(self):
        # Which of two same-named columns holds the data cannot be told, so
        # the file is refused, whether the column is read or not.
        cases = [
            ("occupations_en.csv", "altLabels,", "preferredLabel,", "preferredLabel"),
            ("occupations_ar.csv", "hiddenLabels,", "altLabels,", "altLabels"),
            ("ISCOGroups_fr.csv", "altLabels,", "code,", "code"),
            ("occupations_fr.csv", "naceCode", "status", "status"),
            ("occupations_en.csv", "definition,", " description ,", "description"),
        ]
        for file_name, old, new, column in cases:
            with self.subTest(file=file_name, column=column):
                shutil.rmtree(self.esco, ignore_errors=True)
                titles = self.fixture().write(self.esco)
                set_header(self.esco / file_name, lambda header: header.replace(old, new, 1))
                result = self.run_import(titles, expect_ok=False)
                self.assert_refused(result, file_name, 1)
                self.assertIn(f"'{column}'", result.stderr)

    def test_more_than_99_occupations_in_a_unit_group(self):
        # Listed backwards: the one reported is the 100th in ESCO code order,
        # which is the first data row of the file.
        concepts = [occupation(f"n{i}", "2221", f"2221.{i}") for i in range(100, 0, -1)]
        result = self.import_fixture(Fixture(["2221"], concepts), expect_ok=False)
        self.assert_refused(result, "occupations_en.csv", 2)
        self.assertIn("2221.100", result.stderr)

    def test_99_occupations_fit(self):
        concepts = [occupation(f"n{i}", "2221", f"2221.{i}") for i in range(1, 100)]
        self.import_fixture(Fixture(["2221"], concepts))
        self.assertIn("2221994", self.entries())

    def test_missing_esco_folder(self):
        result = support.run(support.IMPORT_ESCO, self.tmp / "nowhere", self.out)
        self.assert_refused(result, "nowhere", None)

    def test_failed_import_keeps_the_previous_database(self):
        self.out.parent.mkdir()
        self.out.write_bytes(b"previous database")
        titles = self.fixture().write(self.esco)
        append(self.esco / "occupations_en.csv", "Occupation,broken\r\n")
        result = self.run_import(titles, expect_ok=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(self.out.read_bytes(), b"previous database")
        self.assertEqual(os.listdir(self.out.parent), ["KAVDB"])

    def test_failed_write_leaves_no_temporary_file(self):
        # The database of the data folder is a folder, so the final rename
        # fails after the database has been written to its temporary file.
        folder = self.tmp / "data"
        database = folder / "database" / "KAVDB"
        database.mkdir(parents=True)
        titles = self.fixture().write(self.esco)
        result = support.run(support.IMPORT_ESCO, self.esco, folder, "--group-titles", titles)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("KAVDB", result.stderr)
        self.assertEqual(os.listdir(database.parent), ["KAVDB"])
        self.assertEqual(os.listdir(database), [])
        self.assertEqual(os.listdir(folder), ["database"], "catalogues were copied beside a failed database")


# Runs the importer with a signal sent to it the first time the database write
# reads its entries, that is when the temporary database exists. Prints the
# output folder as it is at that moment.
SIGNAL_DURING_WRITE = """
import importlib.machinery, importlib.util, os, signal, sys
script, signal_name, esco, output, titles = sys.argv[1:]
loader = importlib.machinery.SourceFileLoader("import_esco", script)
importer = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(importer)
write_database = importer.write_database
for each in (signal.SIGINT, signal.SIGTERM):
    signal.signal(each, signal.SIG_DFL)  # as from a terminal, whatever the test runner ignores

class SignalOnFirstRead(list):
    def __iter__(self):
        print(sorted(os.listdir(os.path.dirname(output))), flush=True)
        os.kill(os.getpid(), getattr(signal, signal_name))
        return super().__iter__()

importer.write_database = lambda output, entries, *rest: write_database(output, SignalOnFirstRead(entries), *rest)
sys.exit(importer.main([esco, output, "--group-titles", titles]))
"""


class InterruptedImportTest(ImporterTestCase):
    def fixture(self):
        return Fixture(["2221"], [occupation("nurse", "2221", "2221.1", en_alt="carer\nnursing aide")])

    def test_leftovers_of_an_interrupted_import_are_removed_and_nothing_else(self):
        # What a run killed during its write leaves beside the output goes on
        # the next run; names that only look alike, and the temporary file of
        # an import still running (it holds a lock on it), stay.
        folder = self.out.parent
        folder.mkdir()
        leftovers = [".KAVDB.k3_x9q0a.tmp", ".KAVDB.k3_x9q0a.tmp-journal", ".KAVDB.zzzzzzzz.tmp-journal"]
        others = ["notes.txt", "KAVDB.k3_x9q0a.tmp", ".KAVDB.k3_x9q0a.tmp.bak", ".KAVDB.k3x9q0a.tmp",
                  ".KAVDB.K3_X9Q0A.tmp", ".KAVDB.k3_x9q0a.tmp-wal", ".KAVDB.k3_x9q0a.tmp-journal2",
                  ".OTHER.k3_x9q0a.tmp", ".KAVDB2.k3_x9q0a.tmp", ".KAVDB.running1.tmp", ".KAVDB.running1.tmp-journal"]
        for name in leftovers + others:
            (folder / name).write_bytes(name.encode() * 1000)
        (folder / ".KAVDB.symlink1.tmp").symlink_to("notes.txt")
        with open(folder / ".KAVDB.running1.tmp", "rb") as running:
            fcntl.flock(running, fcntl.LOCK_EX)
            self.import_fixture(self.fixture())
        self.assertEqual(sorted(os.listdir(folder)), sorted(others + [".KAVDB.symlink1.tmp", "KAVDB"]))
        for name in others:
            self.assertEqual((folder / name).read_bytes(), name.encode() * 1000, name)
        self.assertEqual(os.readlink(folder / ".KAVDB.symlink1.tmp"), "notes.txt")
        self.assertEqual(self.entries()["2221014"]["en_title"], "en title nurse")

    def test_signal_during_the_write_removes_the_temporary_file(self):
        for signal_name in ("SIGTERM", "SIGINT"):
            with self.subTest(signal_name):
                shutil.rmtree(self.tmp / "out", ignore_errors=True)
                self.out.parent.mkdir()
                self.out.write_bytes(b"previous database")
                titles = self.fixture().write(self.esco)
                result = subprocess.run(
                    [sys.executable, "-c", SIGNAL_DURING_WRITE, support.IMPORT_ESCO, signal_name, self.esco, self.out,
                     titles], capture_output=True, text=True, encoding="utf-8")
                self.assertEqual(result.returncode, -getattr(signal, signal_name), result.stderr)
                at_signal = ast.literal_eval(result.stdout.splitlines()[0])
                self.assertTrue([name for name in at_signal if name.endswith(".tmp")], at_signal)
                self.assertEqual(os.listdir(self.out.parent), ["KAVDB"])
                self.assertEqual(self.out.read_bytes(), b"previous database")
                self.assertIn("interrupted", result.stderr)
                self.assertNotIn("Traceback", result.stderr)


class OutputTest(ImporterTestCase):
    def fixture(self):
        return Fixture(["1411"], [occupation("hotel", "1411", "1411.1")])

    def test_dataset_names_the_data_as_derived_from_esco(self):
        titles = self.fixture().write(self.esco)
        for options, version in (([], "ESCO v1.2"), (["--esco-version", "1.3"], "ESCO v1.3")):
            with self.subTest(options=options):
                result = support.run(support.IMPORT_ESCO, self.esco, self.out, "--group-titles", titles, *options)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(support.table_columns(self.out, "dataset"), support.dataset_columns())
                self.assertEqual(support.read_rows(self.out, "dataset", order="rowid"), [{
                    "name_en": "ESCO-derived occupations, ISCO-08 groups",
                    "name_ar": "مهن مشتقة من إسكو ومجموعات التصنيف الدولي",
                    "short_name_en": "ESCO-derived",
                    "short_name_ar": "مشتق من إسكو",
                    "source": "ESCO, European Commission",
                    "source_url": "https://esco.ec.europa.eu",
                    "version": version,
                    "released": "",
                    "attribution": support.esco_attribution(),
                    "official": 0,
                }])

    def test_esco_version_that_is_not_utf8_is_a_usage_error(self):
        titles = self.fixture().write(self.esco)
        result = support.run(support.IMPORT_ESCO, self.esco, self.out, "--group-titles", titles, "--esco-version",
                             os.fsdecode(b"1.2\xe9"))
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn("argument --esco-version: not valid UTF-8", result.stderr)
        self.assertNotIn("Traceback", result.stderr)
        self.assertFalse(self.out.exists())

    def test_folder_output_is_a_data_folder_the_program_starts_on(self):
        titles = self.fixture().write(self.esco)
        existing = self.tmp / "existing"
        existing.mkdir()
        new = self.tmp / "new" / "data"
        for output, folder in ((existing, existing), (f"{new}/", new)):
            with self.subTest(output=output):
                result = support.run(support.IMPORT_ESCO, self.esco, output, "--group-titles", titles)
                self.assertEqual(result.returncode, 0, result.stderr)
                support.assert_data_folder(self, folder, result)
                self.assertIn("1411013", {row["code"] for row in support.read_rows(
                    folder / "database" / "KAVDB", "occupation")})

    def test_file_output_is_the_database_alone(self):
        self.import_fixture(self.fixture())
        self.assertEqual(os.listdir(self.out.parent), ["KAVDB"])
        self.assertIn("1411013", self.entries())


class CommandLineTest(unittest.TestCase):
    def test_scripts_run_directly(self):
        for script in (support.IMPORT_ESCO, support.IMPORT_CLASSIFICATION, support.BUILD_SAMPLE_DB):
            with self.subTest(script=script.name):
                result = subprocess.run([str(script), "--help"], capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("usage", result.stdout)


if __name__ == "__main__":
    unittest.main()
