#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays games between chess engines and keeps the score.

Engines speak UCI (ochess-tool uci) or the xboard protocol (phalanx, fairymax). The driver keeps the
rules itself, so every move either engine sends is checked for legality, and it ends a game on mate,
stalemate, threefold repetition, the fifty-move rule, bare kings or a ply limit.

    match.py --engine "uci:build/ochess-tool uci" --engine "xboard:fairymax" --games 20 --movetime 1000
"""

import argparse
import os
import select
import shlex
import subprocess
import sys
import time

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KNIGHT = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
KING = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
ROOK = [(1, 0), (0, 1), (-1, 0), (0, -1)]
BISHOP = [(1, 1), (-1, 1), (-1, -1), (1, -1)]


def name(sq):
    return "abcdefgh"[sq % 8] + "12345678"[sq // 8]


def square(text):
    return (ord(text[1]) - ord("1")) * 8 + ord(text[0]) - ord("a")


class Board:
    """A chess position: squares a1 = 0 .. h8 = 63 holding 'PNBRQK' (White), 'pnbrqk' or '.'."""

    def __init__(self, fen=START_FEN):
        parts = fen.split()
        self.sq = ["."] * 64
        rank, file = 7, 0
        for c in parts[0]:
            if c == "/":
                rank, file = rank - 1, 0
            elif c.isdigit():
                file += int(c)
            else:
                self.sq[rank * 8 + file] = c
                file += 1
        self.white = parts[1] == "w"
        self.castling = "" if parts[2] == "-" else parts[2]
        self.ep = -1 if parts[3] == "-" else square(parts[3])
        self.halfmove = int(parts[4]) if len(parts) > 4 else 0
        self.history = [self.key()]

    def key(self):
        return ("".join(self.sq), self.white, self.castling, self.ep)

    def own(self, piece, white):
        return piece != "." and piece.isupper() == white

    def attacked(self, sq, by_white):
        f, r = sq % 8, sq // 8

        def at(df, dr):
            ff, rr = f + df, r + dr
            return self.sq[rr * 8 + ff] if 0 <= ff < 8 and 0 <= rr < 8 else None

        pawn_dr = -1 if by_white else 1
        for df in (-1, 1):
            if at(df, pawn_dr) == ("P" if by_white else "p"):
                return True
        for d in KNIGHT:
            if at(*d) == ("N" if by_white else "n"):
                return True
        for d in KING:
            if at(*d) == ("K" if by_white else "k"):
                return True
        for dirs, kinds in ((ROOK, "RQ"), (BISHOP, "BQ")):
            for df, dr in dirs:
                ff, rr = f + df, r + dr
                while 0 <= ff < 8 and 0 <= rr < 8:
                    p = self.sq[rr * 8 + ff]
                    if p != ".":
                        if self.own(p, by_white) and p.upper() in kinds:
                            return True
                        break
                    ff, rr = ff + df, rr + dr
        return False

    def king(self, white):
        return self.sq.index("K" if white else "k")

    def pseudo_moves(self):
        w = self.white
        moves = []
        for s in range(64):
            p = self.sq[s]
            if not self.own(p, w):
                continue
            f, r = s % 8, s // 8
            kind = p.upper()
            if kind == "P":
                dr = 1 if w else -1
                last = 7 if w else 0
                start = 1 if w else 6

                def add(t):
                    if t // 8 == last:
                        moves.extend(name(s) + name(t) + q for q in "qrbn")
                    else:
                        moves.append(name(s) + name(t))

                t = s + 8 * dr
                if self.sq[t] == ".":
                    add(t)
                    if r == start and self.sq[t + 8 * dr] == ".":
                        moves.append(name(s) + name(t + 8 * dr))
                for df in (-1, 1):
                    if 0 <= f + df < 8:
                        t = s + 8 * dr + df
                        if (self.sq[t] != "." and not self.own(self.sq[t], w)) or t == self.ep:
                            add(t)
                continue
            steps = {"N": KNIGHT, "K": KING}.get(kind)
            dirs = {"R": ROOK, "B": BISHOP, "Q": ROOK + BISHOP}.get(kind)
            for df, dr in steps or dirs:
                ff, rr = f + df, r + dr
                while 0 <= ff < 8 and 0 <= rr < 8:
                    t = rr * 8 + ff
                    if self.own(self.sq[t], w):
                        break
                    moves.append(name(s) + name(t))
                    if self.sq[t] != "." or steps:
                        break
                    ff, rr = ff + df, rr + dr
        # Castling: rights, empty squares between, king not in, through or into check.
        home = 4 if w else 60
        if self.sq[home] == ("K" if w else "k") and not self.attacked(home, not w):
            for right, rook, between, path in (("K", 7, (5, 6), (5, 6)), ("Q", 0, (1, 2, 3), (3, 2))):
                right = right if w else right.lower()
                rook_sq = rook if w else rook + 56
                cells = [b if w else b + 56 for b in between]
                crossed = [b if w else b + 56 for b in path]
                if (right in self.castling and self.sq[rook_sq] == ("R" if w else "r")
                        and all(self.sq[c] == "." for c in cells)
                        and not any(self.attacked(c, not w) for c in crossed)):
                    moves.append(name(home) + name(crossed[-1]))
        return moves

    def play(self, move):
        """Makes a move given in coordinate notation, without checking it."""
        s, t = square(move[:2]), square(move[2:4])
        p = self.sq[s]
        capture = self.sq[t] != "."
        self.sq[t], self.sq[s] = p, "."
        if p.upper() == "P":
            if t == self.ep:
                self.sq[t - 8 if self.white else t + 8] = "."
                capture = True
            if len(move) == 5:
                self.sq[t] = move[4].upper() if self.white else move[4]
            elif t // 8 in (0, 7):
                self.sq[t] = "Q" if self.white else "q"
        if p.upper() == "K" and abs(t - s) == 2:
            rook_from, rook_to = (s + 3, s + 1) if t > s else (s - 4, s - 1)
            self.sq[rook_to], self.sq[rook_from] = self.sq[rook_from], "."
        self.ep = (s + t) // 2 if p.upper() == "P" and abs(t - s) == 16 else -1
        for corner, right in ((0, "Q"), (7, "K"), (56, "q"), (63, "k"), (4, "KQ"), (60, "kq")):
            if corner in (s, t):
                self.castling = "".join(c for c in self.castling if c not in right)
        self.halfmove = 0 if capture or p.upper() == "P" else self.halfmove + 1
        self.white = not self.white
        self.history.append(self.key())

    def legal_moves(self):
        legal = []
        for move in self.pseudo_moves():
            saved = (self.sq[:], self.white, self.castling, self.ep, self.halfmove, len(self.history))
            self.play(move)
            if not self.attacked(self.king(not self.white), self.white):
                legal.append(move)
            self.sq, self.white, self.castling, self.ep, self.halfmove, n = saved
            del self.history[n:]
        return legal

    def outcome(self, max_plies):
        """None while the game goes on, else (result, reason)."""
        if not self.legal_moves():
            if self.attacked(self.king(self.white), not self.white):
                return ("0-1" if self.white else "1-0"), "mate"
            return "1/2-1/2", "stalemate"
        if self.history.count(self.key()) >= 3:
            return "1/2-1/2", "repetition"
        if self.halfmove >= 100:
            return "1/2-1/2", "fifty moves"
        men = [p for p in self.sq if p != "."]
        if len(men) <= 3 and all(p.upper() in "KNB" for p in men):
            return "1/2-1/2", "bare kings"
        if len(self.history) > max_plies:
            return "1/2-1/2", "ply limit"
        return None


class Engine:
    def __init__(self, spec, limits):
        self.protocol, command = spec.split(":", 1)
        self.limits = limits
        self.proc = subprocess.Popen(shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.name = command.split()[0].split("/")[-1]
        self.buffer = ""
        if self.protocol == "uci":
            self.send("uci")
            for line in self.until(lambda l: l.startswith("uciok"), 10):
                if line.startswith("id name "):
                    self.name = line[8:]
            self.ready()
        else:
            self.send("xboard")
            self.send("protover 2")
            self.usermove = False
            for line in self.until(lambda l: "done=1" in l, 3, stop_on_timeout=True):
                if "usermove=1" in line:
                    self.usermove = True
                if 'myname="' in line:
                    self.name = line.split('myname="')[1].split('"')[0]

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def line(self, timeout):
        end = time.time() + timeout
        while "\n" not in self.buffer:
            left = end - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if ready:
                chunk = os.read(self.proc.stdout.fileno(), 65536).decode(errors="replace")
                if not chunk:
                    return None
                self.buffer += chunk
        line, self.buffer = self.buffer.split("\n", 1)
        return line.strip()

    def until(self, done, timeout, stop_on_timeout=False):
        end = time.time() + timeout
        while True:
            line = self.line(max(end - time.time(), 0))
            if line is None:
                if stop_on_timeout:
                    return
                raise RuntimeError(f"{self.name}: no answer")
            yield line
            if done(line):
                return

    def drain(self, seconds):
        """Drops what the engine says within the given time."""
        end = time.time() + seconds
        while self.line(max(end - time.time(), 0)) is not None:
            pass
        self.buffer = ""

    def ready(self):
        self.send("isready")
        for _ in self.until(lambda l: l == "readyok", 10):
            pass

    def new_game(self, fen):
        self.moves = []
        self.fen = fen
        if self.protocol == "uci":
            self.send("ucinewgame")
            self.ready()
        else:
            # Whatever the engine still says about the last game must not be read as this one's.
            self.send("force")
            self.send("new")
            self.send("easy")
            self.send("nopost")
            if self.limits.movetime:
                self.send(f"st {max(1, self.limits.movetime // 1000)}")
            if self.limits.depth:
                self.send(f"sd {self.limits.depth}")
            self.send("force")
            if fen != START_FEN:
                self.send("setboard " + fen)
            self.drain(0.3)

    def tell(self, move):
        """The opponent's move (xboard engines follow the game move by move)."""
        self.moves.append(move)
        if self.protocol == "xboard":
            self.send(("usermove " if self.usermove else "") + move)

    def think(self):
        """Asks for a move; returns (move text, seconds)."""
        start = time.time()
        wait = 60 + (self.limits.movetime or 0) / 1000 * 5
        if self.protocol == "uci":
            start_text = "startpos" if self.fen == START_FEN else "fen " + self.fen
            self.send(f"position {start_text}" + (" moves " + " ".join(self.moves) if self.moves else ""))
            go = f"go depth {self.limits.depth}" if self.limits.depth else f"go movetime {self.limits.movetime}"
            start = time.time()
            self.send(go)
            for line in self.until(lambda l: l.startswith("bestmove"), wait):
                pass
            move = line.split()[1]
        else:
            self.send("go")
            move = None
            for line in self.until(lambda l: l.startswith(("move ", "resign", "1-0", "0-1", "1/2")), wait):
                if line.startswith("move "):
                    move = line.split()[1]
            self.send("force")
        elapsed = time.time() - start
        if move is not None:
            self.moves.append(move)
        return move, elapsed

    def quit(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except Exception:
            self.proc.kill()


def xboard_castling(move, board):
    """Engines that write castling as O-O: the king's move."""
    m = move.replace("0", "O").upper()
    if m in ("O-O", "O-O-O"):
        home = "e1" if board.white else "e8"
        return home + ("g" if m == "O-O" else "c") + home[1]
    return move.lower()


def play_game(engines, white, limits, log):
    board = Board()
    for e in engines:
        e.new_game(START_FEN)
    players = [engines[white], engines[1 - white]]
    slowest = [0.0, 0.0]
    while True:
        over = board.outcome(limits.max_plies)
        if over:
            return over + (slowest,)
        mover = 0 if board.white else 1
        engine = players[mover]
        move, elapsed = engine.think()
        slowest[engines.index(engine)] = max(slowest[engines.index(engine)], elapsed)
        if move is None:
            return ("0-1" if board.white else "1-0"), f"{engine.name} resigned or sent no move", slowest
        move = xboard_castling(move, board)
        legal = board.legal_moves()
        if move not in legal and move + "q" in legal:
            move += "q"
        if move not in legal:
            return ("0-1" if board.white else "1-0"), f"illegal move {move} by {engine.name}", slowest
        engine.moves[-1] = move
        board.play(move)
        players[1 - mover].tell(move)
        log.write(move + " ")
        log.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", action="append", required=True, help="uci:COMMAND or xboard:COMMAND, twice")
    parser.add_argument("--games", type=int, default=2)
    parser.add_argument("--movetime", type=int, default=1000, help="milliseconds a move")
    parser.add_argument("--depth", type=int, default=0, help="a fixed depth instead of a time")
    parser.add_argument("--max-plies", type=int, default=300)
    parser.add_argument("--quiet", action="store_true")
    limits = parser.parse_args()
    if len(limits.engine) != 2:
        parser.error("give two engines")
    engines = [Engine(spec, limits) for spec in limits.engine]
    score = [0.0, 0.0]
    log = open(os.devnull, "w") if limits.quiet else sys.stdout
    status = 0
    for game in range(limits.games):
        white = game % 2
        log.write(f"game {game + 1}: {engines[white].name} (White) - {engines[1 - white].name} (Black)\n")
        result, reason, slowest = play_game(engines, white, limits, log)
        if result == "1/2-1/2":
            score[0] += 0.5
            score[1] += 0.5
        else:
            winner = white if result == "1-0" else 1 - white
            score[winner] += 1
        if reason.startswith("illegal"):
            status = 1
        print(f"\ngame {game + 1}: {result} ({reason}); slowest move {engines[0].name} {slowest[0]:.2f} s, "
              f"{engines[1].name} {slowest[1]:.2f} s; score {engines[0].name} {score[0]} - {score[1]} {engines[1].name}",
              flush=True)
    for e in engines:
        e.quit()
    return status


if __name__ == "__main__":
    sys.exit(main())
