"""A board killed with SIGKILL while replays are being sent and verified, then started again:
every run it answered 201 for is there with its souls, no replay is half kept, and what it was
verifying when it died is verified after the restart. Against SQLite and PostgreSQL, on
127.0.0.1 in the test's network namespace. Usage: kill_test.py BUILD_FOLDER [rounds]"""
import os
import random
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boardlib  # noqa: E402

SENDERS = 6
dead = []  # the pids of the boards killed


def round_of(build, database, sql, sent, answered, rng, round_number):
    board = boardlib.Board(build, database, '--workers', '2', '--rate', '100000').start()
    stop = threading.Event()
    lock = threading.Lock()

    def sender():
        while not stop.is_set():
            with lock:
                if not sent['queue']:
                    return
                data = sent['queue'].pop()
            try:
                answer = boardlib.send_run(board.url, data, 'Round %d' % round_number, timeout=30)
            except OSError:
                continue  # the board died under it: no answer, no promise
            if answer.status == 201:
                with lock:
                    answered.extend((run['id'], run['souls']) for run in answer.json()['runs'])

    threads = [threading.Thread(target=sender) for _ in range(SENDERS)]
    for thread in threads:
        thread.start()
    time.sleep(rng.uniform(0.3, 1.5))
    board.kill()
    stop.set()
    for thread in threads:
        thread.join(60)
    # Those a worker held, being verified when it died.
    verifying = int(sql('SELECT COUNT(*) FROM replays WHERE status = 0 AND lease_owner IS NOT NULL')[0][0])
    dead.append(board.process.pid)
    return board, verifying


def check(build, database, sql, answered, rounds):
    """Starts the board again and checks it; returns what it found."""
    with boardlib.Board(build, database, '--workers', '2') as board:
        # The leases of the processes killed are given back because they have gone, at once, not
        # because they ran out (the verifier's 60 s and 30 more).
        deadline = time.monotonic() + 20
        held = 'SELECT COUNT(*) FROM replays WHERE status = 0 AND (%s)' % ' OR '.join(
            "lease_owner LIKE '%%/%d/%%'" % pid for pid in dead)
        while int(sql(held)[0][0]) > 0:
            if time.monotonic() > deadline:
                raise AssertionError('the leases of the boards killed were not given back')
            time.sleep(0.2)
        deadline = time.monotonic() + 240
        while int(sql('SELECT COUNT(*) FROM replays WHERE status = 0')[0][0]) > 0:
            if time.monotonic() > deadline:
                raise AssertionError('replays left waiting after the restart')
            time.sleep(0.2)
        listed = {run['id']: run['souls'] for run in boardlib.all_runs(board.url)}
        missing = [(i, s) for i, s in answered if listed.get(i) != s]
        assert not missing, 'runs answered 201 and lost: %r' % missing[:10]
        # No half row: a verified replay has every run it holds (each of these holds one or two),
        # a refused or waiting one none.
        half = sql('SELECT p.id, p.status, COUNT(r.id) FROM replays p LEFT JOIN runs r ON r.replay_id = p.id '
                   'GROUP BY p.id, p.status HAVING (p.status = 1) <> (COUNT(r.id) > 0)')
        assert not half, 'replays half kept: %r' % half
        ordinals = sql('SELECT replay_id FROM runs GROUP BY replay_id HAVING MAX(ordinal) + 1 <> COUNT(*)')
        assert not ordinals, 'replays with runs missing: %r' % ordinals
        refused = sql('SELECT reason FROM replays WHERE status = 2')
        assert not refused, 'good replays refused: %r' % refused[:3]
        return len(listed), int(sql('SELECT COUNT(*) FROM replays')[0][0])


def run(build, rounds, label, database, sql):
    dead.clear()
    rng = random.Random(7215)
    sent = {'queue': boardlib.variants(60 * rounds)}
    answered = []
    verifying_total = 0
    for round_number in range(rounds):
        _, verifying = round_of(build, database, sql, sent, answered, rng, round_number)
        verifying_total += verifying
    runs, replays = check(build, database, sql, answered, rounds)
    print('%s: %d kills; %d runs answered 201, all kept; %d replays kept, none half; %d being verified when '
          'killed, all verified after the restarts' % (label, rounds, len(answered), replays, verifying_total))
    if verifying_total == 0:
        print('%s: note: no kill fell during a verification this time' % label)


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    with tempfile.TemporaryDirectory(prefix='volukira-board-kill-') as folder:
        path = os.path.join(folder, 'board.sqlite')
        run(build, rounds, 'SQLite', 'sqlite:' + path, lambda q: boardlib.sqlite_sql(path, q))
        integrity = boardlib.sqlite_sql(path, 'PRAGMA integrity_check')
        assert integrity == [['ok']], integrity
        print('SQLite: integrity_check ok')
    with boardlib.Postgres() as cluster:
        address = cluster.new_database()
        run(build, rounds, 'PostgreSQL', address, lambda q: cluster.sql(address, q))


if __name__ == '__main__':
    main()
