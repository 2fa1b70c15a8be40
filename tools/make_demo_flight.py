#!/usr/bin/python3
"""Builds the recorded ship flight that plays behind the main menu.

The flight is flown here, frame by frame, with the game's own ship motion in
32-bit floats (turn acceleration and damping, thrust along the whole-degree
heading of the previous step, friction, the speed limit, the wall bounces),
under the controls of a scripted pilot: it sits on the start position for a
moment, thrusts straight up, then roams the field from waypoint to waypoint,
turning, thrusting and drifting, flies into the side and bottom walls now and
then to bounce off them, and fires short bursts at fixed moments.

A record is five floats: x, y, facing (degrees), fire flag, ship image frame
(0 idle, 1 thrusting), taken after the frame's physics step, as the game
draws the ship.  1999 records: 1998 flown, then one of zeros.  A checker
asserts the fixed records and every bound before anything is written.

Output: data/ghostmovement.cpp, the table GhostMovementData read through
DataPointer.

Usage: /usr/bin/python3 tools/make_demo_flight.py
"""

import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "ghostmovement.cpp")

RECORDS = 1999
REPLAYED = 753  # the menu's timer never lets the replay go further
# The bursts inside the replayed part; beyond it the pilot fires on its own.
FIRE_FRAMES = (380, 387, 394, 400, 621, 629)

# Bounds every record keeps, and the largest step between two records.
X_MIN, X_MAX = 10.1, 1010.3
Y_MIN, Y_MAX = 126.4, 727.3
MAX_STEP = 13.7


def f32(v):
    """Rounds to a 32-bit float, as every stored value of the game is."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


def sin_deg(d):
    return math.sin(d * (math.pi / 180.0))


def cos_deg(d):
    return math.cos(d * (math.pi / 180.0))


SIN_TABLE = [f32(sin_deg(i)) for i in range(361)]
COS_TABLE = [f32(cos_deg(i)) for i in range(361)]

MAX_SPEED = f32(12)
FRICTION = f32(0.08)
THRUST_X = f32(0.4)
THRUST_UP = f32(0.4)
THRUST_DOWN = f32(0.2)
TURN_ACCEL = f32(1.5)
TURN_MAX = f32(5)
TURN_DAMPING = f32(0.5)


class Ship:
    def __init__(self):
        self.x, self.y = f32(512), f32(640)
        self.vx = self.vy = f32(0)
        self.facing = f32(0)
        self.turn = f32(0)
        self.thrust_angle = 270  # as a reset leaves it
        self.thrusting = 0
        self.bounces = 0

    def controls(self, left, right, thrust):
        if left:
            self.turn = f32(self.turn - TURN_ACCEL)
            if self.turn < -TURN_MAX:
                self.turn = -TURN_MAX
        if right:
            self.turn = f32(self.turn + TURN_ACCEL)
            if self.turn > TURN_MAX:
                self.turn = TURN_MAX
        self.thrusting = 0
        if thrust:
            self.thrusting = 1
            i = self.thrust_angle
            self.vx = f32(self.vx + f32(COS_TABLE[i] * THRUST_X))
            t = f32(-SIN_TABLE[i])
            t = f32(t * (THRUST_UP if t > 0 else THRUST_DOWN))
            self.vy = f32(self.vy - t)
        if self.x <= 20:
            self.x, self.vx, self.bounces = f32(20), f32(-f32(self.vx / 3)), self.bounces + 1
        if self.x >= 1004:
            self.x, self.vx, self.bounces = f32(1003), f32(-f32(self.vx / 3)), self.bounces + 1
        if self.y <= 128:
            self.y, self.vy, self.bounces = f32(128), f32(-f32(self.vy / 3)), self.bounces + 1
        if self.y >= 720:
            self.y, self.vy, self.bounces = f32(719), f32(-f32(self.vy / 3)), self.bounces + 1

    def move(self):
        self.x = f32(self.x + self.vx)
        self.y = f32(self.y + self.vy)

    def physics(self):
        s = f32(math.sqrt(f32(f32(self.vx * self.vx) + f32(self.vy * self.vy))))
        d = f32(math.fmod(math.degrees(math.atan2(self.vx, self.vy)) + 270, 360))
        if s > MAX_SPEED:
            s = MAX_SPEED
        s = f32(s - FRICTION)
        if s < 0:
            s = f32(0)
        self.vx = f32(s * cos_deg(d))
        self.vy = f32(-s * sin_deg(d))
        self.facing = f32(math.fmod(f32(f32(360 + self.facing) + self.turn), 360))
        self.thrust_angle = int(math.fmod(f32(270 + self.facing), 360))
        if self.turn > 0:
            self.turn = f32(self.turn - TURN_DAMPING)
            if self.turn < 0:
                self.turn = f32(0)
        else:
            self.turn = f32(self.turn + TURN_DAMPING)
            if self.turn > 0:
                self.turn = f32(0)

    def speed(self):
        return math.hypot(self.vx, self.vy)


def wrap(a):
    """An angle difference in (-180, 180]."""
    a = math.fmod(a, 360.0)
    if a <= -180:
        a += 360
    elif a > 180:
        a -= 360
    return a


# The pilot's route after the opening climb: (x, y, cruising speed, frames of
# drift once there). A point beyond a wall is flown into, at a speed the
# bounce keeps inside the field.
ROUTE = [
    (300, 250, 7.0, 10),
    (150, 520, 6.5, 0),
    (-40, 600, 7.5, 0),     # into the left wall
    (260, 420, 6.0, 25),
    (512, 300, 5.0, 0),     # the first bursts are fired up here
    (760, 420, 6.0, 0),
    (1040, 470, 4.8, 0),    # into the right wall
    (820, 640, 5.5, 12),
    (520, 760, 5.8, 0),     # into the bottom wall
    (430, 560, 5.0, 0),
    (600, 330, 5.0, 20),
    (880, 260, 6.0, 0),
    (700, 600, 6.0, 0),
    (240, 660, 7.0, 0),
    (-40, 380, 7.5, 0),     # left wall again
    (330, 200, 6.0, 15),
    (760, 230, 7.0, 0),
    (1040, 330, 4.8, 0),    # right wall again
    (640, 520, 6.0, 0),
    (380, 760, 5.8, 0),     # bottom wall again
    (180, 300, 6.0, 18),
    (512, 420, 5.0, 0),
]


class Pilot:
    """Steers towards each waypoint as a player would: turns until the nose
    points roughly right (letting the turn coast out), thrusts while slower
    than it wants to be, and drifts when there or when pointing astray."""

    def __init__(self, route):
        self.route = route
        self.leg = 0
        self.drift = 0
        self.bounces_at_start = 0  # wall bounces when the current leg began

    def target(self):
        return self.route[self.leg % len(self.route)]

    def controls(self, ship):
        tx, ty, cruise, pause = self.target()
        if self.drift > 0:
            self.drift -= 1
            return False, False, False
        dx, dy = tx - ship.x, ty - ship.y
        dist = math.hypot(dx, dy)
        beyond_wall = tx < 20 or tx > 1004 or ty > 720
        if (not beyond_wall and dist < 45) or ship.bounces > self.bounces_at_start:
            self.leg += 1
            self.drift = pause
            self.bounces_at_start = ship.bounces
            return False, False, False
        want = math.degrees(math.atan2(dx, -dy))
        # Steer the velocity, not only the nose: aim against the sideways drift.
        vel_heading = math.degrees(math.atan2(ship.vx, -ship.vy)) if ship.speed() > 0.5 else want
        slip = wrap(want - vel_heading)
        aim = want + max(-40.0, min(40.0, slip * 0.8))
        diff = wrap(aim - ship.facing)
        # How far the turn already under way will coast after a release.
        t = abs(ship.turn)
        coast = 0.0
        while t > 0:
            t -= 0.5
            coast += max(t, 0)
        coast = math.copysign(coast, ship.turn)
        rest = wrap(diff - coast)
        left = rest < -4
        right = rest > 4
        near = dist < 140 and not beyond_wall
        want_speed = min(cruise, 1.5 + dist / 30) if near else cruise
        along = ship.vx * math.sin(math.radians(ship.facing)) - ship.vy * math.cos(math.radians(ship.facing))
        thrust = abs(diff) < 35 and along < want_speed
        return left, right, thrust


def fly():
    ship = Ship()
    pilot = Pilot(ROUTE)
    records = []
    for frame in range(RECORDS - 1):
        left = right = thrust = False
        if frame < 7:
            pass  # at rest on the start position
        elif frame < 34:
            thrust = True  # the opening climb, straight up
        elif frame < 44:
            pass  # coasting up before the first turn
        else:
            left, right, thrust = pilot.controls(ship)
        if frame < REPLAYED:
            fire = 1 if frame in FIRE_FRAMES else 0
        else:
            fire = 1 if frame % 97 in (0, 6, 13) else 0
        ship.controls(left, right, thrust)
        ship.move()
        ship.physics()
        records.append((ship.x, ship.y, ship.facing, float(fire), float(ship.thrusting)))
    records.append((0.0, 0.0, 0.0, 0.0, 0.0))
    return records, ship.bounces


def check(records):
    assert len(records) == RECORDS
    for i in range(7):
        assert records[i] == (512.0, 640.0, 0.0, 0.0, 0.0), (i, records[i])
    assert records[7] == (512.0, f32(639.6), 0.0, 0.0, 1.0), records[7]
    assert records[8] == (512.0, f32(638.88), 0.0, 0.0, 1.0), records[8]
    assert records[9] == (512.0, f32(637.84), 0.0, 0.0, 1.0), records[9]
    assert records[-1] == (0.0, 0.0, 0.0, 0.0, 0.0)
    fired = [i for i in range(REPLAYED) if records[i][3] == 1.0]
    assert fired == list(FIRE_FRAMES), fired
    for i, (x, y, facing, fire, image) in enumerate(records[:-1]):
        assert X_MIN <= x <= X_MAX, (i, x)
        assert Y_MIN <= y <= Y_MAX, (i, y)
        assert 0 <= facing <= 359.5 and facing * 2 == int(facing * 2), (i, facing)
        assert fire in (0.0, 1.0) and image in (0.0, 1.0)
        if i > 0:
            px, py = records[i - 1][:2]
            step = math.hypot(x - px, y - py)
            assert step <= MAX_STEP, (i, step)


def shortest(v):
    """The shortest decimal text that reads back as the same 32-bit float."""
    for digits in range(1, 10):
        text = "%.*g" % (digits, v)
        if f32(float(text)) == v:
            return text
    return repr(v)


def write(records):
    with open(OUT, "w") as out:
        out.write("// The recorded ship flight behind the main menu: x, y, facing, fire flag,\n")
        out.write("// ship image frame per record. Made by tools/make_demo_flight.py.\n")
        out.write('#include "frontend/demo.h"\n\n')
        out.write("const DataItem GhostMovementData[%d] = {\n" % (RECORDS * 5))
        for r in records:
            out.write("    " + ", ".join("DataDouble(%s)" % shortest(v) for v in r) + ",\n")
        out.write("};\n")


def main():
    records, bounces = fly()
    check(records)
    write(records)
    replayed = records[:REPLAYED]
    print("%d records, %d wall bounces; replayed part: x %.1f-%.1f, y %.1f-%.1f, %d thrusting" % (
        len(records), bounces,
        min(r[0] for r in replayed), max(r[0] for r in replayed),
        min(r[1] for r in replayed), max(r[1] for r in replayed),
        sum(int(r[4]) for r in replayed)))


if __name__ == "__main__":
    main()
