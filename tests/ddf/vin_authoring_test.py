#!/usr/bin/env python3
"""The authoring tools behind the VIN reference files: the index reader
(index_doc.py) against the forms the stream index uses, and vingen.py's
judgement of a document and its copies of a system to other model years."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'ddf', 'authoring'))
import index_doc  # noqa: E402
import vingen  # noqa: E402


def parse_index(text):
    with tempfile.NamedTemporaryFile('wb', suffix='.DOC', delete=False) as f:
        f.write(text.encode('cp437'))
    try:
        return index_doc.parse(f.name)
    finally:
        os.unlink(f.name)


class IndexForms(unittest.TestCase):
    # (case, index text, rows as (stream, model year, engine, displacement)),
    # modelled on lines of the index.
    CASES = [
        ('VIN = H without parentheses, four-digit year',
         '  DATA STREAM A196\n     L57  6.5L       VIN = Y      1993  C,K,G,P\n',
         [('A196', 'P', 'Y', '6.5')]),
        ('(VIN = 1) with spaces, year with an apostrophe',
         '  DATA STREAM A19\n         2.0l TBI  (LL8) (VIN = 1)   87\' J,L - CAR\n',
         [('A019', 'H', '1', '2.0')]),
        ('years on the next line',
         '             DATA STREAM A22\n                   4.1l DFI   (LT8)   (VIN=8)\n'
         '                               86,87 CADILLAC "C" CAR\n',
         [('A022', 'G', '8', '4.1'), ('A022', 'H', '8', '4.1')]),
        ('87/88',
         '  DATA STREAM A32\n       2.8l PFI SD(LB6)   (VIN=W)   87/88 "A" CARS\n',
         [('A032', 'H', 'W', '2.8'), ('A032', 'J', 'W', '2.8')]),
        ('a mid-year start belongs to its model year',
         '  DATA STREAM A210\n       4.6L SFI   (L37)   (VIN=9)   92.5 6V\n',
         [('A210', 'N', '9', '4.6')]),
        ('3800 is 3.8 L; a lower-case engine character',
         '  DATA STREAM A41\n            3800  SFI  (LG2)    (VIN=b)  86  \'Buick E\' Only\n',
         [('A041', 'G', 'B', '3.8')]),
        ('an RPO is no year, nor is a serial number',
         '  DATA STREAM A2\n    5.0L TBI (L83) (VIN=H) 82 LAST 6 VIN DIGITS < 500000\n',
         [('A002', 'C', 'H', '5.0')]),
        ('a heading without its number between two numbered ones',
         '  DATA STREAM A2\n    2.5L TBI (LR8) (VIN=R) 82\n  DATA STREAM\n    2.8L TBI (LE2) (VIN=X) 83\n'
         '  DATA STREAM A4\n    1.8L TBI (LE2) (VIN=O) 84\n',
         [('A002', 'C', 'R', '2.5'), ('A003', 'D', 'X', '2.8'), ('A004', 'E', 'O', '1.8')]),
        ('an index line its document corrects',
         '  DATA STREAM A53\n            2.6L TBI   (L73)   (VIN=6)   87,88,89\n',
         [('A053', 'H', '6', '1.6'), ('A053', 'J', '6', '1.6'), ('A053', 'K', '6', '1.6')]),
    ]

    def test_forms(self):
        for case, text, want in self.CASES:
            with self.subTest(case):
                rows, unread = parse_index(text)
                self.assertEqual([r[:4] for r in rows], want)
                self.assertEqual(unread, [])

    def test_the_maker_hint(self):
        # (line, maker character): a make named, or the air metering of a line without one.
        cases = [('2.8L PFI (LB6) (VIN=W) 87 "A" CARS', '5'),
                 ('2.8L PFI MAF(LB6)  (VIN=W)   87  "A" CARS CALIFORNIA EMISSIONS', 'N'),
                 ('2.8l PFI SD(LB6)   (VIN=W)   87/88 "A" CARS', 'O'),
                 ('4.5L DFI  (LR6)   (VIN=5)   88,89 CADILLAC \'E/K\' CAR ONLY', '6'),
                 ('5.0L TBI   (L03)   (VIN=H)   87,88    TRUCKS', '8')]
        for line, maker in cases:
            with self.subTest(line):
                rows, _ = parse_index('  DATA STREAM A38\n   ' + line + '\n')
                self.assertEqual(rows[0][4], maker)

    def test_a_line_without_a_displacement_is_reported_not_guessed(self):
        rows, unread = parse_index('  DATA STREAM A151\n           1991 GM35 (ALLANTE)     VIN = V\n')
        self.assertEqual(rows, [])
        self.assertEqual(unread, [('A151', '1991 GM35 (ALLANTE)     VIN = V')])


class Readability(unittest.TestCase):
    HEAD = '\n                        DATA STREAM A900\n\n'
    CASES = [
        ('engine stream, 8192 baud', 'A900', '  ENGINE USAGE:\n   5.7L (VIN=P) 94\n  BAUD RATE: 8192\n', None),
        ('engine stream, 160 baud', 'A900', ' ENGINE  USAGES:  4.5L\n BAUD RATE: 160 BAUD\n', None),
        ('a power train module is an engine computer', 'A900',
         '   PCME USAGE:\n   6.5L VIN = P 1994\n   BAUD RATE : 8192 BAUD -  BI-DIRECTIONAL\n', None),
        ('transmission module', 'A900',
         '   TCM USAGE: THE R2 TRANSMISSION\n*   6.5L VIN = F 1992\n   BAUD RATE : 8192 BAUD\n',
         'transmission module stream'),
        ('transmission module of a power train module', 'A900',
         '   PCME TCM USAGE:\n   6.5L VIN = P 1994\n   BAUD RATE : 8192 BAUD\n', 'transmission module stream'),
        ('central control module', 'A900', '   CCM  USAGE:\n   1994 "Y" CAR (VIN=P)\n   BAUD RATE : 8192\n',
         'central control module stream'),
        ('instrument panel', 'A900', '   IPC USAGE:\n   1994 3C,H CAR\n   BAUD RATE : 8192\n',
         'instrument panel module stream'),
        # Module documents that head their usage with the module alone, CR LF as the files have it.
        ('climate control module named alone', 'A900',
         '   SPECIFICATIONS FOR DATA STREAM INFORMATION\r\n   ---------------\r\n\r\n     HVAC:\r\n'
         '      4.3L  (LB4)   (VIN=Z)   93 S,T TRUCK\r\n   BAUD RATE : 8192 BAUD\r\n', 'climate control module stream'),
        ('rear-wheel anti-lock brakes named alone', 'A900',
         '   SPECIFICATIONS FOR DATA STREAM INFORMATION\n   ---------------\n\n     RWAL:\n'
         '      4.3L  (LB4)   (VIN=Z)   93 S,T TRUCK\n   BAUD RATE : 8192 BAUD\n', 'brake and traction module stream'),
        ('four-wheel anti-lock brakes named alone', 'A900',
         '   SPECIFICATIONS FOR DATA STREAM INFORMATION\n   ---------------\n\n     four wheel anti-lock brakes\n'
         '      4.3L  (LB4)   (VIN=Z)   94 S,T TRUCK\n   BAUD RATE : 8192 BAUD\n', 'brake and traction module stream'),
        ('the first line under the title names the engine, not a module', 'A900',
         '   SPECIFICATIONS FOR DATA STREAM INFORMATION\n   ---------------\n\n     PCM-6 WITH 4L60E TRANSMISSION\n'
         '      4.3L  (LB4)   (VIN=Z)   94\n   BAUD RATE : 8192 BAUD\n', None),
        ('80 baud', 'A900', ' ENGINE USAGE:\n BAUD RATE: 80 BAUD\n', '80 baud'),
        ('diesel rate', 'A900', ' ENGINE USAGE: 6.2L DIESEL\n BAUD RATE: 1 MESSAGE A SECOND\n', 'diesel rate'),
        ('rate given only in the moding text', 'A900',
         ' ENGINE  USAGES:  4.5L DFI\n  The signal output is 12V at 160 baud with a 12V level\n', None),
        ('no rate at all', 'A900', ' ENGINE USAGE: 2.0L\n', 'not a 160 or 8192 baud stream (no rate given)'),
        ('deleted', 'A900', '  *****THIS DATA STREAM HAS BEEN DELETED..IT WAS ONLY\n', 'document deleted'),
        ('marked for deletion', 'A900', '*** DELETE ***  5.7L SFI (LT5) (VIN=J) 89, 90\n*** DATA STREAM NOT VALID\n',
         'document deleted'),
        ('a deleted fault code is no deleted document', 'A900',
         ' ENGINE USAGE: 3.1L\n BAUD RATE: 8192\n' + 'X' * 4000 + '\n  $68  Fault code deleted.\n', None),
        ('listed as unreadable with its reason', 'A309', 'A NOTE, NO DATA\n',
         'cannot be read by the program because ' + vingen.UNREADABLE['A309']),
    ]

    def test_cases(self):
        for case, stream, body, want in self.CASES:
            with self.subTest(case):
                self.assertEqual(vingen.readability(stream, (self.HEAD + body).upper()), want)

    def test_an_engine_only_module_streams_describe_is_named(self):
        lines = [('A100', '5.0', '8', '5.0L TBI (VIN=F) 92'), ('A196', '6.5', '5', 'L65 6.5L VIN = F 1992'),
                 ('A300', '6.5', '5', 'L65 6.5L VIN = F 1992'), ('A400', '4.3', '8', '4.3L (VIN=F) 92')]
        why = {'A100': None, 'A196': 'transmission module stream', 'A300': 'central control module stream',
               'A400': '80 baud'}
        six_five, four_three = vingen.disp_entry('6.5', ''), vingen.disp_entry('4.3', '')
        self.assertEqual(vingen.module_only(lines, [six_five, four_three], why),
                         ['6.5: only module streams (central control module stream, transmission module stream)'])
        why['A300'] = 'transmission module stream'
        self.assertEqual(vingen.module_only(lines, [six_five], why), ['6.5: only a transmission module stream'])
        why['A300'] = None
        self.assertEqual(vingen.module_only(lines, [six_five], why), [])


HEAD = '# DATA STREAM A45, 160 baud, pin D.\n# Left out: the other bits.\n'


def system_text(ident, body='frame 20'):
    return HEAD + 'system %s\n%s\n' % (ident, body)


class YearCopies(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = self.tmp.name
        os.mkdir(os.path.join(self.data, 'systems'))
        self.readability = vingen.readability
        vingen.readability = lambda stream, text=None: None

    def tearDown(self):
        vingen.readability = self.readability
        self.tmp.cleanup()

    def path(self, ident):
        return os.path.join(self.data, 'systems', ident + '.sys')

    def write(self, ident, text):
        vingen.write_file(self.path(ident), text)

    def read(self, ident):
        return vingen.read_file(self.path(ident))

    def run_copies(self, years):
        rows = [('A045', y, 'X', '2.5', '1', '') for y in years]
        return vingen.year_copies(self.data, vingen.shipped_systems(self.data), rows)

    def files(self):
        return sorted(f[:-4] for f in os.listdir(os.path.join(self.data, 'systems')))

    def test_the_mark_closes_the_head_of_a_copy(self):
        self.write('GM3P045', system_text('GM3P045'))
        made = self.run_copies('DE')
        self.assertEqual([m['id'] for m in made], ['GM4P045'])
        self.assertEqual(self.read('GM4P045'), HEAD + vingen.COPY_MARK % ('GM3P045', 'A045', 'E') +
                         '\nsystem GM4P045\nframe 20\n')
        self.assertTrue(vingen.shipped_systems(self.data)[1]['copy'])
        self.assertFalse(vingen.shipped_systems(self.data)[0]['copy'])

    def test_a_second_run_gives_the_same_files(self):
        self.write('GM3P045', system_text('GM3P045'))
        self.run_copies('DEF')
        first = {f: self.read(f) for f in self.files()}
        made = self.run_copies('DEF')
        self.assertEqual([m['id'] for m in made], ['GM4P045', 'GM5P045'])
        self.assertEqual({f: self.read(f) for f in self.files()}, first)

    def test_a_copy_follows_a_change_of_its_source(self):
        self.write('GM3P045', system_text('GM3P045'))
        self.run_copies('DE')
        self.write('GM3P045', system_text('GM3P045', 'frame 21'))
        self.run_copies('DE')
        self.assertIn('frame 21', self.read('GM4P045'))

    def test_a_copy_is_never_the_source_of_another(self):
        self.write('GM3P045', system_text('GM3P045'))
        self.run_copies('DE')
        # The index now also gives year F, nearer the copy of E than its source.
        self.run_copies('DEF')
        text = self.read('GM5P045')
        self.assertEqual(text.count('# Copy of '), 1, text)
        self.assertIn('# Copy of GM3P045:', text)

    def test_a_system_written_since_for_a_year_replaces_its_copy(self):
        self.write('GM3P045', system_text('GM3P045'))
        self.run_copies('DE')
        self.assertIn('GM4P045', self.files())
        self.write('GM4T045', system_text('GM4T045', 'frame 22'))
        made = self.run_copies('DE')
        self.assertEqual(made, [])
        self.assertEqual(self.files(), ['GM3P045', 'GM4T045'])

    def test_a_source_written_since_nearer_the_year_becomes_its_source(self):
        self.write('GM3P045', system_text('GM3P045'))
        self.run_copies('DEFG')
        self.write('GM6P045', system_text('GM6P045', 'frame 23'))
        self.run_copies('DEFG')
        self.assertIn('# Copy of GM6P045:', self.read('GM5P045'))
        self.assertIn('frame 23', self.read('GM5P045'))

    def test_a_copy_whose_mark_was_taken_out_is_kept_as_written(self):
        self.write('GM3P045', system_text('GM3P045'))
        self.run_copies('DE')
        edited = self.read('GM4P045').replace(vingen.COPY_MARK % ('GM3P045', 'A045', 'E') + '\n', '')
        edited = edited.replace('frame 20', 'frame 24')
        self.write('GM4P045', edited)
        self.assertEqual(self.run_copies('DE'), [])
        self.assertEqual(self.read('GM4P045'), edited)


class SameList(unittest.TestCase):
    """A stream whose ECM sends another stream's list is served by that stream's
    system where it is offered, and named as passed over where it is not."""
    INDEX = ('  DATA STREAM A900\n   2.8L PFI (LB6) (VIN=W) 88, 89\n'
             '  DATA STREAM A901\n   2.8L PFI (LB6) (VIN=W) 88\n'
             '  DATA STREAM A902\n   2.8L PFI (LB6) (VIN=W) 89\n')

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = self.tmp.name
        os.mkdir(os.path.join(self.data, 'systems'))
        for ident, stream in (('GM8P901', 'A901'), ('GM9P902', 'A902')):
            vingen.write_file(os.path.join(self.data, 'systems', ident + '.sys'),
                              '# DATA STREAM %s, 8192 baud.\nsystem %s\nframe 20\n' % (stream, ident))
        index = os.path.join(self.data, 'INDEX.DOC')
        vingen.write_file(index, self.INDEX)
        self.saved = vingen.INDEX, vingen.readability, dict(vingen.SAME_LIST)
        vingen.INDEX = index
        vingen.readability = lambda stream, text=None: None

    def tearDown(self):
        vingen.INDEX, vingen.readability = self.saved[:2]
        vingen.SAME_LIST.clear()
        vingen.SAME_LIST.update(self.saved[2])
        self.tmp.cleanup()

    def coverage(self):
        with contextlib.redirect_stdout(io.StringIO()):
            vingen.write([], self.data)
        text = vingen.read_file(os.path.join(self.data, 'vin', 'coverage.txt'))
        passed = text.split('Readable engine streams not shipped')[1].split('Readable engine streams that send')[0]
        served = text.split('Readable engine streams that send')[1].split('Choice lists')[0]
        return passed, served

    def test_served_where_its_stream_is_offered_passed_over_elsewhere(self):
        vingen.SAME_LIST['A900'] = ('A901', 'the same list')
        passed, served = self.coverage()
        self.assertIn('  A900  by A901 in J W (the same list)\n', served)
        # In 1989 only A902 is offered: A900 is passed over there.
        self.assertIn('  A900  K W\n', passed)

    def test_without_an_entry_it_is_passed_over(self):
        passed, served = self.coverage()
        self.assertIn('  A900  J W, K W\n', passed)
        self.assertNotIn('A900', served)

    def test_the_entries_are_sorted_one_a_line(self):
        src = vingen.read_file(vingen.__file__)
        block = src.split('SAME_LIST = {', 1)[1].split('\n}', 1)[0]
        keys = [l.strip()[1:5] for l in block.split('\n') if l.strip()]
        self.assertEqual(keys, sorted(keys))
        self.assertEqual(len(keys), len(vingen.SAME_LIST))


if __name__ == '__main__':
    unittest.main()
