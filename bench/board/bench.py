"""volukira-board under load, on 127.0.0.1 only (make bench-board runs it in a network namespace
of its own): CLIENTS clients send the recorded sessions (each time in other bytes that play the
same, so that every one is verified) for SECONDS, against SQLite, PostgreSQL, and two board
processes sharing one PostgreSQL database (the clients taking turns between them, as a load
balancer would). Each process verifies with WORKERS workers, each a verifier core.
Prints replays and runs verified a second, in all and per verifier core, and the p50/p99 times
to an answer. Usage: bench.py BUILD_FOLDER [SECONDS] [CLIENTS] [WORKERS]"""
import itertools
import os
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                'tests', 'board'))
import boardlib  # noqa: E402


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))] if ordered else float('nan')


def load(urls, seconds, clients, replays):
    feed = iter(replays)
    lock = threading.Lock()
    times, statuses = [], {}
    runs = [0]
    turn = itertools.count()
    end = time.monotonic() + seconds

    def client():
        while time.monotonic() < end:
            with lock:
                data = next(feed, None)
                url = urls[next(turn) % len(urls)]
            if data is None:
                return
            start = time.monotonic()
            try:
                answer = boardlib.send_run(url, data, 'Bench', timeout=120)
                status = answer.status
            except OSError:
                status = 'no answer'
            took = time.monotonic() - start
            with lock:
                statuses[status] = statuses.get(status, 0) + 1
                if status == 201:
                    times.append(took)
                    runs[0] += len(answer.json()['runs'])

    threads = [threading.Thread(target=client) for _ in range(clients)]
    begun = time.monotonic()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    elapsed = time.monotonic() - begun
    return elapsed, times, runs[0], statuses


def main():
    build = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60
    clients = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    workers = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    replays = boardlib.variants(20000)
    offset = [0]

    def fresh():
        # Each configuration has replays none has sent before.
        start = offset[0]
        offset[0] += 6000
        return replays[start:start + 6000]

    rows = []

    def measure(label, databases):
        boards = [boardlib.Board(build, db, '--workers', str(workers), '--rate', '1000000').start() for db in databases]
        try:
            elapsed, times, runs, statuses = load([b.url for b in boards], seconds, clients, fresh())
        finally:
            for board in boards:
                board.stop()
        cores = workers * len(boards)
        verified = len(times)
        rows.append((label, cores, verified / elapsed, runs / elapsed, verified / elapsed / cores,
                     percentile(times, 50) * 1000, percentile(times, 99) * 1000, statuses))

    with tempfile.TemporaryDirectory(prefix='volukira-board-bench-') as folder:
        measure('SQLite, 1 process', ['sqlite:' + os.path.join(folder, 'board.sqlite')])
    with boardlib.Postgres() as cluster:
        measure('PostgreSQL, 1 process', [cluster.new_database()])
        shared = cluster.new_database()
        measure('PostgreSQL, 2 processes', [shared, shared])

    print('volukira-board: %d clients for %g s each, %d verifier worker(s) a process, on %d processors' %
          (clients, seconds, workers, os.cpu_count()))
    print('%-26s %6s %12s %10s %14s %9s %9s  %s' % ('database', 'cores', 'replays/s', 'runs/s', 'replays/s/core',
                                                     'p50 ms', 'p99 ms', 'answers'))
    for label, cores, rate, run_rate, per_core, p50, p99, statuses in rows:
        print('%-26s %6d %12.1f %10.1f %14.1f %9.0f %9.0f  %s' % (label, cores, rate, run_rate, per_core, p50, p99,
                                                                   statuses))
    print('A replay verified is one session played again headless by the game (--verify --json) in a child\n'
          'process; the committed sessions hold one or two whole runs of 7181 frames each. Times are from\n'
          'the request sent to its answer (201), queueing behind the verifier cores included.')


if __name__ == '__main__':
    main()
