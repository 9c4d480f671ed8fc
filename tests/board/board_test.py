"""volukira-board against SQLite and against a throw-away PostgreSQL cluster, on 127.0.0.1 in the
network namespace the test runs in: every recorded session taken with the souls the game counts,
forged, damaged, huge and too frequent replays refused, a replay kept once, the board's order and
paging, names, the page. Usage: board_test.py BUILD_FOLDER [unittest options]"""
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boardlib  # noqa: E402

BUILD = None


def game_runs(path):
    """The whole runs of a recorded session as the game itself counts them (--verify --json)."""
    result = subprocess.run([os.path.join(BUILD, 'volukira'), '--verify', path, '--json', '--data', boardlib.REPO],
                            capture_output=True, text=True, env=dict(os.environ, SDL_AUDIODRIVER='dummy'))
    assert result.returncode == 0, result.stdout + result.stderr
    return [run['souls'] for run in json.loads(result.stdout.splitlines()[1])['runs']]


class BoardCases:
    """The cases, for each database: new_database() gives a fresh one; sql() looks into it."""

    def board(self, *args):
        self.database = self.new_database()
        return boardlib.Board(BUILD, self.database, '--workers', '2', *args)

    def test_every_recorded_session_is_taken_with_the_souls_the_game_counts(self):
        with self.board() as board:
            for path in boardlib.REPLAYS:
                with self.subTest(replay=os.path.basename(path)):
                    expected = game_runs(path)
                    answer = boardlib.send_run(board.url, boardlib.read(path), 'Angel')
                    if not expected:
                        self.assertEqual(answer.status, 400, answer.body)
                        self.assertIn('no whole run', answer.json()['reason'])
                        continue
                    self.assertEqual(answer.status, 201, answer.body)
                    runs = answer.json()['runs']
                    self.assertEqual([run['souls'] for run in runs], expected)
                    listed = {run['id']: run for run in boardlib.all_runs(board.url)}
                    for run in runs:
                        self.assertEqual(listed[run['id']]['souls'], run['souls'])
                        self.assertEqual(listed[run['id']]['frames'], boardlib.LAST_FRAME_OF_RUN + 1)
                        self.assertEqual(listed[run['id']]['rank'], run['rank'])
                        replay = boardlib.request(board.url, path='/api/runs/%d/replay' % run['id'])
                        self.assertEqual(replay.body, boardlib.read(path))
            self.assertEqual(len(boardlib.all_runs(board.url)), sum(len(game_runs(p)) for p in boardlib.REPLAYS))

    def test_a_replay_with_a_key_changed_is_refused_or_kept_with_the_souls_it_produces(self):
        original = boardlib.read(boardlib.replay_named('constant-jumping'))
        runs = len(boardlib.Replay(original).runs)
        refused = 0
        with self.board() as board, tempfile.TemporaryDirectory() as folder:
            for where in (3, runs // 4, runs // 2, runs - 3):
                with self.subTest(run=where):
                    forged = boardlib.with_key_changed(original, where)
                    self.assertNotEqual(forged, original)
                    answer = boardlib.send_run(board.url, forged, 'Forger')
                    if answer.status == 422:
                        refused += 1
                        self.assertIn('does not play the same', answer.json()['reason'])
                        continue
                    # A key no frame of play reads (on the ending screen): the same play, kept as
                    # the game counts it.
                    path = os.path.join(folder, 'forged.vkr')
                    with open(path, 'wb') as f:
                        f.write(forged)
                    self.assertEqual(answer.status, 201, answer.body)
                    self.assertEqual([run['souls'] for run in answer.json()['runs']], game_runs(path))
            self.assertGreaterEqual(refused, 3)
            kept = len(boardlib.all_runs(board.url))
            self.assertEqual(kept, 4 - refused)
            # A forgery of the souls alone: the checkpoints' count raised by one.
            replay = boardlib.Replay(original)
            replay.checkpoints = [(s, f, c + 1, d) for s, f, c, d in replay.checkpoints]
            answer = boardlib.send_run(board.url, replay.encode(), 'Forger')
            self.assertEqual(answer.status, 422, answer.body)
            self.assertIn('souls 0, recorded 1', answer.json()['reason'])
            self.assertEqual(len(boardlib.all_runs(board.url)), kept)

    def test_damaged_huge_and_too_frequent_replays_are_refused(self):
        data = boardlib.read(boardlib.replay_named('wide-movement'))
        bad_checksum = bytearray(data)
        bad_checksum[-1] ^= 0xFF
        damaged = {
            'cut short': data[:len(data) // 2],
            'bad checksum': bytes(bad_checksum),
            'not a replay': b'GIF89a' + bytes(500),
            'empty': b'',
            'bytes after it': data + b'\0',
        }
        with self.board('--max-upload', '65536', '--rate', '7') as board:
            for what, body in damaged.items():
                with self.subTest(damaged=what):
                    answer = boardlib.send_run(board.url, body)
                    self.assertEqual(answer.status, 400, answer.body)
                    self.assertTrue(answer.json()['reason'])
            answer = boardlib.send_run(board.url, data + bytes(70000))
            self.assertEqual(answer.status, 413, answer.body)
            self.assertIn('reason', answer.json())
            self.assertEqual(boardlib.all_runs(board.url), [])
            # Five sent in this minute (the one too large was not read): two more are taken, then none.
            for _ in range(2):
                self.assertIn(boardlib.send_run(board.url, data).status, (200, 201))
            answer = boardlib.send_run(board.url, boardlib.variant(data, 1))
            self.assertEqual(answer.status, 429, answer.body)
            self.assertIn('a minute', answer.json()['reason'])
            self.assertEqual(len(boardlib.all_runs(board.url)), 1)

    def test_the_same_replay_twice_is_kept_once(self):
        data = boardlib.read(boardlib.replay_named('two-runs'))
        with self.board() as board:
            first = boardlib.send_run(board.url, data, 'First')
            again = boardlib.send_run(board.url, data, 'Second')
            self.assertEqual(first.status, 201, first.body)
            self.assertEqual(again.status, 200, again.body)
            self.assertEqual(first.json(), again.json())
            self.assertEqual([run['name'] for run in boardlib.all_runs(board.url)], ['First', 'First'])
            rows = self.sql('SELECT COUNT(*) FROM replays')
            self.assertEqual(rows, [['1']])
            # The same session in other bytes is another replay, kept apart.
            other = boardlib.send_run(board.url, boardlib.variant(data, 0), 'Third')
            self.assertEqual(other.status, 201, other.body)
            self.assertEqual(len(boardlib.all_runs(board.url)), 4)

    def test_the_board_is_best_first_ties_by_date_and_pages(self):
        jumping = boardlib.read(boardlib.replay_named('constant-jumping'))  # 3 souls
        standing = boardlib.read(boardlib.replay_named('standing-still'))  # 0
        two = boardlib.read(boardlib.replay_named('two-runs'))  # 0 then 2
        sent = [('A', standing), ('B', two), ('C', jumping), ('D', boardlib.variant(standing, 1)),
                ('E', boardlib.variant(jumping, 1))]
        with self.board() as board:
            ids = {}
            for name, data in sent:
                answer = boardlib.send_run(board.url, data, name)
                self.assertEqual(answer.status, 201, answer.body)
                ids[name] = [run['id'] for run in answer.json()['runs']]
            runs = boardlib.all_runs(board.url)
            self.assertEqual([(run['name'], run['souls']) for run in runs],
                             [('C', 3), ('E', 3), ('B', 2), ('A', 0), ('B', 0), ('D', 0)])
            self.assertEqual([run['rank'] for run in runs], list(range(1, 7)))
            dates = [(run['souls'], run['date']) for run in runs]
            self.assertEqual(dates, sorted(dates, key=lambda d: (-d[0], d[1])))
            for limit in (1, 2, 4):
                paged = []
                for offset in range(0, 7, limit):
                    paged += boardlib.list_runs(board.url, limit, offset)
                self.assertEqual(paged, runs)
            self.assertEqual(boardlib.list_runs(board.url, 10, 6), [])
            for query in ('limit=0', 'limit=101', 'offset=-1', 'limit=x'):
                self.assertEqual(boardlib.request(board.url, path='/api/runs?' + query).status, 400, query)
            # The rank answered for a run sent now is where it stands.
            answer = boardlib.send_run(board.url, boardlib.variant(two, 5), 'F')
            self.assertEqual([(r['souls'], r['rank']) for r in answer.json()['runs']], [(0, 8), (2, 4)])

    def test_names(self):
        data = boardlib.read(boardlib.replay_named('standing-still'))
        refused = ['', '   ', 'x' * 17, '<script>', 'a\x01b', 'tab\there', 'new\nline', '\ufffd\ufffd', '😀',
                   'a"b', 'back\\slash']
        with self.board('--rate', '100') as board:
            for name in refused:
                with self.subTest(refused=name):
                    answer = boardlib.send_run(board.url, data, name)
                    self.assertEqual(answer.status, 400, answer.body)
                    self.assertIn('name', answer.json()['reason'])
            raw = boardlib.request(board.url, 'POST', '/api/runs?name=%FF%FE', data)
            self.assertEqual(raw.status, 400, raw.body)
            self.assertEqual(boardlib.all_runs(board.url), [])
            taken = [('  Angel  ', 'Angel'), ('天使ちゃん', '天使ちゃん'), ("O'Neil & co.", "O'Neil & co."),
                     ('x' * 16, 'x' * 16), ('Ünïcödé Ωmega', 'Ünïcödé Ωmega')]
            for k, (name, kept) in enumerate(taken):
                with self.subTest(taken=name):
                    answer = boardlib.send_run(board.url, boardlib.variant(data, k), name)
                    self.assertEqual(answer.status, 201, answer.body)
            self.assertEqual(sorted(run['name'] for run in boardlib.all_runs(board.url)),
                             sorted(kept for _, kept in taken))
            page = boardlib.request(board.url, path='/?lang=en').body.decode()
            self.assertIn('O&#39;Neil &amp; co.', page)
            self.assertNotIn("O'Neil", page)

    def test_the_page_in_english_and_japanese(self):
        with self.board() as board:
            empty = boardlib.request(board.url, path='/', headers={'Accept-Language': 'en-GB,en;q=0.8'})
            self.assertEqual(empty.status, 200)
            self.assertIn('No run has been sent yet.', empty.body.decode())
            boardlib.send_run(board.url, boardlib.read(boardlib.replay_named('two-runs')), 'Sora')
            for headers, path, language, words in (
                    ({'Accept-Language': 'ja-JP,ja;q=0.9,en;q=0.5'}, '/', 'ja', ['ベストラン', '順位', 'ダウンロード']),
                    ({'Accept-Language': 'fr,en;q=0.5'}, '/', 'en', ['best runs', 'Souls', 'Download']),
                    ({'Accept-Language': 'ja'}, '/?lang=en', 'en', ['best runs']),
                    ({}, '/?lang=ja', 'ja', ['魂'])):
                page = boardlib.request(board.url, path=path, headers=headers)
                text = page.body.decode()
                self.assertIn('<html lang="%s">' % language, text)
                self.assertIn('name="viewport"', text)
                for word in words:
                    self.assertIn(word, text)
                self.assertEqual(text.count('class="name">Sora<'), 2)
                self.assertIn('/api/runs/1/replay', text)
                self.assertNotIn('/play/', text)  # no browser build served here

    def test_a_page_served_elsewhere_may_send_and_read(self):
        with self.board() as board:
            origin = {'Origin': 'https://game.example'}
            asked = boardlib.request(board.url, 'OPTIONS', '/api/runs?name=x', headers=dict(
                origin, **{'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type'}))
            self.assertIn(asked.status, (200, 204))
            self.assertEqual(asked.headers.get('Access-Control-Allow-Origin'), '*')
            self.assertIn('POST', asked.headers.get('Access-Control-Allow-Methods', ''))
            self.assertIn('Content-Type', asked.headers.get('Access-Control-Allow-Headers', ''))
            sent = boardlib.request(board.url, 'POST', '/api/runs?name=Sora',
                                    boardlib.read(boardlib.replay_named('standing-still')), origin)
            self.assertEqual(sent.status, 201)
            self.assertEqual(sent.headers.get('Access-Control-Allow-Origin'), '*')

    def test_unknown_paths_and_runs_answer_404_in_json(self):
        with self.board() as board:
            for path in ('/api/runs/1/replay', '/api/runs/99999999999/replay', '/nothing'):
                answer = boardlib.request(board.url, path=path)
                self.assertEqual(answer.status, 404, path)
                self.assertIn('reason', answer.json())


class GameSendsARunTest(unittest.TestCase):
    """The game's own client (SendRunToBoard: libcurl on Linux) against a board."""

    def send(self, address, name, data):
        with tempfile.NamedTemporaryFile(suffix='.vkr') as f:
            f.write(data)
            f.flush()
            result = subprocess.run([os.path.join(BUILD, 'volukira_send_run'), address, name, f.name],
                                    capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.splitlines()

    def test_the_rank_or_the_reason_comes_back(self):
        with tempfile.TemporaryDirectory() as folder, \
                boardlib.Board(BUILD, 'sqlite:' + os.path.join(folder, 'b.sqlite')) as board:
            jumping = boardlib.read(boardlib.replay_named('constant-jumping'))
            self.assertEqual(self.send(board.url, 'Sora', jumping), ['ranked 1 3 1'])
            two = boardlib.read(boardlib.replay_named('two-runs'))
            # The address as the player may write it, without its last slash; a name in kana.
            self.assertEqual(self.send(board.url.rstrip('/'), '天使 & co', two), ['ranked 2 0 3', 'ranked 3 2 2'])
            self.assertEqual(self.send(board.url, 'Sora', jumping), ['ranked 1 3 1'])  # kept once
            names = {run['id']: run['name'] for run in boardlib.all_runs(board.url)}
            self.assertEqual(names, {1: 'Sora', 2: '天使 & co', 3: '天使 & co'})
            refused = self.send(board.url, 'Sora', jumping[:100])
            self.assertEqual(len(refused), 1)
            self.assertTrue(refused[0].startswith('refused 400 the replay is damaged: '), refused)
            self.assertTrue(self.send(board.url, '<b>', two)[0].startswith('refused 400 a name is'))
            forged = boardlib.with_key_changed(jumping)
            self.assertTrue(self.send(board.url, 'Sora', forged)[0].startswith('refused 422 the replay does not play'))
            # No board: nothing sent, nothing said.
            self.assertEqual(self.send('', 'Sora', boardlib.variant(jumping, 3)), ['no board'])
            self.assertEqual(len(boardlib.all_runs(board.url)), 3)
            port = int(board.url.rsplit(':', 1)[1].strip('/'))
        # The board gone: no answer, and why.
        gone = self.send('http://127.0.0.1:%d' % port, 'Sora', jumping)
        self.assertTrue(gone[0].startswith('unreachable '), gone)
        self.assertEqual(self.send('http://127.0.0.1:%d/teapot' % port, 'Sora', jumping)[0].split()[0], 'unreachable')


class VerifierLimitsTest(unittest.TestCase):
    """A verification that runs past its time or its CPU is stopped, and the replay refused."""

    def test_a_verification_past_its_limits_is_stopped(self):
        data = boardlib.read(boardlib.replay_named('standing-still'))
        with tempfile.TemporaryDirectory() as folder:
            games = {'sleeps': 'exec sleep 600', 'spins': 'while :; do :; done'}
            for what, body in games.items():
                with self.subTest(game=what):
                    game = os.path.join(folder, what)
                    with open(game, 'w') as f:
                        f.write('#!/bin/sh\n' + body + '\n')
                    os.chmod(game, 0o755)
                    database = 'sqlite:' + os.path.join(folder, what + '.sqlite')
                    with boardlib.Board(BUILD, database, '--game', game, '--verify-cpu', '1',
                                        '--verify-wall', '3') as board:
                        started = time.monotonic()
                        answer = boardlib.send_run(board.url, data, 'Slow', timeout=60)
                        self.assertEqual(answer.status, 422, answer.body)
                        self.assertIn("past the board's limits", answer.json()['reason'])
                        self.assertLess(time.monotonic() - started, 60)
                        self.assertEqual(boardlib.all_runs(board.url), [])
                    # Nothing of the verifier is left running.
                    left = subprocess.run(['pgrep', '-f', game], capture_output=True, text=True).stdout
                    self.assertEqual(left, '')


class SqliteBoardTest(BoardCases, unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix='volukira-board-test-')
        self.count = 0

    def tearDown(self):
        self.folder.cleanup()

    def new_database(self):
        self.count += 1
        self.path = os.path.join(self.folder.name, 'board%d.sqlite' % self.count)
        return 'sqlite:' + self.path

    def sql(self, statement):
        return boardlib.sqlite_sql(self.path, statement)


class PostgresBoardTest(BoardCases, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = boardlib.Postgres().start()

    @classmethod
    def tearDownClass(cls):
        cls.cluster.stop()

    def new_database(self):
        self.address = self.cluster.new_database()
        return self.address

    def sql(self, statement):
        return self.cluster.sql(self.address, statement)


if __name__ == '__main__':
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
